/*
 * Keeps a side record for objects of forms and builds widget promotion on it. A hash maps an
 * object to its item: add creates or re-enables the item, remove just disables it, and the
 * object's destroyed signal finally deletes it. Lookups through metaDataBaseItem hide disabled
 * items, so the promotion functions at the end see a removed widget as not promoted although its
 * class name is still stored.
 */
#include "metadatabase.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"

#include <QtCore/QDebug>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

MetaDataBaseItem::MetaDataBaseItem(QObject *object) : m_object(object) { }

MetaDataBaseItem::~MetaDataBaseItem() = default;

QString MetaDataBaseItem::name() const
{
    return m_object->objectName();
}

void MetaDataBaseItem::setName(const QString &name)
{
    m_object->setObjectName(name);
}

bool MetaDataBaseItem::enabled() const
{
    return m_enabled;
}

void MetaDataBaseItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

QString MetaDataBaseItem::customClassName() const
{
    return m_customClassName;
}

void MetaDataBaseItem::setCustomClassName(const QString &customClassName)
{
    m_customClassName = customClassName;
}

MetaDataBase::MetaDataBase(QDesignerFormEditorInterface *core, QObject *parent)
    : QDesignerMetaDataBaseInterface(parent), m_core(core)
{
}

MetaDataBase::~MetaDataBase()
{
    // Deletes the items alone; the objects used as keys are not owned here.
    qDeleteAll(m_items);
}

QDesignerMetaDataBaseItemInterface *MetaDataBase::item(QObject *object) const
{
    return metaDataBaseItem(object);
}

MetaDataBaseItem *MetaDataBase::metaDataBaseItem(QObject *object) const
{
    MetaDataBaseItem *i = m_items.value(object);
    return i && i->enabled() ? i : nullptr;
}

void MetaDataBase::add(QObject *object)
{
    // An object added again after remove gets its old item back with the custom class name intact.
    // Returning early also keeps the destroyed connection to one per object.
    if (MetaDataBaseItem *i = m_items.value(object)) {
        i->setEnabled(true);
        return;
    }
    m_items.insert(object, new MetaDataBaseItem(object));
    connect(object, &QObject::destroyed, this, &MetaDataBase::slotDestroyed);
    emit changed();
}

void MetaDataBase::remove(QObject *object)
{
    if (MetaDataBaseItem *i = m_items.value(object)) {
        i->setEnabled(false);
        emit changed();
    }
}

QList<QObject *> MetaDataBase::objects() const
{
    QList<QObject *> result;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.value()->enabled())
            result.append(it.key());
    }
    return result;
}

QDesignerFormEditorInterface *MetaDataBase::core() const
{
    return m_core;
}

void MetaDataBase::slotDestroyed(QObject *object)
{
    // The object is already in its QObject destructor here, so its pointer serves purely as a hash
    // key. For an unknown key take returns null, which delete accepts.
    delete m_items.take(object);
}

namespace {

MetaDataBase *metaDataBaseOf(QDesignerFormEditorInterface *core)
{
    // The cast yields null for another implementation of the interface, so callers handle that
    // like a missing core.
    return core ? qobject_cast<MetaDataBase *>(core->metaDataBase()) : nullptr;
}

} // namespace

QString promotedCustomClassName(QDesignerFormEditorInterface *core, QWidget *w)
{
    MetaDataBase *db = metaDataBaseOf(core);
    const MetaDataBaseItem *item = db ? db->metaDataBaseItem(w) : nullptr;
    return item ? item->customClassName() : QString();
}

QString promotedExtends(QDesignerFormEditorInterface *core, QWidget *w)
{
    const QString customClassName = promotedCustomClassName(core, w);
    // A null core also ends here, since it gives an empty class name; that is why core is used
    // unchecked below.
    if (customClassName.isEmpty())
        return QString();
    const QDesignerWidgetDataBaseInterface *wdb = core->widgetDataBase();
    const QDesignerWidgetDataBaseItemInterface *item =
        wdb ? wdb->item(wdb->indexOfClassName(customClassName, true)) : nullptr;
    return item ? item->extends() : QString();
}

bool promoteWidget(QDesignerFormEditorInterface *core, QWidget *w, const QString &customClassName)
{
    MetaDataBase *db = metaDataBaseOf(core);
    if (!db)
        return false;
    MetaDataBaseItem *item = db->metaDataBaseItem(w);
    if (!item) {
        // Covers both a widget never added and one disabled by remove: add leaves an enabled item
        // in either case for the second lookup.
        db->add(w);
        item = db->metaDataBaseItem(w);
    }
    const QString old = item->customClassName();
    // An earlier name is logged but does not stop the change: a widget promoted to A and then to B
    // ends as B.
    if (!old.isEmpty())
        qDebug().noquote() << QStringLiteral("WARNING: Recursive promotion of \"%1\" to \"%2\". A plugin is missing.")
                                  .arg(old, customClassName);
    item->setCustomClassName(customClassName);
    return true;
}

void demoteWidget(QDesignerFormEditorInterface *core, QWidget *w)
{
    MetaDataBase *db = metaDataBaseOf(core);
    if (MetaDataBaseItem *item = db ? db->metaDataBaseItem(w) : nullptr)
        item->setCustomClassName(QString());
}

bool isPromoted(QDesignerFormEditorInterface *core, QWidget *w)
{
    return !promotedCustomClassName(core, w).isEmpty();
}

} // namespace qdesigner_internal
