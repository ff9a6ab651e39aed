// The plug-in of the indicator lamp "light6".
#include "lightcolors.h"
#include "symplugin.h"

namespace {

// Gives the lamp "light6" its three colours and binds it to gui_light6 through the base class
// constructor. Start and end colour of the lamp are fillcolor1 and fillcolor3, with the base
// colour between them.
constexpr SymbolColor kColors[] = {
    {"fillcolor1", "Start Color of Indicator Light", qRgb(255, 255, 224)},
    {"fillcolor2", "Base Color", qRgb(255, 173, 91)},
    {"fillcolor3", "End Color of Indicator Light", qRgb(255, 0, 0)},
};

} // namespace

class light6 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit light6(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "light6", "Indicator light", kColors, 3, gui_light6,
                            kLightBlock)
    {
    }
};

class Light6Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The numbers differ by one: class and widget name are "light6", the text beside them is
        // "Light5", like the file name.
        static const HmiWidgetPluginInfo info = {"light6", QT_TRANSLATE_NOOP("Light6Plugin", "Indicator lights"),
                                                 QT_TRANSLATE_NOOP("Light6Plugin", "Light5"), nullptr, wpCreate<light6>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(light6_init)

#include "light5plugin.moc"
