// The plug-in of the four-way pipe crossing "cross2".
#include "junctions_runtime.h"
#include "pipepiece.h"
#include "symplugin.h"

class cross2 : public PipePieceWidget
{
    Q_OBJECT
public:
    explicit cross2(QWidget *parent = nullptr)
        : PipePieceWidget(parent, staticMetaObject.className())
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // gui_cross2 works in a square: with w = 100 and h = 60 it takes the left 60 columns, r =
        // 30 and q = 15, so the through pipe spans y1 + 15 to y2 - 15 and the other 40 columns
        // stay unpainted.
        paintPreview([this](void *gc, uint32_t topLeft, uint32_t bottomRight) {
            gui_cross2(gc, topLeft, bottomRight, word("startcolor"), word("endcolor"));
        });
    }
};

class Pipe2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // "cross2" is also the name that cross2_init registers in junctions_runtime.c; change both
        // together.
        static const HmiWidgetPluginInfo info = {"cross2", QT_TRANSLATE_NOOP("Pipe2Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe2Plugin", "Pipe2"), nullptr, wpCreate<cross2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(cross2_init)

#include "pipe2plugin.moc"
