// The plug-in class of the widget "curve" (the real-time curve); the
// runtime core draws the curve itself.
#include "curve.h"

#include "wpplugin.h"

class CurvePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"curve", QT_TRANSLATE_NOOP("CurvePlugin", "Curve"),
                                                 QT_TRANSLATE_NOOP("CurvePlugin", "Curve"), ":/realcurve/real",
                                                 wpCreate<curve>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "curveplugin.moc"
