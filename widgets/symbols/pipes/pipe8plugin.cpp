// The plug-in of the pipe symbol "cross8".
#include "pipewidget.h"
#include "symplugin.h"
#include "diagonals_runtime.h"

class cross8 : public PipeWidget
{
    Q_OBJECT
public:
    // With false the direction property is left out, so this pipe offers only the two colours and
    // the width.
    explicit cross8(QWidget *parent = nullptr)
        : PipeWidget(parent, "cross8", false)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        // Runs the same code as cross7 with the rising flag set, which swaps the two edges. With
        // corners at x 0 and 100 and a width of 20, the centre line goes from x 10 on the bottom
        // edge to x 90 on the top edge.
        gui_cross8(preview.gc(), preview.topLeft(), preview.bottomRight(), word("startcolor"), word("endcolor"),
                   int(word("pipewidth")));
    }
};

class Pipe8Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"cross8", QT_TRANSLATE_NOOP("Pipe8Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe8Plugin", "Pipe8"), nullptr, wpCreate<cross8>};
        return info;
    }
};

// DIAGONAL_DRAW builds the name cross8_init by token pasting, so a text search finds no
// written-out definition.
SYM_RUNTIME_EXPORTS(cross8_init)

#include "pipe8plugin.moc"
