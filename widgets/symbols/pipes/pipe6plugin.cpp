// The plug-in of the pipe symbol "cross6".
#include "pipewidget.h"
#include "symplugin.h"
#include "tees_runtime.h"

// Both classes here carry Q_OBJECT inside a source file, so the moc output has to be included
// after them at the end; without it their meta-object code would be missing at link time.
class cross6 : public PipeWidget
{
    Q_OBJECT
public:
    explicit cross6(QWidget *parent = nullptr)
        : PipeWidget(parent, "cross6", true)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        gui_cross6(preview.gc(), preview.topLeft(), preview.bottomRight(), word("startcolor"), word("endcolor"));
    }
};

class Pipe6Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"cross6", QT_TRANSLATE_NOOP("Pipe6Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe6Plugin", "Pipe6"), nullptr, wpCreate<cross6>};
        // Built on the first call and kept for the life of the plug-in, since callers get a
        // reference to it.
        return info;
    }
};

SYM_RUNTIME_EXPORTS(cross6_init)

#include "pipe6plugin.moc"
