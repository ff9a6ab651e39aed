/*
 * Describes the history curve to the shared trend-chart routines and forwards the widget's work to
 * them. The constructor declares the properties, and painting, saving and loading pass the same
 * frame description, so these steps agree on the record property "historyname". The list of record
 * names is kept in the widget and handed to each declaration and paint.
 */
#include "hiscurve.h"

#include "chartframe.h"
#include "recordchoice.h"
#include "timespan.h"

namespace {

// The initializers are positional and must follow the member order of ChartFrame. Captions stay
// untranslated here because this constant is built before a translator can be installed; the
// constructor translates the group with tr().
const trends::ChartFrame kFrame = {
    "hiscurve",
    QT_TRANSLATE_NOOP("hiscurve", "History curve basic properties"),
    QT_TRANSLATE_NOOP("hiscurve", "History curve properties"),
    QT_TRANSLATE_NOOP("hiscurve", "History curve indicator properties"),
    QT_TRANSLATE_NOOP("hiscurve", "hiscurve number"),
    "historyname",
    QT_TRANSLATE_NOOP("hiscurve", "history data record name"),
    &hiscurve::recordChoiceList,
};

} // namespace

hiscurve::hiscurve(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    trends::declareFrameRows(this, kFrame,
                             {"minvalue", "maxvalue", "xpoints", "hlines", "vlines", "framehspace", "framevspace",
                              "bkcolor", "framecolor", "hlinecolor", "vlinecolor", "textcolor"});
    const QString group = tr(kFrame.basicGroup);
    trends::declareTimeSpan(this, "hiscurve", group);
    trends::declareRecord(this, kFrame, m_recordNames);
    addProperty(QStringLiteral("redrawvar"), tr("redraw variable name"), group, QStringLiteral("string"), QString(),
                true);
    trends::declareCurveNumber(this, kFrame);
    trends::declareCurvesAndIndicator(this, kFrame);
}

// The frame description points at this function, so it has to stay static.
QStringList hiscurve::recordChoiceList()
{
    return trends::historyRecordNames();
}

void hiscurve::paintEvent(QPaintEvent *)
{
    trends::paintChart(this, kFrame, m_recordNames);
}

bool hiscurve::saveProperty(QXmlStreamWriter &writer, QString name)
{
    return trends::saveRecord(this, kFrame, writer, name);
}

bool hiscurve::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    return trends::loadRecord(this, kFrame, name, value);
}
