// The plug-in class of a widget that needs the form-editor core: the first
// initialize() keeps the core it is given (a later core is not taken), and
// every widget is constructed with the kept core, null before the plug-in
// is initialised. The widget class has the constructor
// Widget(QWidget *parent, QDesignerFormEditorInterface *core).
#ifndef COREPLUGIN_H
#define COREPLUGIN_H

#include "wpplugin.h"

template <class Widget>
class HmiCoreWidgetPlugin : public HmiWidgetPlugin
{
public:
    void initialize(QDesignerFormEditorInterface *core) override
    {
        if (!isInitialized())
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
    QDesignerFormEditorInterface *m_core = nullptr;
};

#endif
