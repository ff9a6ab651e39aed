/*
 * Marks the selected widgets of a form with small squares and lets the user resize a widget by
 * dragging them. WidgetSelectionPool holds an entry for each selected widget and gives it either a
 * WidgetSelection, which owns eight real WidgetHandle children, or a place in SelectionMarks, one
 * layer that paints the same squares. Both take the positions from handlePosition() and follow
 * their widgets through event filters. A handle changes the geometry while it is dragged and
 * pushes a single undo command on release. Freed selections are parked and reused until
 * clearSelectionPool() deletes them.
 */
#include "widgetselection.h"

#include "formwindow.h"
#include "qdesigner_propertycommand.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QPainter>
#include <QtGui/QUndoStack>
#include <QtCore/QTimer>

#include <algorithm>
#include <vector>

namespace qdesigner_internal {

namespace {

// The pointer may not come closer than this to the border of the widget's
// parent that lies opposite the edges a handle moves.
constexpr int LimitDistance = 2 * WidgetHandle::HandleSize;

// The object name of the layer that paints the squares of a large selection.
constexpr char SelectionMarksName[] = "selectionMarks";

// Opposite handles share a cursor, because they move along the same line.
Qt::CursorShape cursorOf(WidgetHandle::Type type)
{
    switch (type) {
    case WidgetHandle::HandleTopLeft:
    case WidgetHandle::HandleBottomRight:
        return Qt::SizeFDiagCursor;
    case WidgetHandle::HandleTopRight:
    case WidgetHandle::HandleBottomLeft:
        return Qt::SizeBDiagCursor;
    case WidgetHandle::HandleTop:
    case WidgetHandle::HandleBottom:
        return Qt::SizeVerCursor;
    case WidgetHandle::HandleRight:
    case WidgetHandle::HandleLeft:
    // TypeCount is listed so that the switch covers the whole enumeration without a default; a
    // compiler can then warn about a type added later.
    case WidgetHandle::TypeCount:
        break;
    }
    return Qt::SizeHorCursor;
}

Grid gridOf(QDesignerFormWindowInterface *fw)
{
    if (auto *fwb = qobject_cast<FormWindowBase *>(fw))
        return fwb->designerGrid();
    return Grid();
}

} // namespace

// ---------------------------------------------------------------- WidgetHandle

WidgetHandle::WidgetHandle(QDesignerFormWindowInterface *formWindow, Type type, WidgetSelection *selection)
    : InvisibleWidget(formWindow->mainContainer()),
      m_type(type),
      m_formWindow(formWindow),
      m_sel(selection)
{
    // Without tracking, move events arrive only while a button is held, so merely passing over a
    // handle costs nothing.
    setMouseTracking(false);
    // The role picks the palette colour that paintEvent fills the square with.
    setBackgroundRole(QPalette::Text);
    setFixedSize(HandleSize, HandleSize);
    updateCursor();
}

void WidgetHandle::updateCursor()
{
    setBackgroundRole(QPalette::Text);
    setCursor(cursorOf(m_type));
}

void WidgetHandle::setWidget(QWidget *w)
{
    m_widget = w;
}

bool WidgetHandle::editingEnabled() const
{
    return m_formWindow->hasFeature(QDesignerFormWindowInterface::EditFeature);
}

// The square is filled here rather than by the toolkit's background fill:
// a widget the toolkit takes for opaque makes each of its moves look through
// all of its siblings (every widget of the screen) for what covers it.
void WidgetHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().brush(backgroundRole()));
    auto *fw = qobject_cast<FormWindow *>(m_formWindow);
    if (!fw || !m_widget || fw->currentEditWidget() != m_widget)
        return;
    QDesignerFormEditorInterface *core = fw->core();
    QDesignerFormWindowManagerInterface *manager = core ? core->formWindowManager() : nullptr;
    const bool active = manager && manager->activeFormWindow() == fw;
    p.setPen(active ? Qt::blue : Qt::red);
    // A one-pixel pen draws one pixel more than the rectangle's size: for a handle of 6 the call
    // passes 4 and outlines 5 by 5 pixels, leaving the last row and column in the fill colour.
    // SelectionMarks::paintEvent outlines its squares the same way.
    p.drawRect(0, 0, width() - 2, height() - 2);
}

void WidgetHandle::mousePressEvent(QMouseEvent *e)
{
    // Accepted even when the press starts nothing, so that it does not travel on to the parent
    // widget.
    e->accept();
    if (!editingEnabled() || !m_widget || e->button() != Qt::LeftButton)
        return;
    QWidget *container = m_widget->parentWidget();
    if (!container)
        return;
    // The position is kept in the coordinates of the widget's parent. The handle itself moves
    // during the drag, so its own coordinates would shift under the pointer.
    m_origPressPos = container->mapFromGlobal(e->globalPosition().toPoint());
    // A valid m_origGeom is also the sign that a press was taken; the move and release handlers
    // test it.
    m_geom = m_origGeom = m_widget->geometry();
}

void WidgetHandle::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_widget || !(e->buttons() & Qt::LeftButton))
        return;
    e->accept();
    if (!editingEnabled() || !m_origGeom.isValid())
        return;
    QWidget *container = m_widget->parentWidget();
    if (!container)
        return;

    const QPoint rp = container->mapFromGlobal(e->globalPosition().toPoint());
    // The drag is measured from the press, not from the previous move, and is applied to the
    // original size. Rounding to the grid therefore does not add up from one move to the next.
    const QPoint d = rp - m_origPressPos;
    const QRect pr = container->rect();
    const Grid grid = gridOf(m_formWindow);
    const QRect c = m_widget->geometry();
    const int ow = m_origGeom.width();
    const int oh = m_origGeom.height();

    auto requestWidth = [&](int w) {
        m_geom.setWidth(w);
        return grid.widgetHandleAdjustX(w);
    };
    auto requestHeight = [&](int h) {
        m_geom.setHeight(h);
        return grid.widgetHandleAdjustY(h);
    };

    // Handles on the left or top must move the widget as well as resize it. They take the position
    // from the current right or bottom edge minus the new size: at x 20 and width 100, a drag of
    // 10 to the left asks for width 110, and if the grid leaves that as it is, x becomes 20 + 100
    // - 110 = 10, so the right edge stays at 120.
    switch (m_type) {
    case HandleTopLeft: {
        // A move beyond the limit is dropped whole and the widget keeps its last geometry. In a
        // parent 400 wide the limit is 12, so pointer positions above 388 are ignored.
        if (rp.x() > pr.width() - LimitDistance || rp.y() > pr.height() - LimitDistance)
            return;
        const int sw = requestWidth(ow - d.x());
        const int sh = requestHeight(oh - d.y());
        trySetGeometry(m_widget, c.x() + c.width() - sw, c.y() + c.height() - sh, sw, sh);
        break;
    }
    case HandleTop: {
        if (rp.y() > pr.height() - LimitDistance)
            return;
        const int sh = requestHeight(oh - d.y());
        trySetGeometry(m_widget, c.x(), c.y() + c.height() - sh, c.width(), sh);
        break;
    }
    case HandleTopRight: {
        if (rp.x() < LimitDistance || rp.y() > pr.height() - LimitDistance)
            return;
        const int sw = requestWidth(ow + d.x());
        const int sh = requestHeight(oh - d.y());
        trySetGeometry(m_widget, c.x(), c.y() + c.height() - sh, sw, sh);
        break;
    }
    case HandleRight: {
        if (rp.x() < LimitDistance)
            return;
        const int sw = requestWidth(ow + d.x());
        tryResize(m_widget, sw, c.height());
        break;
    }
    case HandleBottomRight: {
        if (rp.x() < LimitDistance || rp.y() < LimitDistance)
            return;
        const int sw = requestWidth(ow + d.x());
        const int sh = requestHeight(oh + d.y());
        tryResize(m_widget, sw, sh);
        break;
    }
    case HandleBottom: {
        if (rp.y() < LimitDistance)
            return;
        const int sh = requestHeight(oh + d.y());
        tryResize(m_widget, c.width(), sh);
        break;
    }
    case HandleBottomLeft: {
        if (rp.x() > pr.width() - LimitDistance || rp.y() < LimitDistance)
            return;
        const int sw = requestWidth(ow - d.x());
        const int sh = requestHeight(oh + d.y());
        trySetGeometry(m_widget, c.x() + c.width() - sw, c.y(), sw, sh);
        break;
    }
    case HandleLeft: {
        if (rp.x() > pr.width() - LimitDistance)
            return;
        const int sw = requestWidth(ow - d.x());
        trySetGeometry(m_widget, c.x() + c.width() - sw, c.y(), sw, c.height());
        break;
    }
    case TypeCount:
        return;
    }
    m_sel->placeHandles();
}

void WidgetHandle::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    e->accept();
    if (!editingEnabled())
        return;
    // Nothing to record unless a press was taken and the widget's
    // geometry changed since.
    const bool pressed = m_origGeom.isValid();
    // Copied before the reset below, because the comparison and the command still need the
    // geometry from the press.
    const QRect startGeometry = m_origGeom;
    // Invalid again, so that a later move without a new press is ignored.
    m_origGeom = m_geom = QRect();
    if (!pressed || !m_widget || m_widget->geometry() == startGeometry)
        return;

    auto *cmd = new SetPropertyCommand(m_formWindow);
    // The widget already has its final geometry from the drag, so the command takes it as the new
    // value and gets the geometry of the press as the old one below.
    if (!cmd->init(m_widget, QStringLiteral("geometry"), m_widget->geometry())) {
        // The undo stack takes ownership only on push, so a command that is not pushed must be
        // deleted here.
        delete cmd;
        return;
    }
    cmd->setOldValue(startGeometry);
    m_formWindow->commandHistory()->push(cmd);
    m_formWindow->emitSelectionChanged();
}

// Serves the handles that leave the top-left corner in place. Sizes below the minimum, or below 1,
// are raised here; QWidget::resize itself holds the size to the maximum.
void WidgetHandle::tryResize(QWidget *w, int width, int height) const
{
    const int minw = std::max(w->minimumSize().width(), 1);
    const int minh = std::max(w->minimumSize().height(), 1);
    w->resize(std::max(minw, width), std::max(minh, height));
}

void WidgetHandle::trySetGeometry(QWidget *w, int x, int y, int width, int height) const
{
    if (!editingEnabled())
        return;
    const int minw = std::max(w->minimumSize().width(), 1);
    const int minh = std::max(w->minimumSize().height(), 1);
    const int newWidth = std::max(minw, width);
    const int newHeight = std::max(minh, height);
    // Past the maximum nothing changes at all. QWidget::setGeometry would cut the size but keep
    // the position, so a drag of the left or top edge would start to push the widget along.
    if (newWidth > w->maximumSize().width() || newHeight > w->maximumSize().height())
        return;
    // Shrunk past its minimum from the left or top, the widget keeps its
    // right or bottom edge.
    if (width < minw && x != w->x())
        x += width - minw;
    if (height < minh && y != w->y())
        y += height - minh;
    w->setGeometry(x, y, newWidth, newHeight);
}

// ---------------------------------------------------------------- WidgetSelection

WidgetSelection::WidgetSelection(QDesignerFormWindowInterface *formWindow)
    : m_formWindow(formWindow)
{
    for (int i = 0; i < WidgetHandle::TypeCount; ++i)
        m_handles[i] = new WidgetHandle(m_formWindow, WidgetHandle::Type(i), this);
    // None of the handles has been shown yet, so this moves nothing; they stay hidden until a
    // widget is set.
    hideHandles();
}

// The handles are children of the main container; those still alive go
// with their selection.
WidgetSelection::~WidgetSelection()
{
    if (m_widget)
        m_widget->removeEventFilter(this);
    // A handle that the main container has already deleted reads as null here, and deleting null
    // does nothing.
    for (const QPointer<WidgetHandle> &h : m_handles)
        delete h.data();
}

void WidgetSelection::setWidget(QWidget *w)
{
    // The old widget must lose the filter first, or its moves would go on reaching this selection.
    if (m_widget)
        m_widget->removeEventFilter(this);
    if (!w) {
        hideHandles();
        m_widget = nullptr;
        refreshHandles();
        return;
    }
    m_widget = w;
    m_widget->installEventFilter(this);
    refreshHandles();
    // Does nothing while the handles are parked, since showHandles places them then. It matters
    // when the selection passes straight from one widget to another: the handles are not parked,
    // and showHandles alone would leave them at the old widget.
    placeHandles();
    showHandles();
}

void WidgetSelection::refreshHandles()
{
    for (const QPointer<WidgetHandle> &h : m_handles) {
        if (h) {
            h->setWidget(m_widget);
            h->updateCursor();
        }
    }
}

// The squares straddle the widget's edges, three pixels outside and three inside. For a widget at
// (20, 30) of size 100 by 50 the last pixel column is 119: the left squares start at x 17 and
// cover 17 to 22, the right ones start at 117 and cover 117 to 122. The middle squares start at x
// 67 or y 52.
QPoint WidgetSelection::handlePosition(int type, const QPoint &topLeft, const QSize &size)
{
    const int l = topLeft.x();
    const int t = topLeft.y();
    const int r = l + size.width() - 1;
    const int b = t + size.height() - 1;
    const int mx = l + size.width() / 2 - 3;
    const int my = t + size.height() / 2 - 3;
    switch (type) {
    case WidgetHandle::HandleTopLeft:
        return QPoint(l - 3, t - 3);
    case WidgetHandle::HandleTop:
        return QPoint(mx, t - 3);
    case WidgetHandle::HandleTopRight:
        return QPoint(r - 2, t - 3);
    case WidgetHandle::HandleRight:
        return QPoint(r - 2, my);
    case WidgetHandle::HandleBottomRight:
        return QPoint(r - 2, b - 2);
    case WidgetHandle::HandleBottom:
        return QPoint(mx, b - 2);
    case WidgetHandle::HandleBottomLeft:
        return QPoint(l - 3, b - 2);
    // The left handle, and any value outside the enumeration, ends up here.
    default:
        return QPoint(l - 3, my);
    }
}

void WidgetSelection::placeHandles()
{
    if (m_parked || !m_widget || !m_widget->parentWidget())
        return;
    // The widget may sit inside nested containers, so its position goes through global coordinates
    // instead of being used as it is.
    const QPoint topLeft =
        m_formWindow->mapFromGlobal(m_widget->parentWidget()->mapToGlobal(m_widget->pos()));
    for (int i = 0; i < WidgetHandle::TypeCount; ++i) {
        if (WidgetHandle *h = m_handles[i])
            h->move(handlePosition(i, topLeft, m_widget->size()));
    }
}

// A handle that was shown once is never hidden again but parked outside
// its parent, where nothing of it shows and no click reaches it: showing a
// widget makes the toolkit look for the widget under the pointer among all
// of the screen's widgets.
void WidgetSelection::showHandles()
{
    if (m_parked) {
        // Cleared before the call, because placeHandles returns at once while the handles are
        // parked.
        m_parked = false;
        placeHandles();
    }
    // Asked once before the loop: each raise changes the order of the children that the answer
    // depends on.
    const bool onTop = handlesOnTop();
    for (const QPointer<WidgetHandle> &h : m_handles) {
        if (h) {
            if (h->isHidden())
                h->show();
            if (!onTop)
                h->raise();
        }
    }
}

// Whether no widget of the screen stands above any of the handles: only
// handles and the painted layer follow them among the main container's
// children. Raising each of them again would cost a look through all of
// the screen's widgets per handle.
bool WidgetSelection::handlesOnTop() const
{
    QWidget *parent = m_formWindow->mainContainer();
    if (!parent)
        return false;
    int found = 0;
    const QObjectList &children = parent->children();
    // Among sibling widgets the last child is the topmost, so the walk starts at the end and stops
    // at the first ordinary widget. Handles of other selections are passed over. If one of the
    // eight handles is gone the count cannot reach eight, and the answer is false.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QObject *child = *it;
        if (!child->isWidgetType())
            continue;
        if (auto *handle = qobject_cast<WidgetHandle *>(child)) {
            if (std::find(std::begin(m_handles), std::end(m_handles), handle) != std::end(m_handles)
                && ++found == WidgetHandle::TypeCount) {
                return true;
            }
            continue;
        }
        if (child->objectName() == QLatin1String(SelectionMarksName))
            continue;
        return false;
    }
    return false;
}

void WidgetSelection::hideHandles()
{
    // Set even when nothing is moved, so that later moves of the widget do not bring the handles
    // back through placeHandles.
    m_parked = true;
    const QPoint away(-4 * WidgetHandle::HandleSize, -4 * WidgetHandle::HandleSize);
    for (const QPointer<WidgetHandle> &h : m_handles) {
        // With a handle size of 6 the parking place is (-24, -24), and the square ends well before
        // the parent's origin. Handles not shown so far are left alone.
        if (h && !h->isHidden())
            h->move(away);
    }
}

void WidgetSelection::repaintHandles()
{
    for (const QPointer<WidgetHandle> &h : m_handles) {
        if (h)
            h->update();
    }
}

// Only watches: it returns false on every path, so the widget still gets its events. Move and
// Resize are sent after the geometry has changed, so placeHandles reads the new values.
bool WidgetSelection::eventFilter(QObject *object, QEvent *event)
{
    if (object != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        placeHandles();
        break;
    case QEvent::ZOrderChange:
        // When the widget is raised it may cover its handles; showHandles raises them again if so,
        // and also brings parked ones back.
        showHandles();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- SelectionMarks

// The painted squares of the selected widgets that have no handle widgets:
// one layer over the whole main container, above the screen's widgets, that
// mouse events pass through. It follows the moves and resizes of its
// widgets and repaints only around them, unless many change at once.
class SelectionMarks : public QWidget
{
public:
    explicit SelectionMarks(QDesignerFormWindowInterface *formWindow)
        : QWidget(formWindow->mainContainer()), m_formWindow(formWindow)
    {
        setObjectName(QLatin1String(SelectionMarksName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background is painted, so the screen stays visible between the squares.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // The layer has no layout to size it, so it watches the main container and takes over its
        // size on each resize.
        parentWidget()->installEventFilter(this);
        setGeometry(parentWidget()->rect());
        // A child created after its parent was shown stays hidden until it is shown itself.
        show();
    }

    // The widget must lie inside the main container, because areaOf maps its position to that
    // container. It must also leave through remove, clear or forget before the pointer goes stale.
    void add(QWidget *w)
    {
        m_widgets.insert(w);
        w->installEventFilter(this);
        changed(areaOf(w));
        keepOnTop();
    }
    void remove(QWidget *w)
    {
        if (!m_widgets.remove(w))
            return;
        m_hidden.remove(w);
        w->removeEventFilter(this);
        // The widget is already out of the set, so repainting its area wipes its squares.
        changed(areaOf(w));
    }
    void clear()
    {
        for (QWidget *w : std::as_const(m_widgets))
            w->removeEventFilter(this);
        m_widgets.clear();
        m_hidden.clear();
        update();
    }
    // A widget being destroyed: forgotten without being looked at.
    void forget(QWidget *w)
    {
        if (m_widgets.remove(w)) {
            m_hidden.remove(w);
            // The place of a widget under destruction can no longer be asked for, so the whole
            // layer is repainted.
            update();
        }
    }
    void setHidden(QWidget *w, bool hidden)
    {
        if (!m_widgets.contains(w))
            return;
        if (hidden)
            m_hidden.insert(w);
        else
            m_hidden.remove(w);
        changed(areaOf(w));
    }
    void repaintWidget(QWidget *w) { changed(areaOf(w)); }
    // The toolkit keeps what is to be repainted of a window as a region and
    // adds every changed area to it, which costs more the more areas it
    // holds; an area inside one it holds already costs nothing. Hiding a
    // shown child puts the child's whole area there as one rectangle: this
    // layer covers the main container, so what changes on the screen next
    // is covered already. Showing it again repaints nothing more.
    void markWhole()
    {
        if (!isVisible())
            return;
        hide();
        show();
    }
    void keepOnTop()
    {
        QWidget *parent = parentWidget();
        // Raising is skipped when the layer is already the last child, that is, the topmost one.
        if (parent && !parent->children().isEmpty() && parent->children().constLast() != this)
            raise();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            return false;
        }
        // The filter is installed on the main container, handled above, and on widgets passed to
        // add, so the cast holds.
        auto *w = static_cast<QWidget *>(object);
        switch (event->type()) {
        case QEvent::Move: {
            // The event comes after the move, so the old place is found by shifting the present
            // area back. From x 20 to x 50 the shift is -30: the area now starting at 44 started
            // at 14 before. Both places need repainting.
            const QPoint delta = static_cast<QMoveEvent *>(event)->oldPos() - w->pos();
            changed(areaOf(w).translated(delta));
            changed(areaOf(w));
            break;
        }
        case QEvent::Resize:
            // One rectangle covers the old and new squares even when one side grows and the other
            // shrinks, and it counts as a single change.
            changed(areaOf(w).united(areaOf(w, static_cast<QResizeEvent *>(event)->oldSize())));
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            changed(areaOf(w));
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *e) override
    {
        // A paint settles the requests made so far, so the counting in changed starts afresh.
        m_pendingUpdates = 0;
        m_fullUpdatePending = false;
        auto *fw = qobject_cast<FormWindow *>(m_formWindow);
        QWidget *current = fw ? fw->currentEditWidget() : nullptr;
        QDesignerFormEditorInterface *core = fw ? fw->core() : nullptr;
        QDesignerFormWindowManagerInterface *manager = core ? core->formWindowManager() : nullptr;
        const QColor outline = manager && manager->activeFormWindow() == fw ? Qt::blue : Qt::red;
        const QRect area = e->rect();
        QWidget *parent = parentWidget();
        const bool anyHidden = !m_hidden.isEmpty();
        // All squares filled in one call; the current widget's outlined.
        std::vector<QRect> squares;
        squares.reserve(size_t(m_widgets.size()) * WidgetHandle::TypeCount);
        QRect currentRect;
        for (QWidget *w : std::as_const(m_widgets)) {
            // A widget inside a hidden container, such as a tab page that is not current, shows no
            // squares either.
            if ((anyHidden && m_hidden.contains(w)) || !w->isVisibleTo(parent))
                continue;
            // A direct child of the main container needs no mapping; the walk up through the
            // parents is left to nested widgets.
            const QRect r(w->parentWidget() == parent ? w->pos() : w->mapTo(parent, QPoint(0, 0)), w->size());
            if (!areaOf(r).intersects(area))
                continue;
            if (w == current)
                currentRect = r;
            for (int type = 0; type < WidgetHandle::TypeCount; ++type) {
                squares.emplace_back(WidgetSelection::handlePosition(type, r.topLeft(), r.size()),
                                     QSize(WidgetHandle::HandleSize, WidgetHandle::HandleSize));
            }
        }
        if (squares.empty())
            return;
        QPainter p(this);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::Text));
        p.drawRects(squares.data(), int(squares.size()));
        // Drawn after all the fills, so that no neighbour's square covers the outline. The
        // rectangle stays invalid when the current widget is not among those painted in this pass.
        if (currentRect.isValid()) {
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            for (int type = 0; type < WidgetHandle::TypeCount; ++type) {
                const QRect square(WidgetSelection::handlePosition(type, currentRect.topLeft(), currentRect.size()),
                                   QSize(WidgetHandle::HandleSize, WidgetHandle::HandleSize));
                p.drawRect(square.adjusted(0, 0, -2, -2));
            }
        }
    }

private:
    // The squares reach three pixels beyond the widget, so a margin of one handle size takes them
    // in completely.
    QRect areaOf(const QRect &r) const
    {
        const int margin = WidgetHandle::HandleSize;
        return r.adjusted(-margin, -margin, margin, margin);
    }
    // An invalid size stands for the widget's present one; the Resize case passes the old size
    // instead. Without a parent there is no place to map to, and the result is empty.
    QRect areaOf(QWidget *w, const QSize &size = QSize()) const
    {
        if (!w->parentWidget())
            return QRect();
        return areaOf(QRect(w->mapTo(parentWidget(), QPoint(0, 0)), size.isValid() ? size : w->size()));
    }
    // A few changes repaint their places; a flood of them repaints once.
    void changed(const QRect &area)
    {
        if (m_fullUpdatePending)
            return;
        // With a limit of 64, the first 64 changes after a paint each repaint their own area, the
        // 65th asks for the whole layer, and later ones return above until the next paint.
        if (++m_pendingUpdates > MaxPartialUpdates) {
            m_fullUpdatePending = true;
            update();
            return;
        }
        update(area);
    }

    static constexpr int MaxPartialUpdates = 64;
    QDesignerFormWindowInterface *m_formWindow;
    QSet<QWidget *> m_widgets;
    // Widgets that stay selected while their squares are not painted; a part of m_widgets.
    QSet<QWidget *> m_hidden;
    int m_pendingUpdates = 0;
    bool m_fullUpdatePending = false;
};

// ---------------------------------------------------------------- WidgetSelectionPool

WidgetSelectionPool::~WidgetSelectionPool()
{
    clearSelectionPool();
}

// Null has two meanings, not selected or painted by the layer, so the callers below look in
// m_painted next.
WidgetSelection *WidgetSelectionPool::selectionOf(QWidget *w) const
{
    const auto it = m_entries.constFind(w);
    return it == m_entries.constEnd() ? nullptr : it->selection;
}

QList<QWidget *> WidgetSelectionPool::selectedWidgets() const
{
    if (!m_orderedValid) {
        // The map is keyed by a rising serial number, so its values come out in the order of
        // selection.
        m_ordered = m_order.values();
        m_orderedValid = true;
    }
    return m_ordered;
}

WidgetSelection *WidgetSelectionPool::takeSelection(QDesignerFormWindowInterface *fw)
{
    // m_freeSelections only borrows the objects; m_selectionPool lists each one made here and is
    // what gets deleted.
    if (!m_freeSelections.isEmpty())
        return m_freeSelections.takeLast();
    auto *selection = new WidgetSelection(fw);
    m_selectionPool.append(selection);
    return selection;
}

SelectionMarks *WidgetSelectionPool::marks(QDesignerFormWindowInterface *fw)
{
    // Made on first need. The main container owns the layer and may delete it; the guarded pointer
    // then reads as null.
    if (!m_marks && fw && fw->mainContainer())
        m_marks = new SelectionMarks(fw);
    return m_marks;
}

void WidgetSelectionPool::giveHandles(QWidget *w, Entry &entry, QDesignerFormWindowInterface *fw)
{
    entry.selection = takeSelection(fw);
    entry.selection->setWidget(w);
}

// Returns null for a widget that is painted rather than given handles. A widget that is already
// selected keeps its serial number and so its place in the order; just its squares are brought
// back.
WidgetSelection *WidgetSelectionPool::addWidget(QDesignerFormWindowInterface *fw, QWidget *w)
{
    m_formWindow = fw;
    const auto it = m_entries.find(w);
    if (it != m_entries.end()) {
        if (WidgetSelection *s = it->selection) {
            s->refreshHandles();
            s->showHandles();
        } else if (SelectionMarks *layer = marks(fw)) {
            layer->setHidden(w, false);
            layer->keepOnTop();
        }
        return it->selection;
    }
    Entry entry;
    entry.serial = m_nextSerial++;
    // The difference is the number of widgets with handles. With 50 selected, the 51st finds 50 -
    // 0 and is painted, and the 52nd finds 51 - 1 and is painted too.
    if (m_entries.size() - m_painted.size() < InteractiveLimit) {
        giveHandles(w, entry, fw);
    } else if (SelectionMarks *layer = marks(fw)) {
        m_painted.insert(w);
        layer->add(w);
        // The layer is the context object, so the connection ends with the layer and can be cut by
        // naming the layer as receiver, as removeWidget and clear do.
        QObject::connect(w, &QObject::destroyed, layer, [this, w]() { forgetWidget(w); });
    }
    m_entries.insert(w, entry);
    m_order.insert(entry.serial, w);
    m_orderedValid = false;
    return entry.selection;
}

// Runs while the widget is being destroyed, so the pointer serves as a key and nothing is called
// on it. Entries with handles are left alone.
void WidgetSelectionPool::forgetWidget(QWidget *w)
{
    const auto it = m_entries.find(w);
    if (it == m_entries.end() || it->selection)
        return;
    m_order.remove(it->serial);
    m_orderedValid = false;
    m_entries.erase(it);
    m_painted.remove(w);
    if (m_marks)
        m_marks->forget(w);
}

QWidget *WidgetSelectionPool::removeWidget(QWidget *w)
{
    const auto it = m_entries.find(w);
    if (it == m_entries.end())
        return w;
    m_order.remove(it->serial);
    m_orderedValid = false;
    if (WidgetSelection *s = it->selection) {
        s->setWidget(nullptr);
        // Freed before giveHandles runs below: takeSelection takes the last free object, which is
        // this very one, so the handles pass on without new ones being made.
        m_freeSelections.append(s);
        m_entries.erase(it);
        // A painted one takes the freed handles.
        if (!m_painted.isEmpty()) {
            // The set has no order, so which painted widget gets the handles is arbitrary.
            QWidget *next = *m_painted.cbegin();
            m_painted.remove(next);
            if (m_marks) {
                QObject::disconnect(next, &QObject::destroyed, m_marks, nullptr);
                m_marks->remove(next);
            }
            // Every painted widget has an entry, so this finds the existing one. Its serial number
            // is kept, and the widget does not change its place in the order.
            giveHandles(next, m_entries[next], m_formWindow);
        }
    } else {
        m_entries.erase(it);
        m_painted.remove(w);
        if (m_marks) {
            QObject::disconnect(w, &QObject::destroyed, m_marks, nullptr);
            m_marks->remove(w);
        }
    }
    // The smallest serial number belongs to the widget that was selected earliest.
    return m_order.isEmpty() ? nullptr : m_order.first();
}

void WidgetSelectionPool::clear()
{
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (WidgetSelection *s = it->selection) {
            s->setWidget(nullptr);
            m_freeSelections.append(s);
        }
    }
    m_entries.clear();
    m_order.clear();
    m_orderedValid = false;
    if (!m_painted.isEmpty() && m_marks) {
        for (QWidget *w : std::as_const(m_painted))
            QObject::disconnect(w, &QObject::destroyed, m_marks, nullptr);
        m_marks->clear();
    }
    m_painted.clear();
}

void WidgetSelectionPool::clearSelectionPool()
{
    // Must come first: it detaches the widgets from the selections and the layer while both still
    // exist.
    clear();
    m_changeCount = 0;
    // The timer of noteWidgetChanges has the layer as its context and dies with it below, so its
    // resets are done here. A flag left set would keep a later timer from being started.
    m_changeCountArmed = false;
    m_wholeMarked = false;
    m_freeSelections.clear();
    qDeleteAll(m_selectionPool);
    m_selectionPool.clear();
    delete m_marks.data();
}

void WidgetSelectionPool::showWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->showHandles();
    else if (m_painted.contains(w) && m_marks)
        m_marks->setHidden(w, false);
}

void WidgetSelectionPool::hideWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->hideHandles();
    else if (m_painted.contains(w) && m_marks)
        m_marks->setHidden(w, true);
}

void WidgetSelectionPool::repaintWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->repaintHandles();
    else if (m_painted.contains(w) && m_marks)
        m_marks->repaintWidget(w);
}

// Painted squares have no position of their own; they are computed afresh at the next paint, so a
// repaint is enough.
void WidgetSelectionPool::placeWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->placeHandles();
    else if (m_painted.contains(w) && m_marks)
        m_marks->repaintWidget(w);
}

void WidgetSelectionPool::raiseList(const QList<QWidget *> &l)
{
    bool painted = false;
    for (QWidget *w : l) {
        const auto it = m_entries.constFind(w);
        if (it == m_entries.constEnd())
            continue;
        if (it->selection)
            it->selection->showHandles();
        else
            painted = true;
    }
    // Once after the loop instead of once per widget. The layer may end up above the handles,
    // which still get their clicks because mouse events pass through it.
    if (painted && m_marks)
        m_marks->keepOnTop();
}

void WidgetSelectionPool::raiseWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->showHandles();
    else if (m_painted.contains(w) && m_marks)
        m_marks->keepOnTop();
}

void WidgetSelectionPool::noteWidgetChanges(QDesignerFormWindowInterface *fw, int count)
{
    if (m_wholeMarked || count <= 0)
        return;
    // The layer is created here even when no widget is painted, since marking the container works
    // by hiding and showing it.
    SelectionMarks *layer = marks(fw);
    if (!layer)
        return;
    if (!m_changeCountArmed) {
        m_changeCountArmed = true;
        // A zero timer fires once control is back in the event loop, which ends the turn being
        // counted.
        QTimer::singleShot(0, layer, [this]() {
            m_changeCount = 0;
            m_changeCountArmed = false;
            m_wholeMarked = false;
        });
    }
    m_changeCount += count;
    // Three calls with 30 widgets each in one turn reach 30, 60 and 90: the third passes 64 and
    // marks the container, and further calls return at the top until the timer has run.
    if (m_changeCount >= WideChangeCount) {
        m_wholeMarked = true;
        layer->markWhole();
    }
}

// The current widget and the active form window are looked up while painting, so a change of
// either shows up after a repaint like this one.
void WidgetSelectionPool::repaint()
{
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->selection)
            it->selection->repaintHandles();
    }
    if (m_marks)
        m_marks->update();
}

} // namespace qdesigner_internal
