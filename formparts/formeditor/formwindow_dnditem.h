#ifndef FORMWINDOW_DNDITEM_H
#define FORMWINDOW_DNDITEM_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_dnditem.h"

class QLabel;
class QPixmap;

namespace qdesigner_internal {

class FormWindow;

// A widget dragged out of a form window: its picture follows the pointer,
// and its screen document is made when a drop first asks for it.
class PANELFORGECOMPONENTS4_EXPORT FormWindowDnDItem : public QDesignerDnDItem
{
public:
    FormWindowDnDItem(QDesignerDnDItemInterface::DropType type, FormWindow *form, QWidget *widget,
                      const QPoint &global_mouse_pos);
    // With the widget's picture given (a null picture: taken from the widget).
    FormWindowDnDItem(QDesignerDnDItemInterface::DropType type, FormWindow *form, QWidget *widget,
                      const QPoint &global_mouse_pos, const QPixmap &picture);
    ~FormWindowDnDItem() override;

    DomUI *domUi() const override;
};

// A picture of the whole widget in a tool-tip window of its size, owned by
// the caller.
PANELFORGECOMPONENTS4_EXPORT QLabel *widgetSnapshotLabel(QWidget *widget);

} // namespace qdesigner_internal

#endif
