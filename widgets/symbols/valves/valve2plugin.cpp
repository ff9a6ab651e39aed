// The plug-in of the valve symbol "valve2".
#include "valvecolors.h"
#include "symplugin.h"

// Joins gui_valve2 and the two valve colours in a widget class and describes that class to the
// plug-in base; the runtime draw callback calls the same routine.
class valve2 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    // The table order, start then end, is also the field order of valve_colors.
    explicit valve2(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "valve2", "Valve", kValveColors, 2,
                            symbolRoutine<valve_colors, gui_valve2>)
    {
    }
};

class Valve2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"valve2", QT_TRANSLATE_NOOP("Valve2Plugin", "Valve"),
                                                 QT_TRANSLATE_NOOP("Valve2Plugin", "Valve2"), nullptr, wpCreate<valve2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(valve2_init)

#include "valve2plugin.moc"
