// The plug-in of the pump symbol "pump3".
#include "pumpcolors.h"
#include "symplugin.h"

// Couples a widget that passes gui_pump3 and the two pump colours to its base with a plug-in class
// whose info() names the widget and its factory.
class pump3 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    // The table lists the colours in the field order of pump_colors: open, then full.
    explicit pump3(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "pump3", "Pump", kPumpColors, 2,
                            symbolRoutine<pump_colors, gui_pump3>)
    {
    }
};

class Pump3Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"pump3", QT_TRANSLATE_NOOP("Pump3Plugin", "Pumps"),
                                                 QT_TRANSLATE_NOOP("Pump3Plugin", "Pump3"), nullptr, wpCreate<pump3>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(pump3_init)

#include "pump3plugin.moc"
