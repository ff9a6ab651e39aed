// The plug-in class of the widget "gradellipse".
#include "gradellipse.h"
#include "wpplugin.h"

// As a Q_OBJECT class in a .cpp file it needs the moc include at the end.
class GradellipsePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The macros leave the texts untranslated and tie them to the context "GradellipsePlugin";
        // the record itself is built once.
        static const HmiWidgetPluginInfo info = {"gradellipse", QT_TRANSLATE_NOOP("GradellipsePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("GradellipsePlugin", "Gradient ellipse"), nullptr,
                                                 wpCreate<gradellipse>};
        return info;
    }
};

// No registration function is named here.
WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "gradellipseplugin.moc"
