// The plug-in class of the widget "filelist"; the runtime core draws the
// file list itself.
#include "filelist.h"

#include "wpplugin.h"

class filelistPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"filelist", QT_TRANSLATE_NOOP("filelistPlugin", "Filelist"),
                                                 QT_TRANSLATE_NOOP("filelistPlugin", "Filelist"), ":/filelist/file",
                                                 wpCreate<filelist>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "filelistplugin.moc"
