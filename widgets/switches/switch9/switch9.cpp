// Switch9, the round button with an arrow right: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Previews the round arrow-right button. The constructor declares this table, and a repaint hands
// gui_switch9 to paintRecord with the record type and layout of Switch8, so a change to either
// affects both widgets.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0x666666},
    {SwitchProperty::Colour, "forecolor", "Foreground Color", 0xC0C0C0},
    {SwitchProperty::Colour, "arrowcolor", "Arrow Color", 0xFFFF00},
};

} // namespace

// Its table has one row more than that of Switch8, "varname"; the three colour rows and their
// defaults are the same.
class Switch9 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch9(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The record is the one gui_switch9 takes, switch8_record_t; a layout for another record
        // type would not describe its fields.
        paintRecord(gui_switch9, switch8_layout, switch8_record_t{});
    }
};

class Switch9Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch9", QT_TRANSLATE_NOOP("Switch9Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch9Plugin", "Switch9"), nullptr,
                                                 wpCreate<Switch9>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch9_init)

#include "switch9.moc"
