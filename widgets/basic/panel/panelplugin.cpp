// The plug-in class of the widget "panel".
#include "panel.h"
#include "panel_runtime.h"
#include "wpplugin.h"

// Q_OBJECT in a source file depends on the .moc include below.
class panelPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The first entry, "panel", is also the class name that panel_init registers.
        static const HmiWidgetPluginInfo info = {"panel", QT_TRANSLATE_NOOP("panelPlugin", "Others"),
                                                 QT_TRANSLATE_NOOP("panelPlugin", "Panel"), nullptr,
                                                 wpCreate<panel>};
        return info;
    }
};

// This widget brings its own runtime class, so its registering function is named here.
WP_RUNTIME_EXPORTS(panel_init)

#include "panelplugin.moc"
