// The plug-in class of the widget "textinput". The runtime core shows and
// operates text input fields itself: the library registers no runtime
// class.
#include "symplugin.h"
#include "textinput.h"

class TextinputPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"textinput", QT_TRANSLATE_NOOP("TextinputPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("TextinputPlugin", "Text input"),
                                                 ":/textinput/inputtext", wpCreate<textinput>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "textinputplugin.moc"
