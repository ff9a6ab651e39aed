// The plug-in of the pipe tee "cross4".
#include "junctions_runtime.h"
#include "pipepiece.h"
#include "symplugin.h"

class cross4 : public PipePieceWidget
{
    Q_OBJECT
public:
    explicit cross4(QWidget *parent = nullptr)
        : PipePieceWidget(parent, staticMetaObject.className())
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Only the downward branch is drawn, so the strip above the through pipe stays empty: in
        // an 80-pixel square q = 80 / 2 / 2 = 20, and the top 20 rows are left alone.
        paintPreview([this](void *gc, uint32_t topLeft, uint32_t bottomRight) {
            gui_cross4(gc, topLeft, bottomRight, word("startcolor"), word("endcolor"));
        });
    }
};

class Pipe4Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // QT_TRANSLATE_NOOP marks the texts for extraction but leaves them untranslated here, so
        // translation has to happen where they are shown.
        static const HmiWidgetPluginInfo info = {"cross4", QT_TRANSLATE_NOOP("Pipe4Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe4Plugin", "Pipe4"), nullptr, wpCreate<cross4>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(cross4_init)

#include "pipe4plugin.moc"
