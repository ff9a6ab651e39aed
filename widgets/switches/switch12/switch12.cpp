// Switch12, the bevelled switch with a minus sign: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Shares its property table, layout and record type with Switch11; the routine passed to
// paintRecord makes the difference, drawing one sign bar where gui_switch11 draws two.
class Switch12 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch12(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), switchPlainBevelProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A fresh zeroed record for each paint, so no value from an earlier paint can linger.
        paintRecord(gui_switch12, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch12Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The static object lives on after the call, as the returned reference requires.
        static const HmiWidgetPluginInfo info = {"Switch12", QT_TRANSLATE_NOOP("Switch12Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch12Plugin", "Switch12"), nullptr,
                                                 wpCreate<Switch12>};
        return info;
    }
};

// Has to match the registrar name in switch12_runtime.c.
WP_RUNTIME_EXPORTS(switch12_init)

#include "switch12.moc"
