// The plug-in class of the widget "hiscurve"; the runtime core draws the
// history curve itself.
#include "hiscurve.h"

#include "wpplugin.h"

class HiscurvePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"hiscurve", QT_TRANSLATE_NOOP("HiscurvePlugin", "Curve"),
                                                 QT_TRANSLATE_NOOP("HiscurvePlugin", "History curve"),
                                                 ":/his/historycurve", wpCreate<hiscurve>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "hiscurveplugin.moc"
