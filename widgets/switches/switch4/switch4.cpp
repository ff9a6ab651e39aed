// Switch4, the plain bevelled switch: design-time widget and plug-in class.
#include "switches.h"
#include "switchwidget.h"
#include "wpplugin.h"

// Shows the bevelled panel in the designer with gui_switch4, the routine the runtime draw callback
// also uses. Its property table is the plain bevel one, while the record type and layout are those
// of the arrow buttons.
class Switch4 : public SwitchWidget
{
    Q_OBJECT
public:
    explicit Switch4(QWidget *parent = nullptr)
        : SwitchWidget(parent)
    {
        declareSwitch(staticMetaObject.className(), switchPlainBevelProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRecord(gui_switch4, switch_bevel_layout, switch_bevel_record_t{});
    }
};

class Switch4Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // QT_TRANSLATE_NOOP only marks the text and leaves it untranslated; a later lookup needs
        // the same context, "Switch4Plugin".
        static const HmiWidgetPluginInfo info = {"Switch4", QT_TRANSLATE_NOOP("Switch4Plugin", "Switch"),
                                                 QT_TRANSLATE_NOOP("Switch4Plugin", "Switch4"), nullptr,
                                                 wpCreate<Switch4>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(switch4_init)

#include "switch4.moc"
