// reactor1, the reactor vessel with legs: design-time widget and plug-in
// class.
#include "reactorwidget.h"
#include "symplugin.h"

class reactor1 : public ProcessSymbolWidget
{
    Q_OBJECT
public:
    explicit reactor1(QWidget *parent = nullptr)
        : ProcessSymbolWidget(parent)
    {
        declareSymbol(staticMetaObject.className(), "Reactor", reactorLegProperties);
    }

protected:
    // The record starts zeroed and reactorLegLayout names all six of its fields. The body colours
    // do not reach the heads in the plug-in: outside the panel build gui_reactor1 shades those
    // from white to black.
    void paintEvent(QPaintEvent *) override { paintRecord(gui_reactor1, reactorLegLayout, reactor1_record_t{}); }
};

class reactor1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built once, on the first call, and returned by reference afterwards. The name "reactor1"
        // must stay equal to the one reactor1_init registers.
        static const HmiWidgetPluginInfo info = {"reactor1", QT_TRANSLATE_NOOP("reactor1Plugin", "Reactor"),
                                                 QT_TRANSLATE_NOOP("reactor1Plugin", "Reactor1"), nullptr,
                                                 wpCreate<reactor1>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(reactor1_init)

#include "reactor1.moc"
