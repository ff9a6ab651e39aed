#ifndef MANAGERTABLE_H
#define MANAGERTABLE_H

#include <QtCore/QStringList>
#include <QtWidgets/QTableWidget>

class QAction;
class QMenu;

// The table of rows a manager window keeps its records in: whole rows
// selected, no word wrap, a context menu with the "add" action and, over a
// current row, "delete" and "modify". Every change of a cell marks the open
// project modified and runs the table's own check of the changed cell; a
// cell the table places itself is checked once it is in place.
class ManagerTable : public QTableWidget
{
    Q_OBJECT
public:
    // The captions of the columns and of the three actions, translated by
    // the caller in its own context.
    ManagerTable(const QStringList &headers, const QString &addText, const QString &modifyText,
                 const QString &deleteText, QWidget *parent = nullptr);

    QMenu *contextMenu() const { return m_menu; }

    // The text of a cell, empty for a missing one.
    QString cellText(int row, int column) const;

    // Removes every row.
    void clearRows();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

    // The actions of the menu.
    virtual void addRow() = 0;
    virtual void modifyRow() = 0;
    // Removes the current row, if any, and marks the project modified.
    void deleteRow();

    // Places or changes one cell, then checks it; false when the check
    // removed the row.
    bool placeCell(int row, int column, const QString &text);
    // Sets a cell's text without checking it (a check changing what it
    // refused); a missing cell stays missing.
    void setTextUnchecked(int row, int column, const QString &text);

    // The check of a changed cell; false when it removed the row.
    virtual bool checkCell(QTableWidgetItem *cell) = 0;

private:
    void rightMenuAboutToShow();
    void cellChanged(QTableWidgetItem *cell);

    QAction *m_addAction;
    QAction *m_modifyAction;
    QAction *m_deleteAction;
    QMenu *m_menu;
    bool m_placing = false;
};

#endif // MANAGERTABLE_H
