/*
 * Puts the chart's editable properties in the designer and draws its preview with the frame
 * routine shared with the runtime block. The constructor registers the properties, and each paint
 * reads those that shape the frame back into a temporary record for that routine, so an edit shows
 * at the next paint. The data log is held as a position in a list of names while editing but saved
 * and loaded as a name, and the paint also passes on a newly fetched list to refresh that choice.
 */
#include "xycurve.h"
#include "curve.h"

#include "recordchoice.h"

#include "guibridge.h"
#include "wppreview.h"

#include <QtGui/QPainter>

namespace {

// Shared by registration, refresh, save and load. If one of them used another spelling, the name
// conversion would no longer apply to the property that was registered.
const QString kLogName = QStringLiteral("logname");

} // namespace

xycurve::xycurve(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString g1 = tr("Initial X_Y Trend Curve Properties");
    const QString g2 = tr("X_Y Trend Curved Line Properties");
    const QString g3 = tr("X_Y Trend Indicator Line Properties");
    const QString ulong = QStringLiteral("ulong");
    const QString ushort = QStringLiteral("ushort");
    const QString text = QStringLiteral("string");
    const QString real = QStringLiteral("float");

    addProperty(QStringLiteral("xminvalue"), tr("Minimum X-axis Value"), g1, real, 0.0, true);
    addProperty(QStringLiteral("xmaxvalue"), tr("Maximum X-axis Value"), g1, real, 100.0, true);
    addProperty(QStringLiteral("yminvalue"), tr("Minimum Y-axis Value"), g1, real, 0.0, true);
    addProperty(QStringLiteral("ymaxvalue"), tr("Maximum Y-axis Value"), g1, real, 100.0, true);
    // The runtime sizes its buffers from this value at creation: 50 points at 8 bytes make 400
    // bytes per buffer, and with four buffers a curve takes 1600.
    addProperty(QStringLiteral("maxpoints"), tr("Maximum Number of Points"), g1, ulong, 50, false);
    addProperty(QStringLiteral("points"), tr("Number of Displayed Points"), g1, ulong, 50, true);
    addProperty(QStringLiteral("hlines"), tr("Number of Horizontal Lines"), g1, ushort, 5, true);
    addProperty(QStringLiteral("vlines"), tr("Number of Vertical Lines"), g1, ushort, 3, true);
    addProperty(QStringLiteral("frame_h_space"), tr("Horizontal Spacing"), g1, ushort, 30, true);
    addProperty(QStringLiteral("frame_v_space"), tr("Vertical Spacing"), g1, ushort, 15, true);
    addProperty(QStringLiteral("backcolor"), tr("Background Color"), g1, ulong, QColor(255, 255, 192), true);
    addProperty(QStringLiteral("forecolor"), tr("Foreground Color"), g1, ulong, QColor(255, 0, 0), true);
    addProperty(QStringLiteral("hlinecolor"), tr("Color of Horizontal Lines"), g1, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("vlinecolor"), tr("Color of Vertical Lines"), g1, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("textcolor"), tr("Text Color"), g1, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("linenum"), tr("Number of Curved Lines"), g1, ulong, 1, false);
    // The order of the entries is the stored value: 0 must stay the data log and 1 the file, as
    // the runtime record expects.
    addProperty(QStringLiteral("datasource"), tr("Data Source"), g1, QStringLiteral("uchar"),
                QStringList{tr("Real-Time Memory Record"), tr("File")}, 0, 0, false);
    // Kept as a member because later paints hand it to the refresh together with the current list.
    m_logNames = logNames();
    addProperty(kLogName, tr("real data record name"), g1, text, QStringList(m_logNames), 0, 0, false);
    addProperty(QStringLiteral("filepath"), tr("File Location"), g1, QStringLiteral("char"),
                QStringList{tr("Internal flash"), tr("External Storage card")}, 0, 0, true);
    addProperty(QStringLiteral("filename"), tr("File Name"), g1, text, QString(), true);
    addProperty(QStringLiteral("startpoint"), tr("Start Point"), g1, ulong, 0, true);

    const QStringList dotStyles{tr("squareness"), tr("triangle"), tr("single-point")};
    // All 16 sets are registered whatever "linenum" says. Property names count from 1 while the
    // runtime arrays count from 0, so "linecolor1" belongs to index 0 and "linecolor16" to index
    // 15.
    for (int n = 1; n <= XYCURVE_MAX_LINES; ++n) {
        addProperty(QStringLiteral("linecolor%1").arg(n), tr("Curve Color%1").arg(n), g2, ulong, QColor(0, 0, 0),
                    true);
        addVarProperty(QStringLiteral("dataxname%1").arg(n), tr("Variable X%1").arg(n), g2, QString(), true);
        addVarProperty(QStringLiteral("datayname%1").arg(n), tr("Variable Y%1").arg(n), g2, QString(), true);
        addProperty(QStringLiteral("dotstyle%1").arg(n), tr("Dotstyle%1").arg(n), g2, ulong, dotStyles, 0, 0, true);
        addVarProperty(QStringLiteral("valuexvarname%1").arg(n), tr("X Value Variable%1").arg(n), g3, QString(),
                       true);
        addVarProperty(QStringLiteral("valueyvarname%1").arg(n), tr("Y Value Variable%1").arg(n), g3, QString(),
                       true);
    }
    addProperty(QStringLiteral("indcolor"), tr("Color of Indicator Line"), g3, ulong, QColor(0, 0, 255), true);
    addProperty(QStringLiteral("enableind"), tr("Allow Indicator Line"), g3, QStringLiteral("uchar"), 0, true);
}

QStringList xycurve::logNames()
{
    return trends::dataLogNames();
}

void xycurve::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _qt_gui_desc_t desc = {this, &painter};

    // Zeroed because only the frame's fields are filled below; the log, buffer pointers and curve
    // settings stay null or 0, which suffices as the frame routine does not read them.
    xycurve_priv_t chart = {};
    getPropertyValue(QStringLiteral("xminvalue"), chart.xmin);
    getPropertyValue(QStringLiteral("xmaxvalue"), chart.xmax);
    getPropertyValue(QStringLiteral("yminvalue"), chart.ymin);
    getPropertyValue(QStringLiteral("ymaxvalue"), chart.ymax);
    getPropertyValue(QStringLiteral("hlines"), chart.hlines);
    getPropertyValue(QStringLiteral("vlines"), chart.vlines);
    getPropertyValue(QStringLiteral("frame_h_space"), chart.hspace);
    getPropertyValue(QStringLiteral("frame_v_space"), chart.vspace);
    getPropertyValue(QStringLiteral("backcolor"), chart.backcolor);
    getPropertyValue(QStringLiteral("forecolor"), chart.forecolor);
    getPropertyValue(QStringLiteral("hlinecolor"), chart.hlinecolor);
    getPropertyValue(QStringLiteral("vlinecolor"), chart.vlinecolor);
    getPropertyValue(QStringLiteral("textcolor"), chart.textcolor);
    // Corners are packed as (y << 16) | x, so 0 is the top left, and a corner at x 199, y 99 would
    // be 99 * 65536 + 199 = 6488263.
    xycurve_draw_frame(&desc, 0, previewCorner2(this), &chart);

    // The label and group repeat those given at registration, so a change to either text has to be
    // made in both places.
    trends::refreshChoice(this, kLogName, tr("real data record name"), tr("Initial X_Y Trend Curve Properties"),
                          logNames(), m_logNames);
}

// Handles the log choice alone and returns false for other properties, writing nothing for them.
// The name is written because a position depends on the project's current list: if "B" is second
// of two logs and another is put first, its position moves from 1 to 2, but the name still
// identifies it.
bool xycurve::saveProperty(QXmlStreamWriter &writer, QString name)
{
    if (name != kLogName)
        return false;
    trends::writeNameProperty(this, writer, name, trends::chosenName(this, name, logNames()));
    return true;
}

bool xycurve::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name != kLogName)
        return false;
    // The reverse of saving: the stored name becomes a position in the list as it is at load time.
    // The type and length arguments are not needed for this.
    setPropertyValue(name, trends::indexOfName(logNames(), value));
    return true;
}
