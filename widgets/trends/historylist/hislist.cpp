/*
 * Builds the history list's properties and shows the chosen columns in an empty table. Each paint
 * reads the record names again, derives the field choices from the chosen record and then brings
 * the preview columns up to date. The three member lists remember what was last shown or offered,
 * so that a paint can tell a change from a mere redraw. A dragged heading comes back through the
 * column slot, and the record is saved by name but held as a position in the name list.
 */
#include "hislist.h"

#include "recordchoice.h"
#include "timespan.h"
#include "recordcolumns.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

namespace {

const QString kFields = QStringLiteral("dispfields");
const QString kRecord = QStringLiteral("historyname");

} // namespace

hislist::hislist(QWidget *parent, QDesignerFormEditorInterface *core)
    : QHmiWidget(parent)
    , m_formEditor(core)
{
    Init();
    const QString group = tr("History data listview window");
    const QString ushort = QStringLiteral("ushort");
    addProperty(QStringLiteral("rows"), tr("rows"), group, ushort, 20, false);
    addProperty(QStringLiteral("itemheight"), tr("item height"), group, QStringLiteral("ulong"), 0, false);
    // No record's fields are looked up yet, so the date and time entry is the only choice and also
    // the initial selection.
    const QStringList fields{dateTimeEntry()};
    addDisplayFieldProperty(kFields, tr("display fields"), group, 1, fields, fields, false);
    // Matching the initial selection makes the first repaint use the stored width of 150 rather
    // than reset it to 80.
    m_shownFields = fields;
    m_fieldChoices = fields;
    addProperty(QStringLiteral("fieldswidth"), tr("fields width"), group, QStringLiteral("string"),
                QStringLiteral("150"), false);
    addProperty(QStringLiteral("redrawvar"), tr("redraw variable name"), group, QStringLiteral("string"), QString(),
                true);
    m_recordNames = historyRecordNames();
    addProperty(kRecord, tr("history data record name"), group, QStringLiteral("string"), m_recordNames, 0, 0, false);
    trends::declareTimeSpan(this, "hislist", group);
    addProperty(QStringLiteral("auto_update"), tr("auto update"), group, QStringLiteral("uchar"), true, true);
    addProperty(QStringLiteral("displayorder"), tr("display order"), group, QStringLiteral("uchar"),
                QStringList{tr("Order"), tr("Reverse order")}, 0, 0, false);

    m_previewTable = trends::createPreviewTable(this);
    // The signal also fires when the program itself sets a width, so the slot runs during a
    // repaint as well as on a drag.
    connect(m_previewTable->horizontalHeader(), &QHeaderView::sectionResized, this,
            &hislist::setHislistColumnWidth);
}

QString hislist::dateTimeEntry() const
{
    // In English this gives "DateTime(Date Time)", from which columnHeading() takes "Date Time".
    // The entry changes with the translation.
    return QStringLiteral("DateTime(") + tr("Date Time") + QLatin1Char(')');
}

QStringList hislist::historyRecordNames()
{
    return trends::historyRecordNames();
}

QStringList hislist::historyRecordFields(const QString &recordName)
{
    return trends::historyRecordFields(recordName);
}

QString hislist::columnHeading(const QString &entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
    // For "a(b(c))" the positions are 1 and 6, which gives "b(c)"; "a()" gives an empty heading
    // and ")(" a single space.
    if (open < 0 || close < 0 || close < open)
        return QStringLiteral(" ");
    return entry.mid(open + 1, close - open - 1);
}

bool hislist::event(QEvent *event)
{
    return QHmiWidget::event(event);
}

void hislist::setHislistColumnWidth(int column, int, int newSize)
{
    trends::storeColumnWidth(this, m_formEditor, column, newSize);
}

void hislist::paintEvent(QPaintEvent *)
{
    m_previewTable->setGeometry(0, 0, width(), height());

    const QString group = tr("History data listview window");
    const QStringList names = historyRecordNames();
    // The choice is refreshed and the chosen name resolved against the same list, so one paint
    // works with a single reading of the names.
    trends::refreshChoice(this, kRecord, tr("history data record name"), group, names, m_recordNames);
    const QString record = trends::chosenName(this, kRecord, names);

    const QStringList fieldList = QStringList{dateTimeEntry()} + historyRecordFields(record);
    QStringList shown;
    getPropertyValue(kFields, shown);
    // The property is declared again only when the offered fields differ from the last ones;
    // passing the current selection keeps what the user has chosen.
    if (fieldList != m_fieldChoices) {
        addDisplayFieldProperty(kFields, tr("display fields"), group, 1, fieldList, shown, false);
        m_fieldChoices = fieldList;
    }

    QStringList headings;
    for (const QString &entry : shown)
        headings << columnHeading(entry);
    // The headings are built from the same selection in the same order, so heading i belongs to
    // field i.
    trends::syncColumns(this, m_previewTable, m_formEditor, shown, headings, m_shownFields);
}

bool hislist::saveProperty(QXmlStreamWriter &writer, QString name)
{
    // The property holds a position, which shifts when records are added or removed; the name
    // still finds the record after that.
    if (name != kRecord)
        return false;
    trends::writeNameProperty(this, writer, name, trends::chosenName(this, name, historyRecordNames()));
    return true;
}

bool hislist::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name == kFields) {
        // KeepEmptyParts keeps each position: "a,,b" gives three fields, and an empty value gives
        // one empty field rather than none.
        trends::loadShownFields(this, value.split(QLatin1Char(','), Qt::KeepEmptyParts), m_shownFields);
        return true;
    }
    if (name == kRecord) {
        setPropertyValue(name, trends::indexOfName(historyRecordNames(), value));
        return true;
    }
    return false;
}
