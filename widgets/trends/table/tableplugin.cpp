// The plug-in class of the widget "table"; the library also registers the
// runtime class of the same name.
#include "table.h"
#include "table_runtime.h"

#include "wpplugin.h"

class tablePlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"table", QT_TRANSLATE_NOOP("tablePlugin", "Basic Widgets"),
                                                 QT_TRANSLATE_NOOP("tablePlugin", "Table"), nullptr,
                                                 wpCreate<table>};
        return info;
    }
};

WP_RUNTIME_EXPORTS(table_init)

#include "tableplugin.moc"
