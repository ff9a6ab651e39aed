/*
 * Shows the alarm groups of a project as a tree, with the alarms of the current group in a table
 * beside it. The tree's actions change the groups in the dialog's container and mark the project
 * modified, while the tree items only point to those groups. A change of the current item is the
 * one path to the table: the dialog's slot hands it the group of that item, or none for the root.
 * Closing a project must clear items and table before the groups are deleted, and puts a new
 * container and default settings in place for the next project.
 */
#include "alarmmanagerdialog.h"

#include "alarmbuffsizeconfigdialog.h"
#include "alarmdatatable.h"
#include "managersupport.h"
#include "newalarmgroupdialog.h"
#include "screenfit.h"
#include "treetexts.h"
#include "ui_alarmbuffsizeconfigdialog.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

// The resources must be initialised before the icon path can be resolved, so this goes first on
// each call.
QIcon alarmIcon()
{
    managersupport::initResources();
    return QIcon(QStringLiteral(":/Alarm/alarm"));
}

} // namespace

// ---------------------------------------------------------------- AlarmGroupItem

AlarmGroupItem::AlarmGroupItem(QTreeWidgetItem *parent, AlarmGroup *group)
    : QTreeWidgetItem(parent), m_group(group)
{
}

AlarmGroupItem::~AlarmGroupItem() = default;

// ---------------------------------------------------------------- AlarmGroupTree

AlarmGroupTree::AlarmGroupTree(QWidget *parent, AlarmManagerDialog *manager)
    : QTreeWidget(parent),
      m_rootItem(new QTreeWidgetItem(this)),
      m_menu(new QMenu(this)),
      m_addAction(new QAction(tr("Add alarm group"), this)),
      m_modifyAction(new QAction(tr("Modify alarm group"), this)),
      m_deleteAction(new QAction(tr("Delete alarm group"), this)),
      m_configAction(new QAction(tr("Alarm Configuration"), this)),
      m_manager(manager)
{
    setHeaderHidden(true);
    m_rootItem->setIcon(0, alarmIcon());
    m_rootItem->setText(0, tr("Alarm Manager"));
    connect(m_menu, &QMenu::aboutToShow, this, &AlarmGroupTree::rightMenuAboutToShow);
    connect(m_addAction, &QAction::triggered, this, &AlarmGroupTree::addAlarmGroup);
    connect(m_modifyAction, &QAction::triggered, this, &AlarmGroupTree::modifyAlarmGroup);
    connect(m_deleteAction, &QAction::triggered, this, &AlarmGroupTree::deleteAlarmGroup);
    connect(m_configAction, &QAction::triggered, this, &AlarmGroupTree::configAlarm);
}

// The group must already exist in the container; this only makes it visible. The name is copied
// into the item, so a later renaming has to change both.
AlarmGroupItem *AlarmGroupTree::addGroupItem(AlarmGroup *group)
{
    auto *item = new AlarmGroupItem(m_rootItem);
    item->setIcon(0, alarmIcon());
    item->setText(0, group->name());
    item->setGroup(group);
    return item;
}

// The cast relies on all items other than the root being made by addGroupItem(). Null means that
// no group is current, and the modify and delete actions then do nothing.
AlarmGroupItem *AlarmGroupTree::currentGroupItem() const
{
    QTreeWidgetItem *item = currentItem();
    if (!item || item == m_rootItem)
        return nullptr;
    return static_cast<AlarmGroupItem *>(item);
}

void AlarmGroupTree::contextMenuEvent(QContextMenuEvent *event)
{
    // Opening the menu emits aboutToShow, and only then is it filled, through
    // rightMenuAboutToShow(), for the item under the cursor.
    m_menu->exec(QCursor::pos());
    event->accept();
}

void AlarmGroupTree::rightMenuAboutToShow()
{
    // itemAt() expects viewport coordinates, not those of the screen or of the tree widget.
    fillMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

void AlarmGroupTree::fillMenu(const QPoint &viewportPos)
{
    // The actions belong to the tree, not to the menu, so clearing the menu leaves them alive for
    // the next filling.
    m_menu->clear();
    QTreeWidgetItem *item = itemAt(viewportPos);
    if (item == m_rootItem) {
        m_menu->addAction(m_addAction);
        m_menu->addSeparator();
    } else if (item) {
        m_menu->addAction(m_addAction);
        m_menu->addAction(m_modifyAction);
        m_menu->addAction(m_deleteAction);
        m_menu->addSeparator();
    }
    // Offered everywhere: on the root after "Add", on a group after "Add", "Modify" and "Delete",
    // and on empty space as the only entry.
    m_menu->addAction(m_configAction);
}

void AlarmGroupTree::addAlarmGroup()
{
    NewAlarmGroupDialog dialog(this, m_manager->alarmGroupNames());
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    managersupport::markProjectModified();
    auto *group = new AlarmGroup(m_manager->groupContainer(), dialog.groupName());
    // Making the new item current also switches the table to the new group; addGroupItem() has set
    // the group by then.
    setCurrentItem(addGroupItem(group));
}

void AlarmGroupTree::modifyAlarmGroup()
{
    AlarmGroupItem *item = currentGroupItem();
    if (!item)
        return;
    managersupport::markProjectModified();
    QStringList taken = m_manager->alarmGroupNames();
    // The group's own name is no clash. With groups "Pump" and "Tank", editing "Pump" leaves only
    // "Tank" in the list.
    taken.removeOne(item->text(0));
    NewAlarmGroupDialog dialog(this, taken);
    dialog.setGroupName(item->text(0));
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // The tree shows the item's text but saving writes the group's name, so both are changed
    // together.
    item->setText(0, dialog.groupName());
    if (AlarmGroup *group = item->group())
        group->setName(dialog.groupName());
}

void AlarmGroupTree::deleteAlarmGroup()
{
    AlarmGroupItem *item = currentGroupItem();
    if (!item)
        return;
    if (!managersupport::confirm(this, tr("Alarm Manager"),
                                 tr("Are you sure to delete current alarm group?")))
        return;
    managersupport::markProjectModified();
    // The alarms go with their group. The item's guarded pointer becomes null by this, so the item
    // no longer leads to the deleted group while it is being removed itself.
    delete item->group();
    // Deleting the item lets the tree choose the next current item, and the
    // table follows it.
    delete item;
}

// The form works on a copy of the settings; they are written back only after the dialog was
// accepted, so cancelling leaves them as they were.
void AlarmGroupTree::configAlarm()
{
    AlarmBuffSizeConfigDialog dialog(this);
    Ui::AlarmBuffSizeConfigDialog *form = dialog.form();
    dialog.setBuffSize(settings.buffSize);
    form->alarmcheck->setChecked(settings.historyEnable);
    // The index of the box is the stored value itself: saving writes 0 as "flash" and other values
    // as "cfcard", so the order of the entries matters.
    form->pathcomboBox->setCurrentIndex(settings.historyPath);
    form->saveline->setText(settings.remainDays);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    managersupport::markProjectModified();
    settings.buffSize = dialog.buffSize();
    settings.historyEnable = form->alarmcheck->checkState() != Qt::Unchecked;
    settings.historyPath = form->pathcomboBox->currentIndex();
    settings.remainDays = form->saveline->text();
}

// ---------------------------------------------------------------- AlarmManagerDialog

AlarmManagerDialog::AlarmManagerDialog(QWidget *parent)
    : QDialog(parent, Qt::Window),
      m_groupContainer(new QObject(this))
{
    setWindowIcon(alarmIcon());
    setWindowTitle(tr("Alarm Manager"));

    auto *layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(tr("Close"), this);
    buttonRow->addWidget(m_closeButton);
    layout->addLayout(buttonRow);
    // Closing needs no accept step, because group and settings changes are applied as soon as
    // their own dialogs are accepted.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    m_tree = new AlarmGroupTree(m_splitter, this);
    auto *pane = new QWidget(m_splitter);
    auto *stack = new QStackedLayout(pane);
    m_table = new AlarmDataTable(pane);
    stack->addWidget(m_table);
    // Tree first, pane second: the stretch factors and sizes below go by this order. With factors
    // 0 and 1, extra width goes to the table.
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(pane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 150, 500 });
    toolwindows::keepTreeTextsWhole(m_tree, m_splitter);
    toolwindows::resizeWithinScreen(this, QSize(700, 600));

    // Connected only after the table exists, since the slot uses it.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            &AlarmManagerDialog::slotAlarmGrpTreeItemChange);
    // No group is current yet, so the table starts empty and disabled.
    m_table->showGroup(nullptr);
}

AlarmManagerDialog::~AlarmManagerDialog()
{
    // The tree may still report item changes while the children go, after
    // this part of the window is gone.
    disconnect(m_tree, nullptr, this, nullptr);
}

QString AlarmManagerDialog::name()
{
    return QStringLiteral("alarm_manager");
}

// Nothing to do: the constructor and closeProject() both leave an empty model with default
// settings.
void AlarmManagerDialog::createNewProject(QHmiProject *) { }

void AlarmManagerDialog::loadProject(QHmiProject *)
{
    read();
}

// The order matters: the items go first, then the table lets go of its group, and only then is the
// container deleted, which takes the groups and their alarms along. The root item stays.
void AlarmManagerDialog::closeProject(QHmiProject *)
{
    const QList<QTreeWidgetItem *> items = m_tree->rootItem()->takeChildren();
    qDeleteAll(items);
    m_table->showGroup(nullptr);
    delete m_groupContainer;
    // Loading and adding groups need a container as parent, so there must be a new one at once.
    m_groupContainer = new QObject(this);
    // The next project starts from the defaults, not from this one's settings.
    m_tree->settings = AlarmSettings();
}

// Hides QWidget::show() for callers using this class, and runs the window as a dialog, returning
// its result. The mode is not used.
int AlarmManagerDialog::show(int)
{
    return managersupport::runDialog(this);
}

// Takes the names from the model, not from the tree; the add and modify actions use the list to
// know which names are in use.
QStringList AlarmManagerDialog::alarmGroupNames()
{
    QStringList names;
    for (const AlarmGroup *group : alarmGroups(m_groupContainer))
        names.append(group->name());
    return names;
}

// Keeps the table on the current group. If the item's group is already deleted, group() is null
// and the table is emptied, just as for the root.
void AlarmManagerDialog::slotAlarmGrpTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (!current || current == m_tree->rootItem())
        m_table->showGroup(nullptr);
    else
        m_table->showGroup(static_cast<AlarmGroupItem *>(current)->group());
}
