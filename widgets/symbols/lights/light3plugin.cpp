// The plug-in of the indicator lamp "light3".
#include "lightcolors.h"
#include "symplugin.h"

namespace {

// Gives the lamp "light3" four colours and binds it to gui_light3 through the base class
// constructor. The rows are not in number order: fillcolor4 stands third and fillcolor3 last, so a
// row's position does not tell its number.
constexpr SymbolColor kColors[] = {
    {"fillcolor1", "Color of Indicator Light", qRgb(255, 0, 0)},
    {"fillcolor2", "Base Start Color", qRgb(0, 0, 0)},
    {"fillcolor4", "Base End Color", qRgb(255, 255, 255)},
    {"fillcolor3", "Color of polygon", qRgb(60, 179, 113)},
};

} // namespace

// The constructor passes the row count 4 by hand; adding or dropping a colour means changing it
// too.
class light3 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit light3(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "light3", "Indicator light", kColors, 4, gui_light3,
                            kLightBlock)
    {
    }
};

class Light3Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"light3", QT_TRANSLATE_NOOP("Light3Plugin", "Indicator lights"),
                                                 QT_TRANSLATE_NOOP("Light3Plugin", "Light3"), nullptr, wpCreate<light3>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(light3_init)

#include "light3plugin.moc"
