// Switch5, the bevelled push button with an arrow down: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Previews the arrow-down button by handing gui_switch5 to paintRecord, so the designer and the
// runtime draw callback share one drawing routine. The properties come from the shared press and
// release table, and the plug-in class offers the widget through info().
class Switch5 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch5(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), switchPressReleaseProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The empty braces start the record with every field zero on each repaint, so nothing
        // carries over.
        paintRecord(gui_switch5, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch5Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch5", QT_TRANSLATE_NOOP("Switch5Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch5Plugin", "Switch5"), nullptr,
                                                 wpCreate<Switch5>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch5_init)

#include "switch5.moc"
