/*
 * Reads the Caps, Num and Scroll Lock indicators from the X server behind Qt's xcb platform; built
 * without X11, the reader just returns false with the keys off.
 */
#include "lockkeys.h"

#include <QGuiApplication>

#if defined(PF_HAVE_X11) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

// After Qt: the X headers define names such as None and Bool.
#include <X11/XKBlib.h>

namespace {

bool indicator(Display *display, const char *name)
{
    // True asks for an existing atom only: a name the server does not know gives 0 and counts as
    // off.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return false;
    int on = 0;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on != 0;
}

} // namespace

bool ReadX11LockKeys(LockKeys &keys)
{
    keys = LockKeys();
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    keys.caps = indicator(display, "Caps Lock");
    keys.num = indicator(display, "Num Lock");
    keys.scroll = indicator(display, "Scroll Lock");
    return true;
}

#else

bool ReadX11LockKeys(LockKeys &keys)
{
    keys = LockKeys();
    return false;
}

#endif
