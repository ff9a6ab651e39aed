// The plug-in class of the widget "alarmhiswnd"; it hands the form-editor
// core to the widgets it creates. The runtime core draws the alarm history
// window itself.
#include "alarmhiswnd.h"

#include "coreplugin.h"

class AlarmhiswndPlugin : public HmiCoreWidgetPlugin<alarmhiswnd>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"alarmhiswnd", QT_TRANSLATE_NOOP("AlarmhiswndPlugin", "Alarm"),
                                                 QT_TRANSLATE_NOOP("AlarmhiswndPlugin", "Alarm History Window"),
                                                 ":/alarmhis/alarmhistory", nullptr};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "alarmhiswndplugin.moc"
