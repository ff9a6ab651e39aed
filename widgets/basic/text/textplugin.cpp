// The plug-in class of the widget "text".
#include "text.h"
#include "wpplugin.h"

// Q_OBJECT is used in a source file here, which makes the .moc include at the end necessary.
class TextPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // A function-local static, so the reference handed out stays valid after the call.
        static const HmiWidgetPluginInfo info = {"text", QT_TRANSLATE_NOOP("TextPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("TextPlugin", "Text"), ":/text/text",
                                                 wpCreate<text>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "textplugin.moc"
