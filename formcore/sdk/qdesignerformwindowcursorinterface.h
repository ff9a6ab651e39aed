#ifndef QDESIGNERFORMWINDOWCURSORINTERFACE_H
#define QDESIGNERFORMWINDOWCURSORINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class QDesignerFormWindowInterface;
class QWidget;

// The widget cursor of a form window: the managed widgets in order and the
// selection among them.
class PANELFORGE4_EXPORT QDesignerFormWindowCursorInterface
{
public:
    enum MoveOperation { NoMove = 0, Start = 1, End = 2, Next = 3, Prev = 4, Left = 5, Right = 6, Up = 7, Down = 8 };
    // MoveAnchor replaces the selection, KeepAnchor extends it.
    enum MoveMode { MoveAnchor = 0, KeepAnchor = 1 };

    virtual ~QDesignerFormWindowCursorInterface();

    virtual QDesignerFormWindowInterface *formWindow() const = 0;
    virtual bool movePosition(MoveOperation op, MoveMode mode = MoveAnchor) = 0;
    virtual int position() const = 0;
    virtual void setPosition(int position, MoveMode mode = MoveAnchor) = 0;
    virtual QWidget *current() const = 0;
    virtual int widgetCount() const = 0;
    virtual QWidget *widget(int index) const = 0;
    virtual bool hasSelection() const = 0;
    virtual int selectedWidgetCount() const = 0;
    virtual QWidget *selectedWidget(int index) const = 0;
    // On every selected widget.
    virtual void setProperty(const QString &name, const QVariant &value) = 0;
    virtual void setWidgetProperty(QWidget *widget, const QString &name, const QVariant &value) = 0;
    virtual void resetWidgetProperty(QWidget *widget, const QString &name) = 0;

    bool isWidgetSelected(QWidget *widget) const;
};

#endif
