#include "screenfit.h"

#include <QtCore/QDataStream>
#include <QtCore/QEvent>
#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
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

// The window, with its frame, brought within the area: made smaller where
// it is larger and moved into it. A maximised or full-screen window is left
// as it is.
void fitWithin(QWidget *window, const QRect &area)
{
    if (!window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || area.isEmpty())
        return;
    const QSize size = window->size().boundedTo(room(window, area));
    // The frame kept inside the area, its left and top edges first.
    const QMargins frame = frameAround(window);
    const QRect framed = QRect(window->geometry().topLeft(), size).marginsAdded(frame);
    QPoint corner = framed.topLeft();
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - framed.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - framed.height())));
    const QRect inside(corner + QPoint(frame.left(), frame.top()), size);
    if (inside != window->geometry())
        window->setGeometry(inside);
}

// The available area of the screen a window placed where it stands opens
// on: the screen under its middle, else openingArea().
QRect placedArea(const QWidget *window)
{
    const QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
    return screen ? screen->availableGeometry() : openingArea(window);
}

class ScreenFit : public QObject
{
public:
    // `once`: only the next time the window is shown.
    ScreenFit(QWidget *window, const char *name, bool once) : QObject(window), m_window(window), m_once(once)
    {
        setObjectName(QLatin1String(name));
        window->installEventFilter(this);
    }

    // Where the window wanted to be before it was fitted to `fitted`: as
    // long as nothing moves it from there, the next fit starts from what it
    // wanted, the frame the window then shows being known.
    void setWanted(const QRect &wanted, const QRect &fitted)
    {
        m_wanted = wanted;
        m_fitted = fitted;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            if (m_wanted.isValid() && m_window->geometry() == m_fitted
                && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                m_window->setGeometry(m_wanted);
            fitWithin(m_window, openingArea(m_window));
            if (m_once) {
                m_window->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_once;
    QRect m_wanted;
    QRect m_fitted;
};

const char OnceName[] = "keepWithinScreenOnce";

// Brings a window placed where it stands within its screen now, with the
// frame it is likely to have, and again with its own frame when it is next
// shown.
void fitPlaced(QWidget *window)
{
    const QRect wanted = window->geometry();
    fitWithin(window, placedArea(window));
    auto *fit = static_cast<ScreenFit *>(window->findChild<QObject *>(QLatin1String(OnceName), Qt::FindDirectChildrenOnly));
    if (!fit)
        fit = new ScreenFit(window, OnceName, true);
    fit->setWanted(wanted, window->geometry());
}

// What QWidget::saveGeometry() writes, as far as it is read here: the
// window's geometry without its frame when it is neither maximised nor full
// screen, and whether it was either.
struct SavedGeometry
{
    QRect normal;
    bool maximised = false;
    bool fullScreen = false;
};

bool readSavedGeometry(const QByteArray &bytes, SavedGeometry *saved)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> magic >> major >> minor;
    if (magic != 0x1D9D0CB || major < 1 || major > 3)
        return false;
    QRect frame;
    qint32 screen = 0;
    quint8 maximised = 0;
    quint8 fullScreen = 0;
    stream >> frame >> saved->normal >> screen >> maximised >> fullScreen;
    if (stream.status() != QDataStream::Ok || !saved->normal.isValid())
        return false;
    saved->maximised = maximised != 0;
    saved->fullScreen = fullScreen != 0;
    return true;
}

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
        new ScreenFit(window, ObjectName, false);
}

bool toolwindows::restoreWithinScreen(QWidget *window, const QByteArray &geometry)
{
    constexpr Qt::WindowStates wholeScreen = Qt::WindowMaximized | Qt::WindowFullScreen;
    Qt::WindowStates state;
    if (window->restoreGeometry(geometry)) {
        state = window->windowState();
    } else {
        // The toolkit refuses a geometry saved on a screen of quite another
        // width, another screen or another scale, and leaves the window as
        // it was: it is taken as it was saved and made to fit.
        SavedGeometry saved;
        if (!readSavedGeometry(geometry, &saved))
            return false;
        state = window->windowState() & ~wholeScreen;
        window->setWindowState(state);
        window->setGeometry(saved.normal);
        if (saved.maximised)
            state |= Qt::WindowMaximized;
        if (saved.fullScreen)
            state |= Qt::WindowFullScreen;
    }
    // The geometry the window has when it is no longer maximised lies
    // within the screen too.
    if (state & wholeScreen)
        window->setWindowState(state & ~wholeScreen);
    fitPlaced(window);
    window->setWindowState(state);
    return true;
}

void toolwindows::keepFloatingWithinScreen(QMainWindow *window)
{
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        if (dock->isFloating())
            fitPlaced(dock);
    }
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (bar->isFloating())
            fitPlaced(bar);
    }
}
