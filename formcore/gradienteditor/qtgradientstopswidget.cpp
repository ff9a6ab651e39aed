/*
 * Draws a gradient as a horizontal colour strip with round handles above it and lets the user edit
 * it by mouse, keyboard and colour drops. Edits go to a borrowed stops model, whose signals come
 * back to the slots here; these keep the handle list in front-to-back order and ask for repaints.
 * Painting and hit testing share that list and one pair of conversions between positions 0 to 1
 * and pixels, both driven by the scroll bar. A press fills the drag state, moves use it and the
 * release empties it. A hovering colour is tried on a cloned model before the drop reaches the
 * real one.
 */
#include "qtgradientstopswidget.h"
#include "qtcheckertile.h"
#include "qtgradientstopsmodel.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QtMath>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

// Holds the state of the bar and the helpers its event handlers share. Several helpers use m_model
// or m_dragModel without testing it, so the caller has to check first.
class QtGradientStopsWidgetPrivate
{
public:
    explicit QtGradientStopsWidgetPrivate(QtGradientStopsWidget *q) : q_ptr(q) {}

    // floor(x + 0.5) sends halves upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    // Pixels left of the viewport thus round in the same direction as those inside it.
    static int roundHalfUp(double x) { return int(std::floor(x + 0.5)); }
    int viewportWidth() const { return q_ptr->viewport()->width(); }
    int viewportHeight() const { return q_ptr->viewport()->height(); }
    double positionToViewport(double pos) const;
    double viewportToPosition(double x) const;
    QtGradientStop *stopAtPoint(const QPointF &point) const;
    QList<QtGradientStop *> stopsAtPoint(const QPointF &point) const;
    void beginDrag(QtGradientStop *stop, int x);
    QtGradientStop *newStopAt(const QPoint &point);
    void ensurePositionVisible(double pos);
    void applyZoomStep(double zoom);
    void connectModel(bool on);

    void clearDrag();
    void removeClonedDropStop();
    void restoreDropTarget();
    void recolorDropTarget(double pos);
    void cloneDropStop(double pos);

    QtGradientStopsWidget *q_ptr;
    bool m_backgroundCheckered = true;
    // Borrowed: a model destroyed before the bar leaves it empty, not dangling.
    QPointer<QtGradientStopsModel> m_model;
    // Diameter of a handle in pixels, and also the y at which the colour strip begins.
    double m_handleSize = 25.0;
    // Scroll bar units covered by one viewport width; the whole gradient spans the bar's maximum
    // plus this many units.
    int m_scaleFactor = 1000;
    // Kept within 1 to 100 by setZoom. At 1 the whole gradient fits the viewport and the scroll
    // range is empty.
    double m_zoom = 1.0;
    // Stop of m_model whose handle is painted in m_dragColor while a colour hovers; the stop
    // itself keeps its colour until the drop.
    QtGradientStop *m_changedModelStop = nullptr;
    // The matching stop in m_dragModel, which really is recoloured so that the strip shows the
    // result. A drag move leaves at most one of this and m_clonedDragStop set, and dropEvent picks
    // its action from that.
    QtGradientStop *m_changedDragStop = nullptr;
    // Trial stop that exists only in m_dragModel, shown while the colour hovers between existing
    // stops.
    QtGradientStop *m_clonedDragStop = nullptr;
    // Owned clone of m_model, made on drag enter and deleted by clearDrag; non-null means a colour
    // drag is under way.
    QtGradientStopsModel *m_dragModel = nullptr;
    QColor m_dragColor;
    QRubberBand *m_rubber = nullptr;
    QPoint m_clickPos;
    // Stops of m_model from front to back: a hit test takes the first match, and painting runs
    // backwards so that the first one ends up on top.
    QList<QtGradientStop *> m_stops;
    // True from a left press to its release; mouseMoveEvent ignores moves while it is false.
    bool m_moving = false;
    // Pixels from the centre of the grabbed handle to the pointer, so that the handle does not
    // jump under the pointer on the first move.
    int m_moveOffset = 0;
    // Offset of each dragged stop from the grabbed one. It is empty during a rubber-band
    // selection, which is how mouseMoveEvent tells the two gestures apart.
    QMap<QtGradientStop *, double> m_moveStops;
    // Positions and colours of the stops that stay put during a drag. Values are kept instead of
    // pointers because a dragged stop that lands on one of them removes it from the model.
    QMap<double, QColor> m_moveOriginal;
};

// Scales the position to scroll units, takes off the scrolled part and maps one scale factor to
// the viewport width. At zoom 2 (maximum 1000), value 500 and width 400, position 0.5 gives (1000
// - 500) * 400 / 1000 = 200, the middle. Results below 0 or above the width are positions scrolled
// out of view.
double QtGradientStopsWidgetPrivate::positionToViewport(double pos) const
{
    const QScrollBar *bar = q_ptr->horizontalScrollBar();
    const double s = m_scaleFactor;
    return (pos * (bar->maximum() + s) - bar->value()) * viewportWidth() / s;
}

// Exact inverse of positionToViewport: with maximum 1000, value 500 and width 400, x = 200 gives
// (200000 + 200000) / (400 * 2000) = 0.5. The result is not clamped, so an x outside the viewport
// can yield a position outside 0 to 1.
double QtGradientStopsWidgetPrivate::viewportToPosition(double x) const
{
    const QScrollBar *bar = q_ptr->horizontalScrollBar();
    const double s = m_scaleFactor;
    const double w = viewportWidth();
    // A viewport without width would make the divisor zero.
    if (w <= 0)
        return 0;
    return (s * x + w * bar->value()) / (w * (bar->maximum() + s));
}

QtGradientStop *QtGradientStopsWidgetPrivate::stopAtPoint(const QPointF &point) const
{
    const QList<QtGradientStop *> hits = stopsAtPoint(point);
    return hits.isEmpty() ? nullptr : hits.first();
}

// Collects the handles whose circle contains the point, in the front-to-back order of m_stops.
// Circles are centred at half the handle size from the top; with size 25 the limit is 156.25, so a
// point 12 pixels to the side hits (144) and one 13 pixels away misses (169).
QList<QtGradientStop *> QtGradientStopsWidgetPrivate::stopsAtPoint(const QPointF &point) const
{
    QList<QtGradientStop *> result;
    const double h = m_handleSize;
    for (QtGradientStop *stop : m_stops) {
        const double x = positionToViewport(stop->position());
        const double dx = point.x() - x;
        const double dy = point.y() - h / 2;
        if (dx * dx + dy * dy < h * h / 4)
            result << stop;
    }
    return result;
}

// Prepares m_moveStops, m_moveOriginal and m_moveOffset for mouseMoveEvent and brings the dragged
// handles to the front. The callers empty both maps beforehand, since entries are only added here.
void QtGradientStopsWidgetPrivate::beginDrag(QtGradientStop *stop, int x)
{
    m_model->setCurrentStop(stop);
    m_moveOffset = x - roundHalfUp(positionToViewport(stop->position()));
    // Taken after setCurrentStop, whose signal may already have reordered m_stops; the list is
    // then rebuilt from this copy.
    const QList<QtGradientStop *> copy = m_stops;
    m_stops.clear();
    for (QtGradientStop *s : copy) {
        // The grabbed stop is dragged even when it is not selected, as happens after a Ctrl press
        // that has just deselected it.
        if (m_model->isSelected(s) || s == stop) {
            m_moveStops[s] = s->position() - stop->position();
            m_stops.append(s);
        } else {
            m_moveOriginal[s->position()] = s->color();
        }
    }
    for (QtGradientStop *s : copy) {
        if (!m_model->isSelected(s))
            m_stops.append(s);
    }
    // An unselected grabbed stop was appended by both loops, so every occurrence is removed before
    // it goes to the front once.
    m_stops.removeAll(stop);
    m_stops.prepend(stop);
}

// Finds or creates the stop for a point in the viewport. A stop already at that exact position is
// returned as it is, so no second one is added on the same key.
QtGradientStop *QtGradientStopsWidgetPrivate::newStopAt(const QPoint &point)
{
    QtGradientStop *hit = stopAtPoint(point);
    const double pos = viewportToPosition(point.x());
    if (QtGradientStop *existing = m_model->stopAt(pos))
        return existing;
    // A point on a handle but off its centre copies that handle's colour; elsewhere the colour the
    // gradient already has there is used, so its look does not jump.
    QColor color = hit ? hit->color() : m_model->colorAt(pos);
    if (!color.isValid())
        color = Qt::white;
    return m_model->addStop(pos, color);
}

// Leaves the view alone while the position is visible; otherwise scrolls it to the middle. At zoom
// 4 (maximum 3000) position 0.5 gives 0.5 * 4000 - 500 = 1500, which puts it at half the width.
// Near the ends the scroll bar clamps the value, so the position is visible but not centred.
void QtGradientStopsWidgetPrivate::ensurePositionVisible(double pos)
{
    const double x = positionToViewport(pos);
    if (x < 0 || x > viewportWidth()) {
        QScrollBar *bar = q_ptr->horizontalScrollBar();
        bar->setValue(roundHalfUp(pos * (bar->maximum() + m_scaleFactor) - m_scaleFactor / 2.0));
    }
}

// Path for zoom changes made by the user: setZoom itself emits nothing, so the signal is sent
// here, and only when the clamped value really differs.
void QtGradientStopsWidgetPrivate::applyZoomStep(double zoom)
{
    zoom = qBound(1.0, zoom, 100.0);
    if (zoom == m_zoom)
        return;
    q_ptr->setZoom(zoom);
    emit q_ptr->zoomChanged(m_zoom);
}

// Links or unlinks the slots and the current m_model, so it has to be called with false before
// m_model is replaced and with true afterwards. An empty m_model is skipped.
void QtGradientStopsWidgetPrivate::connectModel(bool on)
{
    QtGradientStopsWidget *q = q_ptr;
    QtGradientStopsModel *m = m_model;
    if (!m)
        return;
    if (!on) {
        // Drops every connection from this model to the widget at once, so signals added below
        // need no matching line here.
        QObject::disconnect(m, nullptr, q, nullptr);
        return;
    }
    QObject::connect(m, &QtGradientStopsModel::stopAdded, q, &QtGradientStopsWidget::slotStopAdded);
    QObject::connect(m, &QtGradientStopsModel::stopRemoved, q, &QtGradientStopsWidget::slotStopRemoved);
    QObject::connect(m, &QtGradientStopsModel::stopMoved, q, &QtGradientStopsWidget::slotStopMoved);
    QObject::connect(m, &QtGradientStopsModel::stopsSwapped, q, &QtGradientStopsWidget::slotStopsSwapped);
    QObject::connect(m, &QtGradientStopsModel::stopChanged, q, &QtGradientStopsWidget::slotStopChanged);
    QObject::connect(m, &QtGradientStopsModel::stopSelected, q, &QtGradientStopsWidget::slotStopSelected);
    QObject::connect(m, &QtGradientStopsModel::currentStopChanged, q,
                     &QtGradientStopsWidget::slotCurrentStopChanged);
}

void QtGradientStopsWidgetPrivate::removeClonedDropStop()
{
    if (!m_clonedDragStop)
        return;
    m_dragModel->removeStop(m_clonedDragStop);
    m_clonedDragStop = nullptr;
}

// Undoes recolorDropTarget by copying the colour back from the stop at the same position in the
// real model, which the hover never touched. With no such stop only the two pointers are reset.
void QtGradientStopsWidgetPrivate::restoreDropTarget()
{
    if (!m_changedDragStop)
        return;
    QtGradientStop *original = m_model ? m_model->stopAt(m_changedDragStop->position()) : nullptr;
    if (original)
        m_dragModel->setStopColor(m_changedDragStop, original->color());
    m_changedDragStop = nullptr;
    m_changedModelStop = nullptr;
}

// Previews a drop on an existing stop. The position must be a key of the drag model; the stop is
// recoloured there and its twin in m_model is remembered, because handles are painted from m_model
// and the strip from the clone.
void QtGradientStopsWidgetPrivate::recolorDropTarget(double pos)
{
    QtGradientStop *target = m_dragModel->stopAt(pos);
    if (!target)
        return;
    // Passing from one handle to the next gives the first its colour back.
    if (m_changedDragStop && m_changedDragStop != target)
        restoreDropTarget();
    m_dragModel->setStopColor(target, m_dragColor);
    m_changedDragStop = target;
    m_changedModelStop = m_model->stopAt(target->position());
}

// Previews a drop on an empty place. The first call adds the trial stop and later ones move it
// along with the pointer, so one hover never leaves a trail of stops.
void QtGradientStopsWidgetPrivate::cloneDropStop(double pos)
{
    if (m_clonedDragStop) {
        m_dragModel->moveStop(m_clonedDragStop, pos);
        return;
    }
    if (m_dragModel->stopAt(pos))
        return;
    m_clonedDragStop = m_dragModel->addStop(pos, m_dragColor);
}

// Ends a colour drag and may be called at any time, since it does nothing without a drag model.
void QtGradientStopsWidgetPrivate::clearDrag()
{
    if (!m_dragModel)
        return;
    // Both helpers work on the drag model and reset pointers into it, so they have to run before
    // it is deleted.
    removeClonedDropStop();
    restoreDropTarget();
    delete m_dragModel;
    m_dragModel = nullptr;
}

QtGradientStopsWidget::QtGradientStopsWidget(QWidget *parent)
    : QAbstractScrollArea(parent), d_ptr(new QtGradientStopsWidgetPrivate(this))
{
    d_ptr->m_rubber = new QRubberBand(QRubberBand::Rectangle, this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setRange(0, 0);
    // The page step equals one viewport in scroll units, so the slider's length shows the visible
    // share of the gradient.
    horizontalScrollBar()->setPageStep(d_ptr->m_scaleFactor);
    horizontalScrollBar()->setSingleStep(4);
    viewport()->setAutoFillBackground(false);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
}

// The drag model has no other owner and is released first; the rubber band is a child widget,
// which Qt deletes.
QtGradientStopsWidget::~QtGradientStopsWidget()
{
    d_ptr->clearDrag();
    delete d_ptr;
}

QSize QtGradientStopsWidget::sizeHint() const
{
    const double h = d_ptr->m_handleSize;
    return QSize(qRound(2 * h), qRound(3 * h) + horizontalScrollBar()->sizeHint().height());
}

QSize QtGradientStopsWidget::minimumSizeHint() const
{
    const double h = d_ptr->m_handleSize;
    return QSize(qRound(2 * h), qRound(3 * h) + horizontalScrollBar()->minimumSizeHint().height());
}

bool QtGradientStopsWidget::isBackgroundCheckered() const { return d_ptr->m_backgroundCheckered; }

void QtGradientStopsWidget::setBackgroundCheckered(bool checkered)
{
    if (d_ptr->m_backgroundCheckered == checkered)
        return;
    d_ptr->m_backgroundCheckered = checkered;
    update();
}

// Swaps the borrowed model; null leaves the bar empty. Setting the same model again does nothing.
void QtGradientStopsWidget::setGradientStopsModel(QtGradientStopsModel *model)
{
    if (d_ptr->m_model == model)
        return;
    // This and the disconnect need the old model, so they come before m_model is replaced. The
    // lists are emptied too, as their pointers belong to the old model.
    d_ptr->clearDrag();
    d_ptr->connectModel(false);
    d_ptr->m_stops.clear();
    d_ptr->m_moveStops.clear();
    d_ptr->m_moveOriginal.clear();
    d_ptr->m_moving = false;
    d_ptr->m_model = model;
    if (model) {
        d_ptr->connectModel(true);
        // Stops that are already in the model send no signals, so the slots are called by hand to
        // bring the bar into the same state.
        const QtGradientStopsModel::PositionStopMap stops = model->stops();
        for (QtGradientStop *stop : stops)
            slotStopAdded(stop);
        const QList<QtGradientStop *> selected = model->selectedStops();
        for (QtGradientStop *stop : selected)
            slotStopSelected(stop, true);
        // Comes after the stops have been added, so that the current one is moved to the front of
        // a full list.
        slotCurrentStopChanged(model->currentStop());
    }
    viewport()->update();
}

// Resizes the scroll range so that the middle of the view keeps its gradient position. It sends no
// signal, which suits callers that set the zoom themselves; applyZoomStep adds the signal for user
// actions.
void QtGradientStopsWidget::setZoom(double zoom)
{
    zoom = qBound(1.0, zoom, 100.0);
    if (zoom == d_ptr->m_zoom)
        return;
    d_ptr->m_zoom = zoom;
    QScrollBar *bar = horizontalScrollBar();
    const double s = d_ptr->m_scaleFactor;
    // Read before setRange, which may clamp the value and lose the old centre.
    const int oldMax = bar->maximum();
    const int oldVal = bar->value();
    bar->setRange(0, QtGradientStopsWidgetPrivate::roundHalfUp((zoom - 1) * s));
    const int newMax = bar->maximum();
    // Takes the centre in scroll units, scales it to the new total and steps back half a viewport.
    // From zoom 1 to 2: (0 + 500) * 2000 / 1000 - 500 = 500, the middle of the new range 0 to
    // 1000.
    bar->setValue(QtGradientStopsWidgetPrivate::roundHalfUp((oldVal + s / 2) * (newMax + s) / (oldMax + s) - s / 2));
    viewport()->update();
}

double QtGradientStopsWidget::zoom() const { return d_ptr->m_zoom; }

// New stops go to the end of the list, so their handles lie beneath the others until they become
// current.
void QtGradientStopsWidget::slotStopAdded(QtGradientStop *stop)
{
    d_ptr->m_stops.append(stop);
    viewport()->update();
}

// Forgets the pointer wherever it could still be used. This also runs in the middle of a drag,
// when mouseMoveEvent removes a stop that is in the way.
void QtGradientStopsWidget::slotStopRemoved(QtGradientStop *stop)
{
    d_ptr->m_stops.removeAll(stop);
    d_ptr->m_moveStops.remove(stop);
    if (d_ptr->m_changedModelStop == stop)
        d_ptr->m_changedModelStop = nullptr;
    viewport()->update();
}

void QtGradientStopsWidget::slotStopMoved(QtGradientStop *, qreal) { viewport()->update(); }
void QtGradientStopsWidget::slotStopsSwapped(QtGradientStop *, QtGradientStop *) { viewport()->update(); }
void QtGradientStopsWidget::slotStopChanged(QtGradientStop *, const QColor &) { viewport()->update(); }
void QtGradientStopsWidget::slotStopSelected(QtGradientStop *, bool) { viewport()->update(); }

// Brings the current stop to the front, so it is painted on top and wins the hit test where
// handles overlap.
void QtGradientStopsWidget::slotCurrentStopChanged(QtGradientStop *stop)
{
    viewport()->update();
    if (!d_ptr->m_model || !stop)
        return;
    d_ptr->m_stops.removeAll(stop);
    d_ptr->m_stops.prepend(stop);
}

// Starts one of two gestures: a press on a handle adjusts the selection and begins a drag, a press
// elsewhere clears the selection and opens the rubber band. An empty m_moveStops marks the second.
void QtGradientStopsWidget::mousePressEvent(QMouseEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model || event->button() != Qt::LeftButton)
        return;
    d->m_moving = true;
    d->m_moveStops.clear();
    d->m_moveOriginal.clear();
    d->m_clickPos = event->position().toPoint();
    QtGradientStop *stop = d->stopAtPoint(d->m_clickPos);
    if (stop) {
        if (event->modifiers() & Qt::ControlModifier) {
            d->m_model->selectStop(stop, !d->m_model->isSelected(stop));
        } else if (event->modifiers() & Qt::ShiftModifier) {
            // Selects everything between the current stop and the pressed one. With stops at 0,
            // 0.25, 0.5 and 1, current 0.25 and a press on 1, the loop takes 0.25 and 0.5, and the
            // call after it takes 1. beginDrag then makes the pressed stop current, so the next
            // Shift press starts from there.
            QtGradientStop *current = d->m_model->currentStop();
            if (current) {
                const QtGradientStopsModel::PositionStopMap stops = d->m_model->stops();
                const double from = current->position();
                const double to = stop->position();
                if (to >= from) {
                    for (auto it = stops.constFind(from); it != stops.cend() && it.key() < to; ++it)
                        d->m_model->selectStop(it.value(), true);
                } else {
                    auto it = stops.constFind(from);
                    while (it != stops.cend() && it.key() > to) {
                        d->m_model->selectStop(it.value(), true);
                        // The iterator must not be moved before the first entry.
                        if (it == stops.cbegin())
                            break;
                        --it;
                    }
                }
            }
            // A plain press on a stop that is already selected keeps the selection, so that the
            // whole group can be dragged.
            d->m_model->selectStop(stop, true);
        } else if (!d->m_model->isSelected(stop)) {
            d->m_model->clearSelection();
            d->m_model->selectStop(stop, true);
        }
        d->beginDrag(stop, d->m_clickPos.x());
    } else {
        d->m_model->clearSelection();
        d->m_rubber->setGeometry(QRect(d->m_clickPos, QSize()));
        d->m_rubber->show();
    }
    viewport()->update();
}

void QtGradientStopsWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model || event->button() != Qt::LeftButton)
        return;
    d->m_moving = false;
    d->m_rubber->hide();
    d->m_moveStops.clear();
    d->m_moveOriginal.clear();
}

// Drags the stops held in m_moveStops or, when there are none, stretches the rubber band and
// selects what it covers.
void QtGradientStopsWidget::mouseMoveEvent(QMouseEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model || !(event->buttons() & Qt::LeftButton) || !d->m_moving)
        return;
    const QPoint pos = event->position().toPoint();
    if (!d->m_moveStops.isEmpty()) {
        // lo and hi are the outermost offsets of the group. With stops at 0.2, 0.5 (grabbed) and
        // 0.9 they are -0.3 and 0.4, so the grabbed stop may move only from 0.3 to 0.6 without
        // pushing another past an end.
        double lo = 0;
        double hi = 0;
        bool first = true;
        for (double offset : std::as_const(d->m_moveStops)) {
            if (first || offset < lo)
                lo = offset;
            if (first || offset > hi)
                hi = offset;
            first = false;
        }
        // Takes off the grab offset and keeps the handle's centre within the visible part of the
        // bar.
        const int x = qBound(0, pos.x() - d->m_moveOffset, d->viewportWidth());
        double newPos;
        if (x > d->positionToViewport(1 - hi))
            newPos = 1 - hi;
        else if (x < d->positionToViewport(-lo))
            newPos = -lo;
        else
            newPos = d->viewportToPosition(x);

        // Keyed by target position, so the group is walked in order from left to right.
        QMap<double, QtGradientStop *> targets;
        for (auto it = d->m_moveStops.cbegin(); it != d->m_moveStops.cend(); ++it)
            targets.insert(it.value() + newPos, it.key());
        QList<QPair<double, QtGradientStop *>> order;
        for (auto it = targets.cbegin(); it != targets.cend(); ++it)
            order.append(qMakePair(it.key(), it.value()));
        // When the group moves right, the rightmost stop goes first. With 0.2 and 0.3 moving by
        // 0.1, 0.3 has to leave before 0.2 takes its place; moving left, the ascending order does
        // the same.
        if (!order.isEmpty() && order.first().first > order.first().second->position())
            std::reverse(order.begin(), order.end());
        for (const auto &entry : std::as_const(order)) {
            // Rounding in offset plus position can step just outside 0 to 1.
            const double target = qBound(0.0, entry.first, 1.0);
            QtGradientStop *occupant = d->m_model->stopAt(target);
            // A resting stop in the way is removed, while a member of the dragged group is spared
            // because it moves on itself.
            if (occupant && !d->m_moveStops.contains(occupant))
                d->m_model->removeStop(occupant);
            d->m_model->moveStop(entry.second, target);
        }
        // Once the group has left the place of a removed stop, a new stop with the saved colour is
        // added there, so dragging across a stop does not lose it.
        for (auto it = d->m_moveOriginal.cbegin(); it != d->m_moveOriginal.cend(); ++it) {
            if (!d->m_model->stopAt(it.key()))
                d->m_model->addStop(it.key(), it.value());
        }
    } else {
        QRect band = QRect(d->m_clickPos, pos).normalized();
        band.translate(1, 0);
        d->m_rubber->setGeometry(band);
        const int x0 = qMin(d->m_clickPos.x(), pos.x());
        const int x1 = qMax(d->m_clickPos.x(), pos.x());
        const int y0 = qMin(d->m_clickPos.y(), pos.y());
        const int y1 = qMax(d->m_clickPos.y(), pos.y());
        const double half = d->m_handleSize / 2;
        // Picks the row of the band nearest to the handles' centre line at 12.5: a band from 5 to
        // 30 gives 13, one from 40 to 60 gives 40, which touches no handle.
        int y;
        if (y0 <= half && half <= y1)
            y = QtGradientStopsWidgetPrivate::roundHalfUp(half);
        else if (half > y1)
            y = y1;
        else
            y = y0;
        // Handles that the band's left or right edge touches count as covered even if their centre
        // lies outside it.
        const QList<QtGradientStop *> beginList = d->stopsAtPoint(QPointF(x0, y));
        const QList<QtGradientStop *> endList = d->stopsAtPoint(QPointF(x1, y));
        const double p0 = d->viewportToPosition(x0);
        const double p1 = d->viewportToPosition(x1);
        // Selecting emits model signals whose slots can reorder m_stops, so the loop runs over a
        // copy.
        const QList<QtGradientStop *> all = d->m_stops;
        for (QtGradientStop *stop : all) {
            const double p = stop->position();
            // The centre test looks at x alone, so a band drawn across the strip selects the stops
            // above it as well.
            const bool inside = (p0 <= p && p <= p1) || beginList.contains(stop) || endList.contains(stop);
            d->m_model->selectStop(stop, inside);
        }
    }
}

// Adds a stop at the pointer and starts dragging it, so it can be placed before the button is
// released.
void QtGradientStopsWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model || event->button() != Qt::LeftButton)
        return;
    // When the pointer has moved since the first press, this counts as an ordinary press.
    if (d->m_clickPos != event->position().toPoint()) {
        mousePressEvent(event);
        return;
    }
    d->m_moving = true;
    d->m_moveStops.clear();
    d->m_moveOriginal.clear();
    QtGradientStop *stop = d->newStopAt(event->position().toPoint());
    if (!stop)
        return;
    d->m_model->clearSelection();
    d->m_model->selectStop(stop, true);
    d->beginDrag(stop, event->position().toPoint().x());
    viewport()->update();
}

// Deletes, selects all or walks along the stops. Left and Right stay on the first and last stop
// instead of wrapping; without a current stop, Home and Left begin at the first and End and Right
// at the last. The stop reached becomes the sole selection and is scrolled into view.
void QtGradientStopsWidget::keyPressEvent(QKeyEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model)
        return;
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        d->m_model->deleteSelectedStops();
        return;
    }
    if (key == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        d->m_model->selectAll();
        return;
    }
    if (key != Qt::Key_Home && key != Qt::Key_End && key != Qt::Key_Left && key != Qt::Key_Right)
        return;
    const QtGradientStopsModel::PositionStopMap stops = d->m_model->stops();
    if (stops.isEmpty())
        return;
    QtGradientStop *current = d->m_model->currentStop();
    QtGradientStop *target = nullptr;
    if (!current) {
        target = (key == Qt::Key_Home || key == Qt::Key_Left) ? stops.first() : stops.last();
    } else if (key == Qt::Key_Home) {
        target = stops.first();
    } else if (key == Qt::Key_End) {
        target = stops.last();
    } else {
        // Relies on the map being keyed by each stop's own position, so that the lookup finds the
        // current stop.
        auto it = stops.constFind(current->position());
        if (key == Qt::Key_Left) {
            if (it != stops.cbegin())
                --it;
        } else {
            ++it;
            if (it == stops.cend())
                --it;
        }
        target = it.value();
    }
    d->m_model->clearSelection();
    d->m_model->selectStop(target, true);
    d->m_model->setCurrentStop(target);
    d->ensurePositionVisible(target->position());
}

void QtGradientStopsWidget::focusInEvent(QFocusEvent *)
{
    viewport()->update();
}

void QtGradientStopsWidget::focusOutEvent(QFocusEvent *)
{
    viewport()->update();
}

// Paints back to front: checker, colour strip, then handles. During a colour drag the strip comes
// from the cloned model and the handles still from the real one.
void QtGradientStopsWidget::paintEvent(QPaintEvent *)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    const int w = d->viewportWidth();
    const int h = d->viewportHeight();
    if (!d->m_model || w <= 0 || h <= 0)
        return;

    QPixmap offscreen;
    QPainter vp(viewport());
    QPainter buffered;
    QPainter *p = &vp;
    if (d->m_backgroundCheckered) {
        offscreen = QPixmap(w, h);
        buffered.begin(&offscreen);
        buffered.setBrushOrigin(qdesigner_internal::checkerOrigin(w, h, 20));
        buffered.fillRect(QRect(0, 0, w, h), qdesigner_internal::checkerTile(20));
        // The strip below is filled with a texture brush too, so the origin chosen for the checker
        // must not shift it sideways.
        buffered.setBrushOrigin(0, 0);
        p = &buffered;
    }

    const double hs = d->m_handleSize;
    const QScrollBar *bar = horizontalScrollBar();
    const double s = d->m_scaleFactor;
    // Visible range of positions. At zoom 2 (maximum 1000) and value 500 it runs from 500 / 2000 =
    // 0.25 to 1500 / 2000 = 0.75, and a stop at 0.5 lands halfway across the strip.
    const double from = bar->value() / (bar->maximum() + s);
    const double to = (bar->value() + s) / (bar->maximum() + s);
    const QtGradientStopsModel *source = d->m_dragModel ? d->m_dragModel : d->m_model.data();

    // A viewport no taller than a handle shows neither strip nor handles.
    if (h - hs > 0) {
        QLinearGradient gradient(0, 0, w, 0);
        const QtGradientStopsModel::PositionStopMap stops = source->stops();
        for (auto it = stops.cbegin(); it != stops.cend(); ++it) {
            if (it.key() >= from && it.key() <= to)
                gradient.setColorAt((it.key() - from) / (to - from), it.value()->color());
        }
        // The edges take the gradient's own colour at from and to, so stops scrolled out of view
        // still shape what is shown.
        gradient.setColorAt(0, source->colorAt(from));
        gradient.setColorAt(1, source->colorAt(to));
        // The gradient is rendered once into a row one pixel high and repeated downwards as a
        // brush. Source mode writes the alpha as it is instead of blending it with the image's
        // uninitialised pixels.
        QImage strip(w, 1, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter sp(&strip);
            sp.setCompositionMode(QPainter::CompositionMode_Source);
            sp.fillRect(QRect(0, 0, w, 1), gradient);
        }
        p->fillRect(QRectF(0, hs, w, h - hs), QBrush(QPixmap::fromImage(strip)));

        p->setRenderHint(QPainter::Antialiasing);
        // Width of a handle expressed in positions: 25 pixels of 500 at zoom 1 give 0.05. A stop
        // up to half of that outside the view is still drawn, so handles slide out gradually.
        const double dpos = hs * s / ((bar->maximum() + s) * w);
        QtGradientStop *current = d->m_model->currentStop();
        // Runs backwards so that the front handle is painted last, matching stopAtPoint.
        for (auto it = d->m_stops.crbegin(); it != d->m_stops.crend(); ++it) {
            QtGradientStop *stop = *it;
            const double pos = stop->position();
            if (pos < from - dpos / 2 || pos > to + dpos / 2)
                continue;
            const double x = d->positionToViewport(pos);
            p->save();
            QColor c = stop->color();
            if (stop == d->m_changedModelStop)
                c = d->m_dragColor;
            auto lum = [](const QColor &col) {
                return 0.3 * col.redF() + 0.59 * col.greenF() + 0.11 * col.blueF();
            };
            const double a = c.isValid() ? c.alphaF() : 1.0;
            // Brightness of the colour as if laid over mid grey, used to choose an outline that
            // contrasts. Opaque black gives 0 and a light outline; a fully transparent colour
            // gives 160 / 255 = 0.63 and a dark one.
            const double v = lum(c) * a + (1 - a) * lum(QColor(160, 160, 160));
            const QColor outline = v < 0.5 ? QColor(192, 192, 192, 176) : QColor(64, 64, 64, 128);
            QLinearGradient markGradient(0, hs, 0, hs + (h - hs) / 2);
            QColor clear = outline;
            clear.setAlpha(0);
            markGradient.setColorAt(0, outline);
            markGradient.setColorAt(1, clear);
            p->setPen(QPen(QBrush(markGradient), 1));
            p->drawLine(QPointF(x, hs), QPointF(x, hs + (h - hs) / 2));
            // Inset by half a pixel so that a pen one pixel wide stays within the handle: with
            // size 25 it covers exactly 0 to 25 vertically.
            const QRectF r(x - hs / 2 + 0.5, 0.5, hs - 1, hs - 1);
            p->setPen(QPen(outline, 1));
            const bool selected = d->m_model->isSelected(stop);
            if (selected) {
                p->setPen(QPen(QColor(32, 32, 32, 255), 2));
                p->setBrush(Qt::NoBrush);
                p->drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
                p->setPen(QPen(QColor(128, 128, 128, 128), 1));
                p->setBrush(c);
                p->drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
            } else {
                p->setBrush(c);
                p->drawEllipse(r);
            }
            if (stop == current) {
                p->setBrush(Qt::NoBrush);
                const double k = selected ? 4 : 3;
                p->setPen(QPen(outline, selected ? 5 : 7));
                p->drawEllipse(r.adjusted(k, k, -k, -k));
            }
            p->restore();
        }
    }

    if (d->m_backgroundCheckered) {
        // Painting on the pixmap has to end before it is drawn to the viewport.
        buffered.end();
        vp.drawPixmap(0, 0, offscreen);
    }
}

void QtGradientStopsWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model)
        return;
    // Remembered for slotNewStop, because the triggered signal carries no position.
    d->m_clickPos = event->pos();
    QMenu menu(this);
    QAction *newStop = menu.addAction(tr("New Stop"));
    QAction *deleteStops = menu.addAction(tr("Delete"));
    QAction *flipAll = menu.addAction(tr("Flip All"));
    QAction *selectAll = menu.addAction(tr("Select All"));
    menu.addSeparator();
    QAction *zoomIn = menu.addAction(tr("Zoom In"));
    QAction *zoomOut = menu.addAction(tr("Zoom Out"));
    QAction *resetZoom = menu.addAction(tr("Reset Zoom"));
    if (d->m_model->selectedStops().isEmpty() && !d->m_model->currentStop())
        deleteStops->setEnabled(false);
    if (d->m_zoom <= 1) {
        zoomOut->setEnabled(false);
        resetZoom->setEnabled(false);
    } else if (d->m_zoom >= 100) {
        zoomIn->setEnabled(false);
    }
    connect(newStop, &QAction::triggered, this, &QtGradientStopsWidget::slotNewStop);
    connect(deleteStops, &QAction::triggered, this, &QtGradientStopsWidget::slotDelete);
    connect(flipAll, &QAction::triggered, this, &QtGradientStopsWidget::slotFlipAll);
    connect(selectAll, &QAction::triggered, this, &QtGradientStopsWidget::slotSelectAll);
    connect(zoomIn, &QAction::triggered, this, &QtGradientStopsWidget::slotZoomIn);
    connect(zoomOut, &QAction::triggered, this, &QtGradientStopsWidget::slotZoomOut);
    connect(resetZoom, &QAction::triggered, this, &QtGradientStopsWidget::slotResetZoom);
    // Blocks until the menu closes, so the menu on the stack outlives its actions' signals.
    menu.exec(event->globalPos());
}

// Qt reports eighths of a degree, so a common wheel notch of 120 is 120 / 8 / 15 = 1 step and the
// factor is 2 * 0.5946036 = 1.189. From zoom 2 a notch up gives about 2.38 and a notch down about
// 1.68; applyZoomStep clamps the result.
void QtGradientStopsWidget::wheelEvent(QWheelEvent *event)
{
    const int steps = (event->angleDelta().y() / 8) / 15;
    const double factor = std::pow(2.0, std::abs(steps)) * 0.5946036;
    double newZoom = steps < 0 ? d_ptr->m_zoom / factor : d_ptr->m_zoom * factor;
    d_ptr->applyZoomStep(newZoom);
}

static bool carriesColor(const QMimeData *mime)
{
    return mime && mime->hasColor();
}

// Starts the preview on a clone of the model. A leftover clone is dropped first, and since the
// clone's signals are not connected to the bar, the drag handlers ask for repaints themselves.
void QtGradientStopsWidget::dragEnterEvent(QDragEnterEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model || !carriesColor(event->mimeData()))
        return;
    event->accept();
    d->clearDrag();
    d->m_dragModel = d->m_model->clone();
    d->m_dragColor = qvariant_cast<QColor>(event->mimeData()->colorData());
    viewport()->update();
}

// Previews the drop under the pointer: over a handle that stop is recoloured, over the strip a
// trial stop appears, and elsewhere the drop is refused. Each branch undoes the other kind of
// preview first, so that the two never mix.
void QtGradientStopsWidget::dragMoveEvent(QDragMoveEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model || !d->m_dragModel)
        return;
    const QPointF point = event->position();
    const double pos = d->viewportToPosition(point.x());
    QtGradientStop *hit = d->stopAtPoint(point);
    const QRectF strip(0, d->m_handleSize, d->viewportWidth(), d->viewportHeight() - d->m_handleSize);
    if (hit) {
        event->accept();
        d->removeClonedDropStop();
        // Uses the stop's own position, since the pointer may be anywhere on the handle and the
        // lookup needs the exact key.
        d->recolorDropTarget(hit->position());
    } else if (strip.contains(point)) {
        event->accept();
        if (d->m_model->stopAt(pos)) {
            d->removeClonedDropStop();
            d->recolorDropTarget(pos);
        } else {
            d->restoreDropTarget();
            d->cloneDropStop(pos);
        }
    } else {
        event->ignore();
        d->removeClonedDropStop();
        d->restoreDropTarget();
    }
    viewport()->update();
}

void QtGradientStopsWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    d_ptr->clearDrag();
    viewport()->update();
}

// Repeats the last preview on the real model. Its stops are other objects than the clone's, so the
// target is found by position, and clearDrag has to wait until that position has been read.
void QtGradientStopsWidget::dropEvent(QDropEvent *event)
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    event->accept();
    if (!d->m_dragModel || !d->m_model)
        return;
    if (d->m_changedDragStop) {
        if (QtGradientStop *stop = d->m_model->stopAt(d->m_changedDragStop->position()))
            d->m_model->setStopColor(stop, d->m_dragColor);
    } else if (d->m_clonedDragStop) {
        d->m_model->addStop(d->m_clonedDragStop->position(), d->m_dragColor);
    }
    d->clearDrag();
    viewport()->update();
}

// Adds a stop where the context menu was opened and makes it the sole selection.
void QtGradientStopsWidget::slotNewStop()
{
    QtGradientStopsWidgetPrivate *d = d_ptr;
    if (!d->m_model)
        return;
    QtGradientStop *stop = d->newStopAt(d->m_clickPos);
    if (!stop)
        return;
    d->m_model->clearSelection();
    d->m_model->selectStop(stop, true);
    d->m_model->setCurrentStop(stop);
}

void QtGradientStopsWidget::slotDelete()
{
    if (d_ptr->m_model)
        d_ptr->m_model->deleteSelectedStops();
}

void QtGradientStopsWidget::slotFlipAll()
{
    if (d_ptr->m_model)
        d_ptr->m_model->flipAll();
}

void QtGradientStopsWidget::slotSelectAll()
{
    if (d_ptr->m_model)
        d_ptr->m_model->selectAll();
}

// Doubles the zoom up to the limit of 100, so from 64 it goes to 100 and not to 128.
void QtGradientStopsWidget::slotZoomIn()
{
    d_ptr->applyZoomStep(qMin(100.0, d_ptr->m_zoom * 2));
}

void QtGradientStopsWidget::slotZoomOut()
{
    d_ptr->applyZoomStep(qMax(1.0, d_ptr->m_zoom * 0.5));
}

void QtGradientStopsWidget::slotResetZoom()
{
    d_ptr->applyZoomStep(1.0);
}
