// Switch18, the knob switch: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Sets up the knob switch for Qt Designer: its properties, a preview drawn by gui_switch18, and
// the names and factory that the plug-in returns. The colours here reach the panel and the knob's
// two discs; the red plates, the labels and the pointer bar's colours are fixed in the painter.
// Direction also picks the bar's shape, kBars[1] for the default and kBars[0] for 0.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0x7F7F7F},
    {SwitchProperty::Colour, "circlebottomcolor", "Knob Bottom Color", 0x32CD32},
    {SwitchProperty::Colour, "circletopcolor", "Knob Top Color", 0x00FF00},
    {SwitchProperty::CloseOpen, "direction", "Button Direction", 1},
};

} // namespace

class Switch18 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch18(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        // The name comes from the meta-object, so a renamed class would no longer match the
        // registered "Switch18".
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch18, switch18_layout, switch18_record_t{});
    }
};

class Switch18Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch18", QT_TRANSLATE_NOOP("Switch18Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch18Plugin", "Switch18"), nullptr,
                                                 wpCreate<Switch18>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch18_init)

#include "switch18.moc"
