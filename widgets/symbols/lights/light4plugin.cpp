// The plug-in of the indicator lamp "light4".
#include "lightcolors.h"
#include "symplugin.h"

namespace {

// Gives the lamp "light4" its three colours and binds it to gui_light4 through the base class
// constructor. Here fillcolor3 is the base end colour, while in light3 that is fillcolor4, so rows
// cannot be copied between the two by name.
constexpr SymbolColor kColors[] = {
    {"fillcolor1", "Color of Indicator Light", qRgb(255, 0, 0)},
    {"fillcolor2", "Base Start Color", qRgb(192, 255, 255)},
    {"fillcolor3", "Base End Color", qRgb(60, 179, 113)},
};

} // namespace

// The count 3 in the constructor has to follow the number of rows in kColors.
class light4 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit light4(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "light4", "Indicator light", kColors, 3, gui_light4,
                            kLightBlock)
    {
    }
};

class Light4Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"light4", QT_TRANSLATE_NOOP("Light4Plugin", "Indicator lights"),
                                                 QT_TRANSLATE_NOOP("Light4Plugin", "Light4"), nullptr, wpCreate<light4>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(light4_init)

#include "light4plugin.moc"
