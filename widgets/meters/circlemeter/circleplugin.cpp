// The plug-in class of the widget "circleMeter".
#include "circlemeter.h"
#include "circlemeter_runtime.h"
#include "symplugin.h"

// Describes the circle meter to Qt Designer through info, with its icon path and
// wpCreate<circleMeter> as factory, and names circleMeter_init as the runtime export.
class CirclePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static because info returns a reference; QT_TRANSLATE_NOOP only marks the texts for
        // translation.
        static const HmiWidgetPluginInfo info = {"circleMeter", QT_TRANSLATE_NOOP("CirclePlugin", "Meter"),
                                                 QT_TRANSLATE_NOOP("CirclePlugin", "CircleMeter"),
                                                 ":/circle/circle.png", wpCreate<circleMeter>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(circleMeter_init)

#include "circleplugin.moc"
