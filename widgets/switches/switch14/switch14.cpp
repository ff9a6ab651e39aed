// Switch14, the rocker switch: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Makes the rocker available in Qt Designer, with editable colours and state. The constructor
// hands this table to declareSwitch, painting gives paintRecord the runtime painter, its layout
// and an empty record, and the plug-in class supplies the names and the factory for the widget.
// The runtime's entry point, switch14_init, is named here for export as well.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xE6E6FA},
    {SwitchProperty::Colour, "innerbackcolor", "Inner Background Color", 0xFFFFFF},
    {SwitchProperty::Colour, "innershadowcolor", "Shadow Color", 0x7F7F7F},
    {SwitchProperty::Colour, "openshadowcolor", "Open Shadow Color", 0xE6E6FA},
    {SwitchProperty::Colour, "closeshadowcolor", "Close Shadow Color", 0xC0C0C0},
    {SwitchProperty::Colour, "opencolor", "Switch Open Color", 0xFF0000},
    {SwitchProperty::Colour, "closecolor", "Switch Close Color", 0x00FF00},
    {SwitchProperty::UpDown, "direction", "Button Direction", 1},
};

} // namespace

class Switch14 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch14(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        // Q_OBJECT gives this class a staticMetaObject of its own, so the name passed is
        // "Switch14", the same one the runtime block registers.
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch14, switch14_layout, switch14_record_t{});
    }
};

class Switch14Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static because a reference to it is returned. QT_TRANSLATE_NOOP only marks the texts for
        // translation, so they are stored untranslated.
        static const HmiWidgetPluginInfo info = {"Switch14", QT_TRANSLATE_NOOP("Switch14Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch14Plugin", "Switch14"), nullptr,
                                                 wpCreate<Switch14>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch14_init)

#include "switch14.moc"
