/*
 * Declares a widget that is told which form window to show through a slot that concrete subclasses
 * must implement.
 */
#ifndef QDESIGNEROBJECTINSPECTORINTERFACE_H
#define QDESIGNEROBJECTINSPECTORINTERFACE_H

#include "panelforge4_global.h"

#include <QtWidgets/QWidget>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;

// The object inspector tool window.
class PANELFORGE4_EXPORT QDesignerObjectInspectorInterface : public QWidget
{
    Q_OBJECT
public:
    explicit QDesignerObjectInspectorInterface(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QDesignerObjectInspectorInterface() override;

    // Not pure, so a subclass may keep the inherited answer.
    virtual QDesignerFormEditorInterface *core() const;

public slots:
    virtual void setFormWindow(QDesignerFormWindowInterface *formWindow) = 0;
};

#endif
