// The plug-in of the pipe symbol "cross7".
#include "pipewidget.h"
#include "symplugin.h"
#include "diagonals_runtime.h"

class cross7 : public PipeWidget
{
    Q_OBJECT
public:
    explicit cross7(QWidget *parent = nullptr)
        : PipeWidget(parent, "cross7", true)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        // A negative width counts as 0 in gui_diagonal, which then draws just the centre line; one
        // above the widget's width is cut to it. With the default of 20 the half width is 10, so
        // line pairs 0 to 10 cover 21 columns along the x axis, offsets -10 to 10.
        gui_cross7(preview.gc(), preview.topLeft(), preview.bottomRight(), word("startcolor"), word("endcolor"),
                   int(word("pipewidth")));
    }
};

class Pipe7Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"cross7", QT_TRANSLATE_NOOP("Pipe7Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe7Plugin", "Pipe7"), nullptr, wpCreate<cross7>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(cross7_init)

#include "pipe7plugin.moc"
