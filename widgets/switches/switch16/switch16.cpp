// Switch16, the two-lamp switch: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Describes the two-lamp switch to Qt Designer and paints its preview through the runtime painter.
// Each lamp has a pair of colours: the back colour fills its rim and its unlit face, the fore
// colour its lit face. With the default direction of 1 the lower face takes lightforecolor2,
// 0xFF0000, while the upper one stays at lightbackcolor1, 0x009300.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xC0C0C0},
    {SwitchProperty::Colour, "lightbackcolor1", "Top Light Background Color", 0x009300},
    {SwitchProperty::Colour, "lightforecolor1", "Top Light Foreground Color", 0x00FF00},
    {SwitchProperty::Colour, "lightbackcolor2", "Bottom Light Background Color", 0xA52A00},
    {SwitchProperty::Colour, "lightforecolor2", "Bottom Light Foreground Color", 0xFF0000},
    {SwitchProperty::CloseOpen, "direction", "Button Direction", 1},
};

} // namespace

class Switch16 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch16(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch16, switch16_layout, switch16_record_t{});
    }
};

// Q_OBJECT in a .cpp file needs the moc output included at the end of that file, here for both
// classes.
class Switch16Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch16", QT_TRANSLATE_NOOP("Switch16Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch16Plugin", "Switch16"), nullptr,
                                                 wpCreate<Switch16>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch16_init)

#include "switch16.moc"
