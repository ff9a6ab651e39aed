/*
 * Shows the model's links and devices as items under one top item and runs the commands that add,
 * change and delete them. The context menu is refilled each time it opens, by the current item,
 * with actions that belong to the tree. Add and modify commands run a dialog first and touch the
 * model after it was accepted; then they update the item and mark the project modified. Items hold
 * guarded pointers to model objects, so an item whose object has gone yields null. rebuild()
 * expects a tree emptied by clearTree() and reads the root from the owning dialog.
 */
#include "devicetree.h"

#include "deviceconfigcom.h"
#include "devicedialog.h"
#include "deviceinformation.h"
#include "devicemodel.h"
#include "devicesupport.h"
#include "devicetreeitems.h"
#include "managersupport.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

DeviceTopLevelTreeItem::DeviceTopLevelTreeItem()
{
    // Tree items are not QObjects and have no tr(), so the translation context is named by hand.
    setText(0, QCoreApplication::translate("DeviceTopLevelTreeItem", "Device Manager"));
    setIcon(0, QIcon(QStringLiteral(":/DeviceConfigure/configure")));
}

void DeviceTopLevelTreeItem::fillContextMenu(DeviceTree *tree, QMenu *menu)
{
    menu->addMenu(tree->addLinkMenu());
}

// Passing the parent to the base class appends the item there and gives it to the parent. The text
// is a copy of the name at this moment; after a rename it has to be set again, as modifyLink()
// does.
LinkTreeItem::LinkTreeItem(QTreeWidgetItem *parent, DeviceLink *link)
    : AbstractDeviceTreeItem(parent)
    , m_link(link)
{
    setText(0, link->name());
    setIcon(0, QIcon(QStringLiteral(":/DeviceConfigure/add_link")));
}

QObject *LinkTreeItem::modelObject() const
{
    return m_link;
}

// Null once the link has been deleted, because the guarded pointer clears itself. The pointer is
// kept as a QObject, hence the cast.
DeviceLink *LinkTreeItem::link() const
{
    return qobject_cast<DeviceLink *>(m_link);
}

void LinkTreeItem::fillContextMenu(DeviceTree *tree, QMenu *menu)
{
    menu->addMenu(tree->addLinkMenu());
    menu->addAction(tree->deleteLinkAction());
    menu->addSeparator();
    menu->addAction(tree->addDeviceAction());
    menu->addSeparator();
    menu->addAction(tree->modifyLinkAction());
}

DeviceTreeItem::DeviceTreeItem(QTreeWidgetItem *parent, DeviceObject *device)
    : AbstractDeviceTreeItem(parent)
    , m_device(device)
{
    setText(0, device->name);
    setIcon(0, QIcon(QStringLiteral(":/DeviceConfigure/add_device")));
}

QObject *DeviceTreeItem::modelObject() const
{
    return m_device;
}

DeviceObject *DeviceTreeItem::device() const
{
    return qobject_cast<DeviceObject *>(m_device);
}

// The cast relies on device items being created under link items, as rebuild() and addDevice() do.
AbstractDeviceTreeItem *DeviceTreeItem::linkItem()
{
    return static_cast<AbstractDeviceTreeItem *>(parent());
}

void DeviceTreeItem::fillContextMenu(DeviceTree *tree, QMenu *menu)
{
    menu->addAction(tree->deleteDeviceAction());
    menu->addAction(tree->modifyDeviceAction());
}

// ---------------------------------------------------------------------------

DeviceTree::DeviceTree(QWidget *parent, DeviceDialog *owner)
    : QTreeWidget(parent)
    , m_owner(owner)
{
    devicesupport::initResources();
    // The commands work on the one current item, so a selection of several would mislead.
    setSelectionMode(QAbstractItemView::SingleSelection);

    m_serialAction = new QAction(tr("Serail Port"), this);
    m_universalAction = new QAction(tr("Common Link"), this);
    m_tcpClientAction = new QAction(tr("Tcp NetWork Client"), this);
    m_tcpServerAction = new QAction(tr("Tcp NetWork Server"), this);
    connect(m_serialAction, &QAction::triggered, this, &DeviceTree::addSerialLink);
    connect(m_universalAction, &QAction::triggered, this, &DeviceTree::addUniversalLink);
    connect(m_tcpClientAction, &QAction::triggered, this, &DeviceTree::addTcpClientLink);
    connect(m_tcpServerAction, &QAction::triggered, this, &DeviceTree::addTcpServerLink);

    m_deleteLinkAction = new QAction(tr("Delete Link"), this);
    m_addDeviceAction = new QAction(tr("Add New Device"), this);
    m_deleteDeviceAction = new QAction(tr("Delete Device"), this);
    m_modifyLinkAction = new QAction(tr("Modify Link"), this);
    m_modifyDeviceAction = new QAction(tr("Modify Device"), this);
    connect(m_deleteLinkAction, &QAction::triggered, this, &DeviceTree::deleteLink);
    connect(m_addDeviceAction, &QAction::triggered, this, &DeviceTree::addDevice);
    connect(m_deleteDeviceAction, &QAction::triggered, this, &DeviceTree::deleteDevice);
    connect(m_modifyLinkAction, &QAction::triggered, this, &DeviceTree::modifyLink);
    connect(m_modifyDeviceAction, &QAction::triggered, this, &DeviceTree::modifyDevice);

    m_menu = new QMenu(this);
    // The entries are put in when the menu is about to open, so contextMenuEvent() just has to
    // start it.
    connect(m_menu, &QMenu::aboutToShow, this, &DeviceTree::rightClickMenuAboutToShow);
    m_addLinkMenu = new QMenu(tr("Add New Link"), this);
    m_addLinkMenu->addAction(m_serialAction);
    m_addLinkMenu->addAction(m_universalAction);
    m_addLinkMenu->addAction(m_tcpClientAction);
    m_addLinkMenu->addAction(m_tcpServerAction);
}

void DeviceTree::rebuild()
{
    // A top item that is still there would stay in the tree with m_topLevelItem no longer pointing
    // at it, so callers clear the tree first. Without a root, the top item is all that is made.
    m_topLevelItem = new DeviceTopLevelTreeItem;
    insertTopLevelItem(0, m_topLevelItem);
    DeviceSerialize *root = m_owner ? m_owner->root() : nullptr;
    if (!root)
        return;
    for (DeviceLink *link : root->links()) {
        auto *linkItem = new LinkTreeItem(m_topLevelItem, link);
        // The new item is owned by its link item, so no pointer to it is kept.
        for (DeviceObject *device : link->devices())
            new DeviceTreeItem(linkItem, device);
    }
}

void DeviceTree::clearTree()
{
    // Takes the items of links and devices along, since an item deletes its children. With the
    // pointer set to null a second call does nothing.
    delete m_topLevelItem;
    m_topLevelItem = nullptr;
}

void DeviceTree::contextMenuEvent(QContextMenuEvent *)
{
    m_menu->exec(QCursor::pos());
}

void DeviceTree::rightClickMenuAboutToShow()
{
    // itemAt() expects viewport coordinates, and the cursor position is global.
    fillContextMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

void DeviceTree::fillContextMenu(const QPoint &viewportPos)
{
    // clear() deletes the separators, which the menu owns. The command actions have the tree as
    // parent and the submenu is the tree's too, so they survive for the next filling.
    m_menu->clear();
    // The position decides just between an item and empty space. The entries come from the current
    // item, because that is the one the commands will act on. On empty space, adding a link is all
    // that is offered.
    if (itemAt(viewportPos)) {
        if (AbstractDeviceTreeItem *item = current())
            item->fillContextMenu(this, m_menu);
    } else {
        m_menu->addMenu(m_addLinkMenu);
    }
}

// The static cast holds because the items put into this tree all derive from
// AbstractDeviceTreeItem. Null when nothing is current.
AbstractDeviceTreeItem *DeviceTree::current() const
{
    return static_cast<AbstractDeviceTreeItem *>(currentItem());
}

// Compares addresses and does not look into the item, so a pointer to a deleted item may be
// passed. The iterator takes a non-const tree, hence the const_cast; nothing is changed.
bool DeviceTree::contains(const QTreeWidgetItem *item) const
{
    for (QTreeWidgetItemIterator it(const_cast<DeviceTree *>(this)); *it; ++it) {
        if (*it == item)
            return true;
    }
    return false;
}

void DeviceTree::setTreeItem(QTreeWidgetItem *item)
{
    // The item comes through a queued call: it may have gone meanwhile.
    if (item && contains(item))
        setCurrentItem(item);
}

void DeviceTree::addSerialLink()
{
    addLink(DeviceLink::Serial);
}

void DeviceTree::addUniversalLink()
{
    addLink(DeviceLink::Universal);
}

void DeviceTree::addTcpClientLink()
{
    addLink(DeviceLink::TcpClient);
}

void DeviceTree::addTcpServerLink()
{
    addLink(DeviceLink::TcpServer);
}

void DeviceTree::addKembraLink()
{
    addLink(DeviceLink::Kembra);
}

// Shared by the add commands, which differ in the kind. The link is created after the dialog was
// accepted, so a cancel leaves the model as it was. A missing root or top item, or a kind for
// which create() gives null, ends the command without a change.
void DeviceTree::addLink(int kind)
{
    DeviceSerialize *root = m_owner ? m_owner->root() : nullptr;
    if (!root || !m_topLevelItem)
        return;
    DeviceConfigCom dialog(this, m_owner, kind, nullptr);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    DeviceLink *link = DeviceLink::create(DeviceLink::keywordOf(kind), root);
    if (!link)
        return;
    link->setSettings(new LinkSettings);
    link->takeFromDialog(&dialog);
    // Made after takeFromDialog(), because the item reads the link's name once, in its
    // constructor. Making it current then tells the data table to leave the device it was showing.
    auto *item = new LinkTreeItem(m_topLevelItem, link);
    setCurrentItem(item);
    managersupport::markProjectModified();
}

void DeviceTree::modifyLink()
{
    // The dynamic cast gives null for the top item, for a device or for no current item, and the
    // command then does nothing.
    auto *item = dynamic_cast<LinkTreeItem *>(current());
    DeviceLink *link = item ? item->link() : nullptr;
    if (!link)
        return;
    DeviceConfigCom dialog(this, m_owner, link->linkType(), link);
    link->showInDialog(&dialog);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    link->takeFromDialog(&dialog);
    item->setText(0, link->name());
    managersupport::markProjectModified();
}

void DeviceTree::deleteLink()
{
    deleteCurrent(tr("Are you sure to delete current link?"));
}

void DeviceTree::deleteDevice()
{
    deleteCurrent(tr("Are you sure to delete current device?"));
}

// The question is the one difference between deleting a link and a device; what goes is whatever
// item is current.
void DeviceTree::deleteCurrent(const QString &question)
{
    AbstractDeviceTreeItem *item = current();
    if (!item || !managersupport::confirm(this, tr("Device Manager"), question))
        return;
    // Deleting the item can change the current item, and that signal is sent while the flag is
    // set, so a receiver can ask isDeleting(). The model object goes first: its guarded pointer is
    // then null, and code reached during the item's deletion gets null from it and not a dangling
    // pointer.
    m_deleting = true;
    delete item->modelObject();
    // Forgets the top item before it is deleted, since addLink() and clearTree() use this pointer.
    if (item == m_topLevelItem)
        m_topLevelItem = nullptr;
    delete item;
    m_deleting = false;
    managersupport::markProjectModified();
}

void DeviceTree::addDevice()
{
    // Works from a link or from one of its devices: linkItem() is the link item itself or the
    // device's parent, so with a device current the new one becomes its sibling. The top item has
    // no link item, and the command ends.
    AbstractDeviceTreeItem *item = current();
    AbstractDeviceTreeItem *linkItem = item ? item->linkItem() : nullptr;
    auto *link = linkItem ? qobject_cast<DeviceLink *>(linkItem->modelObject()) : nullptr;
    if (!link)
        return;
    DeviceInformation dialog(m_owner, link, nullptr);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // The device joins the link after the dialog was accepted and is filled before its item is
    // made, which copies the name.
    auto *device = new DeviceObject(link);
    device->fromDialog(&dialog, link->typeKeyword());
    auto *deviceItem = new DeviceTreeItem(linkItem, device);
    setCurrentItem(deviceItem);
    managersupport::markProjectModified();
}

void DeviceTree::modifyDevice()
{
    auto *item = dynamic_cast<DeviceTreeItem *>(current());
    DeviceObject *device = item ? item->device() : nullptr;
    DeviceLink *link = device ? device->link() : nullptr;
    if (!link)
        return;
    // Read once, so the dialog is filled and read back under the same link type.
    const QString keyword = link->typeKeyword();
    DeviceInformation dialog(m_owner, link, device);
    device->toDialog(&dialog, keyword);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    device->fromDialog(&dialog, keyword);
    item->setText(0, device->name);
    managersupport::markProjectModified();
}
