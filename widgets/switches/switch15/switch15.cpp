// Switch15, the lever switch in a slot: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Offers the lever switch in Qt Designer and draws it there with gui_switch15, the painter its
// runtime block also uses. The table supplies the editable properties and their defaults;
// direction starts at 1, which that painter shows as the stick leaning up. A state other than 0 or
// 1 would show the slot without stick or handle.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xE6E6FA},
    {SwitchProperty::Colour, "innerbackcolor", "Inner Background Color", 0x000000},
    {SwitchProperty::Colour, "handlestartcolor", "Handle Start Color", 0xC0FFFF},
    {SwitchProperty::Colour, "handleendcolor", "Handle End Color", 0x009300},
    {SwitchProperty::CloseOpen, "direction", "Button Direction", 1},
};

} // namespace

class Switch15 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch15(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A fresh record is made for each paint, so the outline value the painter stores does not
        // carry over to the next one.
        paintRecord(gui_switch15, switch15_layout, switch15_record_t{});
    }
};

class Switch15Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch15", QT_TRANSLATE_NOOP("Switch15Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch15Plugin", "Switch15"), nullptr,
                                                 wpCreate<Switch15>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch15_init)

#include "switch15.moc"
