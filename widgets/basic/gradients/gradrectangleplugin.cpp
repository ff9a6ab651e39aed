// The plug-in class of the widget "gradrectangle".
#include "gradrectangle.h"
#include "wpplugin.h"

// The moc include at the end belongs to this class, which has Q_OBJECT in a .cpp file.
class GradrectanglePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Filled once and kept, so callers may hold the reference; the two texts are marked for
        // translation, not translated.
        static const HmiWidgetPluginInfo info = {"gradrectangle", QT_TRANSLATE_NOOP("GradrectanglePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("GradrectanglePlugin", "Gradient rectangle"), nullptr,
                                                 wpCreate<gradrectangle>};
        return info;
    }
};

// No registration function is named here.
WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "gradrectangleplugin.moc"
