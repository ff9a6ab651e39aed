// lineflowpipe2, the vertical line flow pipe: design-time widget and
// plug-in class.
#include "flowpipewidget.h"
#include "symplugin.h"

// Shares table and preview code with the horizontal pipe; the drawing routine picks the y axis.
class lineflowpipe2 : public FlowPipeWidget
{
    Q_OBJECT
public:
    // The phase is negated for index 1 here, not for index 0 as on the horizontal pipe, so the
    // order of these two texts is tied to the axis and can't be swapped alone. Renaming the class
    // also means changing the context in both marks.
    explicit lineflowpipe2(QWidget *parent = nullptr)
        : FlowPipeWidget(parent, staticMetaObject.className(), QT_TRANSLATE_NOOP("lineflowpipe2", "FLOW_TOP"),
                         QT_TRANSLATE_NOOP("lineflowpipe2", "FLOW_BOTTOM"))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { paintFlowPipe(gui_lineflowpipe2); }
};

class lineflowpipe2Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Built on the first call and kept, since callers receive a reference to it.
        static const HmiWidgetPluginInfo info = {"lineflowpipe2",
                                                 QT_TRANSLATE_NOOP("lineflowpipe2Plugin", "Lineflowpipe"),
                                                 QT_TRANSLATE_NOOP("lineflowpipe2Plugin", "Lineflowpipe2"), nullptr,
                                                 wpCreate<lineflowpipe2>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(lineflowpipe2_init)

#include "lineflowpipe2.moc"
