// The plug-in of the reactor symbol "reactor5".
#include "reactorcolors.h"
#include "symplugin.h"

// Sets up a widget around gui_reactor5, shared with the runtime draw callback, and gives the
// plug-in base its name, texts and factory.
class reactor5 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    // The count 3 takes in the whole colour table, since gui_reactor5 fills its side pieces with
    // the polygon colour.
    explicit reactor5(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "reactor5", "Reactor", kReactorColors, 3,
                            symbolRoutine<reactor_colors, gui_reactor5>)
    {
    }
};

class reactor5Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"reactor5", QT_TRANSLATE_NOOP("reactor5Plugin", "Reactor"),
                                                 QT_TRANSLATE_NOOP("reactor5Plugin", "Reactor5"), nullptr, wpCreate<reactor5>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(reactor5_init)

#include "reactor5plugin.moc"
