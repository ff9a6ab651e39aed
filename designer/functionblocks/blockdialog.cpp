/*
 * Shows the function blocks of a project as a tree beside a table with the parameters of the
 * current block, and lets the user add, edit and delete them. A change of the current item goes
 * straight to the table, which checks its old rows before it shows the new ones and otherwise asks
 * the tree, through the event loop, to go back. Tree items hold plain pointers to records and the
 * table holds one to the item it shows, so removal has to run from table to item to record.
 * Loading, saving and closing a project act on the record list, and without a list no block can be
 * added.
 */
#include "blockdialog.h"

#include "block.h"
#include "blockrecord.h"
#include "managersupport.h"
#include "screenfit.h"
#include "tableheadings.h"
#include "treetexts.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

// Q_INIT_RESOURCE declares an external function and must not be used inside a namespace, so this
// helper stands outside the unnamed one.
static void registerBlockResources()
{
    Q_INIT_RESOURCE(functionblocks);
}

namespace {

QIcon blockIcon()
{
    // The comma expression registers the resources and yields true. As the initialiser of a local
    // static it runs once, at the first icon.
    static const bool registered = (registerBlockResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/Functional block/block"));
}

} // namespace

// ---------------------------------------------------------------- blockItem

blockItem::blockItem(QTreeWidgetItem *parent, BlockRecord *record)
    : QTreeWidgetItem(parent, 0),
      m_record(record)
{
    setText(0, record->name);
    setIcon(0, blockIcon());
}

// ---------------------------------------------------------------- blockTree

blockTree::blockTree(blockDialog *manager)
    : QTreeWidget(manager),
      m_manager(manager),
      m_root(new QTreeWidgetItem(this)),
      m_menu(new QMenu(this)),
      m_addAction(new QAction(tr("Add new functional block"), this)),
      m_deleteAction(new QAction(tr("Delete functional block"), this)),
      m_configAction(new QAction(tr("function block Configuration"), this))
{
    setHeaderHidden(true);
    m_root->setText(0, tr("Functional Block"));
    m_root->setIcon(0, blockIcon());
    connect(m_menu, &QMenu::aboutToShow, this, &blockTree::rightClickMenuAboutToShow);
    connect(m_addAction, &QAction::triggered, this, &blockTree::addBlock);
    connect(m_deleteAction, &QAction::triggered, this, &blockTree::deleteBlock);
    connect(m_configAction, &QAction::triggered, this, &blockTree::modifyBlock);
}

// Block items must be direct children of the root, and nothing else may be put there:
// currentBlockItem casts such children without a further check.
blockItem *blockTree::addBlockItem(BlockRecord *record)
{
    return new blockItem(m_root, record);
}

// Gives null for no selection and for the root, so the slots that use it can simply return.
blockItem *blockTree::currentBlockItem() const
{
    QTreeWidgetItem *item = currentItem();
    if (!item || item == m_root || item->parent() != m_root)
        return nullptr;
    return static_cast<blockItem *>(item);
}

// Deleting the current item makes the tree choose another one, which the table may then show. The
// table is therefore told before each single deletion and not just once. While m_deleting is set,
// the table skips its check, so an incomplete row cannot refuse the change.
void blockTree::removeAllBlockItems()
{
    m_deleting = true;
    while (m_root->childCount() > 0) {
        QTreeWidgetItem *child = m_root->child(0);
        m_manager->table()->forgetItem(child);
        delete child;
    }
    m_deleting = false;
}

void blockTree::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The menu is filled by rightClickMenuAboutToShow, which runs on the aboutToShow signal that
    // this call causes.
    m_menu->exec(QCursor::pos());
}

// Rebuilt for each opening. The actions are children of the tree, so clearing the menu does not
// delete them and they can be added again.
void blockTree::fillMenu(const QPoint &viewportPos)
{
    m_menu->clear();
    m_menu->addAction(m_addAction);
    // Blocks can be added only to a list that was read or created.
    m_addAction->setEnabled(m_manager->blockList() != nullptr);
    QTreeWidgetItem *current = currentItem();
    // Delete and configure appear only with the cursor on the current row. That may be the root
    // row, in which case both slots find no block item and do nothing.
    if (current && visualItemRect(current).contains(viewportPos)) {
        m_menu->addAction(m_deleteAction);
        m_menu->addSeparator();
        m_menu->addAction(m_configAction);
    }
}

void blockTree::rightClickMenuAboutToShow()
{
    // visualItemRect works in viewport coordinates, so the global cursor position is converted to
    // them.
    fillMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

// Takes names from the catalogue entry and values from the editor's rows, so both lists end up
// equally long. An entry with 3 parameters takes the first 3 of the 12 texts; without an entry
// both lists are left empty.
void blockTree::takeParams(const block &editor, const FunctionBlockEntry *entry, QStringList *names,
                           QStringList *values)
{
    names->clear();
    values->clear();
    if (!entry)
        return;
    const QStringList texts = editor.paramTexts();
    for (int i = 0; i < entry->params.size(); ++i) {
        names->append(entry->params.at(i));
        values->append(texts.value(i));
    }
}

void blockTree::addBlock()
{
    UserBlockRecord *list = m_manager->blockList();
    if (!list)
        return;
    block editor(m_manager);
    if (managersupport::runDialog(&editor) != QDialog::Accepted)
        return;
    const int group = editor.groupPosition();
    // A group without entries gives position -1, which is stored as 0. The lookup then finds no
    // entry, and the type, subtype and parameter lists stay empty.
    const int entryPosition = qMax(editor.entryPosition(), 0);
    const FunctionBlockEntry *entry = m_manager->catalog().entry(group, entryPosition);
    QStringList names, values;
    takeParams(editor, entry, &names, &values);
    auto *record = new BlockRecord(list, editor.blockName(), group, entryPosition, editor.enableVariable(), values,
                                   names, entry ? entry->type : QString(), entry ? entry->subtype : QString());
    blockItem *item = addBlockItem(record);
    // This runs the table's check of the block shown until now. If the check fails, the selection
    // returns to that block, but the new one stays in the tree.
    setCurrentItem(item);
    managersupport::markProjectModified();
}

void blockTree::deleteBlock()
{
    blockItem *item = currentBlockItem();
    if (!item)
        return;
    if (!managersupport::confirm(this, tr("Function Block"), tr("Are you sure to delete current block?")))
        return;
    // Fetched now because the item cannot be asked for it once it is deleted.
    BlockRecord *record = item->record();
    // Deleting the item moves the current item, and the flag lets the table follow without
    // checking rows of a block that is going away. The record goes last, since the item points to
    // it.
    m_deleting = true;
    m_manager->table()->forgetItem(item);
    delete item;
    delete record;
    m_deleting = false;
    managersupport::markProjectModified();
}

void blockTree::modifyBlock()
{
    blockItem *item = currentBlockItem();
    if (!item)
        return;
    BlockRecord *record = item->record();
    // Passing the record lets the editor accept the block's unchanged name.
    block editor(m_manager, record);
    const BlockForm &form = editor.form();
    form.namelineEdit->setText(record->name);
    // The order matters: changing the group refills the entry box, and changing the entry empties
    // the parameter fields. Texts set before the boxes would be lost.
    form.typecomboBox->setCurrentIndex(record->groupIndex);
    form.subcomboBox->setCurrentIndex(record->entryIndex);
    form.variablelineEdit->setText(record->enableVariable);
    // Bounded by the stored names as well as by the rows of the form. A name without a stored
    // value gives an empty field.
    for (int i = 0; i < record->paramNames.size() && i < BlockForm::ParamRows; ++i)
        form.paramEdits[i]->setText(record->paramValues.value(i));
    if (managersupport::runDialog(&editor) != QDialog::Accepted)
        return;

    managersupport::markProjectModified();
    // The record is written only from here on, so a cancelled editor leaves it as it was.
    record->name = editor.blockName();
    item->setText(0, record->name);
    record->enableVariable = editor.enableVariable();
    record->groupIndex = editor.groupPosition();
    record->entryIndex = qMax(editor.entryPosition(), 0);
    // Type, subtype and parameter names are taken afresh from the catalogue, so the record matches
    // the positions just stored.
    const FunctionBlockEntry *entry = m_manager->catalog().entry(record->groupIndex, record->entryIndex);
    record->blockType = entry ? entry->type : QString();
    record->blockSubtype = entry ? entry->subtype : QString();
    takeParams(editor, entry, &record->paramNames, &record->paramValues);
    // The current item has not changed, so no signal would make the table show the new values.
    m_manager->table()->refill();
}

// Returns the tree to the block whose rows were refused. The table still shows that item, so the
// change this causes ends at once in paramTreeItemChange. A null item passes the test and clears
// the selection.
void blockTree::setTreeItem(QTreeWidgetItem *treeItem)
{
    // The item may have gone while the request waited in the event loop.
    if (treeItem && treeItem != m_root && m_root->indexOfChild(treeItem) < 0)
        return;
    setCurrentItem(treeItem);
}

// ---------------------------------------------------------------- ParamerNodeTable

ParamerNodeTable::ParamerNodeTable(blockDialog *manager)
    : QTableWidget(manager),
      m_manager(manager)
{
    setRowCount(0);
    setColumnCount(3);
    setHorizontalHeaderLabels({ tr("Param Name"), tr("DataBase Name"), tr("Data Name") });
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    toolwindows::keepHeadingsWhole(horizontalHeader());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wider headings (a larger font) or more row numbers widen the window.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, [this] { updateGeometry(); });
}

// Makes room for all columns at once, with the scroll bar always counted so that its appearance
// covers nothing. With a frame of 1, row numbers 20 wide, columns 300 wide in total and a scroll
// bar of 16, the width is 2 + 20 + 300 + 16 = 338, unless the base hint is larger.
QSize ParamerNodeTable::minimumSizeHint() const
{
    const QSize hint = QTableWidget::minimumSizeHint();
    const int rowNumbers = verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int columns = 2 * frameWidth() + rowNumbers + horizontalHeader()->length() + scrollBar;
    return QSize(std::max(hint.width(), columns), hint.height());
}

void ParamerNodeTable::tableContentChanged(QTableWidgetItem *)
{
    // Showing a block's rows is no change of the project.
    if (!m_filling)
        managersupport::markProjectModified();
}

// Stops at the first missing or empty cell, going row by row, reports it and makes it current. An
// empty cell at row 2, column 1 gives the database message with row number 3. A table without rows
// passes, so the dialog can close while no block is shown.
bool ParamerNodeTable::validate()
{
    static const char *const messages[] = {
        QT_TR_NOOP("Param name field is invalid in %1 row. Please check!"),
        QT_TR_NOOP("Database name field is invalid in %1 row. Please check!"),
        QT_TR_NOOP("Data name field is invalid in %1 row. Please check!"),
    };
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < 3; ++column) {
            const QTableWidgetItem *cell = item(row, column);
            if (cell && !cell->text().isEmpty())
                continue;
            // The texts are only marked in the static table and are translated here, in the
            // language in use at that moment.
            managersupport::showMessage(this, QMessageBox::Warning, tr("Error"),
                                        tr(messages[column]).arg(row + 1));
            setCurrentCell(row, column);
            return false;
        }
    }
    return true;
}

// Forgets the shown item along with the rows, so m_shownItem does not outlive what the table
// displays.
void ParamerNodeTable::clearRows()
{
    clearContents();
    setRowCount(0);
    m_shownItem = nullptr;
}

// Must be called before a tree item is deleted, because refill follows m_shownItem.
void ParamerNodeTable::forgetItem(const QTreeWidgetItem *item)
{
    if (item && item == m_shownItem)
        clearRows();
}

// Does not set m_shownItem; that is left to the caller. The number of values decides the number of
// rows, and a value without a name gets an empty first cell.
void ParamerNodeTable::fill(const blockItem *item)
{
    const BlockRecord *record = item->record();
    // Each setItem below emits itemChanged, which tableContentChanged would otherwise take for a
    // change of the project.
    m_filling = true;
    clearContents();
    setRowCount(int(record->paramValues.size()));
    for (int row = 0; row < record->paramValues.size(); ++row) {
        QString database, data;
        managersupport::splitQualifiedName(record->paramValues.at(row), &database, &data);
        setItem(row, 0, new QTableWidgetItem(record->paramNames.value(row)));
        setItem(row, 1, new QTableWidgetItem(database));
        setItem(row, 2, new QTableWidgetItem(data));
    }
    m_filling = false;
}

// Redraws the shown block after its record was edited, and does nothing when no block is shown.
void ParamerNodeTable::refill()
{
    QTreeWidgetItem *root = m_manager->tree()->rootItem();
    if (m_shownItem && m_shownItem != root && m_shownItem->parent() == root)
        fill(static_cast<blockItem *>(m_shownItem));
}

void ParamerNodeTable::paramTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // True when the tree returns to the block after a refusal, so the same rows are not checked
    // and reported a second time.
    if (current == m_shownItem)
        return;
    // On a refusal the rows and m_shownItem stay as they are, while the tree has already moved on;
    // the signal asks it to go back. During a deletion the check is skipped, since previous may be
    // the very item being removed.
    if (!m_manager->tree()->isDeleting() && !validate()) {
        emit BlockDataCheckInvalid(previous);
        return;
    }
    clearRows();
    // Only a block is shown; with the root current nothing is.
    QTreeWidgetItem *root = m_manager->tree()->rootItem();
    if (current && current != root && current->parent() == root) {
        m_shownItem = current;
        fill(static_cast<blockItem *>(current));
    }
}

// ---------------------------------------------------------------- blockDialog

blockDialog::blockDialog(QWidget *parent)
    : QDialog(parent, Qt::Window),
      m_tree(nullptr),
      m_table(nullptr),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_closeButton(new QPushButton(tr("Close"), this)),
      m_layout(new QVBoxLayout(this)),
      m_buttonLayout(new QHBoxLayout)
{
    setWindowIcon(blockIcon());
    setWindowTitle(tr("Function Block Configuration"));
    m_tree = new blockTree(this);
    m_table = new ParamerNodeTable(this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_table);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 150, 500 });
    toolwindows::keepTreeTextsWhole(m_tree, m_splitter);
    m_layout->addWidget(m_splitter);
    m_buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonLayout->addWidget(m_closeButton);
    m_layout->addLayout(m_buttonLayout);

    // The table has to react inside the change itself, while the tree's deleting flag still tells
    // the truth and previous still exists.
    connect(m_tree, &QTreeWidget::currentItemChanged, m_table, &ParamerNodeTable::paramTreeItemChange,
            Qt::DirectConnection);
    // The tree goes back to the refused block only after its own change has
    // been completed.
    connect(m_table, &ParamerNodeTable::BlockDataCheckInvalid, m_tree, &blockTree::setTreeItem,
            Qt::QueuedConnection);
    connect(m_closeButton, &QAbstractButton::clicked, this, &blockDialog::Dialogclose);
    connect(m_table, &QTableWidget::itemChanged, m_table, &ParamerNodeTable::tableContentChanged);

    // Read before any project is loaded, since each block list is given a pointer to this
    // catalogue.
    m_catalog.read(FunctionBlockCatalog::filePath(), this);
    toolwindows::resizeWithinScreen(this, QSize(700, 600));
}

blockDialog::~blockDialog()
{
    // The tree's items go before the blocks they point to, and the table
    // follows the tree no more.
    disconnect(m_tree, nullptr, m_table, nullptr);
    // The tree and the table are child widgets that the base class deletes later, so they can
    // still be used here.
    m_table->clearRows();
    m_tree->removeAllBlockItems();
    delete m_list;
}

QString blockDialog::name()
{
    return QStringLiteral("functional_manager");
}

void blockDialog::createNewProject(QHmiProject *project)
{
    delete m_list;
    m_list = new UserBlockRecord(project ? project->projectPath() : QString(), this, &m_catalog);
}

// Replaces the list that was open. The old tree items go first because they point to its records.
void blockDialog::loadProject(QHmiProject *project)
{
    if (m_list) {
        m_tree->removeAllBlockItems();
        delete m_list;
    }
    m_list = new UserBlockRecord(project ? project->projectPath() : QString(), this, &m_catalog);
    if (!m_list->load()) {
        managersupport::showAbout(this, tr("Error"), m_list->errorString);
        delete m_list;
        // Without a list, saveProject writes nothing, so a file that failed to load is not
        // replaced by an empty list.
        m_list = nullptr;
        return;
    }
    for (BlockRecord *record : m_list->blocks())
        m_tree->addBlockItem(record);
}

void blockDialog::saveProject(QHmiProject *)
{
    // A failed save is reported: the blocks would be lost silently.
    if (m_list && !m_list->save())
        managersupport::showWriteFailure(this, QMessageBox::NoIcon, tr("Error"), m_list->errorString);
}

void blockDialog::closeProject(QHmiProject *)
{
    m_table->clearRows();
    m_tree->removeAllBlockItems();
    m_table->clearRows();
    delete m_list;
    // The null pointer disables adding blocks and makes a later save do nothing until another
    // project is created or loaded.
    m_list = nullptr;
}

int blockDialog::show(int)
{
    return managersupport::runDialog(this);
}

// The Close button, Escape and the window's own close control all run the same check, so the
// dialog stays open while a shown row is incomplete.
void blockDialog::Dialogclose()
{
    if (m_table->validate())
        reject();
}

void blockDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled here because QDialog would reject at once, without the check.
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (m_table->validate())
        reject();
    else
        event->ignore();
}

void blockDialog::closeEvent(QCloseEvent *event)
{
    if (!m_table->validate()) {
        // Ignoring the event keeps the window open, with the faulty cell made current by validate.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
