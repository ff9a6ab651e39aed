/*
 * Reads and writes the child lists stored as object properties, and keeps them current as children
 * are recorded. With no batch open, a record reads and rewrites both lists of its container.
 * Inside a batch, records gather per container, and the flush at the outermost end merges them
 * into the stored lists.
 */
#include "widgetorder.h"

#include <QtCore/QMetaType>
#include <QtCore/QVariant>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The registration runs during static initialisation, so the id is ready before the property
// reader compares against it.
const int s_widgetListTypeId = qRegisterMetaType<QWidgetList>("QWidgetList");

const char widgetOrderC[] = "_q_widgetOrder";
const char zOrderC[] = "_q_zOrder";

} // namespace

QWidgetList widgetListProperty(const QObject *object, const char *name)
{
    const QVariant value = object->property(name);
    if (value.typeId() != s_widgetListTypeId)
        return QWidgetList();
    return value.value<QWidgetList>();
}

void setWidgetListProperty(QObject *object, const char *name, const QWidgetList &list)
{
    object->setProperty(name, QVariant::fromValue(list));
}

WidgetOrderRecorder::~WidgetOrderRecorder()
{
    // Records still held when a batch was left open are written here.
    flush();
}

void WidgetOrderRecorder::add(QWidget *container, QWidget *child)
{
    if (!container || !child)
        return;
    if (m_depth == 0) {
        QWidgetList order = widgetListProperty(container, widgetOrderC);
        order.prepend(child);
        setWidgetListProperty(container, widgetOrderC, order);
        QWidgetList zOrder = widgetListProperty(container, zOrderC);
        zOrder.append(child);
        setWidgetListProperty(container, zOrderC, zOrder);
        return;
    }
    const auto known = m_pendingIndex.constFind(container);
    if (known != m_pendingIndex.cend() && m_pending.at(known.value()).container == container) {
        m_pending[known.value()].children.append(child);
        return;
    }
    // A container gone meanwhile may have left its address to this one.
    m_pendingIndex.insert(container, m_pending.size());
    m_pending.append(Pending{ QPointer<QWidget>(container), QWidgetList{ child } });
}

void WidgetOrderRecorder::begin()
{
    ++m_depth;
}

void WidgetOrderRecorder::end()
{
    // An end() without a begin() leaves the depth at 0 and writes nothing.
    if (m_depth > 0 && --m_depth == 0)
        flush();
}

void WidgetOrderRecorder::flush()
{
    // List and index are emptied together, since the index holds positions in that list.
    const QList<Pending> pending = std::exchange(m_pending, {});
    m_pendingIndex.clear();
    for (const Pending &p : pending) {
        QWidget *container = p.container.data();
        if (!container)
            continue;
        // The newest child first in the order added, top-most in the stack.
        QWidgetList order = widgetListProperty(container, widgetOrderC);
        QWidgetList newOrder;
        newOrder.reserve(p.children.size() + order.size());
        // With [X] stored and A, B, C held, this gives [C, B, A, X], as three single prepends
        // would.
        std::reverse_copy(p.children.cbegin(), p.children.cend(), std::back_inserter(newOrder));
        newOrder.append(order);
        setWidgetListProperty(container, widgetOrderC, newOrder);
        QWidgetList zOrder = widgetListProperty(container, zOrderC);
        zOrder.append(p.children);
        setWidgetListProperty(container, zOrderC, zOrder);
    }
}
