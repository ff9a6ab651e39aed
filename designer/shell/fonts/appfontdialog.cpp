/*
 * Keeps the list of font files loaded into the application and offers a dialog to edit it.
 * AppFontManager is the registry: it loads and unloads files through QFontDatabase and saves or
 * restores their paths. AppFontModel shows the entries as a tree, and the font id stored in a file
 * row leads back to the registry entry. AppFontWidget changes the registry first and its model
 * only on success. It fills the model from the registry once, in its constructor, so a restore()
 * has to come before the widget is created for its fonts to show.
 */
#include "fonts/appfontdialog.h"

#include "dialoggui.h"
#include "iconloader.h"
#include "qdesignersettingsinterface.h"

#include <QtCore/QFileInfo>
#include <QtCore/QItemSelection>
#include <QtCore/QStringList>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace {
const char fontFileKey[] = "fontFiles";
}

AppFontManager &AppFontManager::instance()
{
    static AppFontManager manager;
    return manager;
}

// The entry is appended only after the font database has accepted the file, so a return of -1
// leaves the registry as it was.
int AppFontManager::addFontFile(const QString &fileName, QString *errorMessage)
{
    const QFileInfo info(fileName);
    if (!info.isFile()) {
        *errorMessage = tr("'%1' is not a file.").arg(fileName);
        return -1;
    }
    if (!info.isReadable()) {
        *errorMessage = tr("The font file '%1' does not have read permissions.").arg(fileName);
        return -1;
    }
    // Duplicates are found by absolute path, so a file given once by relative and once by absolute
    // path counts as one. Symbolic links are not resolved: the same file reached through a link
    // has another path and passes this check.
    const QString fullPath = info.absoluteFilePath();
    for (const Entry &entry : std::as_const(m_fonts)) {
        if (entry.path == fullPath) {
            *errorMessage = tr("The font file '%1' is already loaded.").arg(fileName);
            return -1;
        }
    }
    const int id = QFontDatabase::addApplicationFont(fullPath);
    if (id == -1) {
        *errorMessage = tr("The font file '%1' could not be loaded.").arg(fileName);
        return -1;
    }
    m_fonts.append(Entry{ fullPath, id });
    return id;
}

bool AppFontManager::removeFontAt(int index, QString *errorMessage)
{
    if (index < 0 || index >= m_fonts.size()) {
        *errorMessage = tr("'%1' is not a valid font index.").arg(index);
        return false;
    }
    const Entry entry = m_fonts.at(index);
    // The database goes first: if it refuses to unload the font, the entry stays registered and
    // the removal can be tried again.
    if (!QFontDatabase::removeApplicationFont(entry.id)) {
        *errorMessage = tr("The font '%1' (%2) could not be unloaded.").arg(entry.path).arg(entry.id);
        return false;
    }
    // Later entries move down by one, so an index taken before this call may now mean another
    // font, while ids stay as they are.
    m_fonts.removeAt(index);
    return true;
}

bool AppFontManager::removeFontById(int id, QString *errorMessage)
{
    for (int i = 0; i < m_fonts.size(); ++i) {
        // Returning straight from the loop matters, because removeFontAt() changes the list being
        // walked.
        if (m_fonts.at(i).id == id)
            return removeFontAt(i, errorMessage);
    }
    *errorMessage = tr("'%1' is not a valid font id.").arg(id);
    return false;
}

bool AppFontManager::removeFontFile(const QString &fileName, QString *errorMessage)
{
    for (int i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts.at(i).path == fileName)
            return removeFontAt(i, errorMessage);
    }
    *errorMessage = tr("There is no loaded font matching the id '%1'.").arg(fileName);
    return false;
}

void AppFontManager::saveFontList(QDesignerSettingsInterface *settings, const QString &group) const
{
    // Only paths are stored, since the font database hands out an id when a file is loaded;
    // restoreFontList() gets new ones through addFontFile().
    QStringList paths;
    for (const Entry &entry : m_fonts)
        paths.append(entry.path);
    settings->beginGroup(group);
    settings->setValue(QLatin1String(fontFileKey), paths);
    settings->endGroup();
}

void AppFontManager::restoreFontList(QDesignerSettingsInterface *settings, const QString &group)
{
    // The group and key joined by a slash address the same value that saveFontList() writes inside
    // beginGroup().
    const QStringList paths =
        settings->value(group + QLatin1Char('/') + QLatin1String(fontFileKey), QStringList()).toStringList();
    for (const QString &path : paths) {
        QString errorMessage;
        // A file that is already registered fails here as well, so restoring the same list twice
        // adds no duplicates.
        if (addFontFile(path, &errorMessage) == -1)
            qDebug("%s", qPrintable(errorMessage));
    }
}

AppFontModel::AppFontModel(QObject *parent)
    : QStandardItemModel(0, 1, parent)
{
    // The model has no Q_OBJECT and so no translation context of its own; the text is translated
    // in that of the widget.
    setHorizontalHeaderLabels(QStringList(AppFontWidget::tr("Fonts")));
}

// The file must already be loaded, with `id` as returned by AppFontManager::addFontFile(), because
// the child rows are asked from the font database by that id.
void AppFontModel::addFontFile(const QString &fileName, int id)
{
    const QFileInfo info(fileName);
    const QString path = info.absoluteFilePath();
    // Only the last suffix is dropped: "Sans.Bold.ttf" is shown as "Sans.Bold". The full path
    // remains available as the tooltip.
    auto *fileItem = new QStandardItem(info.completeBaseName());
    fileItem->setData(path, PathRole);
    fileItem->setData(path, Qt::ToolTipRole);
    fileItem->setData(id, IdRole);
    fileItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    appendRow(fileItem);

    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    for (const QString &family : families) {
        auto *familyItem = new QStandardItem(family);
        familyItem->setData(path, Qt::ToolTipRole);
        familyItem->setData(QFont(family), Qt::FontRole);
        // Unlike the file rows, family rows cannot be selected, so a selection to be removed
        // consists of file rows only.
        familyItem->setFlags(Qt::ItemIsEnabled);
        fileItem->appendRow(familyItem);
    }
}

int AppFontModel::fontIdAt(const QModelIndex &index) const
{
    // An invalid index has no item and gives -1, which removeFonts() skips.
    const QStandardItem *item = itemFromIndex(index);
    if (!item)
        return -1;
    return item->data(IdRole).toInt();
}

AppFontWidget::AppFontWidget(QWidget *parent, QDesignerDialogGuiInterface *dialogGui)
    : QGroupBox(parent)
    , m_view(new QTreeView)
    , m_addButton(new QToolButton)
    , m_removeButton(new QToolButton)
    , m_removeAllButton(new QToolButton)
    , m_model(new AppFontModel(this))
    , m_dialogGui(dialogGui)
{
    m_view->setObjectName(QStringLiteral("fontView"));
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeAllButton->setObjectName(QStringLiteral("removeAllButton"));

    const QList<AppFontManager::Entry> &fonts = AppFontManager::instance().fonts();
    for (const AppFontManager::Entry &entry : fonts)
        m_model->addFontFile(entry.path, entry.id);
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->expandAll();
    // setModel() installs a new selection model, so this connection has to come after it.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AppFontWidget::selectionChanged);

    m_addButton->setToolTip(tr("Add font files"));
    m_addButton->setIcon(qdesigner_internal::createIconSet(QStringLiteral("plus.png")));
    connect(m_addButton, &QAbstractButton::clicked, this, &AppFontWidget::addFiles);

    // Nothing is selected at first; selectionChanged() enables the button later.
    m_removeButton->setEnabled(false);
    m_removeButton->setToolTip(tr("Remove current font file"));
    m_removeButton->setIcon(qdesigner_internal::createIconSet(QStringLiteral("minus.png")));
    connect(m_removeButton, &QAbstractButton::clicked, this, &AppFontWidget::slotRemoveFiles);

    m_removeAllButton->setToolTip(tr("Remove all font files"));
    m_removeAllButton->setIcon(qdesigner_internal::createIconSet(QStringLiteral("editdelete.png")));
    connect(m_removeAllButton, &QAbstractButton::clicked, this, &AppFontWidget::slotRemoveAll);

    auto *buttonLayout = new QHBoxLayout;
    buttonLayout->addWidget(m_addButton);
    buttonLayout->addWidget(m_removeButton);
    buttonLayout->addWidget(m_removeAllButton);
    // The stretching spacer takes the spare width and keeps the buttons together at the start of
    // the row.
    buttonLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_view);
    layout->addLayout(buttonLayout);
    // The view and the buttons were created without a parent; setting the layout makes them
    // children of this group box, which then deletes them.
    setLayout(layout);
}

// Defined here rather than in the header because the unique_ptr member needs the complete dialog
// service type to delete it, and the header only declares that type.
AppFontWidget::~AppFontWidget() = default;

QDesignerDialogGuiInterface *AppFontWidget::dialogGui() const
{
    if (m_dialogGui)
        return m_dialogGui;
    // The fallback service is created at its first use and then kept, so repeated calls return the
    // same object. The cast is needed because this const getter has to store it; the widget owns
    // the fallback but not a service passed to the constructor.
    auto *self = const_cast<AppFontWidget *>(this);
    if (!self->m_ownDialogGui)
        self->m_ownDialogGui = std::make_unique<qdesigner_internal::DialogGui>();
    return self->m_ownDialogGui.get();
}

void AppFontWidget::save(QDesignerSettingsInterface *settings, const QString &group)
{
    AppFontManager::instance().saveFontList(settings, group);
}

void AppFontWidget::restore(QDesignerSettingsInterface *settings, const QString &group)
{
    AppFontManager::instance().restoreFontList(settings, group);
}

void AppFontWidget::addFiles()
{
    const QStringList files =
        dialogGui()->getOpenFileNames(this, tr("Add Font Files"), QString(), tr("Font files (*.ttf)"));
    if (files.isEmpty())
        return;
    AppFontManager &manager = AppFontManager::instance();
    // Each file stands alone: a failure is reported and the loop goes on with the next one, so
    // part of a choice may be added.
    for (const QString &file : files) {
        QString errorMessage;
        const int id = manager.addFontFile(file, &errorMessage);
        if (id != -1)
            m_model->addFontFile(file, id);
        else
            dialogGui()->message(this, QDesignerDialogGuiInterface::OtherMessage, QMessageBox::Critical,
                                 tr("Error Adding Fonts"), errorMessage, QMessageBox::Ok);
    }
    // Expands the new file rows too, so that their families are visible at once.
    m_view->expandAll();
}

void AppFontWidget::slotRemoveFiles()
{
    // The model has one column, so each selected file contributes exactly one index.
    removeFonts(m_view->selectionModel()->selectedIndexes());
}

void AppFontWidget::slotRemoveAll()
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const QMessageBox::StandardButton answer =
        dialogGui()->message(this, QDesignerDialogGuiInterface::OtherMessage, QMessageBox::Question,
                             tr("Remove Fonts"), tr("Would you like to remove all fonts?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is also the default button, so pressing Enter at once removes nothing.
    if (answer == QMessageBox::No)
        return;
    QModelIndexList indexes;
    // Only top-level rows are collected; the family rows go away with their file row.
    for (int row = 0; row < count; ++row)
        indexes.append(m_model->index(row, 0));
    removeFonts(indexes);
}

// Unloads the fonts first and deletes the model rows afterwards, because deleting a row inside the
// loop would shift the rows that the remaining indexes refer to. A font that cannot be unloaded is
// reported and keeps its row.
void AppFontWidget::removeFonts(const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return;
    AppFontManager &manager = AppFontManager::instance();
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        const int id = m_model->fontIdAt(index);
        if (id == -1)
            continue;
        QString errorMessage;
        if (manager.removeFontById(id, &errorMessage))
            rows.append(index.row());
        else
            dialogGui()->message(this, QDesignerDialogGuiInterface::OtherMessage, QMessageBox::Critical,
                                 tr("Error Removing Fonts"), errorMessage, QMessageBox::Ok);
    }
    // The indexes may come in any order, so the rows are sorted and deleted from the highest down.
    // With rows 1 and 3, deleting 1 first would move the other to 2, and the call for 3 would miss
    // it.
    std::stable_sort(rows.begin(), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_model->removeRow(*it);
}

void AppFontWidget::selectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    m_removeButton->setEnabled(!selected.indexes().isEmpty());
}

AppFontDialog::AppFontDialog(QWidget *parent, QDesignerDialogGuiInterface *dialogGui)
    : QDialog(parent)
    , m_appFontWidget(new AppFontWidget(nullptr, dialogGui))
{
    // Closing deletes the object, so the dialog has to be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Additional Fonts"));
    setModal(false);
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_appFontWidget);
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttonBox);
    setLayout(layout);
}
