// The plug-in class of the widget "button".
#include "button.h"
#include "wpplugin.h"

// The moc include at the end is needed because this Q_OBJECT class stands in a .cpp file.
class ButtonPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Being static, the record is filled at the first call and can be returned by reference.
        static const HmiWidgetPluginInfo info = {"button", QT_TRANSLATE_NOOP("ButtonPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("ButtonPlugin", "Button"), nullptr,
                                                 wpCreate<button>};
        return info;
    }
};

// The placeholder stands where another widget names its registration function.
WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "buttonplugin.moc"
