#ifndef QHMIPROJECT_H
#define QHMIPROJECT_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QDesignerFormEditorInterface;
class QHmiProject;
class QHmiProjectPrivate;

// Interface of every project manager (one editor of the designer that owns
// one part of the project's data and its file). Managers are registered
// with QHmiProject::addManager() and live to the end of the program; they
// are never deleted through this interface.
class PANELFORGE4_EXPORT QHmiProjectManager
{
public:
    // The registration name; constant for the manager's life.
    virtual QString name() = 0;
    virtual void createNewProject(QHmiProject *project) = 0;
    virtual void loadProject(QHmiProject *project) = 0;
    virtual void saveProject(QHmiProject *project) = 0;
    virtual void closeProject(QHmiProject *project) = 0;
    // Runs the manager's dialog modally; 1 accepted, 0 rejected.
    virtual int show(int mode) = 0;

protected:
    ~QHmiProjectManager() = default;
};

// The real-time database manager ("rtdb_manager").
class PANELFORGE4_EXPORT QHmiRtdbManager : public QHmiProjectManager
{
public:
    enum Mode { EditMode = 0, DatabaseMode = 1, DataMode = 2, QualifiedDataMode = 3 };

    // Forwards to execMode() with the same mode.
    int show(int mode) override;

    // 0 edits, 1 picks a database, 2 a data item, 3 a data item qualified by
    // its database; other modes return 0 without showing anything.
    virtual int execMode(int mode) = 0;
    virtual bool hasDatabase(const QString &name) = 0;
    // "database.item": the database exists and holds the item.
    virtual bool hasData(const QString &qualifiedName) = 0;
    // The selection of the last run, read according to its mode.
    virtual QString selectedName() = 0;
    // The qualified names of variables of its databases that an expression
    // writes without "$", in order (the same name as often as it stands):
    // a slip, since only "$" and the name reach a variable there. None from
    // a manager that does not read expressions.
    virtual QStringList bareReferences(const QString &expression);

protected:
    ~QHmiRtdbManager() = default;
};

// The screen manager ("screen_manager").
class PANELFORGE4_EXPORT QHmiScreenManager : public QHmiProjectManager
{
public:
    // 1 when a screen of that name or file name is listed (nothing added),
    // 0 when the screen was added.
    virtual int addScreen(const QString &name, const QString &caption, const QString &fileName,
                          bool displayOnStartup, bool enable) = 0;
    virtual QString selectedScreen() = 0;
    virtual QStringList screenNames() = 0;

protected:
    ~QHmiScreenManager() = default;
};

// The alarm manager ("alarm_manager").
class PANELFORGE4_EXPORT QHmiAlarmManager : public QHmiProjectManager
{
public:
    virtual QStringList alarmGroupNames() = 0;

protected:
    ~QHmiAlarmManager() = default;
};

// The history record manager ("historyrecord_manager").
class PANELFORGE4_EXPORT QHmiHisDataRecordManager : public QHmiProjectManager
{
public:
    virtual QStringList recordNames() = 0;
    // "database.item(description)" for each data item of the record; empty
    // when no record has that name.
    virtual QStringList recordDataList(QString recordName) = 0;

protected:
    ~QHmiHisDataRecordManager() = default;
};

// The real-time data-log manager ("realtime_manager").
class PANELFORGE4_EXPORT QHmiRealDataRecordManager : public QHmiProjectManager
{
public:
    virtual QStringList dataLogNames() = 0;

protected:
    ~QHmiRealDataRecordManager() = default;
};

Q_DECLARE_INTERFACE(QHmiProjectManager, "QHmiProjectManager")
Q_DECLARE_INTERFACE(QHmiRtdbManager, "QHmiRtdbManager")
Q_DECLARE_INTERFACE(QHmiScreenManager, "QHmiScreenManager")
Q_DECLARE_INTERFACE(QHmiAlarmManager, "QHmiAlarmManager")
Q_DECLARE_INTERFACE(QHmiHisDataRecordManager, "QHmiHisDataRecordManager")
Q_DECLARE_INTERFACE(QHmiRealDataRecordManager, "QHmiRealDataRecordManager")

// The open HMI project: a record of project settings with a modified flag,
// and the process-wide registry of project managers. Every setter marks the
// project modified, also when the value does not change; only
// setModified() clears the flag.
//
// The download password is kept as typed; it is never logged or shown.
class PANELFORGE4_EXPORT QHmiProject : public QObject
{
    Q_OBJECT
public:
    // Stores `core` into m_core. The creator hands the project to the core
    // with QDesignerFormEditorInterface::setHmiProject().
    explicit QHmiProject(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~QHmiProject() override;

    QString projectName() const;
    QString projectDesp() const;
    QString hmiType() const;
    QString projectPath() const;
    QString defaultIPAddr() const;
    QString projectPassword() const;
    int displayMode() const;
    bool isModified() const;
    // Defines, libraries, panel libraries, includes.
    void getCompileInfo(QString &defines, QString &libraries, QString &panelLibraries,
                        QString &includes) const;

    void setProjectName(const QString &name);
    void setProjectDesp(const QString &description);
    void setHmiType(const QString &hmiType);
    void setProjectPath(const QString &path);
    void setDefaultIPAddr(const QString &address);
    void setProjectPassword(const QString &password);
    void setDisplayMode(int mode);
    void setCompileInfo(const QString &defines, const QString &libraries,
                        const QString &panelLibraries, const QString &includes);
    void setModified(bool modified);

    // Appends a manager (null is ignored; duplicates are listed twice) and
    // caches the last one named "rtdb_manager" or "screen_manager".
    static void addManager(QHmiProjectManager *manager);
    // The first registered manager whose name equals `name` exactly.
    static QHmiProjectManager *getManager(QString name);

    // Broadcasts to every registered manager, in registration order, with
    // this project. A manager registered during a broadcast is not called
    // by that broadcast.
    void createNewProject();
    void loadProject();
    void saveProject();
    void closeProject();

    static QList<QHmiProjectManager *> m_managers;
    static QHmiRtdbManager *m_rtdbManager;
    static QHmiScreenManager *m_screenManager;
    static QDesignerFormEditorInterface *m_core;

private:
    Q_DISABLE_COPY(QHmiProject)
    QHmiProjectPrivate *d;
};

#endif
