// Switch13, the lever switch on a plate: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Go by the captions to see when a lever colour shows: opencolor, "Switch Close Color", is used in
// state 0 and closecolor, "Switch Open Color", in state 1. The direction row passes 1, for which
// gui_switch13 draws the lever in the upper part.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xC0C0C0},
    {SwitchProperty::Colour, "innerstartbackcolor", "Inner Background Begin Color", 0xFFFFFF},
    {SwitchProperty::Colour, "innerendbackcolor", "Inner Background End Color", 0x000000},
    {SwitchProperty::Colour, "opencolor", "Switch Close Color", 0x00FF00},
    {SwitchProperty::Colour, "closecolor", "Switch Open Color", 0xFF0000},
    {SwitchProperty::UpDown, "direction", "Button Direction", 1},
};

} // namespace

class Switch13 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch13(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        switch13_record_t record;
        // Plain zeroing would not do here: the two ellipse colours have words in the layout but no
        // row in kProperties, so readRecord leaves them as they are. Zeroed, both ends of the
        // bezel gradient would be black.
        switch13_record_init(&record);
        paintRecord(gui_switch13, switch13_layout, record);
    }
};

class Switch13Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Initialised on the first call and reused after that.
        static const HmiWidgetPluginInfo info = {"Switch13", QT_TRANSLATE_NOOP("Switch13Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch13Plugin", "Switch13"), nullptr,
                                                 wpCreate<Switch13>};
        return info;
    }
};

// Has to match the registrar name in switch13_runtime.c.
WP_RUNTIME_EXPORTS(switch13_init)

#include "switch13.moc"
