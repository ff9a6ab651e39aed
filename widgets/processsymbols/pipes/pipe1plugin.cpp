// The plug-in of the pipe elbow "cross".
#include "elbow_runtime.h"
#include "pipepiece.h"
#include "symplugin.h"

class cross : public PipePieceWidget
{
    Q_OBJECT
public:
    // The class name is read from the static meta-object because the virtual metaObject() would
    // not yet answer for cross while the base is being constructed.
    explicit cross(QWidget *parent = nullptr)
        : PipePieceWidget(parent, staticMetaObject.className())
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The properties are read again on each paint. A direction outside 96 to 99, or a
        // pipewidth of 0, leaves the picture empty.
        paintPreview([this](void *gc, uint32_t topLeft, uint32_t bottomRight) {
            gui_cross(gc, topLeft, bottomRight, word("startcolor"), word("endcolor"),
                      static_cast<int>(word("direction")), static_cast<int>(word("pipewidth")));
        });
    }
};

class Pipe1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static, so the reference returned stays valid after the call.
        static const HmiWidgetPluginInfo info = {"cross", QT_TRANSLATE_NOOP("Pipe1Plugin", "Pipes"),
                                                 QT_TRANSLATE_NOOP("Pipe1Plugin", "Pipe1"), nullptr, wpCreate<cross>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(cross_init)

#include "pipe1plugin.moc"
