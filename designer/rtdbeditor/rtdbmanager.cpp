/*
 * Builds the manager window and joins its parts: the tree chooses an item, the table shows and
 * edits its variables, and the filter boxes and actions follow. It also owns the project's user
 * database, replaced whenever a project is created, loaded or closed, and keeps the name index
 * pointed at it. Callers open the window through execMode() and, after a selection, fetch the
 * result with selectedName(). Select, Close, Escape and closing the window all pass through
 * checkAndStore(), which can keep the window open.
 */
#include "rtdbmanager.h"

#include "databasetree.h"
#include "datatable.h"
#include "devicedialog.h"
#include "managersupport.h"
#include "rtdbmodel.h"
#include "rtdbnameindex.h"
#include "rtdbreferences.h"
#include "screenfit.h"
#include "treetexts.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares a function that has to be
// found at global scope.
static void registerRtdbEditorResources()
{
    Q_INIT_RESOURCE(rtdbeditor);
}

namespace {

// One filter box: the text, translated when the box is made, and the type keyword typeFilterBox()
// finds it by. A row's place in the list is also the index of its box in m_typeBoxes.
struct TypeBox {
    const char *text;
    const char *keyword;
};

// In the order of the filter row.
const TypeBox typeBoxes[] = {
    { QT_TRANSLATE_NOOP("RtdbManager", "Bit"), "bit" },       { QT_TRANSLATE_NOOP("RtdbManager", "Short"), "short" },
    { QT_TRANSLATE_NOOP("RtdbManager", "UShort"), "ushort" }, { QT_TRANSLATE_NOOP("RtdbManager", "Char"), "char" },
    { QT_TRANSLATE_NOOP("RtdbManager", "UChar"), "uchar" },   { QT_TRANSLATE_NOOP("RtdbManager", "Long"), "long" },
    { QT_TRANSLATE_NOOP("RtdbManager", "ULong"), "ulong" },   { QT_TRANSLATE_NOOP("RtdbManager", "Float"), "float" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Double"), "double" }, { QT_TRANSLATE_NOOP("RtdbManager", "Array"), "array" },
    { QT_TRANSLATE_NOOP("RtdbManager", "String"), "string" },
};
// Comes to 11 with the rows above; m_typeBoxes is indexed up to this count, so a new row needs a
// slot there too.
constexpr int TypeBoxCount = int(sizeof(typeBoxes) / sizeof(typeBoxes[0]));

struct ActionRow {
    const char *text;
    const char *icon;
};

// The order has to follow the action constants: the actions are created by row number but
// connected and enabled by constant. The tool bar also takes two runs of them, AddDatabase to
// ModifyDatagroup and AddData to BatchAddData.
const ActionRow actionRows[RtdbManager::ActionCount] = {
    { QT_TRANSLATE_NOOP("RtdbManager", "Add new database"), ":/RtdbManager/add_database" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Add new datagroup"), ":/RtdbManager/add_group" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Delete database"), ":/RtdbManager/delete_database" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Delete datagroup"), ":/RtdbManager/delete_group" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Modify database"), ":/RtdbManager/modify_database" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Modify datagroup"), ":/RtdbManager/modify_group" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Add data"), ":/RtdbManager/add_data" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Delete data"), ":/RtdbManager/delete_data" },
    { QT_TRANSLATE_NOOP("RtdbManager", "Batch add data"), ":/RtdbManager/add_datas" },
};

void initResources()
{
    // The static makes the registration run once, however many managers are created; the comma
    // expression only gives it a value to keep.
    static const bool registered = (registerRtdbEditorResources(), true);
    Q_UNUSED(registered);
    managersupport::initResources();
}

} // namespace

RtdbManager::RtdbManager(QWidget *parent)
    : QDialog(parent, Qt::Window)
    , m_index(new RtdbNameIndex(this))
{
    // Has to come before the first icon is loaded, as the icons lie in these resources.
    initResources();
    // Until a project is opened, names are looked up in the system databases alone.
    m_index->setDatabases(nullptr, SystemDatabase::instance());
    setWindowIcon(QIcon(QStringLiteral(":/RtdbManager/rtdb_manager_window")));
    setWindowTitle(tr("Rtdb Manager"));

    m_mainLayout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    m_filterGroup = new QGroupBox(tr("Data Filter"), this);
    m_filterLayout = new QGridLayout(m_filterGroup);
    m_filterBox = new QCheckBox(tr("Filter Setting:"), m_filterGroup);
    m_filterLayout->addWidget(m_filterBox, 0, 0, 1, 2, Qt::AlignLeft);
    for (int index = 0; index < TypeBoxCount; ++index) {
        m_typeBoxes[index] = new QCheckBox(tr(typeBoxes[index].text), m_filterGroup);
        m_typeBoxes[index]->setEnabled(false);
        m_filterLayout->addWidget(m_typeBoxes[index], 1, index, Qt::AlignLeft);
    }

    m_tree = new DatabaseTree(m_splitter, this);
    m_tree->header()->hide();
    m_table = new DataTable(m_splitter, this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_table);
    // Extra width of the window goes to the table (factor 1) and not to the tree (factor 0).
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 160, 600 });
    toolwindows::keepTreeTextsWhole(m_tree, m_splitter);
    m_mainLayout->addWidget(m_splitter);
    m_mainLayout->addWidget(m_filterGroup);

    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->addItem(new QSpacerItem(30, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_selectButton = new QPushButton(tr("Select"), this);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_buttonLayout->addWidget(m_selectButton);
    m_buttonLayout->addWidget(m_closeButton);
    m_mainLayout->addLayout(m_buttonLayout);
    connect(m_selectButton, &QPushButton::clicked, this, &RtdbManager::select);
    connect(m_closeButton, &QPushButton::clicked, this, &RtdbManager::rtdbManagerDialogClose);

    for (int index = 0; index < ActionCount; ++index)
        m_actions[index] = new QAction(QIcon(QString::fromLatin1(actionRows[index].icon)),
                                       tr(actionRows[index].text), this);
    connect(m_actions[AddDatabase], &QAction::triggered, m_tree, &DatabaseTree::addDatabase);
    connect(m_actions[AddDatagroup], &QAction::triggered, m_tree, &DatabaseTree::addDatagroup);
    connect(m_actions[DeleteDatabase], &QAction::triggered, m_tree, &DatabaseTree::deleteDatabase);
    connect(m_actions[DeleteDatagroup], &QAction::triggered, m_tree, &DatabaseTree::deleteDatagroup);
    connect(m_actions[ModifyDatabase], &QAction::triggered, m_tree, &DatabaseTree::modifyDatabase);
    connect(m_actions[ModifyDatagroup], &QAction::triggered, m_tree, &DatabaseTree::modifyDatagroup);
    connect(m_actions[AddData], &QAction::triggered, m_table, &DataTable::addData);
    connect(m_actions[DeleteData], &QAction::triggered, m_table, &DataTable::deleteData);
    connect(m_actions[BatchAddData], &QAction::triggered, m_table, &DataTable::batchAddData);

    m_toolBar = new QToolBar(this);
    for (int index = AddDatabase; index <= ModifyDatagroup; ++index)
        m_toolBar->addAction(m_actions[index]);
    m_toolBar->addSeparator();
    for (int index = AddData; index <= BatchAddData; ++index)
        m_toolBar->addAction(m_actions[index]);
    // As the layout's menu bar the tool bar sits above the splitter, although it is added last.
    m_mainLayout->setMenuBar(m_toolBar);

    // The table refills for a new item before the actions follow it.
    connect(m_tree, &QTreeWidget::currentItemChanged, m_table, &DataTable::rtdbTreeItemChange);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &RtdbManager::updateMenubarAction);
    // Putting the previous item back waits until the tree has finished its
    // own change of current item.
    connect(m_table, &DataTable::rtdbDataCheckInvalid, m_tree, &DatabaseTree::setTreeItem, Qt::QueuedConnection);
    // A double click takes two steps: the table judges the cell first, and only its
    // mouseDoubleSelect() leads to select().
    connect(m_table, &QTableWidget::cellDoubleClicked, m_table, &DataTable::mouseCellDoubleClick);
    connect(m_table, &DataTable::mouseDoubleSelect, this, &RtdbManager::select);
    connect(m_filterBox, &QCheckBox::toggled, m_table, &DataTable::statu_filter);
    for (QCheckBox *box : m_typeBoxes)
        connect(box, &QCheckBox::toggled, m_table, &DataTable::statu);

    toolwindows::resizeWithinScreen(this, QSize(810, 650));
}

RtdbManager::~RtdbManager() = default;

QString RtdbManager::name()
{
    return QStringLiteral("rtdb_manager");
}

// Takes over the database and deletes the one before, so the table and tree must have let go of
// the old one. The index is given the new pair at once, so that no later lookup goes to the
// deleted database. Null leaves only the system databases.
void RtdbManager::setUserDatabase(UserDatabase *database)
{
    delete m_userDatabase;
    m_userDatabase = database;
    m_index->setDatabases(database, SystemDatabase::instance());
}

// Works from the views down to the data: the table and the tree are emptied before the database
// they show is deleted. Without an open project it does no more than empty them.
void RtdbManager::dropProject()
{
    m_table->clearTable();
    m_tree->clearUserDatabase();
    setUserDatabase(nullptr);
}

// A null project still closes the current one; the same holds for loadProject().
void RtdbManager::createNewProject(QHmiProject *project)
{
    dropProject();
    if (!project)
        return;
    setUserDatabase(new UserDatabase(project->projectPath(), this));
    m_tree->insertUserRootItem();
}

void RtdbManager::loadProject(QHmiProject *project)
{
    dropProject();
    if (!project)
        return;
    setUserDatabase(new UserDatabase(project->projectPath(), this));
    if (m_userDatabase->load()) {
        m_tree->showUserDatabase();
        return;
    }
    // The error text is held by the database, so it is shown before the next line deletes that
    // database. The tree was never given the failed one and needs no clearing.
    managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), m_userDatabase->errorString());
    setUserDatabase(nullptr);
}

// Writes the model as it stands; rows still being edited in the table are not in it until they are
// stored.
void RtdbManager::saveProject(QHmiProject *)
{
    // A file that could not be written is said so: the project is not saved.
    if (m_userDatabase && !m_userDatabase->save()) {
        managersupport::noteWriteFailure(m_userDatabase->errorString());
        managersupport::showWriteFailure(this, QMessageBox::Warning, tr("Error"), m_userDatabase->errorString());
    }
}

void RtdbManager::closeProject(QHmiProject *)
{
    dropProject();
}

// Fills the table for the current tree item, then runs the window. EditMode hides the Select
// button; the selection modes show it, and afterwards the caller reads selectedName(), which goes
// by the mode kept here.
int RtdbManager::execMode(int mode)
{
    const DeviceDialog *devices = rtdbDeviceManager();
    m_mode = mode;
    m_table->showItemData(m_tree->currentItem());
    if (mode == EditMode) {
        clearTypeFilters();
        m_selectButton->hide();
        return managersupport::runDialog(this);
    }
    // A mode outside the known range opens no window; 0 equals QDialog::Rejected, so it looks like
    // a cancelled choice.
    if (mode < EditMode || mode > QualifiedDataMode)
        return 0;
    // The filter set before the call survives only when a registered device manager asks for it;
    // otherwise the selection starts unfiltered.
    if (!devices || !devices->keepTypeFilter())
        clearTypeFilters();
    m_selectButton->show();
    return managersupport::runDialog(this);
}

bool RtdbManager::hasDatabase(const QString &name)
{
    return findDatabase(name, nullptr);
}

RtdbData *RtdbManager::findQualifiedData(const QString &qualifiedName) const
{
    return m_index->find(qualifiedName);
}

bool RtdbManager::hasData(const QString &qualifiedName)
{
    return findQualifiedData(qualifiedName) != nullptr;
}

QStringList RtdbManager::bareReferences(const QString &expression)
{
    return rtdbreferences::bareReferences(expression, rtdbreferences::ReferenceNames::of(m_index));
}

// An unknown name gives an empty string instead of a type keyword.
QString RtdbManager::dataTypeOf(const QString &qualifiedName)
{
    const RtdbData *data = findQualifiedData(qualifiedName);
    return data ? data->type() : QString();
}

// Gives the choice in the form the mode asks for. With the row "level" in the database "Plant",
// DataMode gives "level" and QualifiedDataMode "Plant.level"; a group between them does not
// appear. A missing choice is told to the user and gives an empty string.
QString RtdbManager::selectedName()
{
    switch (m_mode) {
    case DatabaseMode: {
        auto *item = dynamic_cast<RtdbDatabaseTreeItem *>(m_tree->currentItem());
        // Read before showProjectItem() moves the tree to the project item; from then on the
        // chosen database is no longer the current one, so a caller has to keep the returned name.
        const QString name = item ? item->text(0) : QString();
        showProjectItem();
        if (!item)
            managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), tr("Please select a database!"));
        return name;
    }
    case DataMode:
    case QualifiedDataMode: {
        const int row = m_table->currentRow();
        if (row < 0) {
            managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), tr("Please select a data"));
            return QString();
        }
        // The name too has to be taken before showProjectItem(), because a change of tree item
        // refills the table.
        const QString dataName = m_table->cellText(row, DataTable::NameColumn);
        if (m_mode == DataMode)
            return dataName;
        const RtdbDatabaseTreeItem *databaseItem = DatabaseTree::databaseItemOf(m_tree->currentItem());
        const QString databaseName = databaseItem ? databaseItem->text(0) : QString();
        showProjectItem();
        return databaseItem ? databaseName + QLatin1Char('.') + dataName : QString();
    }
    default:
        return QString();
    }
}

// Lists the project's databases only; the system databases are left out, unlike in hasDatabase().
QStringList RtdbManager::databaseNames()
{
    return m_userDatabase ? m_userDatabase->databaseNames() : QStringList();
}

void RtdbManager::clearTypeFilters()
{
    // The main box goes first, so the type boxes are cleared when the filter is already off.
    m_filterBox->setChecked(false);
    for (QCheckBox *box : m_typeBoxes) {
        box->setEnabled(false);
        box->setChecked(false);
    }
}

void RtdbManager::setTypeFilterEnabled(bool on)
{
    m_filterBox->setChecked(on);
}

void RtdbManager::checkTypeFilter(const QString &keyword)
{
    if (QCheckBox *box = typeFilterBox(keyword))
        box->setChecked(true);
}

QCheckBox *RtdbManager::typeFilterBox(const QString &keyword) const
{
    for (int index = 0; index < TypeBoxCount; ++index) {
        if (keyword == QLatin1String(typeBoxes[index].keyword))
            return m_typeBoxes[index];
    }
    return nullptr;
}

bool RtdbManager::typeFilterOn() const
{
    return m_filterBox->isChecked();
}

// With the filter off everything passes. With it on and only Bit and Float checked, "bit" passes
// and "long" does not; a keyword without a box fails, and with no box checked nothing passes.
bool RtdbManager::typeFilterPasses(const QString &keyword) const
{
    if (!typeFilterOn())
        return true;
    const QCheckBox *box = typeFilterBox(keyword);
    return box && box->isChecked();
}

void RtdbManager::setTypeBoxesEnabled(bool enabled)
{
    for (QCheckBox *box : m_typeBoxes)
        box->setEnabled(enabled);
}

// The project's databases come first, so one of them hides a system database of the same name. The
// excluded database is skipped in the project's search only.
RtdbDatabase *RtdbManager::findDatabase(const QString &name, const RtdbDatabase *excluded) const
{
    if (m_userDatabase) {
        if (RtdbDatabase *database = m_userDatabase->findDatabase(name, excluded))
            return database;
    }
    return SystemDatabase::instance()->findDatabase(name);
}

// Returns false only when a row the user changed breaks a rule, and the caller then has to stay
// open. True means the window may go on, whether or not anything was stored.
bool RtdbManager::checkAndStore()
{
    // Only rows the user changed hold the user. Rows as they were read (a
    // file the designer did not write) that break a rule are told, and
    // when nothing was changed they stay as they are.
    if (!m_table->checkEditedRows())
        return false;
    const bool asStored = m_table->rowsAsStored();
    // checkRows() stands first so that its message appears even when nothing was changed. If an
    // old row breaks a rule but another was edited correctly, the message is shown, asStored is
    // false, and the rows are stored all the same.
    if (!m_table->checkRows() && asStored)
        return true;
    // A filtered table may show just part of the variables; storing it as the whole would lose the
    // others.
    if (!typeFilterOn())
        m_table->storeRows();
    return true;
}

// Changing the current item also refills the table and updates the actions through the tree's
// signal. Callers therefore store the rows and read any name first. Without a project root the
// tree stays where it is.
void RtdbManager::showProjectItem()
{
    if (QTreeWidgetItem *top = m_tree->userRootItem())
        m_tree->setCurrentItem(top);
}

// Unlike the closing paths, this leaves the current item alone, because selectedName() still has
// to read it after the window is accepted.
void RtdbManager::select()
{
    if (checkAndStore())
        accept();
}

void RtdbManager::rtdbManagerDialogClose()
{
    if (!checkAndStore())
        return;
    showProjectItem();
    reject();
}

void RtdbManager::updateMenubarAction(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    // No current item, or one being taken out of the tree, ends here and the actions keep their
    // last state.
    const auto *item = dynamic_cast<RtdbTreeItem *>(current);
    if (!item || current->treeWidget() != m_tree)
        return;
    const bool selection = !m_table->selectedRanges().isEmpty();
    // database, group, top level: which actions are on.
    bool on[ActionCount] = {};
    // For a read-only item every action stays off.
    if (!item->readOnly) {
        switch (item->kind()) {
        case RtdbTreeItem::TopLevelKind:
            on[AddDatabase] = true;
            break;
        case RtdbTreeItem::DatabaseKind:
            on[AddDatabase] = on[AddDatagroup] = on[DeleteDatabase] = on[ModifyDatabase] = true;
            on[AddData] = on[BatchAddData] = true;
            // Deleting needs a selected range, while adding does not: a database with nothing
            // selected has AddData and BatchAddData on but DeleteData off.
            on[DeleteData] = selection;
            break;
        case RtdbTreeItem::GroupKind:
            on[AddDatagroup] = on[DeleteDatagroup] = on[ModifyDatagroup] = true;
            on[AddData] = on[BatchAddData] = true;
            on[DeleteData] = selection;
            break;
        default:
            break;
        }
    }
    // The filtered table is a read-only view: rows made or removed there
    // would never reach the model.
    if (typeFilterOn())
        on[AddData] = on[DeleteData] = on[BatchAddData] = false;
    for (int index = 0; index < ActionCount; ++index)
        m_actions[index]->setEnabled(on[index]);
}

void RtdbManager::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject() at once, without testing or storing the rows, so
    // that key is handled here and the others are passed on.
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (!checkAndStore()) {
        event->ignore();
        return;
    }
    showProjectItem();
    reject();
}

void RtdbManager::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the window open, so the user can correct the refused row.
    if (!checkAndStore()) {
        event->ignore();
        return;
    }
    showProjectItem();
    // The base class ends the dialog itself, so reject() is not called here as it is for Escape.
    QDialog::closeEvent(event);
}
