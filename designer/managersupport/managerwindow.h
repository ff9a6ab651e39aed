#ifndef MANAGERWINDOW_H
#define MANAGERWINDOW_H

#include "managersupport.h"
#include "qhmiproject.h"

#include <QtWidgets/QDialog>

class ManagerTable;
class QLayout;

// A manager window that keeps its records in one table and one file of the
// project directory: a window of its own with the table above a Close
// button; the file is written when a project is created or saved and read
// when one is opened, and closing a project empties the table.
class ManagerWindow : public QDialog, public QHmiProjectManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager)
public:
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;

    // Writes and reads the manager's file.
    virtual void save() = 0;
    virtual void read() = 0;

protected:
    explicit ManagerWindow(QWidget *parent = nullptr);

    // Lays out `above` (when given), the table and the row of the Close
    // button, which rejects the window; the button is made here, after
    // the table.
    void setUpWindow(ManagerTable *table, QLayout *above = nullptr);

    // The message for a failed write of the file at `path`, with the
    // writer's reason (managersupport::showWriteResult): the box of an open
    // failure has the title `openTitle`, translated in the window's own
    // context; during a project save the save's report tells of the file.
    void reportWriteResult(managersupport::WriteResult result, const QString &path, const QString &error,
                           const char *openTitle);

private:
    ManagerTable *m_table = nullptr;
};

#endif // MANAGERWINDOW_H
