#ifndef ROWSOURCE_H
#define ROWSOURCE_H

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

} // namespace managersupport

#endif // ROWSOURCE_H
