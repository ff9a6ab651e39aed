#ifndef QHMISCREENMGR_H
#define QHMISCREENMGR_H

#include "qhmiproject.h"

#include <QtWidgets/QDialog>

class ProjectHost;
class QCheckBox;
class QEvent;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QXmlStreamReader;

// The confirmation of a screen deletion, with the choice of deleting the
// screens' files too.
class Tips : public QDialog
{
    Q_OBJECT
public:
    explicit Tips(QWidget *parent = nullptr);
    bool deleteFiles() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_label;
    QCheckBox *m_deleteFiles;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The screen manager ("screen_manager"): the project's screen list
// "hmiwindow.xml" in a five-column table (name, caption, file name, shown at
// start-up, enabled), with New, Open, Delete and Select.
class QHmiScreenMgr : public QDialog, public QHmiScreenManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager QHmiScreenManager)
public:
    enum Column { NameColumn, CaptionColumn, FileNameColumn, StartupColumn, EnableColumn };

    QHmiScreenMgr(ProjectHost *host, QWidget *parent = nullptr);
    ~QHmiScreenMgr() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    // 0 manages the list; any other mode lets the user pick a screen.
    int show(int mode) override;

    int addScreen(const QString &name, const QString &caption, const QString &fileName,
                  bool displayOnStartup, bool enable) override;
    QString selectedScreen() override;
    QStringList screenNames() override;

    // True when a listed screen has that name or that file name (exact
    // comparison): addScreen() would refuse it.
    bool lists(const QString &name, const QString &fileName) const;
    // The file names of all screens, in list order.
    QStringList screenFileNames() const;
    // Removes the first row of that name (the project is then modified);
    // false when none has it.
    bool removeScreen(const QString &name);

    QTableWidget *table() const { return m_table; }

    void readScreenList();
    void writeScreenList();

public slots:
    void newScreen();
    void openScreen();
    void deleteScreen();
    void selectScreen();
    void setvalue(QTableWidgetItem *item);
    void dblClickScreen(int row);

private:
    QString listPath() const;
    void readWindowElements(QXmlStreamReader &reader);
    void setRow(int row, const QString &name, const QString &caption, const QString &fileName,
                bool displayOnStartup, bool enable);
    bool openRow(int row);
    QList<int> selectedRows() const;
    bool isChecked(int row, int column) const;

    ProjectHost *m_host;
    QString m_selected;
    QTableWidget *m_table;
    QPushButton *m_new;
    QPushButton *m_open;
    QPushButton *m_delete;
    QPushButton *m_select;
    QPushButton *m_close;
};

#endif // QHMISCREENMGR_H
