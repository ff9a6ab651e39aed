#ifndef QDESIGNERDNDITEMINTERFACE_H
#define QDESIGNERDNDITEMINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QPoint>

class DomUI;
class QWidget;

// One dragged item.
class PANELFORGE4_EXPORT QDesignerDnDItemInterface
{
public:
    // Move: the dragged widgets leave their place; copy: they stay.
    enum DropType { MoveDrop = 0, CopyDrop = 1 };

    virtual ~QDesignerDnDItemInterface();

    // The dragged widgets' description.
    virtual DomUI *domUi() const = 0;
    // The source widget.
    virtual QWidget *widget() const = 0;
    // The picture that follows the cursor.
    virtual QWidget *decoration() const = 0;
    virtual QPoint hotSpot() const = 0;
    virtual DropType type() const = 0;
    // Where the drag started.
    virtual QWidget *source() const = 0;
};

#endif
