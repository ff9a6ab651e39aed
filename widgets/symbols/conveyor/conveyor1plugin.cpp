// The plug-in of the belt conveyor "transport1".
#include "conveyor_runtime.h"
#include "symplugin.h"
#include "symwidget.h"

// Offers the belt conveyor in the designer and previews it with gui_transport1, which the runtime
// draw callback also calls. The constructor adds two colour properties, and paintEvent reads them
// back by name into a transport_colors before drawing.
class transport1 : public SymbolWidget
{
    Q_OBJECT
public:
    explicit transport1(QWidget *parent = nullptr)
        : SymbolWidget(parent)
    {
        Init();
        const QString group = tr("Transport");
        const QString type = QStringLiteral("ulong");
        // White wheels and black lines equal the fallbacks in transport1_draw, so a missing
        // property looks the same as an untouched one.
        addProperty(QStringLiteral("backcolor"), tr("Wheel Color"), group, type, QColor(255, 255, 255), true);
        addProperty(QStringLiteral("transportcolor"), tr("Transmitter Colorr"), group, type, QColor(0, 0, 0), true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        transport_colors colors;
        // The panel build draws white wheels whatever this colour is, so a wheel colour set here
        // shows only in the other builds.
        colors.wheel = word("backcolor");
        colors.line = word("transportcolor");
        const _hmi_rect_t rect = preview.rect();
        gui_transport1(preview.gc(), &rect, &colors);
    }
};

class transports1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"transport1", QT_TRANSLATE_NOOP("transports1Plugin", "Others"),
                                                 QT_TRANSLATE_NOOP("transports1Plugin", "Transport"), nullptr,
                                                 wpCreate<transport1>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(transport1_register)

#include "conveyor1plugin.moc"
