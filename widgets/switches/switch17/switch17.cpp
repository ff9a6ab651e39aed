// Switch17, the lamp switch: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Makes the single-lamp switch available in Qt Designer, with its editable properties, preview and
// factory. One rim colour serves both states, while opencolor and closecolor fill the face for
// direction 1 and 0. The variable name has no entry in the runtime's word table, which holds
// colours alone.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xC0C0C0},
    {SwitchProperty::Colour, "lightbackcolor1", "Light Background Color", 0x009300},
    {SwitchProperty::Colour, "opencolor", "Light Open Color", 0x00FF00},
    {SwitchProperty::Colour, "closecolor", "Light Close Color", 0xFF0000},
    {SwitchProperty::CloseOpen, "direction", "Button Direction", 1},
};

} // namespace

class Switch17 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch17(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch17, switch17_layout, switch17_record_t{});
    }
};

class Switch17Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept until the program ends, as callers receive a reference.
        // The wpCreate instance is stored, not called, so fetching the info makes no widget.
        static const HmiWidgetPluginInfo info = {"Switch17", QT_TRANSLATE_NOOP("Switch17Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch17Plugin", "Switch17"), nullptr,
                                                 wpCreate<Switch17>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch17_init)

#include "switch17.moc"
