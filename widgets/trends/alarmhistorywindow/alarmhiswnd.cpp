/*
 * Design-time side of the alarm history window: it declares the properties and shows a table as
 * preview, leaving the work to the shared trends helpers. The constructor sets up the lists of
 * shown fields and group names that later painting uses, and loading works on the same list of
 * fields. The class name string goes to the declaring, painting, saving and loading helpers alike,
 * so it has to stay the same in all of them.
 */
#include "alarmhiswnd.h"

#include "alarmfields.h"
#include "recordcolumns.h"
#include "timespan.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

alarmhiswnd::alarmhiswnd(QWidget *parent, QDesignerFormEditorInterface *core)
    : QHmiWidget(parent)
    , m_formEditor(core)
{
    Init();
    const QString group = tr("History alarm window");
    trends::declareAlarmColumns(this, "alarmhiswnd", group, m_shownFields);
    trends::declareAlarmGroups(this, "alarmhiswnd", group, m_groupNames);
    trends::declareTimeSpan(this, "alarmhiswnd", group);
    addProperty(QStringLiteral("redrawvar"), tr("redraw variable name"), group, QStringLiteral("string"), QString(),
                true);
    addProperty(QStringLiteral("auto_update"), tr("auto update"), group, QStringLiteral("uchar"), true, true);
    trends::declareDisplayOrder(this, "alarmhiswnd", group);

    m_previewTable = trends::createPreviewTable(this);
    // The table must exist before this line, as its header is the sender. Qt emits sectionResized
    // for widths set by code as well as for a user's drag, so the slot can run without any user
    // action.
    connect(m_previewTable->horizontalHeader(), &QHeaderView::sectionResized, this,
            &alarmhiswnd::setAlarmColumnWidth);
}

QStringList alarmhiswnd::alarmGroupList()
{
    return trends::alarmGroupList("alarmhiswnd");
}

void alarmhiswnd::setAlarmColumnWidth(int column, int, int newSize)
{
    trends::storeColumnWidth(this, m_formEditor, column, newSize);
}

void alarmhiswnd::paintEvent(QPaintEvent *)
{
    trends::repaintAlarmWindow(this, m_previewTable, m_formEditor, "alarmhiswnd", tr("History alarm window"),
                               m_shownFields, m_groupNames);
}

bool alarmhiswnd::saveProperty(QXmlStreamWriter &writer, QString name)
{
    return trends::saveAlarmProperty(this, writer, name, "alarmhiswnd");
}

bool alarmhiswnd::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    return trends::loadAlarmProperty(this, name, value, "alarmhiswnd", m_shownFields);
}
