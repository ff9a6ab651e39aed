// The plug-in of the indicator lamp "light7".
#include "lightcolors.h"
#include "symplugin.h"

namespace {

// Gives the lamp "light7" its two colours and binds it to gui_light7 through the base class
// constructor. qRgb puts red in the high colour byte with full alpha, so the first default is
// 0xFFFF0000.
constexpr SymbolColor kColors[] = {
    {"fillcolor1", "Color of Indicator Light", qRgb(255, 0, 0)},
    {"fillcolor2", "Base Color", qRgb(150, 150, 150)},
};

} // namespace

class light7 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit light7(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "light7", "Indicator light", kColors, 2, gui_light7,
                            kLightBlock)
    {
    }
};

class Light7Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The text "Light6" follows the file name, while the class and widget name are "light7".
        static const HmiWidgetPluginInfo info = {"light7", QT_TRANSLATE_NOOP("Light7Plugin", "Indicator lights"),
                                                 QT_TRANSLATE_NOOP("Light7Plugin", "Light6"), nullptr, wpCreate<light7>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(light7_init)

#include "light6plugin.moc"
