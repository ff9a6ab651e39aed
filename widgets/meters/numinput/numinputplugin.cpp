// The plug-in class of the widget "numinput". The runtime core shows and
// operates number input fields itself: the library registers no runtime
// class.
#include "numinput.h"
#include "symplugin.h"

#include "qdesignerformeditorinterface.h"


class NuminputPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    // Keeps the designer's core beside the flag.
    void initialize(QDesignerFormEditorInterface *core) override
    {
        if (!isInitialized())
            m_core = core;
        HmiWidgetPlugin::initialize(core);
    }

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"numinput", QT_TRANSLATE_NOOP("NuminputPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("NuminputPlugin", "Number input"),
                                                 ":/numberinput/numbers", wpCreate<numinput>};
        return info;
    }

private:
    QDesignerFormEditorInterface *m_core = nullptr;
};

SYM_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "numinputplugin.moc"
