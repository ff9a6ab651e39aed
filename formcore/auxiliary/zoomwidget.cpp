/*
 * Shows a widget inside a graphics scene at a chosen percentage and keeps widget and view at
 * matching sizes. setZoom stores the factor, has applyZoom refit the view and then scales the
 * scene. A resize of the embedded widget arrives through an event filter and resizes the view; a
 * resize of the view goes the other way in resizeEvent. Each direction sets a flag that stops the
 * other from answering, since rounding could change the size that started it.
 */
#include "zoomwidget.h"

#include <QtCore/QDebug>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <cmath>

namespace {

const char redirectorName[] = "__qt_ZoomedEventFilterRedirector";

// Sizes computed from a zoom factor stay within what a widget can be.
int boundedSize(qreal v)
{
    if (!(v > 0)) // also catches NaN
        return 0;
    if (v >= qreal(QWIDGETSIZE_MAX))
        return QWIDGETSIZE_MAX;
    return int(v);
}

int roundedSize(qreal v)
{
    return boundedSize(std::floor(v + 0.5));
}

} // namespace

namespace qdesigner_internal {

// Forwards the events of the embedded widget to its zoom widget.
class ZoomedEventFilterRedirector : public QObject
{
public:
    // The redirector is a child of the embedded widget and dies with it, but it holds a plain
    // pointer to the zoom widget. It must therefore be removed as a filter before the zoom widget
    // goes; detachRedirector finds it by this object name.
    ZoomedEventFilterRedirector(ZoomWidget *zw, QObject *parent)
        : QObject(parent), m_zw(zw)
    {
        setObjectName(QLatin1String(redirectorName));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return m_zw->zoomedEventFilter(watched, event);
    }

private:
    ZoomWidget *m_zw;
};

// ---------------- ZoomMenu

ZoomMenu::ZoomMenu(QObject *parent)
    : QObject(parent), m_menuActions(new QActionGroup(this))
{
    connect(m_menuActions, &QActionGroup::triggered, this, &ZoomMenu::slotZoomMenu);
    // Checking one step unchecks the previous one. 100 starts checked, which gives zoom() an
    // action to read.
    m_menuActions->setExclusive(true);
    const QList<int> values = zoomValues();
    for (int value : values) {
        QAction *action = m_menuActions->addAction(tr("%1 %").arg(value));
        action->setData(value);
        action->setCheckable(true);
        if (value == 100)
            action->setChecked(true);
    }
}

int ZoomMenu::zoomOf(const QAction *action)
{
    return action->data().toInt();
}

void ZoomMenu::addActions(QMenu *menu)
{
    const QList<QAction *> actions = m_menuActions->actions();
    for (QAction *action : actions) {
        menu->addAction(action);
        if (zoomOf(action) == 100)
            menu->addSeparator();
    }
}

int ZoomMenu::zoom() const
{
    return zoomOf(m_menuActions->checkedAction());
}

// A percentage without an entry, such as 110, leaves the old entry checked. setChecked does not
// make the group emit triggered, so no zoomChanged goes back to the view.
void ZoomMenu::setZoom(int percent)
{
    const QList<QAction *> actions = m_menuActions->actions();
    for (QAction *action : actions) {
        if (zoomOf(action) == percent) {
            action->setChecked(true);
            return;
        }
    }
}

void ZoomMenu::slotZoomMenu(QAction *action)
{
    emit zoomChanged(zoomOf(action));
}

QList<int> ZoomMenu::zoomValues()
{
    // 100 stands first so that the separator in addActions sets it apart from the ascending steps.
    return {100, 25, 50, 75, 125, 150, 175, 200};
}

// ---------------- ZoomView

ZoomView::ZoomView(QWidget *parent)
    : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setScene(m_scene);
}

QPoint ZoomView::scrollPosition() const
{
    // The scroll bars are hidden but still hold the scroll offset.
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ZoomView::setScrollPosition(const QPoint &pos)
{
    horizontalScrollBar()->setValue(pos.x());
    verticalScrollBar()->setValue(pos.y());
}

void ZoomView::scrollToOrigin()
{
    const QPoint origin(0, 0);
    if (scrollPosition() != origin)
        setScrollPosition(origin);
}

ZoomMenu *ZoomView::zoomMenu()
{
    if (!m_zoomMenu) {
        m_zoomMenu = new ZoomMenu(this);
        m_zoomMenu->setZoom(m_zoom);
        connect(m_zoomMenu, &ZoomMenu::zoomChanged, this, &ZoomView::setZoom);
    }
    return m_zoomMenu;
}

void ZoomView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_zoomContextMenuEnabled)
        showContextMenu(event->globalPos());
    else
        QGraphicsView::contextMenuEvent(event);
}

void ZoomView::showContextMenu(const QPoint &globalPos)
{
    // The actions belong to the group of the zoom menu, so they outlive this temporary menu.
    QMenu menu;
    zoomMenu()->addActions(&menu);
    menu.exec(globalPos);
}

void ZoomView::setZoom(int percent)
{
    // Zero and negative values are ignored; resizeEvent divides by the factor.
    if (percent <= 0 || m_zoom == percent)
        return;
    m_zoom = percent;
    m_zoomFactor = qreal(percent) / 100.0;

    applyZoom();
    if (m_zoomMenu)
        m_zoomMenu->setZoom(m_zoom);

    // scale multiplies the current transform. Without the reset, going from 200 to 50 would give 2
    // * 0.5 = 1 instead of 0.5.
    resetTransform();
    scale(m_zoomFactor, m_zoomFactor);
}

void ZoomView::applyZoom()
{
}

// ---------------- ZoomProxyWidget

ZoomProxyWidget::ZoomProxyWidget(QGraphicsItem *parent, Qt::WindowFlags wFlags)
    : QGraphicsProxyWidget(parent, wFlags)
{
}

QVariant ZoomProxyWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Pins the proxy to the origin whatever tries to move it, matching the scene rectangle that
    // resizeEvent starts at (0, 0).
    if (change == ItemPositionChange)
        return QPointF(0, 0);
    return QGraphicsProxyWidget::itemChange(change, value);
}

// ---------------- ZoomWidget

ZoomWidget::ZoomWidget(QWidget *parent)
    : ZoomView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ZoomWidget::~ZoomWidget()
{
    // The embedded widget goes with the scene after this object is gone:
    // its last events must not reach here.
    if (m_proxy)
        detachRedirector(m_proxy->widget());
    // Replaced proxies have left the scene, which therefore no longer deletes them. Those whose
    // deferred deletion has not run yet are deleted here; for the others the guarded pointer is
    // null and the delete does nothing.
    for (const QPointer<QGraphicsProxyWidget> &proxy : std::as_const(m_replacedProxies))
        delete proxy.data();
}

void ZoomWidget::detachRedirector(QWidget *w)
{
    if (!w)
        return;
    if (QObject *redirector = w->findChild<QObject *>(QLatin1String(redirectorName), Qt::FindDirectChildrenOnly))
        w->removeEventFilter(redirector);
}

// The widget must not be null, because the filter is installed on it without a check. A widget
// embedded earlier is deleted together with its proxy once control returns to the event loop.
void ZoomWidget::setWidget(QWidget *w, Qt::WindowFlags wFlags)
{
    if (m_proxy) {
        scene().removeItem(m_proxy);
        detachRedirector(m_proxy->widget());
        m_proxy->deleteLater();
        m_replacedProxies.append(m_proxy);
        m_replacedProxies.removeAll(nullptr);
    }
    // The window flag gives the proxy a frame.
    m_proxy = createProxyWidget(nullptr, Qt::Window);
    m_proxy->setWidget(w);
    m_proxy->setWindowFlags(wFlags);
    scene().addItem(m_proxy);
    w->installEventFilter(new ZoomedEventFilterRedirector(this, w));
    resizeToWidgetSize();
    m_proxy->show();
}

QGraphicsProxyWidget *ZoomWidget::createProxyWidget(QGraphicsItem *parent, Qt::WindowFlags wFlags) const
{
    return new ZoomProxyWidget(parent, wFlags);
}

QSize ZoomWidget::widgetSize() const
{
    if (m_proxy && m_proxy->widget())
        return m_proxy->widget()->size();
    return QSize(0, 0);
}

QSize ZoomWidget::viewPortMargin() const
{
    return QSize(0, 0);
}

QSizeF ZoomWidget::widgetDecorationSizeF() const
{
    if (!m_proxy)
        return QSizeF(0, 0);
    qreal left, top, right, bottom;
    m_proxy->getWindowFrameMargins(&left, &top, &right, &bottom);
    return QSizeF(left + right, top + bottom);
}

// Scales each dimension on its own. 0 and QWIDGETSIZE_MAX stand for no minimum and no maximum in
// Qt, so they pass through unscaled; valid reports whether at least one dimension was converted.
// Rounding up keeps the last partial pixel: without a frame, 101 at 50 percent is 50.5 and gives
// 51.
QSize ZoomWidget::widgetSizeToViewSize(const QSize &size, bool *valid) const
{
    const QSizeF decoration = widgetDecorationSizeF();
    const qreal factor = zoomFactor();
    QSize rc = size;
    bool converted = false;
    if (rc.width() != 0 && rc.width() != QWIDGETSIZE_MAX) {
        rc.setWidth(boundedSize(std::ceil(rc.width() * factor + decoration.width())));
        converted = true;
    }
    if (rc.height() != 0 && rc.height() != QWIDGETSIZE_MAX) {
        rc.setHeight(boundedSize(std::ceil(rc.height() * factor + decoration.height())));
        converted = true;
    }
    if (valid)
        *valid = converted;
    return rc;
}

void ZoomWidget::resizeToWidgetSize()
{
    if (!m_proxy || !m_proxy->widget())
        return;
    QWidget *w = m_proxy->widget();

    // Resize events the view gets meanwhile must not reach the widget. A frameless widget 101 wide
    // at 50 percent gets a view of 51, and converting back would make it 51 / 0.5 = 102.
    m_viewResizeBlocked = true;
    bool hasMinimum = false;
    bool hasMaximum = false;
    const QSize viewSize = widgetSizeToViewSize(w->size());
    const QSize minimum = widgetSizeToViewSize(w->minimumSize(), &hasMinimum);
    const QSize maximum = widgetSizeToViewSize(w->maximumSize(), &hasMaximum);
    // The limits are set before the resize, or Qt would clamp the new size to the limits of the
    // previous zoom.
    if (hasMinimum)
        setMinimumSize(minimum);
    if (hasMaximum)
        setMaximumSize(maximum);
    doResize(viewSize);
    m_viewResizeBlocked = false;
}

void ZoomWidget::applyZoom()
{
    resizeToWidgetSize();
}

void ZoomWidget::doResize(const QSize &s)
{
    resize(s);
}

void ZoomWidget::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (!m_proxy || !m_proxy->widget() || m_viewResizeBlocked)
        return;

    const QSizeF decoration = widgetDecorationSizeF();
    const QSize viewSize = event->size() - viewPortMargin();
    // Dividing by the factor gives unscaled units: a view 300 wide at 150 percent leaves 200 for a
    // frameless widget.
    const qreal width = viewSize.width() / zoomFactor() - decoration.width();
    const qreal height = viewSize.height() / zoomFactor() - decoration.height();

    // Without this flag the widget's resize event would come back through zoomedEventFilter and
    // resize the view again while it is still handling its own resize.
    m_widgetResizeBlocked = true;
    m_proxy->widget()->resize(roundedSize(width), roundedSize(height));
    setSceneRect(QRectF(0, 0, width, height));
    scrollToOrigin();
    m_widgetResizeBlocked = false;
}

QSize ZoomWidget::sizeHint() const
{
    if (!m_proxy || !m_proxy->widget())
        return QGraphicsView::sizeHint();
    // A widget without a hint reports -1, which roundedSize turns into 0.
    const QSize hint = m_proxy->widget()->sizeHint();
    return QSize(roundedSize(hint.width() * zoomFactor()), roundedSize(hint.height() * zoomFactor()))
        + viewPortMargin();
}

QSize ZoomWidget::minimumSizeHint() const
{
    if (!m_proxy || !m_proxy->widget())
        return QGraphicsView::minimumSizeHint();
    const QSize hint = m_proxy->widget()->minimumSizeHint();
    return QSize(roundedSize(hint.width() * zoomFactor()), roundedSize(hint.height() * zoomFactor()))
        + viewPortMargin();
}

bool ZoomWidget::itemAcceptDrops() const
{
    return m_proxy ? m_proxy->acceptDrops() : false;
}

void ZoomWidget::setItemAcceptDrops(bool on)
{
    if (m_proxy)
        m_proxy->setAcceptDrops(on);
}

// Runs before the embedded widget sees the event. Returning false lets the widget handle it as
// usual; only a context menu request answered with the zoom menu is kept from it.
bool ZoomWidget::zoomedEventFilter(QObject * /*watched*/, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (!m_widgetResizeBlocked)
            resizeToWidgetSize();
        break;
    case QEvent::ContextMenu:
        if (m_widgetZoomContextMenuEnabled) {
            auto *ce = static_cast<QContextMenuEvent *>(event);
            // The event position is in unscaled widget coordinates. At 200 percent, (30, 20)
            // becomes an offset of (60, 40) from the view's corner, less the scroll offset.
            const QPoint pos = mapToGlobal(QPoint(0, 0)) - scrollPosition()
                + QPoint(qRound(ce->pos().x() * zoomFactor()), qRound(ce->pos().y() * zoomFactor()));
            showContextMenu(pos);
            ce->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void ZoomWidget::dump() const
{
    qDebug() << "ZoomWidget::dump " << geometry() << " Viewport " << viewport()->geometry()
             << "Scroll: " << scrollPosition() << "Matrix: " << transform() << " SceneRect: " << sceneRect();
    if (m_proxy) {
        qDebug() << "Proxy Pos: " << m_proxy->pos() << "Proxy " << m_proxy->size()
                 << "\nProxy size hint" << m_proxy->effectiveSizeHint(Qt::MinimumSize)
                 << m_proxy->effectiveSizeHint(Qt::PreferredSize) << m_proxy->effectiveSizeHint(Qt::MaximumSize)
                 << "\nMatrix: " << m_proxy->transform() << "\nWidget: "
                 << (m_proxy->widget() ? m_proxy->widget()->geometry() : QRect()) << "scaled"
                 << (widgetSize() * zoomFactor());
    }
}

} // namespace qdesigner_internal
