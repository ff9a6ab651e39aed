/*
 * Shows the core's options pages as tabs and relays the dialog buttons to them in the core's
 * order. Every page builds its widget in the constructor, before a button can reach it. OK applies
 * the pages, lets them finish and then closes; Cancel goes straight to finishing.
 */
#include "options/preferencesdialog.h"
#include "options/qdesigner_appearanceoptions.h"

#include "ui_preferencesdialog.h"

#include "qdesignerformeditorinterface.h"
#include "qdesigneroptionspageinterface.h"

#include <QtWidgets/QPushButton>

PreferencesDialog::PreferencesDialog(QDesignerFormEditorInterface *core, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::PreferencesDialog)
    , m_core(core)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);

    m_pages = m_core->optionsPages();
    // The placeholder tab of the form goes, page and all.
    m_ui->m_optionTabWidget->clear();
    // QTabWidget::clear() removes tabs without deleting their pages, so the page needs a delete of
    // its own.
    delete m_ui->tab_2;
    m_ui->tab_2 = nullptr;
    for (QDesignerOptionsPageInterface *page : std::as_const(m_pages)) {
        QWidget *widget = page->createPage(this);
        m_ui->m_optionTabWidget->addTab(widget, page->name());
        // The cast gives null for the widgets of other pages, which stay unconnected.
        if (auto *appearance = qobject_cast<QDesignerAppearanceOptionsWidget *>(widget))
            connect(appearance, &QDesignerAppearanceOptionsWidget::uiModeChanged, this,
                    &PreferencesDialog::slotUiModeChanged);
    }

    connect(m_ui->m_dialogButtonBox, &QDialogButtonBox::accepted, this, &PreferencesDialog::slotAccepted);
    connect(m_ui->m_dialogButtonBox, &QDialogButtonBox::rejected, this, &PreferencesDialog::slotRejected);
    connect(applyButton(), &QAbstractButton::clicked, this, &PreferencesDialog::slotApply);
}

PreferencesDialog::~PreferencesDialog()
{
    // The form object is no QObject and has no parent to delete it; the widgets it points to
    // belong to the dialog.
    delete m_ui;
}

QPushButton *PreferencesDialog::applyButton() const
{
    return m_ui->m_dialogButtonBox->button(QDialogButtonBox::Apply);
}

void PreferencesDialog::closePages()
{
    for (QDesignerOptionsPageInterface *page : std::as_const(m_pages))
        page->finish();
}

void PreferencesDialog::slotApply()
{
    for (QDesignerOptionsPageInterface *page : std::as_const(m_pages))
        page->apply();
}

void PreferencesDialog::slotAccepted()
{
    slotApply();
    closePages();
    accept();
}

void PreferencesDialog::slotRejected()
{
    closePages();
    reject();
}

void PreferencesDialog::slotUiModeChanged(bool modified)
{
    // Choosing the opening mode again enables the button. OK stays usable throughout, so a changed
    // mode is stored by closing the dialog with it.
    applyButton()->setEnabled(!modified);
}
