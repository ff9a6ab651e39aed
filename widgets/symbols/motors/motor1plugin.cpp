// The plug-in of the motor symbol "motor1".
#include "motorcolors.h"
#include "symplugin.h"

class motor1 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    // The 1 is the length of kMotorColors, and motor_colors likewise holds one word, so another
    // colour means changing the table, this count and the struct together.
    explicit motor1(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "motor1", "Motor", kMotorColors, 1,
                            symbolRoutine<motor_colors, gui_motor1>)
    {
    }
};

class motor1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static because info() returns a reference that has to outlive the call.
        static const HmiWidgetPluginInfo info = {"motor1", QT_TRANSLATE_NOOP("motor1Plugin", "Motor"),
                                                 QT_TRANSLATE_NOOP("motor1Plugin", "Motor1"), nullptr, wpCreate<motor1>};
        return info;
    }
};

// The initialiser of "motor1" is motor_init, without a number, unlike motor2_init.
SYM_RUNTIME_EXPORTS(motor_init)

#include "motor1plugin.moc"
