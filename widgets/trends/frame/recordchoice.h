// Record choices: an enumeration property whose choices are the names of a
// project manager's records (alarm groups, history records, data logs).
// Inside the designer the property holds the index of the chosen name; the
// screen file holds the name itself, written as a "string" property whose
// length is the name's UTF-8 size plus 1, and read back by name.
#ifndef RECORDCHOICE_H
#define RECORDCHOICE_H

#include <QtCore/QString>
#include <QtCore/QStringList>

class QHmiWidget;
class QXmlStreamWriter;

namespace trends {

// The names the open project's managers report; empty when no core or no
// project is there, or no manager of that name with that interface.
QStringList alarmGroupNames();
QStringList historyRecordNames();
QStringList historyRecordFields(const QString &recordName);
QStringList dataLogNames();

// The current index of an enumeration (0 when it cannot be read).
int choiceIndex(const QHmiWidget *widget, const QString &name);

// The entry of `names` the property's index points at, or an empty text.
QString chosenName(const QHmiWidget *widget, const QString &name, const QStringList &names);

// The position of the first entry equal to `value`, or 0.
int indexOfName(const QStringList &names, const QString &value);

// When `choices` differ from `declared` (the list the property was last
// declared with), declares the enumeration `name` anew ("string", not
// compiled, the number 0 beside the list) with the current index kept when
// it is still below the new count, else 0, and makes `declared` the new
// list. Returns true when it declared the property.
bool refreshChoice(QHmiWidget *widget, const QString &name, const QString &caption, const QString &group,
                   const QStringList &choices, QStringList &declared);

// One "string" property element holding `text`, of length UTF-8 size + 1.
void writeNameProperty(QHmiWidget *widget, QXmlStreamWriter &writer, const QString &name, const QString &text);

} // namespace trends

#endif
