// The plug-in class of the widget "scale".
#include "scale.h"
#include "scale_runtime.h"
#include "symplugin.h"

// Offers the scale in the designer and, through scale_init, registers its runtime class.
class ScalePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept, since callers receive a reference. The fourth entry, a
        // resource path for the keyboards, is nullptr here.
        static const HmiWidgetPluginInfo info = {"scale", QT_TRANSLATE_NOOP("ScalePlugin", "Meter"),
                                                 QT_TRANSLATE_NOOP("ScalePlugin", "ScaleMete"), nullptr,
                                                 wpCreate<scale>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(scale_init)

#include "scaleplugin.moc"
