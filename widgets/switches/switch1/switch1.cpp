// Switch1, the bevelled push button: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// The unnamed namespace lets other switches use the name kProperties for their own tables. With no
// bound written, a new row is counted by itself. The btn rows colour and size the inner button,
// the rows without that prefix the outer frame.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "General Background Color", 0xD2597D},
    {SwitchProperty::Colour, "btnbackcolor", "Button Background Color", 0x0098D9},
    {SwitchProperty::Colour, "btnshadowcolor1", "Top Button Shadow Color", 0x6FD3FF},
    {SwitchProperty::Colour, "btnshadowcolor2", "Bottom Button Shadow Color", 0x00405B},
    {SwitchProperty::Colour, "shadowcolor1", "Top Shadow Color", 0xF3D3DD},
    {SwitchProperty::Colour, "shadowcolor2", "Bottom Shadow Color", 0x77203A},
    {SwitchProperty::UpDown, "direction", "Button Direction", 0},
    {SwitchProperty::Number, "shadowwidth", "Shadow Width", 6},
    {SwitchProperty::Number, "btnshadowwidth", "Button Shadow Width", 3},
};

} // namespace

class Switch1 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch1(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        // The class name, "Switch1", becomes the translation context of captions and choices, so
        // renaming the class detaches existing translations.
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The empty braces zero the record, so a word for which the widget has no property is
        // drawn as 0.
        paintRecord(gui_switch1, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. QT_TRANSLATE_NOOP merely marks the texts for extraction and leaves them
        // untranslated.
        static const HmiWidgetPluginInfo info = {"Switch1", QT_TRANSLATE_NOOP("Switch1Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch1Plugin", "Switch1"), nullptr,
                                                 wpCreate<Switch1>};
        return info;
    }
};

// This is the name given to SWITCH_REGISTRAR in switch1_runtime.c; change both together.
WP_RUNTIME_EXPORTS(switch1_init)

#include "switch1.moc"
