// Switch11, the bevelled switch with a plus sign: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Differs from Switch12 in its drawing routine and its names; properties, layout and record type
// are the same, so a change to the shared table reaches both.
class Switch11 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch11(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), switchPlainBevelProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The plain bevel table has no btn rows, so the button fields that gui_switch1 reads are
        // left at zero here.
        paintRecord(gui_switch11, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch11Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Created once, on the first call; the reference stays usable afterwards.
        static const HmiWidgetPluginInfo info = {"Switch11", QT_TRANSLATE_NOOP("Switch11Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch11Plugin", "Switch11"), nullptr,
                                                 wpCreate<Switch11>};
        return info;
    }
};

// Has to match the registrar name in switch11_runtime.c.
WP_RUNTIME_EXPORTS(switch11_init)

#include "switch11.moc"
