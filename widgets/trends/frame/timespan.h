// The time span of the history widgets: the year, month, day, hour, minute
// and second of a start and of an end time, twelve "ushort" numbers that
// start at 0 and are not checked against one another.
#ifndef TIMESPAN_H
#define TIMESPAN_H

#include <QtCore/QString>

class QHmiWidget;

namespace trends {

// Declares "startyear" ... "startsec", "endyear" ... "endsec" in `group`,
// captions translated in `context`.
void declareTimeSpan(QHmiWidget *widget, const char *context, const QString &group);

} // namespace trends

#endif
