// The plug-in class of the widget "MultilineText".
#include "multilinetext.h"
#include "wpplugin.h"

// The class is defined in a source file, so the code moc makes for Q_OBJECT comes in through the
// .moc include at the end.
class MultilineTextPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The record is static because info() returns a reference to it, which has to outlive the
        // call.
        static const HmiWidgetPluginInfo info = {"MultilineText", QT_TRANSLATE_NOOP("MultilineTextPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("MultilineTextPlugin", "Multiline Text"), ":/multext/multlinetext",
                                                 wpCreate<MultilineText>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "multilinetextplugin.moc"
