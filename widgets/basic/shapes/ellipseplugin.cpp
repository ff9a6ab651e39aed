// The plug-in class of the widget "ellipse".
#include "ellipse.h"
#include "wpplugin.h"

// Defined in a source file, so Q_OBJECT needs the .moc include at the end.
class EllipsePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // One record serves every call; the function-local static is built on the first and the
        // reference stays valid afterwards.
        static const HmiWidgetPluginInfo info = {"ellipse", QT_TRANSLATE_NOOP("EllipsePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("EllipsePlugin", "Ellipse"), nullptr,
                                                 wpCreate<ellipse>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "ellipseplugin.moc"
