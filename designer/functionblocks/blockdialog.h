#ifndef BLOCKDIALOG_H
#define BLOCKDIALOG_H

#include "blockcatalog.h"
#include "qhmiproject.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

class BlockRecord;
class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QSplitter;
class QVBoxLayout;
class UserBlockRecord;
class block;
class blockDialog;

// The tree item of one function block; it points to its block but never
// owns it.
class blockItem : public QTreeWidgetItem
{
public:
    blockItem(QTreeWidgetItem *parent, BlockRecord *record);

    BlockRecord *record() const { return m_record; }

private:
    BlockRecord *m_record;
};

// The project's function blocks under one root item, with the add, delete
// and configure actions of its context menu.
class blockTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit blockTree(blockDialog *manager);

    QTreeWidgetItem *rootItem() const { return m_root; }
    QMenu *contextMenu() const { return m_menu; }
    // True only while blocks are being removed: the parameter table then
    // lets the selection go without checking the rows it shows.
    bool isDeleting() const { return m_deleting; }

    blockItem *addBlockItem(BlockRecord *record);
    // The block item among the root's children that is current, or null.
    blockItem *currentBlockItem() const;
    // Deletes every block item, first child first, without checks.
    void removeAllBlockItems();

    // Fills the context menu as for a click at `viewportPos` (viewport
    // coordinates): all three actions on the current item, else only add.
    void fillMenu(const QPoint &viewportPos);

public slots:
    void rightClickMenuAboutToShow();
    void addBlock();
    void deleteBlock();
    void modifyBlock();
    void setTreeItem(QTreeWidgetItem *treeItem);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The block's catalogue parameters with the values of the editor's rows.
    static void takeParams(const block &editor, const FunctionBlockEntry *entry, QStringList *names,
                           QStringList *values);

    blockDialog *m_manager;
    QTreeWidgetItem *m_root;
    QMenu *m_menu;
    QAction *m_addAction;
    QAction *m_deleteAction;
    QAction *m_configAction;
    bool m_deleting = false;
};

// The parameter bindings of the block shown: one row per parameter with its
// name and the database and data parts of its variable. The selection may
// not leave a block whose rows have an empty cell.
class ParamerNodeTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit ParamerNodeTable(blockDialog *manager);

    QTreeWidgetItem *shownItem() const { return m_shownItem; }

    // Checks the rows shown: at the first empty cell a warning names it and
    // the cell becomes current. True when every cell is filled.
    bool validate();
    // Empties the table; nothing is shown afterwards.
    void clearRows();
    // Shows the rows of the block of `item` again.
    void refill();
    // Called before `item` is deleted.
    void forgetItem(const QTreeWidgetItem *item);

    // The parameters' columns stand side by side in full: the table is not
    // narrower than they are (with its row numbers, frame and scroll bar).
    QSize minimumSizeHint() const override;

signals:
    void BlockDataCheckInvalid(QTreeWidgetItem *treeItem);

public slots:
    void tableContentChanged(QTableWidgetItem *item);
    void paramTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:
    void fill(const blockItem *item);

    blockDialog *m_manager;
    QTreeWidgetItem *m_shownItem = nullptr;
    bool m_filling = false;
};

// The function-block manager ("functional_manager"): the project's blocks in
// a tree on the left, the parameter bindings of the selected block on the
// right. It owns the function-block catalogue for the program's life and
// the open project's block list, kept in "fbd.xml". While the rows shown
// have an empty cell the dialog does not close.
class blockDialog : public QDialog, public QHmiProjectManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager)
public:
    explicit blockDialog(QWidget *parent = nullptr);
    ~blockDialog() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;

    const FunctionBlockCatalog &catalog() const { return m_catalog; }
    // The open project's blocks; null before a project and after a failed
    // load.
    UserBlockRecord *blockList() const { return m_list; }
    blockTree *tree() const { return m_tree; }
    ParamerNodeTable *table() const { return m_table; }

public slots:
    void Dialogclose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    FunctionBlockCatalog m_catalog;
    blockTree *m_tree;
    ParamerNodeTable *m_table;
    QSplitter *m_splitter;
    QPushButton *m_closeButton;
    QVBoxLayout *m_layout;
    QHBoxLayout *m_buttonLayout;
    UserBlockRecord *m_list = nullptr;
};

#endif // BLOCKDIALOG_H
