#ifndef DEVICETREEITEMS_H
#define DEVICETREEITEMS_H

#include <QtCore/QPointer>
#include <QtWidgets/QTreeWidgetItem>

class DeviceLink;
class DeviceObject;
class DeviceTree;
class QMenu;

// An item of the device tree: the top-level item, a link or a device. Items
// only refer to their model objects; the model owns them.
class AbstractDeviceTreeItem : public QTreeWidgetItem
{
public:
    enum Kind { TopLevel = 0, Link = 1, Device = 2 };

    using QTreeWidgetItem::QTreeWidgetItem;

    // Adds the item's entries to the tree's context menu.
    virtual void fillContextMenu(DeviceTree *tree, QMenu *menu) = 0;
    virtual QObject *modelObject() const = 0;
    virtual int itemKind() const = 0;
    // The link item the item belongs to (itself for a link item).
    virtual AbstractDeviceTreeItem *linkItem() = 0;
};

class DeviceTopLevelTreeItem : public AbstractDeviceTreeItem
{
public:
    DeviceTopLevelTreeItem();

    void fillContextMenu(DeviceTree *tree, QMenu *menu) override;
    QObject *modelObject() const override { return nullptr; }
    int itemKind() const override { return TopLevel; }
    AbstractDeviceTreeItem *linkItem() override { return nullptr; }
};

class LinkTreeItem : public AbstractDeviceTreeItem
{
public:
    LinkTreeItem(QTreeWidgetItem *parent, DeviceLink *link);

    void fillContextMenu(DeviceTree *tree, QMenu *menu) override;
    QObject *modelObject() const override;
    int itemKind() const override { return Link; }
    AbstractDeviceTreeItem *linkItem() override { return this; }

    DeviceLink *link() const;

private:
    QPointer<QObject> m_link;
};

class DeviceTreeItem : public AbstractDeviceTreeItem
{
public:
    DeviceTreeItem(QTreeWidgetItem *parent, DeviceObject *device);

    void fillContextMenu(DeviceTree *tree, QMenu *menu) override;
    QObject *modelObject() const override;
    int itemKind() const override { return Device; }
    AbstractDeviceTreeItem *linkItem() override;

    DeviceObject *device() const;

private:
    QPointer<QObject> m_device;
};

#endif // DEVICETREEITEMS_H
