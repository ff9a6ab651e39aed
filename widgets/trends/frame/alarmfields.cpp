/*
 * Converts between the alarm properties as the designer shows them, in translated texts and list
 * positions, and as the screen file stores them, in fixed keywords and group names. One table of
 * fields drives both directions, the column captions and the default selection. The declare
 * functions set up the properties and fill the caller's lists of shown fields and declared groups.
 * Each repaint then compares the project's groups with that list, and the save and load hooks
 * translate only "dispfields" and "groupname".
 */
#include "alarmfields.h"

#include "recordchoice.h"
#include "recordcolumns.h"

#include "qhmiwidget.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtWidgets/QTableWidget>

namespace trends {

namespace {

// One column: `caption` is source text that is translated for display, while `keyword` is stored
// as it is and must not depend on the language.
struct AlarmField {
    const char *caption;
    const char *keyword;
};

// The order here is the column order, and the default "fieldswidth" holds one width per entry at
// the same position, so a new field needs a width there too. Changing a keyword would leave the
// old one in stored screens unmatched. Caption and keyword may differ: "Variable name" is stored
// as "Variable".
const AlarmField kFields[] = {
    {QT_TRANSLATE_NOOP("alarmwnd", "Time"), "Time"},
    {QT_TRANSLATE_NOOP("alarmwnd", "Type"), "Type"},
    {QT_TRANSLATE_NOOP("alarmwnd", "Variable name"), "Variable"},
    {QT_TRANSLATE_NOOP("alarmwnd", "Information"), "Information"},
    {QT_TRANSLATE_NOOP("alarmwnd", "Alarm value"), "Alarm value"},
    {QT_TRANSLATE_NOOP("alarmwnd", "Restore value"), "Restore value"},
    {QT_TRANSLATE_NOOP("alarmwnd", "Limit value"), "Limit value"},
    {QT_TRANSLATE_NOOP("alarmwnd", "Alarm group"), "Alarm group"},
};

// Kept untranslated because this form goes into the screen file; alarmGroupList() translates it
// for display.
const char kAllGroups[] = QT_TRANSLATE_NOOP("alarmwnd", "All Groups");

// The lookup uses the caller's context. A text with no translation there comes back unchanged, so
// captions then appear in their source form.
QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

QStringList alarmFieldCaptions(const char *context)
{
    QStringList captions;
    for (const AlarmField &field : kFields)
        captions << translated(context, field.caption);
    return captions;
}

// The leading entry shifts the project's groups by one: the manager's group 0 stands at position
// 1. Saving and loading both count on position 0 meaning all groups.
QStringList alarmGroupList(const char *context)
{
    return QStringList{translated(context, kAllGroups)} + alarmGroupNames();
}

// Each entry is mapped as a whole: a caption that contains another field's
// keyword (or a keyword that contains another's caption) is not touched.
QString alarmFieldsText(const QStringList &fields, const char *context)
{
    QStringList out;
    for (const QString &entry : fields) {
        QString text = entry;
        for (const AlarmField &field : kFields) {
            // The comparison is with the caption in the current language, as the property holds
            // it. With untranslated captions, "Time" and "Variable name" become "Time,Variable".
            if (entry == translated(context, field.caption)) {
                text = QString::fromLatin1(field.keyword);
                break;
            }
        }
        out << text;
    }
    return out.join(QLatin1Char(','));
}

QStringList alarmFieldsFromText(const QString &text, const char *context)
{
    // Empty parts keep their place: "Time,,Variable" gives three entries, and an empty text gives
    // a list with one empty entry. The loop then replaces keywords in place and leaves unknown
    // texts as they are.
    QStringList fields = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (QString &entry : fields) {
        for (const AlarmField &field : kFields) {
            if (entry == QLatin1String(field.keyword)) {
                entry = translated(context, field.caption);
                break;
            }
        }
    }
    return fields;
}

// `shownFields` is set to the same list the property starts with, so the caller's record and the
// property agree before the first repaint.
void declareAlarmColumns(QHmiWidget *widget, const char *context, const QString &group, QStringList &shownFields)
{
    const QString ulong = QStringLiteral("ulong");
    const QColor red(255, 0, 0);
    widget->addProperty(QStringLiteral("rows"), translated(context, "rows"), group, QStringLiteral("ushort"), 20,
                        false);
    widget->addProperty(QStringLiteral("confirmcolor"), translated(context, "confirm color"), group, ulong,
                        QColor(0, 0, 255), true);
    widget->addProperty(QStringLiteral("restorecolor"), translated(context, "restore color"), group, ulong,
                        QColor(0, 0, 0), true);
    widget->addProperty(QStringLiteral("alarmcolor"), translated(context, "alarm color"), group, ulong, red, true);
    widget->addProperty(QStringLiteral("highhighcolor"), translated(context, "high high color"), group, ulong, red,
                        true);
    widget->addProperty(QStringLiteral("highcolor"), translated(context, "high color"), group, ulong, red, true);
    widget->addProperty(QStringLiteral("lowlowcolor"), translated(context, "low low color"), group, ulong, red, true);
    widget->addProperty(QStringLiteral("lowcolor"), translated(context, "low color"), group, ulong, red, true);
    widget->addProperty(QStringLiteral("opencolor"), translated(context, "open color"), group, ulong, red, true);
    widget->addProperty(QStringLiteral("closecolor"), translated(context, "close color"), group, ulong, red, true);
    const QStringList fields = alarmFieldCaptions(context);
    widget->addDisplayFieldProperty(QStringLiteral("dispfields"), translated(context, "display fields"), group, 0,
                                    fields, fields, false);
    shownFields = fields;
    // Widths go by position: 150 for "Time" and 80 for each of the seven other fields.
    widget->addProperty(QStringLiteral("fieldswidth"), translated(context, "fields width"), group,
                        QStringLiteral("string"), QStringLiteral("150,80,80,80,80,80,80,80"), false);
    widget->addProperty(QStringLiteral("itemheight"), translated(context, "item height"), group, ulong, 0, false);
}

void declareAlarmGroups(QHmiWidget *widget, const char *context, const QString &group, QStringList &declared)
{
    declared = alarmGroupList(context);
    widget->addProperty(QStringLiteral("groupname"), translated(context, "alarm group name"), group,
                        QStringLiteral("string"), declared, 0, 0, false);
}

void declareDisplayOrder(QHmiWidget *widget, const char *context, const QString &group)
{
    widget->addProperty(QStringLiteral("displayorder"), translated(context, "display order"), group,
                        QStringLiteral("uchar"),
                        QStringList{translated(context, "Order"), translated(context, "Reverse order")}, 0, 1, false);
}

void repaintAlarmWindow(QHmiWidget *widget, QTableWidget *table, QDesignerFormEditorInterface *core,
                        const char *context, const QString &group, QStringList &shownFields,
                        QStringList &groupNames)
{
    // The selection is read from the property at each repaint, so a change made in the designer
    // reaches the preview without a separate notification. The group list is checked here for the
    // same reason.
    QStringList fields;
    widget->getPropertyValue(QStringLiteral("dispfields"), fields);
    syncColumns(widget, table, core, fields, fields, shownFields);
    table->setGeometry(0, 0, widget->width(), widget->height());
    refreshAlarmGroups(widget, context, group, groupNames);
}

// Safe to repeat at every repaint: refreshChoice() returns at once while the list equals
// `declared`, and otherwise updates `declared` itself.
void refreshAlarmGroups(QHmiWidget *widget, const char *context, const QString &group, QStringList &declared)
{
    refreshChoice(widget, QStringLiteral("groupname"), translated(context, "alarm group name"), group,
                  alarmGroupList(context), declared);
}

bool saveAlarmProperty(QHmiWidget *widget, QXmlStreamWriter &writer, const QString &name, const char *context)
{
    if (name == QLatin1String("dispfields")) {
        QStringList fields;
        widget->getPropertyValue(name, fields);
        writeNameProperty(widget, writer, name, alarmFieldsText(fields, context));
        return true;
    }
    if (name == QLatin1String("groupname")) {
        const QStringList groups = alarmGroupList(context);
        const int index = choiceIndex(widget, name);
        // Position 0 is left out on purpose, since `groups` holds the translated text there. With
        // two project groups A and B, index 2 writes "B", while 0, -1 or 5 writes "All Groups".
        const QString text = index > 0 && index < groups.size() ? groups.at(index) : QString::fromLatin1(kAllGroups);
        writeNameProperty(widget, writer, name, text);
        return true;
    }
    return false;
}

// Counterpart of saveAlarmProperty(): it must accept the same two names and undo the same
// conversions. False means the property was not handled here.
bool loadAlarmProperty(QHmiWidget *widget, const QString &name, const QString &value, const char *context,
                       QStringList &shownFields)
{
    if (name == QLatin1String("dispfields")) {
        loadShownFields(widget, alarmFieldsFromText(value, context), shownFields);
        return true;
    }
    if (name == QLatin1String("groupname")) {
        // The stored constant is tested before the list is searched, because the list has only its
        // translation. Names are resolved against the groups the project has at this moment, so a
        // group that no longer exists gives position 0.
        const int index = value == QLatin1String(kAllGroups) ? 0 : indexOfName(alarmGroupList(context), value);
        widget->setPropertyValue(name, index);
        return true;
    }
    return false;
}

} // namespace trends
