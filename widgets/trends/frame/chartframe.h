// The chart frame of the history curve and the real-time curve: the block
// of HMI properties both declare (value range, grid, margins, colours, the
// number of curves, sixteen variable and colour pairs, the indicator), the
// preview with random sample curves, and the record property (the chosen
// history record or data log) that the screen file holds by name.
#ifndef CHARTFRAME_H
#define CHARTFRAME_H

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

class QHmiWidget;
class QXmlStreamWriter;

namespace trends {

// What a widget makes of the frame. Texts are source texts, translated in
// the context of the widget class.
struct ChartFrame {
    const char *context;          // the widget class name
    const char *basicGroup;       // group of the frame rows and the record
    const char *curveGroup;       // group of the variable and colour pairs
    const char *indicatorGroup;   // group of the indicator rows
    const char *curveNumCaption;  // caption of "curvenum"
    const char *recordName;       // name and caption of the record property
    const char *recordCaption;
    QStringList (*recordNames)(); // the records the property offers
};

// Declares frame rows by name, in the order given: "minvalue", "maxvalue",
// "xpoints", "hlines", "vlines", "framehspace", "framevspace", "bkcolor",
// "framecolor", "hlinecolor", "vlinecolor", "textcolor".
void declareFrameRows(QHmiWidget *widget, const ChartFrame &frame, std::initializer_list<const char *> names);
void declareCurveNumber(QHmiWidget *widget, const ChartFrame &frame);
// The record property with the records the project has now; `declared`
// becomes that list.
void declareRecord(QHmiWidget *widget, const ChartFrame &frame, QStringList &declared);
// "dataname1", "datacolor1" ... "datacolor16", then "enableind", "indcolor",
// "timevarname" and "valuevarname1" ... "valuevarname16".
void declareCurvesAndIndicator(QHmiWidget *widget, const ChartFrame &frame);

// Paints the preview on the widget, then brings the record property's
// choices up to date.
void paintChart(QHmiWidget *widget, const ChartFrame &frame, QStringList &declared);

// The screen-file hooks: the record property is written and read by name,
// every other property is left to the screen file's writer and reader.
bool saveRecord(QHmiWidget *widget, const ChartFrame &frame, QXmlStreamWriter &writer, const QString &name);
bool loadRecord(QHmiWidget *widget, const ChartFrame &frame, const QString &name, const QString &value);

} // namespace trends

#endif
