// The plug-in class of the widget "bmptext".
#include "bmptext.h"
#include "wpplugin.h"

// Q_OBJECT in a .cpp file makes the moc include at the end necessary.
class BmptextPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // One static record serves all calls, so the reference outlives the call; its translatable
        // texts are stored untranslated.
        static const HmiWidgetPluginInfo info = {"bmptext", QT_TRANSLATE_NOOP("BmptextPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("BmptextPlugin", "Vector Text"), ":/bt/bmptext",
                                                 wpCreate<bmptext>};
        return info;
    }
};

// No runtime class is registered from here.
WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "bmptextplugin.moc"
