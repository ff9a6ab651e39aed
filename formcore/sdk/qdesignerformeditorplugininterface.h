#ifndef QDESIGNERFORMEDITORPLUGININTERFACE_H
#define QDESIGNERFORMEDITORPLUGININTERFACE_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

class QAction;
class QDesignerFormEditorInterface;

// A core plug-in compiled into the designer. The designer initializes each
// static plug-in instance that answers this interface once.
class PANELFORGE4_EXPORT QDesignerFormEditorPluginInterface
{
public:
    virtual ~QDesignerFormEditorPluginInterface();

    virtual bool isInitialized() const = 0;
    virtual void initialize(QDesignerFormEditorInterface *core) = 0;
    // The plug-in's edit-mode action, or null.
    virtual QAction *action() const = 0;
    virtual QDesignerFormEditorInterface *core() const = 0;
};
Q_DECLARE_INTERFACE(QDesignerFormEditorPluginInterface, PF_IID_FORMEDITORPLUGIN)

#endif
