// The plug-in class of the widget "clock1".
#include "clock1.h"
#include "clock1_runtime.h"
#include "symplugin.h"

// Describes the widget to the designer in one record, with wpCreate<clock1> as its factory.
// Q_OBJECT in a .cpp file needs the .moc include at the end.
class Clock1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static, because info() hands out a reference to it.
        static const HmiWidgetPluginInfo info = {"clock1", QT_TRANSLATE_NOOP("Clock1Plugin", "Clocks"),
                                                 QT_TRANSLATE_NOOP("Clock1Plugin", "Clock1"), ":/clock/xclock.png",
                                                 wpCreate<clock1>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(clock1_init)

#include "clock1plugin.moc"
