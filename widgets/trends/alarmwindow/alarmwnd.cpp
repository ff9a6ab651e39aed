/*
 * Design-time side of the alarm window, built from the same trends helpers as the history window
 * but with a display type and without a time span. Construction declares the properties, then
 * creates the preview table and connects its header, so that a resized column is stored through
 * the form-editor core. Painting, saving and loading each pass the widget's own state and class
 * name to one helper.
 */
#include "alarmwnd.h"

#include "alarmfields.h"
#include "recordcolumns.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

alarmwnd::alarmwnd(QWidget *parent, QDesignerFormEditorInterface *core)
    : QHmiWidget(parent)
    , m_formEditor(core)
{
    Init();
    const QString group = tr("Alarm window");
    trends::declareAlarmColumns(this, "alarmwnd", group, m_shownFields);
    // Declared here and not by a shared helper: a numeric property offered as two translated
    // choices.
    addProperty(QStringLiteral("disptype"), tr("display type"), group, QStringLiteral("ulong"),
                QStringList{tr("Display All alarm history"), tr("Only alarm data")}, 0, 0, false);
    trends::declareAlarmGroups(this, "alarmwnd", group, m_groupNames);
    trends::declareDisplayOrder(this, "alarmwnd", group);

    m_previewTable = trends::createPreviewTable(this);
    connect(m_previewTable->horizontalHeader(), &QHeaderView::sectionResized, this, &alarmwnd::setAlarmColumnWidth);
}

QStringList alarmwnd::alarmGroupList()
{
    return trends::alarmGroupList("alarmwnd");
}

// The old width is not needed: the column index and the new width are all that is stored.
void alarmwnd::setAlarmColumnWidth(int column, int, int newSize)
{
    trends::storeColumnWidth(this, m_formEditor, column, newSize);
}

void alarmwnd::paintEvent(QPaintEvent *)
{
    trends::repaintAlarmWindow(this, m_previewTable, m_formEditor, "alarmwnd", tr("Alarm window"), m_shownFields,
                               m_groupNames);
}

bool alarmwnd::saveProperty(QXmlStreamWriter &writer, QString name)
{
    return trends::saveAlarmProperty(this, writer, name, "alarmwnd");
}

bool alarmwnd::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    return trends::loadAlarmProperty(this, name, value, "alarmwnd", m_shownFields);
}
