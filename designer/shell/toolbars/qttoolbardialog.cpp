/*
 * Lets the user edit a copy of a tool-bar manager's layouts and writes the result back on demand.
 * showEvent calls populate, which makes a ToolBarEntry per managed tool bar and copies its layout
 * into pendingLayouts; the button slots then change entries and rows together. Row i of
 * currentToolBarList stands for element i of the current entry's pending layout, where nullptr is
 * a separator. applyClicked changes the manager in a fixed order: existing tool bars, deletions,
 * creations. hideEvent calls clearAll, so pending edits last only while the dialog is shown.
 */
#include "toolbars/qttoolbardialog.h"
#include "toolbars/qttoolbarmanager.h"

#include "screenfit.h"
#include "ui_qttoolbardialog.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

namespace {

// One row of the tool-bar list: a managed tool bar, or one still to be
// created (no tool bar yet), with the title it is to carry.
struct ToolBarEntry {
    // Null until a real tool bar belongs to the entry. applyClicked uses this to tell tool bars to
    // update from tool bars to create, and dropEntry to decide whether the entry can be freed at
    // once.
    QToolBar *toolBar = nullptr;
    // Follows the text of the list row through toolBarRenamed; the tool bar's window title changes
    // only on Apply.
    QString name;
};

const Qt::Alignment itemAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

// The working copy behind the dialog. Several hashes come in pairs that map both ways, so an entry
// or row must be added to and removed from both sides. allEntries owns the ToolBarEntry objects;
// the other containers borrow them.
class QtToolBarDialogPrivate
{
public:
    explicit QtToolBarDialogPrivate(QtToolBarDialog *q) : q(q) { }

    ToolBarEntry *entryForToolBar(QToolBar *toolBar);
    ToolBarEntry *newEntry(const QString &name);
    void discardEntry(ToolBarEntry *entry);
    bool isDefaultEntry(const ToolBarEntry *entry) const;
    void dropEntry(ToolBarEntry *entry);
    void populate();
    void clearAll();
    void updateButtons();
    QListWidgetItem *createRow(QAction *action) const;
    // The entry no longer holds any of its widget actions.
    void releaseWidgetActions(ToolBarEntry *entry);
    // Takes a widget action away from whichever other entry holds it and
    // gives it to `entry`.
    void claimWidgetAction(QAction *action, ToolBarEntry *entry);
    // Moves the current row of the current layout one place up (-1) or
    // down (1), where there is room.
    void moveCurrentRow(int delta);
    // Entries with a pending layout, in the order they were made.
    QList<ToolBarEntry *> pendingEntries() const;

    QtToolBarDialog *q;
    Ui::QtToolBarDialog ui;
    QtFullToolBarManager *manager = nullptr;
    // An entry keeps its key as long as it is to stay, even with an empty list. dropEntry removes
    // the key, which hides the entry from pendingEntries and so from the first pass of
    // applyClicked.
    QHash<ToolBarEntry *, QList<QAction *>> pendingLayouts;
    QHash<QToolBar *, ToolBarEntry *> entryByToolBar;
    // Kept in the order the entries were added, so that Apply creates and
    // deletes tool bars in the order the user asked for them.
    QList<ToolBarEntry *> createdEntries;
    // Entries of existing tool bars that were removed in the dialog. They stay alive because
    // applyClicked needs their tool-bar pointer.
    QList<ToolBarEntry *> removedEntries;
    QList<ToolBarEntry *> allEntries;
    // Null while a category heading is current; rightClicked then has nothing to add.
    QTreeWidgetItem *currentActionItem = nullptr;
    QHash<QAction *, QTreeWidgetItem *> treeItemByAction;
    QHash<QTreeWidgetItem *, QAction *> actionByTreeItem;
    ToolBarEntry *currentEntry = nullptr;
    QHash<ToolBarEntry *, QListWidgetItem *> listItemByEntry;
    QHash<QListWidgetItem *, ToolBarEntry *> entryByListItem;
    // Covers the rows of the current entry alone and is rebuilt by currentToolBarChanged.
    // Separators are left out, since several would share the key nullptr; actionByRowItem does
    // contain them.
    QHash<QAction *, QListWidgetItem *> rowItemByAction;
    QHash<QListWidgetItem *, QAction *> actionByRowItem;
    // The entry that holds a widget action, or null for none. With widgetActionsByEntry it serves
    // to move such an action between pending layouts instead of copying it.
    QHash<QAction *, ToolBarEntry *> widgetActionEntry;
    QHash<ToolBarEntry *, QSet<QAction *>> widgetActionsByEntry;
    QString separatorLabel;
};

// Does not look for an earlier entry, so two calls for one tool bar would make two. populate calls
// it once per tool bar and files the result in entryByToolBar.
ToolBarEntry *QtToolBarDialogPrivate::entryForToolBar(QToolBar *toolBar)
{
    if (!toolBar)
        return nullptr;
    auto *entry = new ToolBarEntry;
    entry->toolBar = toolBar;
    entry->name = toolBar->windowTitle();
    allEntries.append(entry);
    return entry;
}

ToolBarEntry *QtToolBarDialogPrivate::newEntry(const QString &name)
{
    auto *entry = new ToolBarEntry;
    entry->name = name;
    allEntries.append(entry);
    return entry;
}

// The entry is deleted only if allEntries still holds it, so a repeated call does nothing:
// removeOne compares addresses without reading the entry. Other containers must have let go of it
// first.
void QtToolBarDialogPrivate::discardEntry(ToolBarEntry *entry)
{
    if (!allEntries.removeOne(entry))
        return;
    delete entry;
}

// False for a null entry and for one whose tool bar is still to be created, which makes new
// entries count as custom.
bool QtToolBarDialogPrivate::isDefaultEntry(const ToolBarEntry *entry) const
{
    if (!entry || !entry->toolBar || !manager)
        return false;
    return manager->hasDefaultToolBar(entry->toolBar);
}

// Walks allEntries because the key order of a QHash is arbitrary. The result is a separate list,
// so callers may drop entries while looping over it.
QList<ToolBarEntry *> QtToolBarDialogPrivate::pendingEntries() const
{
    QList<ToolBarEntry *> entries;
    for (ToolBarEntry *entry : allEntries) {
        if (pendingLayouts.contains(entry))
            entries.append(entry);
    }
    return entries;
}

void QtToolBarDialogPrivate::releaseWidgetActions(ToolBarEntry *entry)
{
    const QSet<QAction *> actions = widgetActionsByEntry.take(entry);
    // The key stays, with a null holder: the action is still a widget action, merely free.
    for (QAction *action : actions)
        widgetActionEntry.insert(action, nullptr);
}

void QtToolBarDialogPrivate::claimWidgetAction(QAction *action, ToolBarEntry *entry)
{
    ToolBarEntry *holder = widgetActionEntry.value(action, nullptr);
    if (holder && holder != entry) {
        auto it = widgetActionsByEntry.find(holder);
        if (it != widgetActionsByEntry.end()) {
            it->remove(action);
            if (it->isEmpty())
                widgetActionsByEntry.erase(it);
        }
        // The old holder's layout must lose the action too, or Apply would ask for it on two tool
        // bars. When widget action w goes from A to B, A's set and layout drop w before B's set
        // gains it; adding w to B's layout is left to the caller.
        auto layout = pendingLayouts.find(holder);
        if (layout != pendingLayouts.end())
            layout->removeAll(action);
    }
    widgetActionEntry.insert(action, entry);
    widgetActionsByEntry[entry].insert(action);
}

// Builds the row only; putting it into the list and filing it in the hashes is the caller's part.
// A null action gives a separator row.
QListWidgetItem *QtToolBarDialogPrivate::createRow(QAction *action) const
{
    auto *item = new QListWidgetItem;
    if (!action) {
        item->setText(separatorLabel);
        return item;
    }
    item->setText(action->text());
    item->setIcon(action->icon());
    item->setTextAlignment(itemAlignment);
    if (manager && manager->isToolBarWidgetAction(action))
        item->setForeground(QColor(Qt::blue));
    return item;
}

// Adds to the views and hashes without clearing them, so they must be empty, as they are after
// construction or clearAll.
void QtToolBarDialogPrivate::populate()
{
    if (!manager)
        return;

    auto *separatorItem = new QTreeWidgetItem(ui.actionTree);
    separatorItem->setText(0, separatorLabel);
    // Filed before setCurrentItem, whose signal runs currentActionChanged: that slot accepts only
    // rows found in this hash.
    actionByTreeItem.insert(separatorItem, nullptr);
    treeItemByAction.insert(nullptr, separatorItem);
    ui.actionTree->setCurrentItem(separatorItem);
    currentActionItem = separatorItem;

    const QStringList categories = manager->categoryNames();
    for (const QString &category : categories) {
        // Category rows are not filed in actionByTreeItem, which is how currentActionChanged
        // recognizes them as nothing to add.
        auto *categoryItem = new QTreeWidgetItem(ui.actionTree);
        categoryItem->setText(0, category);
        const QList<QAction *> actions = manager->actionsInCategory(category);
        for (QAction *action : actions) {
            auto *item = new QTreeWidgetItem(categoryItem);
            item->setText(0, action->text());
            item->setIcon(0, action->icon());
            item->setTextAlignment(0, itemAlignment);
            item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
            actionByTreeItem.insert(item, action);
            treeItemByAction.insert(action, item);
            if (manager->isToolBarWidgetAction(action)) {
                item->setForeground(0, QColor(Qt::blue));
                // Free for now; the loop over the tool bars below enters the holder, if there is
                // one.
                widgetActionEntry.insert(action, nullptr);
            }
        }
        categoryItem->setExpanded(true);
    }

    bool first = true;
    const QList<QToolBar *> toolBars = manager->toolBars();
    for (QToolBar *toolBar : toolBars) {
        const QList<QAction *> layout = manager->toolBarActions(toolBar);
        ToolBarEntry *entry = entryForToolBar(toolBar);
        entryByToolBar.insert(toolBar, entry);
        auto *item = new QListWidgetItem(toolBar->windowTitle());
        listItemByEntry.insert(entry, item);
        entryByListItem.insert(item, entry);
        // Colour and flags are set while the item is still outside the list, so no itemChanged
        // signal reaches toolBarRenamed. Rows of default tool bars stay without the editable flag
        // and cannot be renamed in place.
        if (isDefaultEntry(entry))
            item->setForeground(QColor(Qt::darkGreen));
        else
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        for (QAction *action : layout) {
            if (action && manager->isToolBarWidgetAction(action)) {
                widgetActionEntry.insert(action, entry);
                widgetActionsByEntry[entry].insert(action);
            }
        }
        // Has to be in place before setCurrentItem below, because currentToolBarChanged reads the
        // layout from here.
        pendingLayouts.insert(entry, layout);
        ui.toolBarList->addItem(item);
        if (first) {
            first = false;
            ui.toolBarList->setCurrentItem(item);
        }
    }
    // Sorting moves rows but keeps the current item. If the manager lists "View" before "Edit",
    // "View" was selected and is still current, now on row 1.
    ui.toolBarList->sortItems(Qt::AscendingOrder);
    updateButtons();
}

void QtToolBarDialogPrivate::clearAll()
{
    // The views are emptied while the entries still exist: losing the current item runs slots that
    // end in updateButtons, which reads currentEntry.
    ui.actionTree->clear();
    ui.toolBarList->clear();
    ui.currentToolBarList->clear();
    ui.removeButton->setEnabled(false);
    ui.newButton->setEnabled(false);
    ui.upButton->setEnabled(false);
    ui.downButton->setEnabled(false);
    ui.leftButton->setEnabled(false);
    ui.rightButton->setEnabled(false);

    pendingLayouts.clear();
    entryByToolBar.clear();
    createdEntries.clear();
    removedEntries.clear();
    treeItemByAction.clear();
    actionByTreeItem.clear();
    listItemByEntry.clear();
    entryByListItem.clear();
    rowItemByAction.clear();
    actionByRowItem.clear();
    widgetActionEntry.clear();
    widgetActionsByEntry.clear();
    // The entries are freed after the hashes have dropped their pointers to them.
    qDeleteAll(allEntries);
    allEntries.clear();
    currentEntry = nullptr;
    currentActionItem = nullptr;
}

// Works from the present selection, so it has to run after a change of rows, entries or selection.
// Of three rows, row 0 can only go down, row 2 only up and row 1 both ways.
void QtToolBarDialogPrivate::updateButtons()
{
    const bool hasManager = manager != nullptr;
    const bool editable = hasManager && !isDefaultEntry(currentEntry);
    const int row = ui.currentToolBarList->currentRow();
    const bool hasRow = ui.currentToolBarList->currentItem() != nullptr;
    ui.newButton->setEnabled(hasManager);
    ui.removeButton->setEnabled(editable);
    ui.renameButton->setEnabled(editable);
    ui.upButton->setEnabled(hasManager && hasRow && row > 0);
    ui.downButton->setEnabled(hasManager && hasRow && row < ui.currentToolBarList->count() - 1);
    ui.leftButton->setEnabled(hasManager && hasRow);
    ui.rightButton->setEnabled(hasManager && currentActionItem && currentEntry);
}

void QtToolBarDialogPrivate::moveCurrentRow(int delta)
{
    QListWidget *list = ui.currentToolBarList;
    QListWidgetItem *item = list->currentItem();
    if (!item || !currentEntry)
        return;
    const int row = list->row(item);
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= list->count())
        return;
    // Row and pending layout are moved alike to stay parallel. With rows A B C, C current and
    // delta -1, row is 2, target is 1 and both end as A C B.
    list->takeItem(row);
    list->insertItem(target, item);
    pendingLayouts[currentEntry].move(row, target);
    // Taking the row out made another one current; selecting it again lets repeated clicks move
    // the same row further.
    list->setCurrentItem(item);
    updateButtons();
}

void QtToolBarDialogPrivate::dropEntry(ToolBarEntry *entry)
{
    if (!entry || isDefaultEntry(entry))
        return;
    QListWidgetItem *item = listItemByEntry.value(entry, nullptr);
    if (!item)
        return;
    // Both values are read before the item is deleted, since the deletion removes the row and
    // makes the list choose another current item.
    const bool wasCurrent = ui.toolBarList->currentItem() == item;
    int row = ui.toolBarList->row(item);

    releaseWidgetActions(entry);
    pendingLayouts.remove(entry);
    createdEntries.removeAll(entry);
    // The hashes forget the row before its deletion, so the slots that the deletion runs cannot
    // reach this entry through it.
    listItemByEntry.remove(entry);
    entryByListItem.remove(item);
    delete item;

    // A real tool bar goes only on Apply, so its entry waits in removedEntries. An entry without
    // one has nothing to wait for and is freed now.
    if (entry->toolBar) {
        if (!removedEntries.contains(entry))
            removedEntries.append(entry);
    } else {
        discardEntry(entry);
    }

    if (wasCurrent) {
        // Removing row 2 of three leaves a count of 2, so the selection steps back to row 1. A
        // result of -1 means the list is empty.
        if (row == ui.toolBarList->count())
            --row;
        if (row >= 0)
            ui.toolBarList->setCurrentRow(row);
    }
    updateButtons();
}

QtToolBarDialog::QtToolBarDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(new QtToolBarDialogPrivate(this))
{
    // Creates the widgets that the rest of the constructor uses, so it must come first.
    d->ui.setupUi(this);
    toolwindows::resizeWithinScreen(this, size());
    d->separatorLabel = tr("< S E P A R A T O R >");

    d->ui.actionTree->setColumnCount(1);
    d->ui.actionTree->setRootIsDecorated(false);
    d->ui.actionTree->header()->hide();

    d->ui.newButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qttoolbardialog/images/plus.png")));
    d->ui.removeButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qttoolbardialog/images/minus.png")));
    d->ui.upButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qttoolbardialog/images/up.png")));
    d->ui.downButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qttoolbardialog/images/down.png")));
    d->ui.leftButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qttoolbardialog/images/back.png")));
    d->ui.rightButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qttoolbardialog/images/forward.png")));

    connect(d->ui.newButton, &QAbstractButton::clicked, this, &QtToolBarDialog::newClicked);
    connect(d->ui.removeButton, &QAbstractButton::clicked, this, &QtToolBarDialog::removeClicked);
    connect(d->ui.renameButton, &QAbstractButton::clicked, this, &QtToolBarDialog::renameClicked);
    connect(d->ui.upButton, &QAbstractButton::clicked, this, &QtToolBarDialog::upClicked);
    connect(d->ui.downButton, &QAbstractButton::clicked, this, &QtToolBarDialog::downClicked);
    connect(d->ui.leftButton, &QAbstractButton::clicked, this, &QtToolBarDialog::leftClicked);
    connect(d->ui.rightButton, &QAbstractButton::clicked, this, &QtToolBarDialog::rightClicked);
    // QDialogButtonBox::button() returns null for a standard button the box lacks, so the form
    // must contain the four asked for here and below.
    connect(d->ui.buttonBox->button(QDialogButtonBox::RestoreDefaults), &QAbstractButton::clicked, this,
            &QtToolBarDialog::defaultClicked);
    connect(d->ui.buttonBox->button(QDialogButtonBox::Ok), &QAbstractButton::clicked, this,
            &QtToolBarDialog::okClicked);
    connect(d->ui.buttonBox->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this,
            &QtToolBarDialog::applyClicked);
    connect(d->ui.buttonBox->button(QDialogButtonBox::Cancel), &QAbstractButton::clicked, this,
            &QtToolBarDialog::cancelClicked);
    connect(d->ui.actionTree, &QTreeWidget::currentItemChanged, this, &QtToolBarDialog::currentActionChanged);
    connect(d->ui.toolBarList, &QListWidget::currentItemChanged, this, &QtToolBarDialog::currentToolBarChanged);
    connect(d->ui.currentToolBarList, &QListWidget::currentItemChanged, this,
            &QtToolBarDialog::currentToolBarActionChanged);
    // Double clicks reuse the button slots. These work on the current row, which the mouse press
    // has already set.
    connect(d->ui.actionTree, &QTreeWidget::itemDoubleClicked, this, &QtToolBarDialog::rightClicked);
    connect(d->ui.currentToolBarList, &QListWidget::itemDoubleClicked, this, &QtToolBarDialog::leftClicked);
    connect(d->ui.toolBarList, &QListWidget::itemChanged, this, &QtToolBarDialog::toolBarRenamed);
}

QtToolBarDialog::~QtToolBarDialog()
{
    d->clearAll();
    // The views outlive this object's part of the destruction; nothing they
    // say from here on may reach the slots.
    d->ui.actionTree->disconnect(this);
    d->ui.toolBarList->disconnect(this);
    d->ui.currentToolBarList->disconnect(this);
}

void QtToolBarDialog::setManager(QtToolBarManager *manager)
{
    QtFullToolBarManager *model = manager ? manager->fullManager() : nullptr;
    if (model == d->manager)
        return;
    // A visible dialog is emptied and filled again from the new manager. A hidden one only notes
    // it, because showEvent fills the views later. Setting the same manager again returns above
    // and keeps pending edits.
    if (isVisible()) {
        d->clearAll();
        d->manager = model;
        if (isVisible())
            d->populate();
    } else {
        d->manager = model;
    }
}

void QtToolBarDialog::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, as when a minimized window is restored. The
    // views are still filled then, and populate would add a second set of rows.
    if (!event->spontaneous())
        d->populate();
    QDialog::showEvent(event);
}

void QtToolBarDialog::hideEvent(QHideEvent *event)
{
    // Minimizing sends a spontaneous event, which must not throw away the pending edits.
    if (!event->spontaneous())
        d->clearAll();
    QDialog::hideEvent(event);
}

void QtToolBarDialog::newClicked()
{
    const QString name = tr("Custom Toolbar");
    ToolBarEntry *entry = d->newEntry(name);
    // Even the empty layout is needed, as its key makes the entry pending. Entry, layout and row
    // are filed before the row is selected, because the selection runs currentToolBarChanged.
    d->pendingLayouts.insert(entry, QList<QAction *>());
    d->createdEntries.append(entry);

    auto *item = new QListWidgetItem(name);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    d->listItemByEntry.insert(entry, item);
    d->entryByListItem.insert(item, entry);
    d->ui.toolBarList->addItem(item);
    d->ui.toolBarList->setCurrentItem(item);
    d->ui.toolBarList->sortItems(Qt::AscendingOrder);
    d->ui.toolBarList->setCurrentItem(item);
    currentToolBarChanged(item);
    renameClicked();
}

void QtToolBarDialog::removeClicked()
{
    QListWidgetItem *item = d->ui.toolBarList->currentItem();
    if (!item)
        return;
    d->dropEntry(d->entryByListItem.value(item, nullptr));
}

// Puts the default layouts back in the dialog and drops the custom entries; the manager itself
// changes only on Apply.
void QtToolBarDialog::defaultClicked()
{
    if (!d->manager)
        return;
    const QMap<QToolBar *, QList<QAction *>> defaults = d->manager->defaultToolBarActions();
    const QList<QToolBar *> toolBars = d->manager->defaultToolBars();
    for (QToolBar *toolBar : toolBars) {
        ToolBarEntry *entry = d->entryByToolBar.value(toolBar, nullptr);
        if (!entry)
            continue;
        const QList<QAction *> layout = defaults.value(toolBar);
        // The entry first gives up the widget actions it holds. Those of the default layout are
        // then claimed, which also takes them out of custom entries that had them.
        d->releaseWidgetActions(entry);
        d->pendingLayouts.remove(entry);
        for (QAction *action : layout) {
            if (action && d->manager->isToolBarWidgetAction(action))
                d->claimWidgetAction(action, entry);
        }
        d->pendingLayouts.insert(entry, layout);
    }
    // The current item has not changed, so no signal would redraw the rows; the slot is called by
    // hand to show the new layout.
    currentToolBarChanged(d->listItemByEntry.value(d->currentEntry, nullptr));
    const QList<ToolBarEntry *> entries = d->pendingEntries();
    // dropEntry refuses default entries, so passing it the whole pending list removes just the
    // custom ones.
    for (ToolBarEntry *entry : entries)
        d->dropEntry(entry);
}

void QtToolBarDialog::okClicked()
{
    applyClicked();
    accept();
}

void QtToolBarDialog::applyClicked()
{
    if (!d->manager)
        return;
    const QList<ToolBarEntry *> entries = d->pendingEntries();
    // Entries still without a tool bar are left to the last loop. For an unchanged layout the
    // manager returns at once, so the entries need no "modified" mark.
    for (ToolBarEntry *entry : entries) {
        if (!entry->toolBar)
            continue;
        d->manager->applyToolBarActions(entry->toolBar, d->pendingLayouts.value(entry));
        entry->toolBar->setWindowTitle(entry->name);
    }

    // A copy, since the loop shortens removedEntries. The tool-bar pointer is saved first because
    // discardEntry deletes the entry.
    const QList<ToolBarEntry *> removed = d->removedEntries;
    for (ToolBarEntry *entry : removed) {
        QToolBar *toolBar = entry->toolBar;
        d->removedEntries.removeAll(entry);
        d->pendingLayouts.remove(entry);
        d->discardEntry(entry);
        if (toolBar) {
            d->entryByToolBar.remove(toolBar);
            d->manager->deleteCustomToolBar(toolBar);
        }
    }

    const QList<ToolBarEntry *> created = d->createdEntries;
    for (ToolBarEntry *entry : created) {
        d->createdEntries.removeAll(entry);
        QToolBar *toolBar = d->manager->createCustomToolBar(entry->name);
        // From now on the entry counts as existing: a second Apply updates this tool bar in the
        // first loop instead of creating another.
        entry->toolBar = toolBar;
        if (!toolBar)
            continue;
        d->entryByToolBar.insert(toolBar, entry);
        d->manager->applyToolBarActions(toolBar, d->pendingLayouts.value(entry));
    }
}

void QtToolBarDialog::cancelClicked()
{
    reject();
}

void QtToolBarDialog::upClicked()
{
    d->moveCurrentRow(-1);
}

void QtToolBarDialog::downClicked()
{
    d->moveCurrentRow(1);
}

void QtToolBarDialog::leftClicked()
{
    QListWidgetItem *item = d->ui.currentToolBarList->currentItem();
    if (!item || !d->currentEntry)
        return;
    int row = d->ui.currentToolBarList->row(item);
    // A reference into the hash, so removeAt changes the pending layout itself, at the same index
    // as the row deleted further down.
    QList<QAction *> &layout = d->pendingLayouts[d->currentEntry];
    if (row >= 0 && row < layout.size())
        layout.removeAt(row);

    QAction *action = d->actionByRowItem.value(item, nullptr);
    if (action && d->manager && d->manager->isToolBarWidgetAction(action)) {
        if (d->widgetActionEntry.value(action, nullptr) == d->currentEntry) {
            auto it = d->widgetActionsByEntry.find(d->currentEntry);
            if (it != d->widgetActionsByEntry.end()) {
                it->remove(action);
                if (it->isEmpty())
                    d->widgetActionsByEntry.erase(it);
            }
        }
        d->widgetActionEntry.insert(action, nullptr);
    }
    if (action)
        d->rowItemByAction.remove(action);
    // Unfiled before the delete, so that no key is left pointing at a dead item.
    d->actionByRowItem.remove(item);
    delete item;

    if (row == d->ui.currentToolBarList->count())
        --row;
    if (row >= 0)
        d->ui.currentToolBarList->setCurrentRow(row);
    d->updateButtons();
}

// Puts the chosen action behind the current row, or at the end without one. Separators may repeat,
// while another action occurs once per tool bar.
void QtToolBarDialog::rightClicked()
{
    if (!d->currentActionItem || !d->currentEntry)
        return;
    QListWidget *list = d->ui.currentToolBarList;
    QListWidgetItem *currentRow = list->currentItem();
    QAction *action = d->actionByTreeItem.value(d->currentActionItem, nullptr);

    QListWidgetItem *item = nullptr;
    if (action && d->pendingLayouts.value(d->currentEntry).contains(action)) {
        // Already on the tool bar: moved, not doubled.
        item = d->rowItemByAction.value(action, nullptr);
        if (!item || item == currentRow)
            return;
        const int oldRow = list->row(item);
        list->takeItem(oldRow);
        d->pendingLayouts[d->currentEntry].removeAt(oldRow);
    } else {
        item = d->createRow(action);
        d->actionByRowItem.insert(item, action);
        if (action) {
            d->rowItemByAction.insert(action, item);
            if (d->manager && d->manager->isToolBarWidgetAction(action))
                d->claimWidgetAction(action, d->currentEntry);
        }
    }

    // Computed after a moved row has been taken out, so it fits the shortened list. With A B C D,
    // C current and A chosen, A leaves, C is then on row 1, the index is 2 and the result is B C A
    // D.
    const int index = currentRow ? list->row(currentRow) + 1 : list->count();
    list->insertItem(index, item);
    d->pendingLayouts[d->currentEntry].insert(index, action);
    list->setCurrentItem(item);
    d->updateButtons();
}

void QtToolBarDialog::renameClicked()
{
    if (!d->currentEntry)
        return;
    if (QListWidgetItem *item = d->listItemByEntry.value(d->currentEntry, nullptr))
        d->ui.toolBarList->editItem(item);
}

void QtToolBarDialog::toolBarRenamed(QListWidgetItem *item)
{
    if (!d->currentEntry)
        return;
    // Only the entry takes the new text; rows that are not filed are ignored.
    if (ToolBarEntry *entry = d->entryByListItem.value(item, nullptr))
        entry->name = item->text();
}

void QtToolBarDialog::currentActionChanged(QTreeWidgetItem *current)
{
    // Tests for the key and not for the action, since the separator row is filed with a null
    // action and is a valid choice.
    d->currentActionItem = d->actionByTreeItem.contains(current) ? current : nullptr;
    d->updateButtons();
}

void QtToolBarDialog::currentToolBarChanged(QListWidgetItem *current)
{
    d->currentEntry = d->entryByListItem.value(current, nullptr);
    // clear() deletes the items, so the two row hashes are emptied with it; their pointers would
    // otherwise dangle.
    d->ui.currentToolBarList->clear();
    d->rowItemByAction.clear();
    d->actionByRowItem.clear();
    d->updateButtons();
    if (!d->currentEntry)
        return;
    const QList<QAction *> layout = d->pendingLayouts.value(d->currentEntry);
    for (QAction *action : layout) {
        QListWidgetItem *item = d->createRow(action);
        d->ui.currentToolBarList->addItem(item);
        d->actionByRowItem.insert(item, action);
        if (action)
            d->rowItemByAction.insert(action, item);
    }
    if (d->ui.currentToolBarList->count() > 0)
        d->ui.currentToolBarList->setCurrentRow(0);
}

void QtToolBarDialog::currentToolBarActionChanged(QListWidgetItem *)
{
    d->updateButtons();
}
