// The plug-in class of the widget "rectangle".
#include "rectangle.h"
#include "wpplugin.h"

// The .moc include on the last line belongs to this class, because Q_OBJECT is used in a source
// file.
class RectanglePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // The captions stay untranslated here; the macro only marks them under "RectanglePlugin".
        static const HmiWidgetPluginInfo info = {"rectangle", QT_TRANSLATE_NOOP("RectanglePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("RectanglePlugin", "Rectangle"), nullptr,
                                                 wpCreate<rectangle>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "rectangleplugin.moc"
