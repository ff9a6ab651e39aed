/*
 * Keeps a preview table's columns, the stored "fieldswidth" text and the caller's list of last
 * shown fields in step. A repaint compares the current fields with that list to choose between the
 * stored widths and fresh ones, and loading presets the list so that loaded fields don't count as
 * a change. Both paths that write widths hand the same text to the widget and to the property
 * editor.
 */
#include "recordcolumns.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qhmiwidget.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

namespace trends {

namespace {

const QString kFields = QStringLiteral("dispfields");
const QString kWidths = QStringLiteral("fieldswidth");

// Without a form-editor core or a property editor only the widget's own property changes.
void setWidths(QHmiWidget *widget, QDesignerFormEditorInterface *core, const QString &widths)
{
    widget->setPropertyValue(kWidths, widths);
    if (core && core->propertyEditor())
        core->propertyEditor()->setPropertyValue(QStringLiteral("hmi_fieldswidth"), widths, true);
}

} // namespace

QTableWidget *createPreviewTable(QHmiWidget *widget)
{
    auto *table = new QTableWidget(widget);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return table;
}

void syncColumns(QHmiWidget *widget, QTableWidget *table, QDesignerFormEditorInterface *core,
                 const QStringList &fields, const QStringList &headings, QStringList &shownFields)
{
    table->setColumnCount(int(fields.size()));
    table->setHorizontalHeaderLabels(headings);

    QString widths;
    if (fields == shownFields) {
        widget->getPropertyValue(kWidths, widths);
    } else {
        QStringList parts;
        for (qsizetype i = 0; i < fields.size(); ++i)
            parts << QStringLiteral("80");
        widths = parts.join(QLatin1Char(','));
        shownFields = fields;
        setWidths(widget, core, widths);
    }

    const QStringList parts = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A changed width makes the header emit sectionResized, so a connected slot may rewrite
    // "fieldswidth" during this loop; parts is already a separate copy. With "150" and two columns
    // only column 0 is set.
    for (int i = 0; i < parts.size() && i < table->columnCount(); ++i)
        table->setColumnWidth(i, parts.at(i).toInt());
}

void storeColumnWidth(QHmiWidget *widget, QDesignerFormEditorInterface *core, int column, int newSize)
{
    QString widths;
    widget->getPropertyValue(kWidths, widths);
    QStringList parts = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Dragging column 1 to 120 turns "80,80,80" into "80,120,80"; column 3 has no entry there and
    // is ignored.
    if (column < 0 || column >= parts.size())
        return;
    parts[column] = QString::number(newSize);
    setWidths(widget, core, parts.join(QLatin1Char(',')));
}

void loadShownFields(QHmiWidget *widget, const QStringList &fields, QStringList &shownFields)
{
    widget->setPropertyValue(kFields, fields);
    shownFields = fields;
}

} // namespace trends
