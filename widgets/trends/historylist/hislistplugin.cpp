// The plug-in class of the widget "hislist"; it hands the form-editor core
// to the widgets it creates. The runtime core draws the history list
// itself.
#include "hislist.h"

#include "coreplugin.h"

class HislistPlugin : public HmiCoreWidgetPlugin<hislist>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"hislist", QT_TRANSLATE_NOOP("HislistPlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("HislistPlugin", "History listview"), nullptr,
                                                 nullptr};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "hislistplugin.moc"
