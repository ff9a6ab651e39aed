// Helpers of the trend and record widget tests: an open project whose
// alarm, history-record and data-log managers are small fakes the test
// fills, a property editor that records what it is told, and readable
// descriptions of a widget's HMI properties.
#ifndef TRENDTEST_H
#define TRENDTEST_H

#include "plugintest.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qhmiproject.h"

#include <QMap>
#include <QPair>

namespace trendtest {

using namespace plugintest;

template <class Interface>
class FakeManager : public Interface
{
public:
    explicit FakeManager(const char *name)
        : m_name(QString::fromLatin1(name))
    {
    }
    QString name() override { return m_name; }
    void createNewProject(QHmiProject *) override {}
    void loadProject(QHmiProject *) override {}
    void saveProject(QHmiProject *) override {}
    void closeProject(QHmiProject *) override {}
    int show(int) override { return 0; }

private:
    QString m_name;
};

class FakeAlarmManager : public FakeManager<QHmiAlarmManager>
{
public:
    FakeAlarmManager() : FakeManager("alarm_manager") {}
    QStringList alarmGroupNames() override { return groups; }
    QStringList groups;
};

class FakeHistoryManager : public FakeManager<QHmiHisDataRecordManager>
{
public:
    FakeHistoryManager() : FakeManager("historyrecord_manager") {}
    QStringList recordNames() override { return records; }
    QStringList recordDataList(QString recordName) override { return fields.value(recordName); }
    QStringList records;
    QMap<QString, QStringList> fields;
};

class FakeDataLogManager : public FakeManager<QHmiRealDataRecordManager>
{
public:
    FakeDataLogManager() : FakeManager("realtime_manager") {}
    QStringList dataLogNames() override { return logs; }
    QStringList logs;
};

// A property editor that keeps every value it is told to show.
class RecordingPropertyEditor : public QDesignerPropertyEditorInterface
{
public:
    bool isReadOnly() const override { return false; }
    QObject *object() const override { return nullptr; }
    QString currentPropertyName() const override { return QString(); }
    void setObject(QObject *) override {}
    void setPropertyValue(const QString &name, const QVariant &value, bool changed) override
    {
        shown << QPair<QString, QString>(name, value.toString());
        changedFlags << changed;
    }
    void setReadOnly(bool) override {}

    QList<QPair<QString, QString>> shown;
    QList<bool> changedFlags;
};

// The form-editor core with an open project and the three managers
// registered, for the life of the object. Without `withProject` the core is
// there but no project is open.
class Project
{
public:
    explicit Project(bool withProject = true)
    {
        if (withProject)
            core.setHmiProject(new QHmiProject(&core));
        QHmiProject::m_core = &core;
        QHmiProject::addManager(&alarms);
        QHmiProject::addManager(&history);
        QHmiProject::addManager(&logs);
        core.setPropertyEditor(&editor);
    }
    ~Project()
    {
        QHmiProject::m_managers.clear();
        QHmiProject::m_core = nullptr;
        core.setPropertyEditor(nullptr);
    }
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;

    FakeAlarmManager alarms;
    FakeHistoryManager history;
    FakeDataLogManager logs;
    RecordingPropertyEditor editor;
    QDesignerFormEditorInterface core;
};

// A runtime widget instance of the stand-in, freed (destroy called) when
// the test leaves its scope, also after a failed check.
class Instance
{
public:
    explicit Instance(hmi_widget_t *widget) : m_widget(widget) {}
    ~Instance() { zq_widget_free(m_widget); }
    Instance(const Instance &) = delete;
    Instance &operator=(const Instance &) = delete;
    operator hmi_widget_t *() const { return m_widget; }
    hmi_widget_t *operator->() const { return m_widget; }

private:
    hmi_widget_t *m_widget;
};

inline QStringList choices(const QHmiWidget *widget, const QString &name)
{
    return hmiProperty(widget, name).enumNames;
}

} // namespace trendtest

#endif
