// The plug-in of the indicator lamp "light1".
#include "lightcolors.h"
#include "symplugin.h"

// Binds the lamp "light1" to its drawing routine gui_light1; the base class gets the name, the two
// shared upright lamp colours and the block description, so the class adds no code of its own.
class light1 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit light1(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "light1", "Indicator light", kUprightLampColors, 2, gui_light1,
                            kLightBlock)
    {
    }
};

class Light1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"light1", QT_TRANSLATE_NOOP("Light1Plugin", "Indicator lights"),
                                                 QT_TRANSLATE_NOOP("Light1Plugin", "Light1"), nullptr, wpCreate<light1>};
        return info;
    }
};

// The registrar here is light_init, without a number, unlike light2_init.
SYM_RUNTIME_EXPORTS(light_init)

#include "light1plugin.moc"
