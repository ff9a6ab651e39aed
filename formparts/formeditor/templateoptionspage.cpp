/*
 * Lets the user edit a list of template folders and stores it in the designer's shared settings.
 * The page reads the stored folders when its widget is created, hands them to the widget and keeps
 * a copy. The widget changes only its own list, so edits reach the settings solely through
 * apply(), which compares the list with that copy. createPage() therefore has to run before
 * apply() can have an effect.
 */
#include "templateoptionspage.h"

#include "iconloader.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignersharedsettings.h"
#include "ui_templateoptionspage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace qdesigner_internal {

// ---------------------------------------------------------------- TemplateOptionsWidget

TemplateOptionsWidget::TemplateOptionsWidget(QDesignerFormEditorInterface *core, QWidget *parent)
    : QWidget(parent), m_core(core), m_ui(new Ui::TemplateOptionsWidget)
{
    m_ui->setupUi(this);

    m_ui->m_addTemplatePathButton->setIcon(createIconSet(QStringLiteral("plus.png")));
    m_ui->m_removeTemplatePathButton->setIcon(createIconSet(QStringLiteral("minus.png")));

    connect(m_ui->m_templatePathListWidget, &QListWidget::itemSelectionChanged, this,
            &TemplateOptionsWidget::templatePathSelectionChanged);
    connect(m_ui->m_addTemplatePathButton, &QAbstractButton::clicked, this, &TemplateOptionsWidget::addTemplatePath);
    connect(m_ui->m_removeTemplatePathButton, &QAbstractButton::clicked, this,
            &TemplateOptionsWidget::removeTemplatePath);
}

TemplateOptionsWidget::~TemplateOptionsWidget()
{
    // The form object is no child of this widget, so it needs its own delete; the controls it
    // points to are children and go with the widget.
    delete m_ui;
}

QStringList TemplateOptionsWidget::templatePaths() const
{
    QStringList paths;
    const int count = m_ui->m_templatePathListWidget->count();
    for (int i = 0; i < count; ++i)
        paths.append(m_ui->m_templatePathListWidget->item(i)->text());
    return paths;
}

void TemplateOptionsWidget::setTemplatePaths(const QStringList &paths)
{
    m_ui->m_templatePathListWidget->clear();
    if (paths.isEmpty()) {
        // With no row to make current, the state of the remove button is set directly instead of
        // through a selection change.
        templatePathSelectionChanged();
        return;
    }
    for (const QString &path : paths)
        new QListWidgetItem(path, m_ui->m_templatePathListWidget);
    // Making the first row current also selects it, and the resulting signal enables the remove
    // button.
    m_ui->m_templatePathListWidget->setCurrentItem(m_ui->m_templatePathListWidget->item(0));
}

void TemplateOptionsWidget::addTemplatePath()
{
    QDesignerDialogGuiInterface *gui = m_core->dialogGui();
    if (!gui)
        return;
    QString path = gui->getExistingDirectory(
        this,
        QCoreApplication::translate("qdesigner_internal::TemplateOptionsWidget", "Pick a directory to save templates in"),
        QString(), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string.
    if (path.isEmpty())
        return;
    // The trailing separator goes before the duplicate check: where it is '/', "/data/forms/"
    // becomes "/data/forms" and matches a row of that text.
    if (path.endsWith(QDir::separator()))
        path.chop(1);
    if (!m_ui->m_templatePathListWidget->findItems(path, Qt::MatchExactly).isEmpty())
        return;
    auto *item = new QListWidgetItem(path, m_ui->m_templatePathListWidget);
    m_ui->m_templatePathListWidget->setCurrentItem(item);
}

void TemplateOptionsWidget::removeTemplatePath()
{
    const QList<QListWidgetItem *> selected = m_ui->m_templatePathListWidget->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting an item also takes it out of its list widget, so no separate removal is needed.
    delete selected.constFirst();
}

void TemplateOptionsWidget::templatePathSelectionChanged()
{
    m_ui->m_removeTemplatePathButton->setEnabled(!m_ui->m_templatePathListWidget->selectedItems().isEmpty());
}

// ---------------------------------------------------------------- TemplateOptionsPage

TemplateOptionsPage::TemplateOptionsPage(QDesignerFormEditorInterface *core) : m_core(core) { }

QString TemplateOptionsPage::name() const
{
    return QCoreApplication::translate("TemplateOptionsPage", "Template Paths");
}

QWidget *TemplateOptionsPage::createPage(QWidget *parent)
{
    m_widget = new TemplateOptionsWidget(m_core, parent);
    // The copy is taken from the same read that fills the widget, so an untouched page compares
    // equal in apply().
    m_initialTemplatePaths = QDesignerSharedSettings(m_core).additionalFormTemplatePaths();
    m_widget->setTemplatePaths(m_initialTemplatePaths);
    return m_widget;
}

void TemplateOptionsPage::apply()
{
    // The pointer is null before createPage() and again once the widget has been destroyed.
    if (!m_widget)
        return;
    const QStringList paths = m_widget->templatePaths();
    // The comparison includes the order, so the same folders in another order are stored too.
    if (paths == m_initialTemplatePaths)
        return;
    QDesignerSharedSettings(m_core).setAdditionalFormTemplatePaths(paths);
    // The stored list becomes the new reference, so applying again without an edit writes nothing.
    m_initialTemplatePaths = paths;
}

void TemplateOptionsPage::finish()
{
}

} // namespace qdesigner_internal
