// The plug-in class of the widget "picture".
#include "picture.h"
#include "wpplugin.h"

// The .moc include at the end of the file supplies the meta-object code that Q_OBJECT asks for.
class PicturePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // QT_TRANSLATE_NOOP leaves the source text in the record and only marks it under the
        // context "PicturePlugin".
        static const HmiWidgetPluginInfo info = {"picture", QT_TRANSLATE_NOOP("PicturePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("PicturePlugin", "Picture"), ":/pic/picture",
                                                 wpCreate<picture>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "pictureplugin.moc"
