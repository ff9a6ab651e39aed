// The plug-in class of the widget "xycurve"; the library also registers
// the runtime class of the same name.
#include "curve.h"
#include "xycurve.h"

#include "wpplugin.h"

class CurvePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"xycurve", QT_TRANSLATE_NOOP("CurvePlugin", "Curve"),
                                                 QT_TRANSLATE_NOOP("CurvePlugin", "Xycurve"), ":/xycurve/xy",
                                                 wpCreate<xycurve>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(xycurve_init)

#include "xycurveplugin.moc"
