/*
 * Runs each cell change through one check, whether the user or the table made it. A user's edit
 * comes in by itemChanged and cellChanged(), which calls checkCell(); placeCell() sets m_placing
 * to hold that path back and calls checkCell() itself once the cell is in place. The context menu
 * is refilled each time it opens, from the current row.
 */
#include "managertable.h"

#include "managersupport.h"
#include "tableheadings.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

ManagerTable::ManagerTable(const QStringList &headers, const QString &addText, const QString &modifyText,
                           const QString &deleteText, QWidget *parent)
    : QTableWidget(parent),
      m_addAction(new QAction(addText, this)),
      m_modifyAction(new QAction(modifyText, this)),
      m_deleteAction(new QAction(deleteText, this)),
      m_menu(new QMenu(this))
{
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    toolwindows::keepHeadingsWhole(horizontalHeader());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);

    connect(m_addAction, &QAction::triggered, this, [this] { addRow(); });
    connect(m_deleteAction, &QAction::triggered, this, [this] { deleteRow(); });
    connect(m_modifyAction, &QAction::triggered, this, [this] { modifyRow(); });
    connect(m_menu, &QMenu::aboutToShow, this, &ManagerTable::rightMenuAboutToShow);
    connect(this, &QTableWidget::itemChanged, this, &ManagerTable::cellChanged);
}

QString ManagerTable::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void ManagerTable::clearRows()
{
    clearContents();
    setRowCount(0);
}

void ManagerTable::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    m_menu->exec(QCursor::pos());
}

void ManagerTable::rightMenuAboutToShow()
{
    // The actions belong to the table, not to the menu, so clear() only takes them out and does
    // not delete them.
    m_menu->clear();
    m_menu->addAction(m_addAction);
    if (currentRow() >= 0) {
        m_menu->addAction(m_deleteAction);
        m_menu->addAction(m_modifyAction);
    }
}

void ManagerTable::deleteRow()
{
    if (currentRow() >= 0)
        removeRow(currentRow());
    // Removing a row does not go through cellChanged(), so the project has to be marked here.
    managersupport::markProjectModified();
}

bool ManagerTable::placeCell(int row, int column, const QString &text)
{
    QTableWidgetItem *cell = item(row, column);
    m_placing = true;
    if (cell) {
        cell->setText(text);
    } else {
        cell = new QTableWidgetItem(text);
        setItem(row, column, cell);
    }
    m_placing = false;
    // The flag is already down here, so checkCell() may itself call setTextUnchecked(). If the
    // check removes the row, `cell` is deleted with it and must not be used afterwards.
    return checkCell(cell);
}

void ManagerTable::setTextUnchecked(int row, int column, const QString &text)
{
    // Without the flag a checkCell() that corrects its own cell would be called again from within,
    // by way of cellChanged().
    m_placing = true;
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
    m_placing = false;
}

void ManagerTable::cellChanged(QTableWidgetItem *cell)
{
    managersupport::markProjectModified();
    if (!m_placing)
        checkCell(cell);
}
