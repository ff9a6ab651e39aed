// The plug-in class of the widget "alarmwnd"; it hands the form-editor core
// to the widgets it creates. The runtime core draws the alarm window itself.
#include "alarmwnd.h"

#include "coreplugin.h"

class AlarmwndPlugin : public HmiCoreWidgetPlugin<alarmwnd>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"alarmwnd", QT_TRANSLATE_NOOP("AlarmwndPlugin", "Alarm"),
                                                 QT_TRANSLATE_NOOP("AlarmwndPlugin", "Alarm Window"),
                                                 ":/alarm/alarmwnd", nullptr};
        return info;
    }
};

WP_RUNTIME_EXPORTS(wpNoRuntimeClass)

#include "alarmwndplugin.moc"
