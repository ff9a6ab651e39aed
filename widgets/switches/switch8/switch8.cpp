// Switch8, the round button with an arrow left: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

namespace {

// Previews the round arrow-left button from three colours. The constructor declares this table,
// and a repaint passes gui_switch8, the layout and a zeroed record to paintRecord; the runtime
// draw callback uses the same routine.
const SwitchProperty kProperties[] = {
    {SwitchProperty::Colour, "backcolor", "Background Color", 0x666666},
    {SwitchProperty::Colour, "forecolor", "Foreground Color", 0xC0C0C0},
    {SwitchProperty::Colour, "arrowcolor", "Arrow Color", 0xFFFF00},
};

} // namespace

// Unlike the bevelled switches, it brings its own property table. That table sits in an unnamed
// namespace, so the kProperties of Switch9 can be linked beside it without a clash.
class Switch8 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch8(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Layout and record type belong together; Switch9 uses the same pair.
        paintRecord(gui_switch8, switch8_layout, switch8_record_t{});
    }
};

class Switch8Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch8", QT_TRANSLATE_NOOP("Switch8Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch8Plugin", "Switch8"), nullptr,
                                                 wpCreate<Switch8>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch8_init)

#include "switch8.moc"
