// The plug-in class of the widget "checkbox".
#include "checkbox.h"
#include "wpplugin.h"

// Declared in a .cpp file, so the moc output has to be included below.
class CheckboxPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The static record lives on after the call, as the returned reference requires; wpCreate
        // supplies the function that makes the widget.
        static const HmiWidgetPluginInfo info = {"checkbox", QT_TRANSLATE_NOOP("CheckboxPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("CheckboxPlugin", "Checkbox"), nullptr,
                                                 wpCreate<checkbox>};
        return info;
    }
};

// No registration function is named here.
WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "checkboxplugin.moc"
