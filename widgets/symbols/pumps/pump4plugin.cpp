// The plug-in of the pump symbol "pump4".
#include "pumpcolors.h"
#include "symplugin.h"

// Ties gui_pump4 and the pump colours to a widget class, and that class to a plug-in description;
// both classes use Q_OBJECT in a source file, hence the moc include at the end.
class pump4 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit pump4(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "pump4", "Pump", kPumpColors, 2,
                            symbolRoutine<pump_colors, gui_pump4>)
    {
    }
};

class Pump4Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"pump4", QT_TRANSLATE_NOOP("Pump4Plugin", "Pumps"),
                                                 QT_TRANSLATE_NOOP("Pump4Plugin", "Pump4"), nullptr, wpCreate<pump4>};
        return info;
    }
};

// pump4_init is defined by PUMP_DRAW(pump4) in pumps_runtime.c.
SYM_RUNTIME_EXPORTS(pump4_init)

#include "pump4plugin.moc"
