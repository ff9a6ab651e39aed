// Switch10, the gradient ellipse switch: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// The names with _up are the disc colours of state 0, captioned Close; those without it belong to
// state 1, captioned Open. Each of the eight colour rows has a word of the same name in
// switch10_layout, so a renamed row would no longer reach the drawing.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0x7F7F7F},
    {SwitchProperty::Colour, "forecolor", "Foreground Color", 0xC0C0C0},
    {SwitchProperty::Colour, "innercirclestartcolor", "Open Begin Color", 0x00FF00},
    {SwitchProperty::Colour, "innercircleendcolor", "Open End Color", 0x008800},
    {SwitchProperty::Colour, "innercirclestartcolor_up", "Close Begin Color", 0x00886F},
    {SwitchProperty::Colour, "innercircleendcolor_up", "Close End Color", 0x008808},
    {SwitchProperty::Colour, "outsidecirclestartcolor", "Outside Circle Begin Color", 0xFFFFFF},
    {SwitchProperty::Colour, "outsidecircleendcolor", "Outside Circle End Color", 0x000000},
    {SwitchProperty::UpDown, "direction", "Button Direction", 0},
};

} // namespace

class Switch10 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch10(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        // The static meta-object names this very class, and the overload taking an array reference
        // works out the row count.
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Starts from a zeroed record; readRecord then fills the eight colours and the state from
        // the properties.
        paintRecord(gui_switch10, switch10_layout, switch10_record_t{});
    }
};

class Switch10Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // A function-local static, so later calls return the same object and the reference
        // outlives the call.
        static const HmiWidgetPluginInfo info = {"Switch10", QT_TRANSLATE_NOOP("Switch10Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch10Plugin", "Switch10"), nullptr,
                                                 wpCreate<Switch10>};
        return info;
    }
};

// Must agree with the name registered at the end of switch10_runtime.c.
WP_RUNTIME_EXPORTS(switch10_init)

#include "switch10.moc"
