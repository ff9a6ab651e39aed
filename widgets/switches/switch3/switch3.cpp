// Switch3, the bevelled push button with an arrow up: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Shows the push button in the designer with gui_switch3, the routine the runtime draw callback
// also uses. The constructor declares the shared press and release properties, and a repaint
// passes the routine, the bevel layout and a fresh record to paintRecord.
class Switch3 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch3(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), switchPressReleaseProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch3, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch3Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept for the life of the program, so the returned reference
        // stays valid.
        static const HmiWidgetPluginInfo info = {"Switch3", QT_TRANSLATE_NOOP("Switch3Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch3Plugin", "Switch3"), nullptr,
                                                 wpCreate<Switch3>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch3_init)

#include "switch3.moc"
