/*
 * Implements the property graph, the managers that own its nodes, and a browser base class that
 * mirrors the graph as items for a subclass to display. A property can have several parents, so it
 * can have several items. Changes are announced through the signals of a manager, and a browser
 * listens to a manager while it tracks at least one of its properties. The slots update the
 * tracking records and the items and call itemInserted, itemRemoved or itemChanged. Editors are
 * found through a process-wide table that binds a factory to each browser and manager pair.
 */
#include "qtpropertybrowser.h"

#include <QtCore/QMap>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <algorithm>

// ---------------------------------------------------------------- QtProperty

class QtPropertyPrivate
{
public:
    explicit QtPropertyPrivate(QtAbstractPropertyManager *manager) : m_manager(manager) {}

    // Back links to the parents, kept in step with their m_subItems. The destructor relies on them
    // to find every list that still names this property.
    QSet<QtProperty *> m_parentItems;
    // In display order and without duplicates. The sub-properties are not owned: deleting this
    // property merely unlinks those that are left.
    QList<QtProperty *> m_subItems;
    QString m_toolTip;
    QString m_statusTip;
    QString m_whatsThis;
    QString m_name;
    bool m_enabled = true;
    bool m_modified = false;
    QString m_caption;
    // Fixed for the property's whole life, since value queries and change signals go through it.
    QtAbstractPropertyManager *const m_manager;
};

class QtAbstractPropertyManagerPrivate
{
public:
    // The properties this manager owns; clear() deletes them, and each one takes itself out in its
    // destructor.
    QSet<QtProperty *> m_properties;
};

QtProperty::QtProperty(QtAbstractPropertyManager *manager)
    : d_ptr(new QtPropertyPrivate(manager))
{
}

// Works in a fixed order: announce the removal from each parent, report the destruction and
// release the manager's data, then cut the links. Listeners thus run while the property and its
// sub-properties can still be queried.
QtProperty::~QtProperty()
{
    QtPropertyPrivate *d = d_ptr.get();
    // A copy, because a listener may change the set during the loop. The signal comes from the
    // parent's manager, which is the one a browser showing that parent listens to.
    const QSet<QtProperty *> parents = d->m_parentItems;
    for (QtProperty *parent : parents)
        emit parent->d_ptr->m_manager->propertyRemoved(this, parent);

    QtAbstractPropertyManager *manager = d->m_manager;
    // A property that was not registered through addProperty has no data to release, so it skips
    // this block. For the others, propertyDestroyed precedes uninitializeProperty, so listeners
    // can still read the value.
    if (manager->d_ptr->m_properties.contains(this)) {
        emit manager->propertyDestroyed(this);
        manager->uninitializeProperty(this);
        // Taking the entry out is what lets the loop in clear() move on and finish.
        manager->d_ptr->m_properties.remove(this);
    }

    // Read after uninitializeProperty, which in composite managers deletes the sub-properties;
    // those have already removed themselves from this list, so only living ones are visited.
    const QList<QtProperty *> subs = d->m_subItems;
    for (QtProperty *sub : subs)
        sub->d_ptr->m_parentItems.remove(this);

    // Fetched again, since the parents may have changed during the signals above.
    const QSet<QtProperty *> remainingParents = d->m_parentItems;
    for (QtProperty *parent : remainingParents)
        parent->d_ptr->m_subItems.removeAll(this);
}

QList<QtProperty *> QtProperty::subProperties() const { return d_ptr->m_subItems; }
QtAbstractPropertyManager *QtProperty::propertyManager() const { return d_ptr->m_manager; }
QString QtProperty::toolTip() const { return d_ptr->m_toolTip; }
QString QtProperty::statusTip() const { return d_ptr->m_statusTip; }
QString QtProperty::whatsThis() const { return d_ptr->m_whatsThis; }
QString QtProperty::propertyName() const { return d_ptr->m_name; }
QString QtProperty::propertyCaption() const { return d_ptr->m_caption; }

QString QtProperty::displayName() const
{
    // The caption is an optional text for display; without one the name is shown.
    return d_ptr->m_caption.isEmpty() ? d_ptr->m_name : d_ptr->m_caption;
}

bool QtProperty::isEnabled() const { return d_ptr->m_enabled; }
bool QtProperty::isModified() const { return d_ptr->m_modified; }
bool QtProperty::hasValue() const { return d_ptr->m_manager->hasValue(this); }
QIcon QtProperty::valueIcon() const { return d_ptr->m_manager->valueIcon(this); }
QString QtProperty::valueText() const { return d_ptr->m_manager->valueText(this); }
bool QtProperty::supportsDynamicProperty() const { return d_ptr->m_manager->supportsDynamicProperty(this); }
bool QtProperty::isDynamicPropertyEmpty() const { return d_ptr->m_manager->isDynamicPropertyEmpty(this); }
void QtProperty::editDynamicProperty() { d_ptr->m_manager->editDynamicProperty(this); }

namespace {
// Reports whether the field was written. The setters notify on true only, so setting the same
// value twice causes no second refresh.
template <class T>
bool storeIfChanged(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
}

void QtProperty::setToolTip(const QString &text)
{
    if (storeIfChanged(d_ptr->m_toolTip, text))
        notifyChanged();
}

void QtProperty::setStatusTip(const QString &text)
{
    if (storeIfChanged(d_ptr->m_statusTip, text))
        notifyChanged();
}

void QtProperty::setWhatsThis(const QString &text)
{
    if (storeIfChanged(d_ptr->m_whatsThis, text))
        notifyChanged();
}

void QtProperty::setPropertyName(const QString &text)
{
    if (storeIfChanged(d_ptr->m_name, text))
        notifyChanged();
}

void QtProperty::setPropertyCaption(const QString &text)
{
    if (storeIfChanged(d_ptr->m_caption, text))
        notifyChanged();
}

void QtProperty::setEnabled(bool enable)
{
    if (storeIfChanged(d_ptr->m_enabled, enable))
        notifyChanged();
}

void QtProperty::setModified(bool modified)
{
    if (storeIfChanged(d_ptr->m_modified, modified))
        notifyChanged();
}

void QtProperty::notifyChanged()
{
    // The signal does not say what changed, so a browser refreshes every item of the property.
    emit d_ptr->m_manager->propertyChanged(this);
}

void QtProperty::addSubProperty(QtProperty *property)
{
    // Appending is an insertion after the last child. With no children the null pointer leads to
    // position 0.
    QtProperty *after = d_ptr->m_subItems.isEmpty() ? nullptr : d_ptr->m_subItems.last();
    insertSubProperty(property, after);
}

void QtProperty::insertSubProperty(QtProperty *property, QtProperty *afterProperty)
{
    if (!property || property == this)
        return;

    // Refuse to create a cycle: this property must not lie below the new one.
    QSet<QtProperty *> visited;
    // Walks breadth-first through everything below the new child. If this property turns up there,
    // linking the two would close a loop, and the recursive walks in the browser would not end.
    QList<QtProperty *> pending = property->subProperties();
    while (!pending.isEmpty()) {
        QtProperty *p = pending.takeFirst();
        if (p == this)
            return;
        // A property shared by several parents can be reached more than once; it is expanded a
        // single time.
        if (visited.contains(p))
            continue;
        visited.insert(p);
        pending += p->subProperties();
    }

    QList<QtProperty *> &subs = d_ptr->m_subItems;
    // A property that is already a direct child keeps its position, and no signal is sent.
    if (subs.contains(property))
        return;
    int pos = 0;
    QtProperty *properAfter = nullptr;
    // Inserting after the second of three children gives index 1 and position 2, just before the
    // third. If afterProperty is null or not a child, the property goes to the front and the
    // signal carries null, so listeners place it there as well.
    const int afterIndex = afterProperty ? int(subs.indexOf(afterProperty)) : -1;
    if (afterIndex >= 0) {
        pos = afterIndex + 1;
        properAfter = afterProperty;
    }
    subs.insert(pos, property);
    property->d_ptr->m_parentItems.insert(this);
    // Sent after both directions are linked, so a listener that walks the graph finds the new
    // child in place.
    emit d_ptr->m_manager->propertyInserted(property, this, properAfter);
}

void QtProperty::removeSubProperty(QtProperty *property)
{
    if (!property)
        return;
    // Sent before the link is cut, so listeners still see the old structure. The property is not
    // deleted and stays with its manager.
    emit d_ptr->m_manager->propertyRemoved(property, this);
    if (d_ptr->m_subItems.removeAll(property) > 0)
        property->d_ptr->m_parentItems.remove(this);
}

// ------------------------------------------------- QtAbstractPropertyManager

QtAbstractPropertyManager::QtAbstractPropertyManager(QObject *parent)
    : QObject(parent), d_ptr(new QtAbstractPropertyManagerPrivate)
{
}

QtAbstractPropertyManager::~QtAbstractPropertyManager()
{
    // Here the derived part is already destroyed, so uninitializeProperty reaches the empty base
    // version. A derived manager with data per property has to call clear() in its own destructor.
    clear();
}

QSet<QtProperty *> QtAbstractPropertyManager::properties() const
{
    return d_ptr->m_properties;
}

void QtAbstractPropertyManager::clear()
{
    // Each deletion may delete further properties, so the set is read afresh.
    while (!d_ptr->m_properties.isEmpty())
        delete *d_ptr->m_properties.cbegin();
}

QtProperty *QtAbstractPropertyManager::addProperty(const QString &name)
{
    // createProperty is virtual and may return null, in which case nothing is registered.
    QtProperty *property = createProperty();
    if (!property)
        return nullptr;
    property->setPropertyName(name);
    // Name and registration come before initializeProperty, so the derived manager can already use
    // the name, and a later deletion takes the full path with uninitializeProperty.
    d_ptr->m_properties.insert(property);
    initializeProperty(property);
    return property;
}

void QtAbstractPropertyManager::editDynamicProperty(QtProperty *) {}
bool QtAbstractPropertyManager::supportsDynamicProperty(const QtProperty *) const { return false; }
bool QtAbstractPropertyManager::isDynamicPropertyEmpty(const QtProperty *) const { return true; }
bool QtAbstractPropertyManager::hasValue(const QtProperty *) const { return true; }
QIcon QtAbstractPropertyManager::valueIcon(const QtProperty *) const { return QIcon(); }
QString QtAbstractPropertyManager::valueText(const QtProperty *) const { return QString(); }
// Needs a body although it does nothing, because the clear() in the base destructor ends up here.
void QtAbstractPropertyManager::uninitializeProperty(QtProperty *) {}
QtProperty *QtAbstractPropertyManager::createProperty() { return new QtProperty(this); }

// Draws a plain colour block the size of a check box indicator: grey when the dynamic property is
// empty or there is no property, red when it has content.
QIcon dynamicMarkerIcon(const QtProperty *property)
{
    QStyleOptionButton option;
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    QStyle *style = QApplication::style();
    const int indicatorWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, nullptr);
    const int indicatorHeight = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, nullptr);
    // The height is at least the width: 13 x 10 becomes 13 x 13, while 13 x 16 stays. The lower
    // limit of 1 avoids a null pixmap when a style reports 0.
    QPixmap pixmap(qMax(indicatorWidth, 1), qMax(qMax(indicatorHeight, indicatorWidth), 1));
    const bool empty = !property || property->propertyManager()->isDynamicPropertyEmpty(property);
    pixmap.fill(empty ? QColor(192, 192, 192) : QColor(255, 0, 0));
    return QIcon(pixmap);
}

// ---------------------------------------------------------------- QtBrowserItem

class QtBrowserItemPrivate
{
public:
    QtBrowserItemPrivate(QtAbstractPropertyBrowser *browser, QtProperty *property, QtBrowserItem *parent)
        : m_browser(browser), m_property(property), m_parent(parent)
    {
    }

    void insertChild(QtBrowserItem *child, QtBrowserItem *after)
    {
        if (m_children.contains(child))
            return;
        // With no predecessor, or one that is not a child, the index is -1 and the new child goes
        // to position 0.
        const int idx = after ? int(m_children.indexOf(after)) : -1;
        m_children.insert(idx + 1, child);
    }

    void removeChild(QtBrowserItem *child) { m_children.removeAll(child); }

    QtAbstractPropertyBrowser *const m_browser;
    QtProperty *const m_property;
    QtBrowserItem *const m_parent;
    // Not owned by the item: its destructor leaves the children alone, and the browser deletes
    // them in removeItem or deleteItemTree.
    QList<QtBrowserItem *> m_children;
};

QtBrowserItem::QtBrowserItem(QtAbstractPropertyBrowser *browser, QtProperty *property, QtBrowserItem *parent)
    : d_ptr(new QtBrowserItemPrivate(browser, property, parent))
{
}

QtBrowserItem::~QtBrowserItem() = default;

QtProperty *QtBrowserItem::property() const { return d_ptr->m_property; }
QtBrowserItem *QtBrowserItem::parent() const { return d_ptr->m_parent; }
QList<QtBrowserItem *> QtBrowserItem::children() const { return d_ptr->m_children; }
QtAbstractPropertyBrowser *QtBrowserItem::browser() const { return d_ptr->m_browser; }

// ------------------------------------------------ process-wide factory bindings

namespace {

using ManagerToFactory = QMap<QtAbstractPropertyManager *, QtAbstractEditorFactoryBase *>;
using FactoryToBrowsers = QMap<QtAbstractEditorFactoryBase *, QList<QtAbstractPropertyBrowser *>>;

// Which factory each browser uses for a manager, and which browsers use a
// factory for a manager. Entries of destroyed managers and factories are
// purged as soon as those objects go, so an address that is reused never
// inherits a binding.
struct FactoryBindings
{
    // The lookup used by createEditor. An inner map that becomes empty is erased, so an entry for
    // a browser means that it has at least one binding.
    QMap<QtAbstractPropertyBrowser *, ManagerToFactory> factoryByBrowserAndManager;
    // The same bindings seen from the other side, used to tell when the last browser gives up a
    // factory. Both maps have to be changed together.
    QMap<QtAbstractPropertyManager *, FactoryToBrowsers> browsersByManagerAndFactory;
    // Maps the QObject address to the typed pointer. When destroyed() is emitted only the QObject
    // part is left, so the typed pointer cannot be obtained by a cast any more. An entry also
    // means that the destroyed() handler is connected.
    QHash<QObject *, QtAbstractPropertyManager *> watchedManagers;
    QHash<QObject *, QtAbstractEditorFactoryBase *> watchedFactories;

    void watch(QtAbstractPropertyManager *manager, QtAbstractEditorFactoryBase *factory);
    void managerGone(QObject *object);
    void factoryGone(QObject *object);
};

// Created on first use and destroyed at process exit. Objects that outlive it still run their
// handlers, hence the exists() tests before access.
Q_GLOBAL_STATIC(FactoryBindings, factoryBindings)

void FactoryBindings::watch(QtAbstractPropertyManager *manager, QtAbstractEditorFactoryBase *factory)
{
    QObject *managerObject = manager;
    // Watched once per object, however many browsers bind it; a second connection would run the
    // cleanup twice.
    if (!watchedManagers.contains(managerObject)) {
        watchedManagers.insert(managerObject, manager);
        QObject::connect(managerObject, &QObject::destroyed, [](QObject *o) {
            if (factoryBindings.exists())
                factoryBindings->managerGone(o);
        });
    }
    QObject *factoryObject = factory;
    if (!watchedFactories.contains(factoryObject)) {
        watchedFactories.insert(factoryObject, factory);
        QObject::connect(factoryObject, &QObject::destroyed, [](QObject *o) {
            if (factoryBindings.exists())
                factoryBindings->factoryGone(o);
        });
    }
}

void FactoryBindings::managerGone(QObject *object)
{
    // Taking the entry also ends the watch, so a new manager at the same address is watched
    // afresh. From here on the pointer serves as a key and is not dereferenced, because the object
    // is already partly destroyed.
    QtAbstractPropertyManager *manager = watchedManagers.take(object);
    if (!manager)
        return;
    browsersByManagerAndFactory.remove(manager);
    // erase returns the next position, so the iterator is advanced by hand only when nothing was
    // erased.
    for (auto it = factoryByBrowserAndManager.begin(); it != factoryByBrowserAndManager.end();) {
        it->remove(manager);
        if (it->isEmpty())
            it = factoryByBrowserAndManager.erase(it);
        else
            ++it;
    }
}

void FactoryBindings::factoryGone(QObject *object)
{
    QtAbstractEditorFactoryBase *factory = watchedFactories.take(object);
    if (!factory)
        return;
    for (auto it = browsersByManagerAndFactory.begin(); it != browsersByManagerAndFactory.end();) {
        it->remove(factory);
        if (it->isEmpty())
            it = browsersByManagerAndFactory.erase(it);
        else
            ++it;
    }
    for (auto it = factoryByBrowserAndManager.begin(); it != factoryByBrowserAndManager.end();) {
        // In this map the factory is the value and not the key, so each browser's bindings have to
        // be searched. One factory may serve several managers, so the search goes on after a hit.
        for (auto f = it->begin(); f != it->end();) {
            if (f.value() == factory)
                f = it->erase(f);
            else
                ++f;
        }
        if (it->isEmpty())
            it = factoryByBrowserAndManager.erase(it);
        else
            ++it;
    }
}

} // namespace

// --------------------------------------------------- QtAbstractPropertyBrowser

class QtAbstractPropertyBrowserPrivate
{
public:
    explicit QtAbstractPropertyBrowserPrivate(QtAbstractPropertyBrowser *q) : q_ptr(q) {}

    void registerSubtree(QtProperty *property, QtProperty *parentProperty);
    void unregisterSubtree(QtProperty *property, QtProperty *parentProperty);
    void connectManager(QtAbstractPropertyManager *manager);
    void disconnectManager(QtAbstractPropertyManager *manager);
    void createItemsFor(QtProperty *property, QtProperty *parentProperty, QtProperty *afterProperty);
    QtBrowserItem *createItem(QtProperty *property, QtBrowserItem *parentItem, QtBrowserItem *afterItem);
    void removeItemsFor(QtProperty *property, QtProperty *parentProperty);
    void removeItem(QtBrowserItem *item);
    static void deleteItemTree(QtBrowserItem *item);

    QtAbstractPropertyBrowser *const q_ptr;
    // In display order and without duplicates, in step with m_topLevelItemList.
    QList<QtProperty *> m_topLevelProperties;
    // The tracked properties of each manager. A manager gets an entry with its first tracked
    // property and loses it with the last, and the signal connections are made and cut at the same
    // moments.
    QHash<QtAbstractPropertyManager *, QSet<QtProperty *>> m_propertiesByManager;
    // A key means the property is tracked. The list holds one entry per tracked parent, with
    // nullptr standing for the top level.
    QHash<QtProperty *, QList<QtProperty *>> m_parentsByProperty;
    QHash<QtProperty *, QtBrowserItem *> m_topLevelItemByProperty;
    QList<QtBrowserItem *> m_topLevelItemList;
    // One item for each place where the property is shown: a sub-property shared by two displayed
    // parents has two.
    QHash<QtProperty *, QList<QtBrowserItem *>> m_itemsByProperty;
    QtBrowserItem *m_currentItem = nullptr;
};

void QtAbstractPropertyBrowserPrivate::connectManager(QtAbstractPropertyManager *manager)
{
    QtAbstractPropertyBrowser *q = q_ptr;
    QObject::connect(manager, &QtAbstractPropertyManager::propertyInserted, q, &QtAbstractPropertyBrowser::slotPropertyInserted);
    QObject::connect(manager, &QtAbstractPropertyManager::propertyRemoved, q, &QtAbstractPropertyBrowser::slotPropertyRemoved);
    QObject::connect(manager, &QtAbstractPropertyManager::propertyDestroyed, q, &QtAbstractPropertyBrowser::slotPropertyDestroyed);
    QObject::connect(manager, &QtAbstractPropertyManager::propertyChanged, q, &QtAbstractPropertyBrowser::slotPropertyDataChanged);
}

void QtAbstractPropertyBrowserPrivate::disconnectManager(QtAbstractPropertyManager *manager)
{
    QtAbstractPropertyBrowser *q = q_ptr;
    QObject::disconnect(manager, &QtAbstractPropertyManager::propertyInserted, q, &QtAbstractPropertyBrowser::slotPropertyInserted);
    QObject::disconnect(manager, &QtAbstractPropertyManager::propertyRemoved, q, &QtAbstractPropertyBrowser::slotPropertyRemoved);
    QObject::disconnect(manager, &QtAbstractPropertyManager::propertyDestroyed, q, &QtAbstractPropertyBrowser::slotPropertyDestroyed);
    QObject::disconnect(manager, &QtAbstractPropertyManager::propertyChanged, q, &QtAbstractPropertyBrowser::slotPropertyDataChanged);
}

void QtAbstractPropertyBrowserPrivate::registerSubtree(QtProperty *property, QtProperty *parentProperty)
{
    auto parents = m_parentsByProperty.find(property);
    // A property that is already tracked just gains a parent. Its subtree was registered the first
    // time, so going down again would record the same parents twice.
    if (parents != m_parentsByProperty.end()) {
        parents->append(parentProperty);
        return;
    }
    QtAbstractPropertyManager *manager = property->propertyManager();
    QSet<QtProperty *> &managed = m_propertiesByManager[manager];
    // Connects once for the first property of this manager; connecting for each one would make
    // every slot run several times.
    if (managed.isEmpty())
        connectManager(manager);
    // This is the last use of the reference, as the recursion below can add managers to the same
    // hash and so invalidate it.
    managed.insert(property);
    m_parentsByProperty[property].append(parentProperty);

    const QList<QtProperty *> subs = property->subProperties();
    for (QtProperty *sub : subs)
        registerSubtree(sub, property);
}

void QtAbstractPropertyBrowserPrivate::unregisterSubtree(QtProperty *property, QtProperty *parentProperty)
{
    auto parents = m_parentsByProperty.find(property);
    if (parents == m_parentsByProperty.end())
        return;
    parents->removeAll(parentProperty);
    // Another parent still shows the property, so it and its subtree stay tracked. A property at
    // the top level and below a group keeps its nullptr entry when the group lets go of it.
    if (!parents->isEmpty())
        return;
    m_parentsByProperty.erase(parents);

    QtAbstractPropertyManager *manager = property->propertyManager();
    auto managed = m_propertiesByManager.find(manager);
    if (managed != m_propertiesByManager.end()) {
        managed->remove(property);
        if (managed->isEmpty()) {
            disconnectManager(manager);
            m_propertiesByManager.erase(managed);
        }
    }

    // Goes down only after the last parent is gone, mirroring registerSubtree.
    const QList<QtProperty *> subs = property->subProperties();
    for (QtProperty *sub : subs)
        unregisterSubtree(sub, property);
}

void QtAbstractPropertyBrowserPrivate::createItemsFor(QtProperty *property, QtProperty *parentProperty, QtProperty *afterProperty)
{
    // Maps each parent item that gets a new child to the sibling it follows; a null key is the top
    // level and a null value the first position. A parent shown in two places yields two entries
    // and therefore two new items.
    QMap<QtBrowserItem *, QtBrowserItem *> parentToAfter;
    if (afterProperty) {
        const QList<QtBrowserItem *> afterItems = m_itemsByProperty.value(afterProperty);
        for (QtBrowserItem *afterItem : afterItems) {
            QtBrowserItem *parentItem = afterItem->parent();
            // Items of afterProperty under other parents are skipped, since the insertion does not
            // concern them.
            if (!parentProperty && !parentItem)
                parentToAfter[nullptr] = afterItem;
            else if (parentProperty && parentItem && parentItem->property() == parentProperty)
                parentToAfter[parentItem] = afterItem;
        }
    } else if (parentProperty) {
        const QList<QtBrowserItem *> parentItems = m_itemsByProperty.value(parentProperty);
        for (QtBrowserItem *parentItem : parentItems)
            parentToAfter[parentItem] = nullptr;
    } else {
        parentToAfter[nullptr] = nullptr;
    }

    for (auto it = parentToAfter.cbegin(); it != parentToAfter.cend(); ++it)
        createItem(property, it.key(), it.value());
}

QtBrowserItem *QtAbstractPropertyBrowserPrivate::createItem(QtProperty *property, QtBrowserItem *parentItem, QtBrowserItem *afterItem)
{
    QtBrowserItem *item = new QtBrowserItem(q_ptr, property, parentItem);
    if (parentItem) {
        parentItem->d_ptr->insertChild(item, afterItem);
    } else {
        // A top-level item has no parent to hold it, so the browser's own list keeps the order; an
        // index of -1 again means the front.
        m_topLevelItemByProperty[property] = item;
        const int idx = afterItem ? int(m_topLevelItemList.indexOf(afterItem)) : -1;
        m_topLevelItemList.insert(idx + 1, item);
    }
    m_itemsByProperty[property].append(item);
    // Called once the item is linked but before its children exist, so a subclass has the parent
    // in place when the children arrive.
    q_ptr->itemInserted(item, afterItem);

    const QList<QtProperty *> subs = property->subProperties();
    QtBrowserItem *previous = nullptr;
    // Each new child follows the one before it, which keeps the order of the sub-properties. The
    // recursion ends because insertSubProperty refuses cycles.
    for (QtProperty *sub : subs)
        previous = createItem(sub, item, previous);
    return item;
}

void QtAbstractPropertyBrowserPrivate::removeItemsFor(QtProperty *property, QtProperty *parentProperty)
{
    QList<QtBrowserItem *> toRemove;
    const QList<QtBrowserItem *> items = m_itemsByProperty.value(property);
    for (QtBrowserItem *item : items) {
        QtBrowserItem *parentItem = item->parent();
        // With a parent property this picks the items directly below one of its items; without
        // one, the top-level item.
        if (parentProperty ? (parentItem && parentItem->property() == parentProperty) : !parentItem)
            toRemove.append(item);
    }
    // Removing one of these items cannot delete another in the list, because a property does not
    // occur below itself.
    for (QtBrowserItem *item : qAsConst(toRemove))
        removeItem(item);
}

// Takes an item down from the leaves up, with siblings in reverse, so a subclass is told about
// children before their parent.
void QtAbstractPropertyBrowserPrivate::removeItem(QtBrowserItem *item)
{
    const QList<QtBrowserItem *> children = item->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        removeItem(*it);

    // The item is still linked and valid during this call, so the subclass can look up its
    // property and parent.
    q_ptr->itemRemoved(item);

    QtProperty *property = item->property();
    if (QtBrowserItem *parentItem = item->parent()) {
        parentItem->d_ptr->removeChild(item);
    } else {
        m_topLevelItemByProperty.remove(property);
        m_topLevelItemList.removeAll(item);
    }
    auto items = m_itemsByProperty.find(property);
    if (items != m_itemsByProperty.end()) {
        items->removeAll(item);
        if (items->isEmpty())
            m_itemsByProperty.erase(items);
    }
    // Reset directly, without currentItemChanged, so that currentItem() does not return a deleted
    // item.
    if (m_currentItem == item)
        m_currentItem = nullptr;
    delete item;
}

// Frees a whole subtree without calling itemRemoved. It serves the destructor, where the subclass
// is already gone and its override can no longer be reached.
void QtAbstractPropertyBrowserPrivate::deleteItemTree(QtBrowserItem *item)
{
    const QList<QtBrowserItem *> children = item->children();
    for (QtBrowserItem *child : children)
        deleteItemTree(child);
    delete item;
}

QtAbstractPropertyBrowser::QtAbstractPropertyBrowser(QWidget *parent)
    : QWidget(parent), d_ptr(new QtAbstractPropertyBrowserPrivate(this))
{
}

QtAbstractPropertyBrowser::~QtAbstractPropertyBrowser()
{
    // Disconnects first, so no slot runs while bindings and items are being taken apart.
    stopTracking();
    if (factoryBindings.exists()) {
        // The keys are copied, since removeFactory changes the map they come from.
        const QList<QtAbstractPropertyManager *> bound = factoryBindings->factoryByBrowserAndManager.value(this).keys();
        for (QtAbstractPropertyManager *manager : bound)
            removeFactory(manager);
    }
    const QList<QtBrowserItem *> topItems = d_ptr->m_topLevelItemList;
    for (QtBrowserItem *item : topItems)
        QtAbstractPropertyBrowserPrivate::deleteItemTree(item);
}

void QtAbstractPropertyBrowser::stopTracking()
{
    // Cuts the signal connections but leaves the records and items as they are, so the browser no
    // longer follows changes to its properties.
    const QList<QtAbstractPropertyManager *> managers = d_ptr->m_propertiesByManager.keys();
    for (QtAbstractPropertyManager *manager : managers)
        d_ptr->disconnectManager(manager);
}

QList<QtProperty *> QtAbstractPropertyBrowser::properties() const { return d_ptr->m_topLevelProperties; }
QList<QtBrowserItem *> QtAbstractPropertyBrowser::items(QtProperty *property) const { return d_ptr->m_itemsByProperty.value(property); }
QtBrowserItem *QtAbstractPropertyBrowser::topLevelItem(QtProperty *property) const { return d_ptr->m_topLevelItemByProperty.value(property); }
QList<QtBrowserItem *> QtAbstractPropertyBrowser::topLevelItems() const { return d_ptr->m_topLevelItemList; }

void QtAbstractPropertyBrowser::clear()
{
    // A copy, because removeProperty shortens the list; going backwards removes the last shown
    // property first.
    const QList<QtProperty *> props = d_ptr->m_topLevelProperties;
    for (auto it = props.crbegin(); it != props.crend(); ++it)
        removeProperty(*it);
}

QtBrowserItem *QtAbstractPropertyBrowser::addProperty(QtProperty *property)
{
    QtProperty *after = d_ptr->m_topLevelProperties.isEmpty() ? nullptr : d_ptr->m_topLevelProperties.last();
    return insertProperty(property, after);
}

QtBrowserItem *QtAbstractPropertyBrowser::insertProperty(QtProperty *property, QtProperty *afterProperty)
{
    if (!property)
        return nullptr;
    QList<QtProperty *> &top = d_ptr->m_topLevelProperties;
    if (top.contains(property))
        return nullptr;
    // An after-property that is not shown at top level counts as none: the
    // property goes first, with its item.
    const int afterIndex = afterProperty ? int(top.indexOf(afterProperty)) : -1;
    if (afterIndex < 0)
        afterProperty = nullptr;
    // Items are built from the current state of the graph, and the subtree is then registered to
    // follow later changes.
    d_ptr->createItemsFor(property, nullptr, afterProperty);
    d_ptr->registerSubtree(property, nullptr);
    // With no valid predecessor the index is -1, so the property lands at position 0, where
    // createItemsFor put its item.
    top.insert(afterIndex + 1, property);
    return topLevelItem(property);
}

void QtAbstractPropertyBrowser::removeProperty(QtProperty *property)
{
    if (!property)
        return;
    const int idx = int(d_ptr->m_topLevelProperties.indexOf(property));
    if (idx < 0)
        return;
    d_ptr->m_topLevelProperties.removeAt(idx);
    d_ptr->unregisterSubtree(property, nullptr);
    // Removes the top-level item with its subtree. Items of the same property below other parents
    // stay, as does their tracking.
    d_ptr->removeItemsFor(property, nullptr);
}

QtBrowserItem *QtAbstractPropertyBrowser::currentItem() const { return d_ptr->m_currentItem; }

void QtAbstractPropertyBrowser::setCurrentItem(QtBrowserItem *item)
{
    if (item == d_ptr->m_currentItem)
        return;
    // Stored before the signal, so a listener that asks for currentItem() gets the new one.
    d_ptr->m_currentItem = item;
    emit currentItemChanged(item);
}

QWidget *QtAbstractPropertyBrowser::createEditor(QtProperty *property, QWidget *parent)
{
    if (!property || !factoryBindings.exists())
        return nullptr;
    // A const lookup, so that asking for an editor does not leave an empty entry for a browser
    // without factories.
    const auto browserIt = factoryBindings->factoryByBrowserAndManager.constFind(this);
    if (browserIt == factoryBindings->factoryByBrowserAndManager.cend())
        return nullptr;
    QtAbstractEditorFactoryBase *factory = browserIt->value(property->propertyManager());
    return factory ? factory->createEditor(property, parent) : nullptr;
}

// Returns true when no browser used this pair yet, which tells the caller to connect factory and
// manager. The first browser to bind a pair gets true and a second one false, as the connection is
// shared. Null arguments and a repeated binding also give false.
bool QtAbstractPropertyBrowser::addFactory(QtAbstractPropertyManager *manager, QtAbstractEditorFactoryBase *factory)
{
    if (!manager || !factory)
        return false;
    FactoryBindings *bindings = factoryBindings();
    bool connectNeeded = true;
    const auto managerIt = bindings->browsersByManagerAndFactory.constFind(manager);
    if (managerIt != bindings->browsersByManagerAndFactory.cend()) {
        const auto factoryIt = managerIt->constFind(factory);
        if (factoryIt != managerIt->cend()) {
            if (factoryIt->contains(this))
                return false;
            connectNeeded = false;
        }
    }
    // A browser has one factory per manager, so a different earlier one is released before the new
    // one is entered.
    const auto browserIt = bindings->factoryByBrowserAndManager.constFind(this);
    if (browserIt != bindings->factoryByBrowserAndManager.cend() && browserIt->contains(manager))
        removeFactory(manager);

    bindings->watch(manager, factory);
    bindings->browsersByManagerAndFactory[manager][factory].append(this);
    bindings->factoryByBrowserAndManager[this][manager] = factory;
    return connectNeeded;
}

void QtAbstractPropertyBrowser::removeFactory(QtAbstractPropertyManager *manager)
{
    if (!factoryBindings.exists())
        return;
    FactoryBindings *bindings = factoryBindings();
    auto browserIt = bindings->factoryByBrowserAndManager.find(this);
    if (browserIt == bindings->factoryByBrowserAndManager.end() || !browserIt->contains(manager))
        return;
    // The binding is taken out before anything else, so the factory pointer is at hand for the
    // reverse map below.
    QtAbstractEditorFactoryBase *factory = browserIt->take(manager);
    if (browserIt->isEmpty())
        bindings->factoryByBrowserAndManager.erase(browserIt);

    auto managerIt = bindings->browsersByManagerAndFactory.find(manager);
    if (managerIt == bindings->browsersByManagerAndFactory.end())
        return;
    auto factoryIt = managerIt->find(factory);
    if (factoryIt == managerIt->end())
        return;
    factoryIt->removeAll(this);
    // The factory is detached from the manager only when the last browser gives up the pair; until
    // then other browsers still need the connection.
    if (factoryIt->isEmpty()) {
        managerIt->erase(factoryIt);
        if (managerIt->isEmpty())
            bindings->browsersByManagerAndFactory.erase(managerIt);
        factory->detachManager(manager);
    }
}

void QtAbstractPropertyBrowser::slotPropertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after)
{
    // A manager reports on all its properties, including those this browser does not show. An
    // untracked parent has no items here, so there is nothing to add.
    if (!d_ptr->m_parentsByProperty.contains(parent))
        return;
    d_ptr->createItemsFor(property, parent, after);
    d_ptr->registerSubtree(property, parent);
}

void QtAbstractPropertyBrowser::slotPropertyRemoved(QtProperty *property, QtProperty *parent)
{
    if (!d_ptr->m_parentsByProperty.contains(parent))
        return;
    // Tracking ends for this parent alone; if the property is still shown elsewhere, those items
    // and their updates remain.
    d_ptr->unregisterSubtree(property, parent);
    d_ptr->removeItemsFor(property, parent);
}

void QtAbstractPropertyBrowser::slotPropertyDestroyed(QtProperty *property)
{
    // Places below a parent were already handled by the propertyRemoved signals that the
    // destructor sends first. The top level has no parent to report it, so it is handled here.
    if (d_ptr->m_topLevelProperties.contains(property))
        removeProperty(property);
}

void QtAbstractPropertyBrowser::slotPropertyDataChanged(QtProperty *property)
{
    if (!d_ptr->m_parentsByProperty.contains(property))
        return;
    const QList<QtBrowserItem *> items = d_ptr->m_itemsByProperty.value(property);
    // Every place that shows the property is refreshed, since one property can have several items.
    for (QtBrowserItem *item : items)
        itemChanged(item);
}
