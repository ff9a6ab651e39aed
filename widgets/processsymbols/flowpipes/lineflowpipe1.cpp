// lineflowpipe1, the horizontal line flow pipe: design-time widget and
// plug-in class.
#include "flowpipewidget.h"
#include "symplugin.h"

// The two direction texts and the drawing routine are all that set this pipe apart from the
// vertical one.
class lineflowpipe1 : public FlowPipeWidget
{
    Q_OBJECT
public:
    // The class name doubles as translation context, so it has to equal the context in the
    // QT_TRANSLATE_NOOP marks. The order of the texts fixes their index: flow_pipe negates the
    // phase for index 0, so a phase of 3 shifts the blocks by -3 along x.
    explicit lineflowpipe1(QWidget *parent = nullptr)
        : FlowPipeWidget(parent, staticMetaObject.className(), QT_TRANSLATE_NOOP("lineflowpipe1", "FLOW_LEFT"),
                         QT_TRANSLATE_NOOP("lineflowpipe1", "FLOW_RIGHT"))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { paintFlowPipe(gui_lineflowpipe1); }
};

class lineflowpipe1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static because info() returns a reference that must outlive the call.
        static const HmiWidgetPluginInfo info = {"lineflowpipe1",
                                                 QT_TRANSLATE_NOOP("lineflowpipe1Plugin", "Lineflowpipe"),
                                                 QT_TRANSLATE_NOOP("lineflowpipe1Plugin", "Lineflowpipe1"), nullptr,
                                                 wpCreate<lineflowpipe1>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(lineflowpipe1_init)

#include "lineflowpipe1.moc"
