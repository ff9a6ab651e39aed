// What the alarm window and the alarm history window share: the eight alarm
// fields with the keywords under which the screen file stores them, the
// alarm-group choice of "groupname" ("All Groups" first, then the groups of
// the project's alarm manager), and the two properties the widgets write and
// read themselves. Texts are translated in the context of the widget class.
#ifndef ALARMFIELDS_H
#define ALARMFIELDS_H

#include <QtCore/QString>
#include <QtCore/QStringList>

class QDesignerFormEditorInterface;
class QHmiWidget;
class QTableWidget;
class QXmlStreamWriter;

namespace trends {

// The alarm fields' captions, in column order: "Time", "Type", "Variable
// name", "Information", "Alarm value", "Restore value", "Limit value" and
// "Alarm group", translated.
QStringList alarmFieldCaptions(const char *context);

// "All Groups" (translated) followed by the project's alarm groups.
QStringList alarmGroupList(const char *context);

// The shown fields as the screen file holds them: joined by ",", each
// field's caption given as its keyword; a text that is no field caption
// stays as it is.
QString alarmFieldsText(const QStringList &fields, const char *context);
// The reverse: the stored text split at "," (empty parts kept), each
// keyword given as its field's caption.
QStringList alarmFieldsFromText(const QString &text, const char *context);

// The first rows both windows declare, in `group`: "rows", the nine state
// colours, "dispfields" (all eight fields, which become `shownFields`),
// "fieldswidth" and "itemheight".
void declareAlarmColumns(QHmiWidget *widget, const char *context, const QString &group, QStringList &shownFields);
// "groupname" with the current alarm groups, which become `declared`.
void declareAlarmGroups(QHmiWidget *widget, const char *context, const QString &group, QStringList &declared);
// "displayorder", "Reverse order" chosen.
void declareDisplayOrder(QHmiWidget *widget, const char *context, const QString &group);

// The repaint of both windows: the preview's columns, the preview over the
// whole widget, then the group choices.
void repaintAlarmWindow(QHmiWidget *widget, QTableWidget *table, QDesignerFormEditorInterface *core,
                        const char *context, const QString &group, QStringList &shownFields,
                        QStringList &groupNames);

// Re-declares "groupname" in `group` when the alarm groups have changed
// since `declared`, keeping the chosen position (or "All Groups" when it is
// past the end).
void refreshAlarmGroups(QHmiWidget *widget, const char *context, const QString &group, QStringList &declared);

// The save hook of both alarm windows: writes "dispfields" by keywords and
// "groupname" by name (the untranslated "All Groups" for the first choice
// or an index out of range) and answers true for those two.
bool saveAlarmProperty(QHmiWidget *widget, QXmlStreamWriter &writer, const QString &name, const char *context);
// The read hook: takes "dispfields" (the shown fields become `shownFields`)
// and "groupname" (by name, "All Groups" or an unknown name giving choice
// 0) and answers true for those two.
bool loadAlarmProperty(QHmiWidget *widget, const QString &name, const QString &value, const char *context,
                       QStringList &shownFields);

} // namespace trends

#endif
