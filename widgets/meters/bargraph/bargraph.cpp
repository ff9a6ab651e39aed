/*
 * Declares the graph's editable properties with their defaults, and paints the preview by packing
 * the current values into a bargraph_data_t for gui_BarGraph. The runtime class looks the same
 * properties up by name and reads them at fixed widths, so names and type words here must change
 * together with bargraph_runtime.c.
 */
#include "bargraph.h"
#include "bargraph_runtime.h"

#include <QtCore/QByteArrayList>

namespace {

// The default colour of each bar, red << 16 | green << 8 | blue.
const uint32_t kBarColors[BARGRAPH_BARS] = {0x008B8B, 0x404000, 0x8B0000, 0xC09E7D, 0x00D7FF, 0x0000FF,
                                            0x000000, 0x5BADFF, 0x00FF00, 0xCBC0FF, 0x2068FF, 0x8E8E38,
                                            0x8CB4D2, 0x00FFFF, 0xEEEEAF, 0x00008B};

// Numbers run from 1 while arrays run from 0: bar index 2 gives "chart_color3".
QString numbered(const char *name, int n)
{
    return QString::fromLatin1(name).arg(n);
}

} // namespace

BarGraph::BarGraph(QWidget *parent)
    : SymbolWidget(parent)
{
    Init();
    const QString group = tr("BarGraph");
    const QString ulong = QStringLiteral("ulong"), string = QStringLiteral("string");
    for (int n = 1; n <= BARGRAPH_BARS; ++n) {
        const uint32_t rgb = kBarColors[n - 1];
        addVarProperty(numbered("varname%1", n), tr("variable name%1").arg(n), group, QString(), true);
        addProperty(numbered("chart_color%1", n), tr("variable color%1").arg(n), group, ulong,
                    QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)), false);
        addProperty(numbered("text_value%1", n), tr("variable description%1").arg(n), group, string, QString(), true);
    }
    addProperty(QStringLiteral("text_color"), tr("text color"), group, ulong, QColor(0, 0, 0), false);
    addProperty(QStringLiteral("up_limit"), tr("Y-axis max value"), group, QStringLiteral("float"), 100.0f, true);
    addProperty(QStringLiteral("down_limit"), tr("Y-axis min value"), group, QStringLiteral("float"), 0.0f, true);
    // At the default of 0 the preview shows axes and labels but no bars.
    addProperty(QStringLiteral("use_num"), tr("variable number"), group, ulong, 0, true);
}

BarGraph::~BarGraph() = default;

void BarGraph::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    bargraph_data_t d{};
    unsigned int count = 0;
    getPropertyValue(QStringLiteral("use_num"), count);
    // Bounds the fixed arrays of d: 20 becomes 16.
    d.count = count > BARGRAPH_BARS ? BARGRAPH_BARS : count;
    QByteArrayList texts;
    for (uint32_t i = 0; i < d.count; ++i) {
        const int n = int(i) + 1;
        // With limits 0 and 100 the bar fills 40/100 of the plot height; with a lower limit of 50
        // it is drawn at full height.
        d.values[i] = 40.0f;
        getPropertyValue(numbered("chart_color%1", n), d.colors[i]);
        QByteArray text;
        getPropertyValue(numbered("text_value%1", n), text);
        texts << text;
    }
    // d.texts only borrows the bytes, so texts must stay alive and unchanged until gui_BarGraph
    // returns.
    for (uint32_t i = 0; i < d.count; ++i)
        d.texts[i] = texts.at(int(i)).constData();
    getPropertyValue(QStringLiteral("text_color"), d.text_color);
    getPropertyValue(QStringLiteral("up_limit"), d.up);
    getPropertyValue(QStringLiteral("down_limit"), d.down);
    gui_BarGraph(preview.gc(), preview.topLeft(), preview.bottomRight(), &d);
}
