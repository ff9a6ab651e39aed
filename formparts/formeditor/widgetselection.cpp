#include "widgetselection.h"

#include "formwindow.h"
#include "qdesigner_propertycommand.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QUndoStack>

#include <algorithm>

namespace qdesigner_internal {

namespace {

// The pointer may not come closer than this to the border of the widget's
// parent that lies opposite the edges a handle moves.
constexpr int LimitDistance = 2 * WidgetHandle::HandleSize;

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
    setMouseTracking(false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Text);
    setFixedSize(HandleSize, HandleSize);
    updateCursor();
}

void WidgetHandle::updateCursor()
{
    setAutoFillBackground(true);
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

void WidgetHandle::paintEvent(QPaintEvent *)
{
    auto *fw = qobject_cast<FormWindow *>(m_formWindow);
    if (!fw || !m_widget || fw->currentEditWidget() != m_widget)
        return;
    QDesignerFormEditorInterface *core = fw->core();
    QDesignerFormWindowManagerInterface *manager = core ? core->formWindowManager() : nullptr;
    const bool active = manager && manager->activeFormWindow() == fw;
    QPainter p(this);
    p.setPen(active ? Qt::blue : Qt::red);
    p.drawRect(0, 0, width() - 2, height() - 2);
}

void WidgetHandle::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (!editingEnabled() || !m_widget || e->button() != Qt::LeftButton)
        return;
    QWidget *container = m_widget->parentWidget();
    if (!container)
        return;
    m_origPressPos = container->mapFromGlobal(e->globalPosition().toPoint());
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

    switch (m_type) {
    case HandleTopLeft: {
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
    const QRect startGeometry = m_origGeom;
    m_origGeom = m_geom = QRect();
    if (!pressed || !m_widget || m_widget->geometry() == startGeometry)
        return;

    auto *cmd = new SetPropertyCommand(m_formWindow);
    if (!cmd->init(m_widget, QStringLiteral("geometry"), m_widget->geometry())) {
        delete cmd;
        return;
    }
    cmd->setOldValue(startGeometry);
    m_formWindow->commandHistory()->push(cmd);
    m_formWindow->emitSelectionChanged();
}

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
    hideHandles();
}

// The handles are children of the main container; those still alive go
// with their selection.
WidgetSelection::~WidgetSelection()
{
    if (m_widget)
        m_widget->removeEventFilter(this);
    for (const QPointer<WidgetHandle> &h : m_handles)
        delete h.data();
}

void WidgetSelection::setWidget(QWidget *w)
{
    if (m_widget)
        m_widget->removeEventFilter(this);
    if (!w) {
        hideHandles();
        m_widget = nullptr;
        return;
    }
    m_widget = w;
    m_widget->installEventFilter(this);
    refreshHandles();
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
    default:
        return QPoint(l - 3, my);
    }
}

void WidgetSelection::placeHandles()
{
    if (!m_widget || !m_widget->parentWidget())
        return;
    const QPoint topLeft =
        m_formWindow->mapFromGlobal(m_widget->parentWidget()->mapToGlobal(m_widget->pos()));
    for (int i = 0; i < WidgetHandle::TypeCount; ++i) {
        if (WidgetHandle *h = m_handles[i])
            h->move(handlePosition(i, topLeft, m_widget->size()));
    }
}

void WidgetSelection::showHandles()
{
    for (const QPointer<WidgetHandle> &h : m_handles) {
        if (h) {
            h->show();
            h->raise();
        }
    }
}

void WidgetSelection::hideHandles()
{
    for (const QPointer<WidgetHandle> &h : m_handles) {
        if (h)
            h->hide();
    }
}

void WidgetSelection::repaintHandles()
{
    for (const QPointer<WidgetHandle> &h : m_handles) {
        if (h)
            h->update();
    }
}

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
        showHandles();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- WidgetSelectionPool

WidgetSelectionPool::~WidgetSelectionPool()
{
    clearSelectionPool();
}

WidgetSelection *WidgetSelectionPool::selectionOf(QWidget *w) const
{
    for (const auto &entry : m_usedSelections) {
        if (entry.first == w)
            return entry.second;
    }
    return nullptr;
}

QList<QWidget *> WidgetSelectionPool::selectedWidgets() const
{
    QList<QWidget *> widgets;
    widgets.reserve(m_usedSelections.size());
    for (const auto &entry : m_usedSelections)
        widgets.append(entry.first);
    return widgets;
}

WidgetSelection *WidgetSelectionPool::addWidget(QDesignerFormWindowInterface *fw, QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w)) {
        s->refreshHandles();
        s->showHandles();
        return s;
    }
    WidgetSelection *rc = nullptr;
    for (WidgetSelection *s : std::as_const(m_selectionPool)) {
        if (!s->isInUse()) {
            rc = s;
            break;
        }
    }
    if (!rc) {
        rc = new WidgetSelection(fw);
        m_selectionPool.append(rc);
    }
    m_usedSelections.append(qMakePair(w, rc));
    rc->setWidget(w);
    return rc;
}

QWidget *WidgetSelectionPool::removeWidget(QWidget *w)
{
    for (qsizetype i = 0; i < m_usedSelections.size(); ++i) {
        if (m_usedSelections.at(i).first != w)
            continue;
        m_usedSelections.at(i).second->setWidget(nullptr);
        m_usedSelections.removeAt(i);
        return m_usedSelections.isEmpty() ? nullptr : m_usedSelections.constFirst().first;
    }
    return w;
}

void WidgetSelectionPool::clear()
{
    for (const auto &entry : std::as_const(m_usedSelections))
        entry.second->setWidget(nullptr);
    m_usedSelections.clear();
}

void WidgetSelectionPool::clearSelectionPool()
{
    clear();
    qDeleteAll(m_selectionPool);
    m_selectionPool.clear();
}

void WidgetSelectionPool::showWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->showHandles();
}

void WidgetSelectionPool::hideWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->hideHandles();
}

void WidgetSelectionPool::repaintWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->repaintHandles();
}

void WidgetSelectionPool::placeWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->placeHandles();
}

void WidgetSelectionPool::raiseList(const QList<QWidget *> &l)
{
    for (const auto &entry : std::as_const(m_usedSelections)) {
        if (l.contains(entry.first))
            entry.second->showHandles();
    }
}

void WidgetSelectionPool::raiseWidget(QWidget *w)
{
    if (WidgetSelection *s = selectionOf(w))
        s->showHandles();
}

void WidgetSelectionPool::repaint()
{
    for (const auto &entry : std::as_const(m_usedSelections))
        entry.second->repaintHandles();
}

} // namespace qdesigner_internal
