#include "rowsource.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QTableWidget>

namespace managersupport {

namespace {

constexpr int SourceRole = Qt::UserRole + 0x51;

} // namespace

void setRowSource(QTableWidget *table, int row, int source)
{
    // The mark is no edit: the table's own reactions to a changed cell
    // (marking the project modified, checking the cell) do not run.
    const QSignalBlocker quiet(table);
    if (QTableWidgetItem *cell = table->item(row, 0))
        cell->setData(SourceRole, source);
}

int rowSource(const QTableWidget *table, int row)
{
    const QTableWidgetItem *cell = table->item(row, 0);
    const QVariant source = cell ? cell->data(SourceRole) : QVariant();
    return source.isValid() ? source.toInt() : -1;
}

void setRowsInStoredOrder(QTableWidget *table)
{
    for (int row = 0; row < table->rowCount(); ++row)
        setRowSource(table, row, row);
}

} // namespace managersupport
