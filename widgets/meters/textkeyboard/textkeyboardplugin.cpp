// The plug-in class of the widget "textkeyboard".
#include "symplugin.h"
#include "textkeyboard.h"
#include "textkeyboard_runtime.h"

// Joins the designer's widget and the runtime class, which must both carry the name
// "textkeyboard".
class TextkeyboardPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Initialised once, so the returned reference stays valid after the call.
        static const HmiWidgetPluginInfo info = {"textkeyboard", QT_TRANSLATE_NOOP("TextkeyboardPlugin", "Keyboard"),
                                                 QT_TRANSLATE_NOOP("TextkeyboardPlugin", "Textkeyboard"),
                                                 ":/textkey/keyboard", wpCreate<textkeyboard>};
        return info;
    }
};

// Hands over the routine that registers the keyboard for run time, unlike the input fields, which
// pass wpNoRuntimeClass.
SYM_RUNTIME_EXPORTS(textkeyboard_init)

#include "textkeyboardplugin.moc"
