#include "screenfit.h"

#include <QtCore/QEvent>
#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

const char ObjectName[] = "keepWithinScreen";

QMargins shownFrame(const QWidget *window)
{
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// The available area of the screen the window opens on: its parent's, or
// its own without a parent.
QRect openingArea(const QWidget *window)
{
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen *screen = parent ? parent->screen() : window->screen();
    if (window->isVisible())
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins frameAround(const QWidget *window)
{
    QMargins frame = shownFrame(window);
    if (!frame.isNull())
        return frame;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        frame = shownFrame(other);
        if (!frame.isNull())
            return frame;
    }
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, title + border, border, border);
}

// The largest size the window may have within the area, its frame around it.
QSize room(const QWidget *window, const QRect &area)
{
    return area.size().shrunkBy(frameAround(window)).expandedTo(window->minimumSize());
}

class ScreenFit : public QObject
{
public:
    explicit ScreenFit(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(ObjectName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    void fit()
    {
        if (!m_window->isWindow() || (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const QRect area = openingArea(m_window);
        if (area.isEmpty())
            return;
        const QSize size = m_window->size().boundedTo(room(m_window, area));
        // The frame kept inside the area, its left and top edges first.
        const QMargins frame = frameAround(m_window);
        const QRect framed = QRect(m_window->geometry().topLeft(), size).marginsAdded(frame);
        QPoint corner = framed.topLeft();
        corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - framed.width())));
        corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - framed.height())));
        const QRect inside(corner + QPoint(frame.left(), frame.top()), size);
        if (inside != m_window->geometry())
            m_window->setGeometry(inside);
    }

    QWidget *m_window;
};

} // namespace

void toolwindows::resizeWithinScreen(QWidget *window, const QSize &size)
{
    const QRect area = openingArea(window);
    window->resize(area.isEmpty() ? size : size.boundedTo(room(window, area)));
    keepWithinScreen(window);
}

void toolwindows::keepWithinScreen(QWidget *window)
{
    if (window && !window->findChild<QObject *>(QLatin1String(ObjectName), Qt::FindDirectChildrenOnly))
        new ScreenFit(window);
}
