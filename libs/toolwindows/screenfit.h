#ifndef SCREENFIT_H
#define SCREENFIT_H

class QByteArray;
class QMainWindow;
class QSize;
class QWidget;

namespace toolwindows {

// Gives the top-level window its first size: `size`, made smaller where
// the window with its frame would reach past the available area (the screen
// less its panels and task bars) of the screen it opens on, its parent's or
// else its own: a window larger than its screen opens with its buttons out
// of reach. Then keepWithinScreen().
void resizeWithinScreen(QWidget *window, const QSize &size);

// Each time the top-level window is shown (its layout may have grown it,
// its position is chosen), a window that with its frame reaches past the
// available area of its screen is made smaller where it is larger than that
// area and moved into it. The frame is the window's own once it has been
// shown, else that of a shown window of the program, else room for a title
// bar and a border as the style draws them. A maximised or full-screen
// window is left as it is; the window's minimum size still holds.
void keepWithinScreen(QWidget *window);

// Restores the geometry of a top-level window that QWidget::saveGeometry()
// wrote into the settings, then brings it within the available area of the
// screen it lies on (the one under its middle, else the one it opens on),
// at once and again with its own frame when it is next shown: a geometry
// saved on a larger screen, on a screen that is gone, or at another scale
// opens within the screen, where it was and at its size as far as they
// fit. The toolkit's own restore refuses a geometry saved on a screen of
// quite another width; such a geometry is read here instead. A window
// saved maximised or full screen is restored so, its geometry when no
// longer maximised within the screen too. False, the window left as it
// was, when `geometry` is no saved geometry.
bool restoreWithinScreen(QWidget *window, const QByteArray &geometry);

// After QMainWindow::restoreState(): each dock widget and tool bar of the
// window that floats is brought within the available area of its screen in
// the same way.
void keepFloatingWithinScreen(QMainWindow *window);

} // namespace toolwindows

#endif // SCREENFIT_H
