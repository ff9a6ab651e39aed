// The plug-in of the reactor symbol "reactor3".
#include "reactorcolors.h"
#include "symplugin.h"

// Sets up a widget around gui_reactor3, the routine the runtime draw callback also uses, and gives
// the plug-in base its name, texts and factory.
class reactor3 : public ColorSymbolWidget
{
    Q_OBJECT
public:
    // The count 2 stops before "polygoncolor", the third table entry, because gui_reactor3 never
    // reads that field.
    explicit reactor3(QWidget *parent = nullptr)
        : ColorSymbolWidget(parent, "reactor3", "Reactor", kReactorColors, 2,
                            symbolRoutine<reactor_colors, gui_reactor3>)
    {
    }
};

class reactor3Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"reactor3", QT_TRANSLATE_NOOP("reactor3Plugin", "Reactor"),
                                                 QT_TRANSLATE_NOOP("reactor3Plugin", "Reactor3"), nullptr, wpCreate<reactor3>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(reactor3_init)

#include "reactor3plugin.moc"
