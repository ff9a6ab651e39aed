// The plug-in of the valve symbol "valve3".
#include "valvecolors.h"
#include "symplugin.h"

// Gives the colour-symbol base gui_valve3, which the runtime draw callback calls too, and gives
// the plug-in base the widget's name, texts and factory.
class valve3 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit valve3(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "valve3", "Valve", kValveColors, 2,
                            symbolRoutine<valve_colors, gui_valve3>)
    {
    }
};

class Valve3Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // A function-local static, initialised once, so that info() can return a reference to it.
        static const HmiWidgetPluginInfo info = {"valve3", QT_TRANSLATE_NOOP("Valve3Plugin", "Valve"),
                                                 QT_TRANSLATE_NOOP("Valve3Plugin", "Valve3"), nullptr, wpCreate<valve3>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(valve3_init)

#include "valve3plugin.moc"
