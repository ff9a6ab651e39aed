// The plug-in of the motor symbol "motor2".
#include "motorcolors.h"
#include "symplugin.h"

// Shares the colour table and the colour struct with motor1, so a new motor colour affects both.
// Only the routine differs: gui_motor2 places its pieces on a grid of 250 by 150 units.
class motor2 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    explicit motor2(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "motor2", "Motor", kMotorColors, 1,
                            symbolRoutine<motor_colors, gui_motor2>)
    {
    }
};

class motor2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // QT_TRANSLATE_NOOP only marks the texts for extraction under the context motor2Plugin;
        // what is stored here is still the source text.
        static const HmiWidgetPluginInfo info = {"motor2", QT_TRANSLATE_NOOP("motor2Plugin", "Motor"),
                                                 QT_TRANSLATE_NOOP("motor2Plugin", "Motor2"), nullptr, wpCreate<motor2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(motor2_init)

#include "motor2plugin.moc"
