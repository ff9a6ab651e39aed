// The plug-in class of the widget "gradtriangle".
#include "gradtriangle.h"
#include "wpplugin.h"

// Q_OBJECT in this .cpp file calls for the moc include after the class.
class GradtrianglePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The record is static because info() returns a reference to it; the first text names the
        // widget, the last entry creates it.
        static const HmiWidgetPluginInfo info = {"gradtriangle", QT_TRANSLATE_NOOP("GradtrianglePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("GradtrianglePlugin", "Gradient triangle"), nullptr,
                                                 wpCreate<gradtriangle>};
        return info;
    }
};

// No registration function is named here.
WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "gradtriangleplugin.moc"
