#ifndef QDESIGNERCUSTOMWIDGETINTERFACE_H
#define QDESIGNERCUSTOMWIDGETINTERFACE_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QIcon>

class QDesignerFormEditorInterface;
class QWidget;

// One widget component of a widget plug-in. The plug-in's root object
// answers the identifier "com.orvane.Qt.StaVio.CustomWidget" through its
// meta-object cast (Q_INTERFACES) and hands out this part.
class PANELFORGE4_EXPORT QDesignerCustomWidgetInterface
{
public:
    virtual ~QDesignerCustomWidgetInterface();

    // The widget's class name.
    virtual QString name() const = 0;
    // The widget-box group.
    virtual QString group() const = 0;
    virtual QString toolTip() const = 0;
    virtual QString whatsThis() const = 0;
    virtual QString includeFile() const = 0;
    virtual QIcon icon() const = 0;
    virtual bool isContainer() const = 0;
    // A new design-time widget under the parent.
    virtual QWidget *createWidget(QWidget *parent) = 0;

    virtual bool isInitialized() const;
    virtual void initialize(QDesignerFormEditorInterface *core);

    // The widget's XML description; by default one empty "widget" element
    // whose "class" is the name and whose "name" is the name in lower case.
    virtual QString domXml() const;
};
Q_DECLARE_INTERFACE(QDesignerCustomWidgetInterface, PF_IID_CUSTOMWIDGET)

// A plug-in that offers several widget components; its root object answers
// "com.orvane.Qt.StaVio.CustomWidgetCollection".
class PANELFORGE4_EXPORT CustomWidgetCollectionInterface
{
public:
    virtual ~CustomWidgetCollectionInterface();

    // The components, in the plug-in's order; owned by the plug-in.
    virtual QList<QDesignerCustomWidgetInterface *> customWidgets() const = 0;
};
Q_DECLARE_INTERFACE(CustomWidgetCollectionInterface, PF_IID_CUSTOMWIDGETCOLLECTION)

// The name some callers use for the collection interface.
using QDesignerCustomWidgetCollectionInterface = CustomWidgetCollectionInterface;

#endif
