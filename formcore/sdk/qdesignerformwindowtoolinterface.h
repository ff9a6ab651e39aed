#ifndef QDESIGNERFORMWINDOWTOOLINTERFACE_H
#define QDESIGNERFORMWINDOWTOOLINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QObject>

class DomUI;
class QAction;
class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QEvent;
class QWidget;

// An editing tool of a form window.
class PANELFORGE4_EXPORT QDesignerFormWindowToolInterface : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerFormWindowToolInterface(QObject *parent = nullptr);
    ~QDesignerFormWindowToolInterface() override;

    virtual QDesignerFormEditorInterface *core() const = 0;
    virtual QDesignerFormWindowInterface *formWindow() const = 0;
    // The widget the tool edits.
    virtual QWidget *editor() const = 0;
    // The action that activates the tool.
    virtual QAction *action() const = 0;
    virtual void activated() = 0;
    virtual void deactivated() = 0;
    // Do nothing here.
    virtual void saveToDom(DomUI *ui, QWidget *mainWindow);
    virtual void loadFromDom(DomUI *ui, QWidget *mainWindow);
    // True when the event was consumed.
    virtual bool handleEvent(QWidget *widget, QWidget *managedWidget, QEvent *event) = 0;
};

#endif
