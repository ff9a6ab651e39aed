#ifndef RTDBMANAGER_H
#define RTDBMANAGER_H

#include "qhmiproject.h"
#include "rtdbeditoroperations.h"

#include <QtWidgets/QDialog>

class DataTable;
class DatabaseTree;
class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QToolBar;
class QTreeWidgetItem;
class QVBoxLayout;
class RtdbData;
class RtdbDatabase;
class RtdbNameIndex;
class UserDatabase;

// The real-time database manager ("rtdb_manager"): the modal window in
// which the project's databases, groups and variables are edited, and the
// picker of a database or a variable that the rest of the designer runs.
// It owns the project's UserDatabase and keeps it in "rtdb.xml".
//
// It offers the other managers its operations (RtdbEditorOperations): the
// device manager prepares the type filter before a pick and keeps it for
// the pick (DeviceDialog::keepTypeFilter()), which then keeps that filter.
class RtdbManager : public QDialog, public QHmiRtdbManager, public RtdbEditorOperations
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager QHmiRtdbManager RtdbEditorOperations)
public:
    enum ActionIndex { AddDatabase, AddDatagroup, DeleteDatabase, DeleteDatagroup, ModifyDatabase,
                       ModifyDatagroup, AddData, DeleteData, BatchAddData, ActionCount };

    explicit RtdbManager(QWidget *parent = nullptr);
    ~RtdbManager() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;

    // show(int) of the interface runs execMode(); show() shows the window.
    using QDialog::show;
    using QHmiRtdbManager::show;
    int execMode(int mode) override;
    bool hasDatabase(const QString &name) override;
    bool hasData(const QString &qualifiedName) override;
    QString selectedName() override;
    // Read as the check before a package reads them (rtdbreferences.h).
    QStringList bareReferences(const QString &expression) override;

    // RtdbEditorOperations
    QStringList databaseNames() override;
    QString dataTypeOf(const QString &qualifiedName) override;
    void clearTypeFilters() override;
    void setTypeFilterEnabled(bool on) override;
    void checkTypeFilter(const QString &keyword) override;

    // A project database of that name other than `excluded`, else a system
    // database of that name, else null.
    RtdbDatabase *findDatabase(const QString &name, const RtdbDatabase *excluded = nullptr) const;
    // Tests the table's rows and, with the filter off, stores them; false
    // (the table has said why) when a row the user changed fails.
    bool checkAndStore();

    int mode() const { return m_mode; }
    UserDatabase *userDatabase() const { return m_userDatabase; }
    // The variables by qualified name, as hasData() and dataTypeOf() find
    // them; told of the renames the window makes.
    RtdbNameIndex *nameIndex() const { return m_index; }
    DatabaseTree *databaseTree() const { return m_tree; }
    DataTable *dataTable() const { return m_table; }
    QAction *action(ActionIndex index) const { return m_actions[index]; }
    QToolBar *toolBar() const { return m_toolBar; }
    QPushButton *selectButton() const { return m_selectButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QCheckBox *filterSettingBox() const { return m_filterBox; }
    // The type box of a keyword, or null.
    QCheckBox *typeFilterBox(const QString &keyword) const;

    bool typeFilterOn() const;
    // Whether a variable of this type keyword is shown: always with the
    // filter off, else when its type box is ticked.
    bool typeFilterPasses(const QString &keyword) const;
    void setTypeBoxesEnabled(bool enabled);

public slots:
    void rtdbManagerDialogClose();
    void select();
    void updateMenubarAction(QTreeWidgetItem *current, QTreeWidgetItem *previous);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The variable of a qualified name (managersupport::splitQualifiedName),
    // or null.
    RtdbData *findQualifiedData(const QString &qualifiedName) const;
    // The project's item current (which stores and empties the table).
    void showProjectItem();
    // Takes `database` (may be null) as the project's database.
    void setUserDatabase(UserDatabase *database);
    // Drops the project's database, its tree items and the table's rows.
    void dropProject();

    QAction *m_actions[ActionCount];
    QToolBar *m_toolBar;
    QGroupBox *m_filterGroup;
    QPushButton *m_closeButton;
    QPushButton *m_selectButton;
    QGridLayout *m_filterLayout;
    QVBoxLayout *m_mainLayout;
    QHBoxLayout *m_buttonLayout;
    QSplitter *m_splitter;
    DatabaseTree *m_tree;
    DataTable *m_table;
    QCheckBox *m_filterBox;
    QCheckBox *m_typeBoxes[11];
    int m_mode = 0;
    UserDatabase *m_userDatabase = nullptr;
    RtdbNameIndex *m_index;
};

#endif // RTDBMANAGER_H
