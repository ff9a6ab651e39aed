// The plug-in of the pipe symbol "cross3".
#include "pipewidget.h"
#include "symplugin.h"
#include "tees_runtime.h"

// The widget goes by "cross3" in its class name, translation context and runtime initialiser; only
// the plug-in class and its marked text say Pipe3.
class cross3 : public PipeWidget
{
    Q_OBJECT
public:
    explicit cross3(QWidget *parent = nullptr)
        : PipeWidget(parent, "cross3", true)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        // Only the two colours are passed on, so the direction and pipewidth properties that
        // PipeWidget adds do not reach this drawing call.
        gui_cross3(preview.gc(), preview.topLeft(), preview.bottomRight(), word("startcolor"), word("endcolor"));
    }
};

class Pipe3Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"cross3", QT_TRANSLATE_NOOP("Pipe3Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe3Plugin", "Pipe3"), nullptr, wpCreate<cross3>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(cross3_init)

#include "pipe3plugin.moc"
