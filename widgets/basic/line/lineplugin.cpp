// The plug-in class of the widget "line".
#include "line.h"
#include "wpplugin.h"

// Because Q_OBJECT stands in a source file, the .moc include at the end has to stay.
class LinePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept, so the returned reference stays valid; the texts are
        // only marked for translation here.
        static const HmiWidgetPluginInfo info = {"line", QT_TRANSLATE_NOOP("LinePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("LinePlugin", "Line"), nullptr,
                                                 wpCreate<line>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "lineplugin.moc"
