#ifndef QDESIGNERWIDGETFACTORYINTERFACE_H
#define QDESIGNERWIDGETFACTORYINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class QDesignerFormEditorInterface;
class QWidget;

// Creates and inspects the widgets of a screen.
class PANELFORGE4_EXPORT QDesignerWidgetFactoryInterface : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerWidgetFactoryInterface(QObject *parent = nullptr);
    ~QDesignerWidgetFactoryInterface() override;

    virtual QDesignerFormEditorInterface *core() const = 0;
    // The widget that receives children.
    virtual QWidget *containerOfWidget(QWidget *widget) const = 0;
    // The widget a container belongs to.
    virtual QWidget *widgetOfContainer(QWidget *widget) const = 0;
    virtual QWidget *createWidget(const QString &name, QWidget *parentWidget = nullptr) const = 0;
    // The widget keeps its own mouse handling in the editor.
    virtual bool isPassiveInteractor(QWidget *widget) = 0;
    // Prepares a new object for editing.
    virtual void initialize(QObject *object) const = 0;
};

#endif
