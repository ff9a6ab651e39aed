#ifndef SCREENFIT_H
#define SCREENFIT_H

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

} // namespace toolwindows

#endif // SCREENFIT_H
