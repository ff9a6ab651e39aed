// The plug-in of the indicator lamp "light2".
#include "lightcolors.h"
#include "symplugin.h"

// Binds the lamp "light2" to gui_light2 and leaves the rest to the base class. It takes the same
// two-colour table as light1, so an edit to kUprightLampColors changes both lamps.
class light2 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit light2(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "light2", "Indicator light", kUprightLampColors, 2, gui_light2,
                            kLightBlock)
    {
    }
};

class Light2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The first entry repeats the name given to the base class constructor; keep the two
        // equal.
        static const HmiWidgetPluginInfo info = {"light2", QT_TRANSLATE_NOOP("Light2Plugin", "Indicator lights"),
                                                 QT_TRANSLATE_NOOP("Light2Plugin", "Light2"), nullptr, wpCreate<light2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(light2_init)

#include "light2plugin.moc"
