// The settings dialog of ZQMonitor ("Monitoring Setting") and its folder
// chooser.
#ifndef SETTINGSDIALOG_H
#define SETTINGSDIALOG_H

#include "monitorwindow.h"

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;

// Chooses an existing folder from a tree of the file system; shows the
// folder under the cursor as its status text.
class FolderChooser : public QDialog
{
    Q_OBJECT
public:
    explicit FolderChooser(QWidget *parent = nullptr);

    // Shows the folder as the current one.
    void setCurrentFolder(const QString &folder);
    // The current folder, empty when there is none.
    QString currentFolder() const;
    QString statusText() const;

    // The status text of a folder: its first 35 characters followed by
    // "..." when it is longer.
    static QString statusTextOf(const QString &folder);

private:
    QFileSystemModel *m_model;
    QTreeView *m_tree;
    QLabel *m_status;
};

class MonitorSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MonitorSettingsDialog(MonitorServices services, QWidget *parent = nullptr);

    void setValues(const QString &projectDir, const QString &address, int scanPeriod);
    QString projectDirectory() const;
    QString address() const;
    int scanPeriod() const;

    // The folder chosen last in this run of the program (where the chooser
    // starts), empty at first.
    static QString lastChosenFolder();

public slots:
    // "...": chooses the project folder.
    void browse();
    void accept() override;

private:
    MonitorServices m_services;
    QLineEdit *m_pathEdit;
    QLineEdit *m_addressEdit;
    QLineEdit *m_periodEdit;
};

#endif
