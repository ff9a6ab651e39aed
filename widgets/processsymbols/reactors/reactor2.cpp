// reactor2, the reactor vessel with lid and side bars: design-time widget and plug-in
// class.
#include "reactorwidget.h"
#include "symplugin.h"

class reactor2 : public ProcessSymbolWidget
{
    Q_OBJECT
public:
    explicit reactor2(QWidget *parent = nullptr)
        : ProcessSymbolWidget(parent)
    {
        // This is the table reactor1 declares too, so an edit to a name or default there changes
        // both widgets.
        declareSymbol(staticMetaObject.className(), "Reactor", reactorLegProperties);
    }

protected:
    // Takes reactor1's record type and layout, since gui_reactor2 reads the same six colours. The
    // side bars follow the body colours, while the plug-in's cap is shaded from white to black
    // whatever the properties say.
    void paintEvent(QPaintEvent *) override { paintRecord(gui_reactor2, reactorLegLayout, reactor1_record_t{}); }
};

class reactor2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"reactor2", QT_TRANSLATE_NOOP("reactor2Plugin", "Reactor"),
                                                 QT_TRANSLATE_NOOP("reactor2Plugin", "Reactor2"), nullptr,
                                                 wpCreate<reactor2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(reactor2_init)

#include "reactor2.moc"
