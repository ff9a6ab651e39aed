// The plug-in class of the widget "numkeyboard".
#include "numkeyboard.h"
#include "numkeyboard_runtime.h"
#include "symplugin.h"

// Ties the designer entry to the design-time widget through wpCreate, and the library to its
// runtime class through numkeyboard_init.
class NumkeyboardPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static because a reference to it is returned. QT_TRANSLATE_NOOP only marks the texts for
        // translation, so the record holds the source strings.
        static const HmiWidgetPluginInfo info = {"numkeyboard", QT_TRANSLATE_NOOP("NumkeyboardPlugin", "Keyboard"),
                                                 QT_TRANSLATE_NOOP("NumkeyboardPlugin", "Numkeyboard"),
                                                 ":/num/numberkey", wpCreate<numkeyboard>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(numkeyboard_init)

#include "numkeyboardplugin.moc"
