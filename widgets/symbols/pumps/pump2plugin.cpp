// The plug-in of the pump symbol "pump2".
#include "pumpcolors.h"
#include "symplugin.h"

// Binds the pump colour table to gui_pump2, which the runtime draw callback calls as well, and
// supplies the description and factory through which the plug-in base offers the widget.
class pump2 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit pump2(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "pump2", "Pump", kPumpColors, 2,
                            symbolRoutine<pump_colors, gui_pump2>)
    {
    }
};

class Pump2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // QT_TRANSLATE_NOOP only marks the texts for extraction; they are stored untranslated
        // here.
        static const HmiWidgetPluginInfo info = {"pump2", QT_TRANSLATE_NOOP("Pump2Plugin", "Pumps"),
                                                 QT_TRANSLATE_NOOP("Pump2Plugin", "Pump2"), nullptr, wpCreate<pump2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(pump2_init)

#include "pump2plugin.moc"
