#ifndef EXPANSIONMODULE_H
#define EXPANSIONMODULE_H

#include "managertable.h"
#include "managerwindow.h"
#include "qhmiproject.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QModelIndex;
class QXmlStreamReader;

// The table of the project's user expansion modules, their only store: one
// row per module with the columns name, definitions, sources (each path in
// double quotes followed by a blank), initialisation parameters and
// "Enable" or "Disable". Cells change only through the module dialog or the
// file; module names are unique in the table.
class ModuleNodeTable : public ManagerTable
{
    Q_OBJECT
public:
    enum Column { NameColumn, DefinitionsColumn, SourcesColumn, ParamsColumn, EnableColumn };

    explicit ModuleNodeTable(QWidget *parent = nullptr);

    // Appends a row with the five cells, placed in column order; false when
    // the name check dropped it (the name is taken), in which case the
    // cells after the name are not placed.
    bool appendModule(const QStringList &cells);

    // True when a row other than `exceptRow` has this name.
    bool nameTaken(const QString &name, int exceptRow) const;

public slots:
    void addModule();
    void deleteModule();
    void modifyModule();
    void modifyModule(const QModelIndex &index);

protected:
    void addRow() override { addModule(); }
    void modifyRow() override { modifyModule(); }
    // The name check: a name another row has is refused with a message and
    // its row removed.
    bool checkCell(QTableWidgetItem *cell) override;

private:
    // Places the module's cells into the row in column order; false when
    // the name check removed the row.
    bool placeRow(int row, const QStringList &cells);
};

// The user expansion module manager ("expansionmodule_manager"): a window
// with the module table, kept in "modules.xml" in the project directory. The
// file is written when a project is created or saved and read when one is
// opened; the window itself saves nothing.
class ExpansionModule : public ManagerWindow
{
    Q_OBJECT
public:
    explicit ExpansionModule(QWidget *parent = nullptr);
    ~ExpansionModule() override;

    QString name() override;

    ModuleNodeTable *moduleTable() const { return m_table; }

    // The source files of all modules, in row order, duplicates kept, for
    // the clean-project tool to spare: "%PRJ_DIR%" replaced by the project
    // directory and each path cleaned ("//" and "." pieces resolved), so
    // that it compares equal to the file's own path.
    QStringList moduleSourceFiles() const;

public slots:
    void save() override;
    void read() override;

private:
    void readModules(QXmlStreamReader &reader);

    ModuleNodeTable *m_table;
};

#endif // EXPANSIONMODULE_H
