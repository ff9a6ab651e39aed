// The plug-in of the pump symbol "pump1".
#include "pumpcolors.h"
#include "symplugin.h"

// Hands the shared colour-symbol base gui_pump1, the routine the runtime draw callback also calls,
// so both give one picture, and describes the widget to the designer plug-in base.
class pump1 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit pump1(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "pump1", "Pump", kPumpColors, 2,
                            symbolRoutine<pump_colors, gui_pump1>)
    {
    }
};

class Pump1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept for good, so the returned reference stays valid.
        static const HmiWidgetPluginInfo info = {"pump1", QT_TRANSLATE_NOOP("Pump1Plugin", "Pumps"),
                                                 QT_TRANSLATE_NOOP("Pump1Plugin", "Pump1"), nullptr, wpCreate<pump1>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(pump1_init)

#include "pump1plugin.moc"
