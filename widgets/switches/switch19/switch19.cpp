// Switch19, the rocker switch with labels: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Puts the labelled rocker into Qt Designer, using the same painter as the runtime block. Each
// half has two colours: its plain colour when it lies flat and its shadow colour when it is
// tilted. With the default direction of 1, the upper half is flat in opencolor, 0x820000, and the
// lower is tilted in closeshadowcolor, 0x3EFF3E. The shadow colours come before the plain ones
// here but after them in the runtime's table.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xE6E6FA},
    {SwitchProperty::Colour, "innerbackcolor", "Inner Background Color", 0x7F7F7F},
    {SwitchProperty::Colour, "openshadowcolor", "Open Shadow Color", 0xFF6F6F},
    {SwitchProperty::Colour, "closeshadowcolor", "Close Shadow Color", 0x3EFF3E},
    {SwitchProperty::Colour, "opencolor", "Open Color", 0x820000},
    {SwitchProperty::Colour, "closecolor", "Close Color", 0x007500},
    {SwitchProperty::CloseOpen, "direction", "Button Direction", 1},
};

} // namespace

class Switch19 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch19(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch19, switch19_layout, switch19_record_t{});
    }
};

class Switch19Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch19", QT_TRANSLATE_NOOP("Switch19Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch19Plugin", "Switch19"), nullptr,
                                                 wpCreate<Switch19>};
        return info;
    }
};

// The runtime block gives its registrar the same name, switch19_init, so the two must agree.
WP_RUNTIME_EXPORTS(switch19_init)

#include "switch19.moc"
