// The plug-in class of the widget "digitled".
#include "digitled.h"
#include "digitled_runtime.h"
#include "symplugin.h"

// Describes the digit LED widget to Qt Designer through one constant record, while the runtime
// half is handed over as digitled_init.
class DigitledPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static because a reference to it is returned; it must outlive the call.
        static const HmiWidgetPluginInfo info = {"digitled", QT_TRANSLATE_NOOP("DigitledPlugin", "Digitron"),
                                                 QT_TRANSLATE_NOOP("DigitledPlugin", "Digitron"), ":/digit/digitled",
                                                 wpCreate<digitled>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(digitled_init)

#include "digitledplugin.moc"
