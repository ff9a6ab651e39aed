// The plug-in class of a widget that needs the form-editor core: the first
// initialize() keeps the core it is given (a later core is not taken while
// the kept one lives; once it is destroyed, the next core to initialise the
// plug-in is kept), and every widget is constructed with the kept core, null
// before the plug-in is initialised or after its core is gone. The widget class has the constructor
// Widget(QWidget *parent, QDesignerFormEditorInterface *core).
#ifndef COREPLUGIN_H
#define COREPLUGIN_H

#include "wpplugin.h"

#include "qdesignerformeditorinterface.h"

#include <QtCore/QPointer>

template <class Widget>
class HmiCoreWidgetPlugin : public HmiWidgetPlugin
{
public:
    void initialize(QDesignerFormEditorInterface *core) override
    {
        if (!m_core)
            m_core = core;
        HmiWidgetPlugin::initialize(core);
    }

    QWidget *createWidget(QWidget *parent) override
    {
        return new Widget(parent, m_core);
    }

    QDesignerFormEditorInterface *core() const
    {
        return m_core;
    }

private:
    QPointer<QDesignerFormEditorInterface> m_core;
};

#endif
