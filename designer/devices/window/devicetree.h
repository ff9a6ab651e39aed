#ifndef DEVICETREE_H
#define DEVICETREE_H

#include <QtWidgets/QTreeWidget>

class AbstractDeviceTreeItem;
class DeviceDialog;
class DeviceLink;
class DeviceTopLevelTreeItem;
class QAction;
class QMenu;

// The device manager's tree of links and devices under one top-level item.
// Its context menu creates, changes and deletes links and devices through
// the link and device dialogs; every completed command marks the project
// modified.
class DeviceTree : public QTreeWidget
{
    Q_OBJECT
public:
    DeviceTree(QWidget *parent, DeviceDialog *owner);

    // Items for the top level and every link and device of the manager's
    // root.
    void rebuild();
    // Deletes every item.
    void clearTree();

    DeviceTopLevelTreeItem *topItem() const { return m_topLevelItem; }
    QMenu *contextMenu() const { return m_menu; }
    QMenu *addLinkMenu() const { return m_addLinkMenu; }
    // True only while a delete command removes objects and items.
    bool isDeleting() const { return m_deleting; }

    // Refills the context menu for the item at `viewportPos` (viewport
    // coordinates), as when it opens there.
    void fillContextMenu(const QPoint &viewportPos);

    QAction *deleteLinkAction() const { return m_deleteLinkAction; }
    QAction *addDeviceAction() const { return m_addDeviceAction; }
    QAction *deleteDeviceAction() const { return m_deleteDeviceAction; }
    QAction *modifyLinkAction() const { return m_modifyLinkAction; }
    QAction *modifyDeviceAction() const { return m_modifyDeviceAction; }

public slots:
    void rightClickMenuAboutToShow();
    void addSerialLink();
    void addUniversalLink();
    void addTcpClientLink();
    void addTcpServerLink();
    void addKembraLink();
    void modifyLink();
    void deleteLink();
    void deleteDevice();
    void addDevice();
    void modifyDevice();
    // Makes `item` current when it still belongs to the tree.
    void setTreeItem(QTreeWidgetItem *item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void addLink(int kind);
    void deleteCurrent(const QString &question);
    AbstractDeviceTreeItem *current() const;
    bool contains(const QTreeWidgetItem *item) const;

    DeviceDialog *m_owner;
    DeviceTopLevelTreeItem *m_topLevelItem = nullptr;
    QAction *m_serialAction;
    QAction *m_universalAction;
    QAction *m_tcpClientAction;
    QAction *m_tcpServerAction;
    QAction *m_deleteLinkAction;
    QAction *m_addDeviceAction;
    QAction *m_deleteDeviceAction;
    QAction *m_modifyLinkAction;
    QAction *m_modifyDeviceAction;
    QMenu *m_menu;
    QMenu *m_addLinkMenu;
    bool m_deleting = false;
};

#endif // DEVICETREE_H
