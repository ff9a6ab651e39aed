// The plug-in class of the widget "arrowline".
#include "arrowline.h"
#include "arrowline_runtime.h"
#include "wpplugin.h"

// Q_OBJECT in a .cpp file is why the moc output is included at the end.
class arrowlinePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built once at the first call, so the returned reference stays valid; the macros mark the
        // texts for translation without translating them.
        static const HmiWidgetPluginInfo info = {"arrowline", QT_TRANSLATE_NOOP("arrowlinePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("arrowlinePlugin", "Arrow"), nullptr,
                                                 wpCreate<arrowline>};
        return info;
    }
};

// Unlike the other widgets here, this one hands over a runtime class to register.
WP_RUNTIME_EXPORTS(arrowline_init)

#include "arrowlineplugin.moc"
