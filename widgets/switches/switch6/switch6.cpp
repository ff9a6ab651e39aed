// Switch6, the bevelled push button with an arrow left: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Previews the arrow-left button: the constructor declares the shared press and release
// properties, and a repaint sends gui_switch6 with the bevel layout through paintRecord. The
// plug-in class hands out one description, whose last entry creates the widget.
class Switch6 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch6(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        // className() gives "Switch6", the same text as the first entry in info(); renaming the
        // class changes only this one.
        declareSwitch(staticMetaObject.className(), switchPressReleaseProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch6, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch6Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"Switch6", QT_TRANSLATE_NOOP("Switch6Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch6Plugin", "Switch6"), nullptr,
                                                 wpCreate<Switch6>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch6_init)

#include "switch6.moc"
