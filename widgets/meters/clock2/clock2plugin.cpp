// The plug-in class of the widget "clock2".
#include "clock2.h"
#include "clock2_runtime.h"
#include "symplugin.h"

// Names the widget, its group, caption and icon for the designer, with wpCreate<clock2> to build
// instances. The .moc include below belongs to its Q_OBJECT.
class Clock2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept, since callers receive a reference.
        static const HmiWidgetPluginInfo info = {"clock2", QT_TRANSLATE_NOOP("Clock2Plugin", "Clocks"),
                                                 QT_TRANSLATE_NOOP("Clock2Plugin", "Clock2"), ":/clock2/clock2.png",
                                                 wpCreate<clock2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(clock2_init)

#include "clock2plugin.moc"
