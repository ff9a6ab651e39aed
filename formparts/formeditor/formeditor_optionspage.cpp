/*
 * Edits the default grid and the preview zoom, which are kept in the shared settings. createPage()
 * builds the widgets and fills them, and apply() writes their values back and hands the grid to
 * the open forms. The widgets belong to the page widget and may go away before this object, so
 * they are held by guarded pointers and tested before use.
 */
#include "formeditor_optionspage.h"

#include "formwindowbase.h"
#include "gridpanel.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignersharedsettings.h"
#include "zoomwidget.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>

namespace qdesigner_internal {

namespace {

// FormEditorOptionsPage has no Q_OBJECT and so no tr() context of its own; the zoom box uses the
// same context through this function.
QString trPage(const char *text)
{
    return QCoreApplication::translate("FormEditorOptionsPage", text);
}

} // namespace

// ---------------------------------------------------------------- ZoomSettingsWidget

ZoomSettingsWidget::ZoomSettingsWidget(QWidget *parent)
    : QGroupBox(parent), m_zoomCombo(new QComboBox)
{
    m_zoomCombo->setEditable(false);
    const QList<int> values = ZoomMenu::zoomValues();
    // The number travels as item data, so toSettings() need not parse the text: 75 is shown as "75
    // %" and read back as 75.
    for (int value : values)
        m_zoomCombo->addItem(trPage("%1 %").arg(value), QVariant(value));

    // Unticking the box disables the combo but keeps its value, which toSettings() still stores.
    setCheckable(true);
    setTitle(trPage("Preview Zoom"));
    auto *layout = new QFormLayout(this);
    layout->addRow(trPage("Default Zoom"), m_zoomCombo);
}

void ZoomSettingsWidget::fromSettings(QDesignerFormEditorInterface *core)
{
    const QDesignerSharedSettings settings(core);
    setChecked(settings.zoomEnabled());
    const int index = m_zoomCombo->findData(QVariant(settings.zoom()));
    // An index of -1 would leave the combo without a selection, and toSettings() would then store
    // a zoom of 0.
    m_zoomCombo->setCurrentIndex(index == -1 ? 0 : index);
}

void ZoomSettingsWidget::toSettings(QDesignerFormEditorInterface *core) const
{
    QDesignerSharedSettings settings(core);
    settings.setZoomEnabled(isChecked());
    settings.setZoom(m_zoomCombo->currentData().toInt());
}

// ---------------------------------------------------------------- FormEditorOptionsPage

FormEditorOptionsPage::FormEditorOptionsPage(QDesignerFormEditorInterface *core) : m_core(core) { }

QString FormEditorOptionsPage::name() const
{
    return trPage("Forms");
}

QWidget *FormEditorOptionsPage::createPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    const QDesignerSharedSettings settings(m_core);

    // Created without a parent; both widgets become children of the page when their column is
    // added to the row layout.
    m_zoomSettingsWidget = new ZoomSettingsWidget;
    m_zoomSettingsWidget->fromSettings(m_core);

    m_defaultGridConf = new GridPanel;
    m_defaultGridConf->setTitle(trPage("Default Grid"));
    m_defaultGridConf->setGrid(settings.defaultGrid());

    auto *column = new QVBoxLayout;
    column->addWidget(m_defaultGridConf);
    column->addWidget(m_zoomSettingsWidget);
    column->addStretch(1);

    auto *row = new QHBoxLayout(page);
    row->addLayout(column);
    row->addStretch(1);
    return page;
}

void FormEditorOptionsPage::apply()
{
    QDesignerSharedSettings settings(m_core);
    // Null when the page was never created or its widgets are already gone; the stored grid then
    // stays as it is.
    if (m_defaultGridConf) {
        const Grid grid = m_defaultGridConf->grid();
        settings.setDefaultGrid(grid);
        FormWindowBase::setDefaultDesignerGrid(grid);
        if (QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager()) {
            const int count = manager->formWindowCount();
            for (int i = 0; i < count; ++i) {
                auto *fwb = qobject_cast<FormWindowBase *>(manager->formWindow(i));
                // Forms with a grid of their own keep it, and form windows of another class are
                // passed over.
                if (fwb && !fwb->hasFormGrid())
                    fwb->setDesignerGrid(grid);
            }
        }
    }
    if (m_zoomSettingsWidget)
        m_zoomSettingsWidget->toSettings(m_core);
}

// Nothing to release: the widgets are deleted together with the page widget.
void FormEditorOptionsPage::finish()
{
}

} // namespace qdesigner_internal
