#ifndef FIELDFOCUS_H
#define FIELDFOCUS_H

class QWidget;

namespace toolwindows {

// The first field of `window` the user types text into, in focus order: a
// line edit, a plain or rich text edit, a spin box or an editable combo box
// that is enabled, editable, shown with the window and takes the focus by
// Tab (the tools of a tool bar and the cell editors of a list are not
// fields); null without one.
QWidget *firstField(QWidget *window);

// Gives that field the focus. A dialog calls it once its fields are made
// and set up, so that what is typed first goes there rather than to the
// button or list that comes first. Nothing changes without a field.
void focusFirstField(QWidget *window);

} // namespace toolwindows

#endif // FIELDFOCUS_H
