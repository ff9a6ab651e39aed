// The plug-in of the valve symbol "valve4".
#include "valvecolors.h"
#include "symplugin.h"

// Supplies gui_valve4 with the valve colour table to the widget base, and the widget's name, texts
// and factory to the plug-in base.
class valve4 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit valve4(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "valve4", "Valve", kValveColors, 2,
                            symbolRoutine<valve_colors, gui_valve4>)
    {
    }
};

class Valve4Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"valve4", QT_TRANSLATE_NOOP("Valve4Plugin", "Valve"),
                                                 QT_TRANSLATE_NOOP("Valve4Plugin", "Valve4"), nullptr, wpCreate<valve4>};
        return info;
    }
};

// VALVE_DRAW(valve4) in valves_runtime.c defines this registrar, so the plug-in has to be linked
// with that source.
SYM_RUNTIME_EXPORTS(valve4_init)

#include "valve4plugin.moc"
