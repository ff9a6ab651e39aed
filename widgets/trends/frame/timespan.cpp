/*
 * Declares the start and end time of a history widget from one table of property names and
 * captions, each as a "ushort" property in the caller's group.
 */
#include "timespan.h"

#include "qhmiwidget.h"

#include <QtCore/QCoreApplication>

namespace trends {

void declareTimeSpan(QHmiWidget *widget, const char *context, const QString &group)
{
    // Each row pairs a property name with its source caption. QT_TRANSLATE_NOOP only marks the
    // caption for the translation tools; the text is looked up in the loop below, at the time a
    // widget is built.
    static const char *const rows[][2] = {
        {"startyear", QT_TRANSLATE_NOOP("hiscurve", "start year")},
        {"startmonth", QT_TRANSLATE_NOOP("hiscurve", "start month")},
        {"startday", QT_TRANSLATE_NOOP("hiscurve", "start day")},
        {"starthour", QT_TRANSLATE_NOOP("hiscurve", "start hour")},
        {"startmin", QT_TRANSLATE_NOOP("hiscurve", "start minute")},
        {"startsec", QT_TRANSLATE_NOOP("hiscurve", "start second")},
        {"endyear", QT_TRANSLATE_NOOP("hiscurve", "end year")},
        {"endmonth", QT_TRANSLATE_NOOP("hiscurve", "end month")},
        {"endday", QT_TRANSLATE_NOOP("hiscurve", "end day")},
        {"endhour", QT_TRANSLATE_NOOP("hiscurve", "end hour")},
        {"endmin", QT_TRANSLATE_NOOP("hiscurve", "end minute")},
        {"endsec", QT_TRANSLATE_NOOP("hiscurve", "end second")},
    };
    for (const auto &row : rows) {
        widget->addProperty(QString::fromLatin1(row[0]), QCoreApplication::translate(context, row[1]), group,
                            QStringLiteral("ushort"), 0, true);
    }
}

} // namespace trends
