// The plug-in class of the widget "BarGraph".
#include "bargraph.h"
#include "bargraph_runtime.h"
#include "symplugin.h"

// Describes the bar graph widget to Qt Designer through info, with wpCreate<BarGraph> as its
// factory, and names BarGraph_init as the runtime export.
class BargraphPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static because info returns a reference that has to outlive the call.
        static const HmiWidgetPluginInfo info = {"BarGraph", QT_TRANSLATE_NOOP("BargraphPlugin", "Others"),
                                                 QT_TRANSLATE_NOOP("BargraphPlugin", "Bar chart"), nullptr,
                                                 wpCreate<BarGraph>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(BarGraph_init)

#include "bargraphplugin.moc"
