/*
 * Keeps the list of known widget classes and answers questions about an object from the entry for
 * its class. The object yields a class name, the name an index by linear search, and the index an
 * item whose flags are read. The database owns its items and deletes them when it is destroyed.
 */
#include "qdesignerwidgetdatabaseinterface.h"

#include <QtCore/QMetaObject>
#include <QtCore/QSet>

QDesignerWidgetDataBaseItemInterface::~QDesignerWidgetDataBaseItemInterface() = default;

QDesignerWidgetDataBaseInterface::QDesignerWidgetDataBaseInterface(QObject *parent)
    : QObject(parent)
{
}

QDesignerWidgetDataBaseInterface::~QDesignerWidgetDataBaseInterface()
{
    // An item listed twice is deleted once.
    QSet<QDesignerWidgetDataBaseItemInterface *> deleted;
    for (QDesignerWidgetDataBaseItemInterface *item : std::as_const(m_items)) {
        if (item && !deleted.contains(item)) {
            deleted.insert(item);
            delete item;
        }
    }
}

int QDesignerWidgetDataBaseInterface::count() const
{
    return int(m_items.size());
}

QDesignerWidgetDataBaseItemInterface *QDesignerWidgetDataBaseInterface::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

int QDesignerWidgetDataBaseInterface::indexOf(QDesignerWidgetDataBaseItemInterface *item) const
{
    // Compares pointers, not names, and gives -1 when the item is not listed.
    return int(m_items.indexOf(item));
}

void QDesignerWidgetDataBaseInterface::insert(int index, QDesignerWidgetDataBaseItemInterface *item)
{
    // The position is clamped to the list: with 3 items, -5 inserts at the front and 10 at the
    // end. Items behind it move up, so indexes found earlier may go stale.
    m_items.insert(qBound(qsizetype(0), qsizetype(index), m_items.size()), item);
}

void QDesignerWidgetDataBaseInterface::append(QDesignerWidgetDataBaseItemInterface *item)
{
    // The item must come from new and must not be deleted elsewhere, because the destructor
    // deletes it.
    m_items.append(item);
}

int QDesignerWidgetDataBaseInterface::indexOfObject(QObject *object, bool) const
{
    if (!object)
        return -1;
    // Uses the object's own class name and does not try its base classes.
    return indexOfClassName(QString::fromUtf8(object->metaObject()->className()), true);
}

int QDesignerWidgetDataBaseInterface::indexOfClassName(const QString &className, bool) const
{
    const int n = count();
    for (int index = 0; index < n; ++index) {
        QDesignerWidgetDataBaseItemInterface *candidate = item(index);
        // The match is exact and case-sensitive, and the first of several equal names wins. Null
        // entries are skipped.
        if (candidate && candidate->name() == className)
            return index;
    }
    return -1;
}

QDesignerFormEditorInterface *QDesignerWidgetDataBaseInterface::core() const
{
    return nullptr;
}

bool QDesignerWidgetDataBaseInterface::isContainer(QObject *object, bool resolveName) const
{
    // item() turns the -1 of a null object or an unknown class into null, so both answer false.
    const QDesignerWidgetDataBaseItemInterface *candidate = item(indexOfObject(object, resolveName));
    return candidate && candidate->isContainer();
}

bool QDesignerWidgetDataBaseInterface::isCustom(QObject *object, bool resolveName) const
{
    const QDesignerWidgetDataBaseItemInterface *candidate = item(indexOfObject(object, resolveName));
    return candidate && candidate->isCustom();
}
