// The plug-in of the pipe symbol "cross5".
#include "pipewidget.h"
#include "symplugin.h"
#include "tees_runtime.h"

class cross5 : public PipeWidget
{
    Q_OBJECT
public:
    // With true, PipeWidget adds the direction property between the end colour and the pipe width.
    // The string is the context in which the property labels are translated.
    explicit cross5(QWidget *parent = nullptr)
        : PipeWidget(parent, "cross5", true)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        // Both colours are looked up by property name at each paint and not cached in this class,
        // so the names must match those PipeWidget adds.
        gui_cross5(preview.gc(), preview.topLeft(), preview.bottomRight(), word("startcolor"), word("endcolor"));
    }
};

class Pipe5Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"cross5", QT_TRANSLATE_NOOP("Pipe5Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe5Plugin", "Pipe5"), nullptr, wpCreate<cross5>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(cross5_init)

#include "pipe5plugin.moc"
