// Switch7, the bevelled push button with an arrow right: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Previews the arrow-right button with gui_switch7, the routine that the runtime draw callback
// also passes on. The constructor declares the shared press and release properties, and paintEvent
// pairs the routine with the bevel record and its layout.
class Switch7 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch7(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), switchPressReleaseProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch7, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch7Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch7", QT_TRANSLATE_NOOP("Switch7Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch7Plugin", "Switch7"), nullptr,
                                                 wpCreate<Switch7>};
        return info;
    }
};

// Takes the same name that SWITCH_REGISTRAR defines in the runtime block; the two must be renamed
// together.
WP_RUNTIME_EXPORTS(switch7_init)

#include "switch7.moc"
