/*
 * Stores the colour stops of a gradient in two maps, position to stop and stop to position, which
 * have to change together with the position kept in the stop itself. Positions lie in 0..1 and no
 * two stops share one. The group operations are built from addStop, removeStop, moveStop,
 * swapStops and selectStop, so signals and checks are the same for one stop or many. Stops not
 * owned by the model are ignored, which makes a null or foreign pointer a no-op.
 */
#include "qtgradientstopsmodel.h"

#include <algorithm>
#include <iterator>

QtGradientStopsModel::QtGradientStopsModel(QObject *parent)
    : QObject(parent)
{
}

// The stops are no QObjects and have no parent to delete them. Receivers still connected get the
// removal signals.
QtGradientStopsModel::~QtGradientStopsModel()
{
    clear();
}

qreal QtGradientStopsModel::limit(qreal position)
{
    if (position < 0.0)
        return 0.0;
    if (position > 1.0)
        return 1.0;
    return position;
}

// Selection is a set without order, so the sorted map is walked to find the lowest selected stop.
// Null means nothing is selected.
QtGradientStop *QtGradientStopsModel::firstSelectedStop() const
{
    for (auto it = m_posToStop.cbegin(); it != m_posToStop.cend(); ++it) {
        if (m_selection.contains(it.value()))
            return it.value();
    }
    return nullptr;
}

QtGradientStop *QtGradientStopsModel::lastSelectedStop() const
{
    auto it = m_posToStop.cend();
    while (it != m_posToStop.cbegin()) {
        --it;
        if (m_selection.contains(it.value()))
            return it.value();
    }
    return nullptr;
}

// Without stops the result is an opaque grey ramp, so 0.5 gives mid grey. Outside the outermost
// stops their colour carries on unchanged.
QColor QtGradientStopsModel::colorAt(qreal position) const
{
    if (m_posToStop.isEmpty())
        return QColor::fromRgbF(position, position, position, 1.0);
    const auto exact = m_posToStop.constFind(position);
    if (exact != m_posToStop.cend())
        return exact.value()->color();
    const auto above = m_posToStop.lowerBound(position);
    if (above == m_posToStop.cbegin())
        return above.value()->color();
    if (above == m_posToStop.cend())
        return std::prev(above).value()->color();
    const auto below = std::prev(above);
    const qreal pa = below.key();
    const qreal pb = above.key();
    const QColor a = below.value()->color();
    const QColor b = above.value()->color();
    // With stops at 0.2 and 0.6, position 0.3 gives t = 0.25, a quarter of the way from a to b.
    // Positions are unique, so the divisor is not zero.
    const qreal t = (position - pa) / (pb - pa);
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

// A position of 1.3 is stored as 1.0. Returns null when the limited position is taken, so callers
// have to check.
QtGradientStop *QtGradientStopsModel::addStop(qreal position, const QColor &color)
{
    const qreal pos = limit(position);
    if (m_posToStop.contains(pos))
        return nullptr;
    QtGradientStop *stop = new QtGradientStop(this, pos, color);
    m_posToStop.insert(pos, stop);
    m_stopToPos.insert(stop, pos);
    emit stopAdded(stop);
    return stop;
}

void QtGradientStopsModel::removeStop(QtGradientStop *stop)
{
    if (!owns(stop))
        return;
    // Current stop and selection are cleared while the stop is still owned, since selectStop
    // ignores others. The delete comes last, so receivers of all three signals can still read the
    // stop.
    if (m_current == stop)
        setCurrentStop(nullptr);
    selectStop(stop, false);
    emit stopRemoved(stop);
    const qreal pos = m_stopToPos.take(stop);
    m_posToStop.remove(pos);
    delete stop;
}

void QtGradientStopsModel::moveStop(QtGradientStop *stop, qreal newPosition)
{
    if (!owns(stop))
        return;
    const qreal pos = limit(newPosition);
    // A taken position stops the move, and so does the stop's own; callers that want to replace an
    // occupant remove it first.
    if (m_posToStop.contains(pos))
        return;
    emit stopMoved(stop, pos);
    const qreal old = m_stopToPos.value(stop);
    m_posToStop.remove(old);
    stop->m_position = pos;
    m_stopToPos[stop] = pos;
    m_posToStop.insert(pos, stop);
}

void QtGradientStopsModel::swapStops(QtGradientStop *stop1, QtGradientStop *stop2)
{
    if (stop1 == stop2 || !owns(stop1) || !owns(stop2))
        return;
    emit stopsSwapped(stop1, stop2);
    const qreal pos1 = stop1->m_position;
    const qreal pos2 = stop2->m_position;
    stop1->m_position = pos2;
    stop2->m_position = pos1;
    m_stopToPos[stop1] = pos2;
    m_stopToPos[stop2] = pos1;
    m_posToStop[pos2] = stop1;
    m_posToStop[pos1] = stop2;
}

void QtGradientStopsModel::setStopColor(QtGradientStop *stop, const QColor &newColor)
{
    if (!owns(stop) || stop->m_color == newColor)
        return;
    emit stopChanged(stop, newColor);
    stop->m_color = newColor;
}

void QtGradientStopsModel::selectStop(QtGradientStop *stop, bool select)
{
    if (!owns(stop) || m_selection.contains(stop) == select)
        return;
    emit stopSelected(stop, select);
    if (select)
        m_selection.insert(stop);
    else
        m_selection.remove(stop);
}

void QtGradientStopsModel::setCurrentStop(QtGradientStop *stop)
{
    if (stop && !owns(stop))
        return;
    if (stop == m_current)
        return;
    emit currentStopChanged(stop);
    m_current = stop;
}

void QtGradientStopsModel::selectAll()
{
    const PositionStopMap all = m_posToStop;
    for (QtGradientStop *stop : all)
        selectStop(stop, true);
}

void QtGradientStopsModel::clearSelection()
{
    const QList<QtGradientStop *> selected = selectedStops();
    for (QtGradientStop *stop : selected)
        selectStop(stop, false);
}

void QtGradientStopsModel::clear()
{
    // removeStop changes the map, so the loop needs a copy.
    const PositionStopMap all = m_posToStop;
    for (QtGradientStop *stop : all)
        removeStop(stop);
}

void QtGradientStopsModel::deleteSelectedStops()
{
    const QList<QtGradientStop *> selected = selectedStops();
    for (QtGradientStop *stop : selected)
        removeStop(stop);
    // If the current stop was selected, removeStop has already reset m_current to null, so it is
    // not deleted twice.
    if (m_current)
        removeStop(m_current);
}

void QtGradientStopsModel::flipAll()
{
    // The copy keeps the original positions during the changes. Stops at 0, 0.25 and 1: 0 and 1
    // swap, 0.25 moves to 0.75, and 1 is skipped as handled, or it would be swapped back. A stop
    // at 0.5 is its own partner and stays.
    const PositionStopMap copy = m_posToStop;
    QSet<QtGradientStop *> handled;
    for (auto it = copy.cbegin(); it != copy.cend(); ++it) {
        QtGradientStop *stop = it.value();
        if (handled.contains(stop))
            continue;
        const qreal mirrored = 1.0 - it.key();
        QtGradientStop *other = copy.value(mirrored, nullptr);
        if (other) {
            handled.insert(other);
            swapStops(stop, other);
        } else {
            moveStop(stop, mirrored);
        }
    }
}

void QtGradientStopsModel::moveSelectedStops(qreal newPosition)
{
    QtGradientStop *current = m_current;
    if (!current)
        return;
    const qreal target = limit(newPosition);
    if (target == current->position())
        return;
    qreal offset = target - current->position();
    QtGradientStop *first = firstSelectedStop();
    QtGradientStop *last = lastSelectedStop();
    if (first && last) {
        // The offset is cut to the room left beyond the outermost selected stop: with the last at
        // 0.75, an offset of 0.5 becomes 0.25.
        if (offset > 1.0 - last->position())
            offset = 1.0 - last->position();
        else if (offset < -first->position())
            offset = -first->position();
    }
    if (offset == 0.0)
        return;

    // Sorts the group by position and adds the current stop, which need not be selected.
    QMap<qreal, QtGradientStop *> group;
    for (QtGradientStop *stop : std::as_const(m_selection))
        group.insert(stop->position(), stop);
    group.insert(current->position(), current);

    QList<QtGradientStop *> order = group.values();
    // The leading stop has to go first, as moveStop refuses a taken position. Moving 0.25 and 0.5
    // up by 0.25, 0.5 goes to 0.75 and frees its place for the other.
    if (offset > 0.0)
        std::reverse(order.begin(), order.end());
    QSet<QtGradientStop *> members(order.cbegin(), order.cend());
    for (QtGradientStop *stop : std::as_const(order)) {
        const qreal pos = stop == current ? target : limit(stop->position() + offset);
        QtGradientStop *occupant = stopAt(pos);
        // A stop outside the group that is in the way is deleted; members are spared because they
        // move on themselves.
        if (occupant && !members.contains(occupant))
            removeStop(occupant);
        moveStop(stop, pos);
    }
}

// Positions here are already limited and unique, so addStop refuses none of them. The copy has no
// parent to delete it.
QtGradientStopsModel *QtGradientStopsModel::clone() const
{
    QtGradientStopsModel *model = new QtGradientStopsModel();
    for (auto it = m_posToStop.cbegin(); it != m_posToStop.cend(); ++it)
        model->addStop(it.key(), it.value()->color());
    return model;
}
