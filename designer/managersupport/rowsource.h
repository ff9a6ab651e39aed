#ifndef ROWSOURCE_H
#define ROWSOURCE_H

#include <QtCore/QList>
#include <QtCore/QSet>

class QTableWidget;

// Which stored record a row of a manager's table was written from. The mark
// lives on the row's first cell, so that it moves with the row when rows
// are inserted, removed or sorted; a row the user added, or one the table
// wrote anew, has none. A row still showing its record unchanged holds
// nothing the user typed: the managers check only the other rows.
namespace managersupport {

void setRowSource(QTableWidget *table, int row, int source);
// The record's position among the stored ones, or -1.
int rowSource(const QTableWidget *table, int row);
// Once the rows are stored in row order: each row is the record at its place.
void setRowsInStoredOrder(QTableWidget *table);

// The stored record the row was written from, or null.
template <typename Record>
Record *rowSourceRecord(const QTableWidget *table, int row, const QList<Record *> &stored)
{
    const int source = rowSource(table, row);
    return source >= 0 && source < stored.size() ? stored.at(source) : nullptr;
}

// The rows of `rowCount` for which `asRead(row)` gives no record: those
// the user changed or added.
template <typename AsRead>
QSet<int> editedRows(int rowCount, AsRead asRead)
{
    QSet<int> edited;
    for (int row = 0; row < rowCount; ++row) {
        if (!asRead(row))
            edited.insert(row);
    }
    return edited;
}

} // namespace managersupport

#endif // ROWSOURCE_H
