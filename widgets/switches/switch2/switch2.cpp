// Switch2, the bevelled push button with two bars: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Presents the two-bar push button in Qt Designer. It has no property table or record type of its
// own: the constructor uses switchPressReleaseProperties, and painting pairs switch_bevel_layout
// with gui_switch2. A change to its properties or record therefore has to be made outside this
// widget.
class Switch2 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch2(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), switchPressReleaseProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // gui_switch2 adds the bars only if switch_bevel_face returns non-zero for the record.
        paintRecord(gui_switch2, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch2", QT_TRANSLATE_NOOP("Switch2Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch2Plugin", "Switch2"), nullptr,
                                                 wpCreate<Switch2>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch2_init)

#include "switch2.moc"
