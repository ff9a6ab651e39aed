/*
 * Describes the real-time curve to the shared trend-chart routines and adds the properties that
 * belong to this widget alone, such as the data source and the file settings. Painting, saving and
 * loading forward to the shared routines with the same frame description, so these steps agree on
 * the record property "logname". The list of log names stays in the widget between paints.
 */
#include "curve.h"

#include "chartframe.h"
#include "recordchoice.h"

namespace {

// The initializers are positional and must follow the member order of ChartFrame. The captions are
// only marked for translation here, since no translator is installed when this constant is built.
const trends::ChartFrame kFrame = {
    "curve",
    QT_TRANSLATE_NOOP("curve", "Realtime curve basic properties"),
    QT_TRANSLATE_NOOP("curve", "Curve properties"),
    QT_TRANSLATE_NOOP("curve", "Curve indicator properties"),
    QT_TRANSLATE_NOOP("curve", "curve number"),
    "logname",
    QT_TRANSLATE_NOOP("curve", "real data record name"),
    &curve::recordChoiceList,
};

} // namespace

curve::curve(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr(kFrame.basicGroup);
    // The frame rows are declared in two calls so that "xmaxpoints" comes between "maxvalue" and
    // "xpoints" in the order of declaration.
    trends::declareFrameRows(this, kFrame, {"minvalue", "maxvalue"});
    addProperty(QStringLiteral("xmaxpoints"), tr("horizontal max points"), group, QStringLiteral("ushort"), 50, false);
    trends::declareFrameRows(this, kFrame,
                             {"xpoints", "hlines", "vlines", "framehspace", "framevspace", "bkcolor", "framecolor",
                              "hlinecolor", "vlinecolor", "textcolor"});
    trends::declareCurveNumber(this, kFrame);
    // The stored value is the position in this list, with "In memory" as 0 and "File" as 1, so the
    // order of the entries is part of the saved data.
    addProperty(QStringLiteral("datasource"), tr("data source"), group, QStringLiteral("uchar"),
                QStringList{tr("In memory"), tr("File")}, 0, 0, false);
    trends::declareRecord(this, kFrame, m_recordNames);
    addProperty(QStringLiteral("filepath"), tr("file save path"), group, QStringLiteral("char"),
                QStringList{tr("Internal flash"), tr("external storage card")}, 0, 0, true);
    addProperty(QStringLiteral("filename"), tr("file name"), group, QStringLiteral("string"), QString(), true);
    addProperty(QStringLiteral("startpoint"), tr("start point"), group, QStringLiteral("ulong"), 0, true);
    trends::declareCurvesAndIndicator(this, kFrame);
}

// The frame description points at this function, so it has to stay static.
QStringList curve::recordChoiceList()
{
    return trends::dataLogNames();
}

void curve::paintEvent(QPaintEvent *)
{
    trends::paintChart(this, kFrame, m_recordNames);
}

bool curve::saveProperty(QXmlStreamWriter &writer, QString name)
{
    return trends::saveRecord(this, kFrame, writer, name);
}

bool curve::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    return trends::loadRecord(this, kFrame, name, value);
}
