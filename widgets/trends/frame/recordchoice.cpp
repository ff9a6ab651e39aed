/*
 * Fetches record names from the open project's managers and keeps enumeration properties in step
 * with them. The name functions share one guarded lookup and return an empty list when it fails.
 * The others turn an index into a name for saving, a name into an index for loading, and declare a
 * property anew when its choices have changed.
 */
#include "recordchoice.h"

#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"
#include "qhmiwidget.h"

namespace trends {

namespace {

// The open project's manager of that name, seen through its interface.
template <class Manager>
Manager *projectManager(const char *name)
{
    QDesignerFormEditorInterface *core = QHmiProject::m_core;
    if (!core || !core->hmiProject())
        return nullptr;
    // The cast gives null when the manager does not implement the requested interface, so callers
    // need only one null test.
    return dynamic_cast<Manager *>(QHmiProject::getManager(QString::fromLatin1(name)));
}

} // namespace

QStringList alarmGroupNames()
{
    auto *manager = projectManager<QHmiAlarmManager>("alarm_manager");
    return manager ? manager->alarmGroupNames() : QStringList();
}

QStringList historyRecordNames()
{
    auto *manager = projectManager<QHmiHisDataRecordManager>("historyrecord_manager");
    return manager ? manager->recordNames() : QStringList();
}

QStringList historyRecordFields(const QString &recordName)
{
    auto *manager = projectManager<QHmiHisDataRecordManager>("historyrecord_manager");
    return manager ? manager->recordDataList(recordName) : QStringList();
}

QStringList dataLogNames()
{
    auto *manager = projectManager<QHmiRealDataRecordManager>("realtime_manager");
    return manager ? manager->dataLogNames() : QStringList();
}

int choiceIndex(const QHmiWidget *widget, const QString &name)
{
    int index = 0;
    widget->getPropertyValue(name, index);
    return index;
}

QString chosenName(const QHmiWidget *widget, const QString &name, const QStringList &names)
{
    const int index = choiceIndex(widget, name);
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

int indexOfName(const QStringList &names, const QString &value)
{
    // Position 0 stands for both a match on the first entry and no match, so callers cannot tell
    // them apart.
    const int index = names.indexOf(value);
    return index < 0 ? 0 : index;
}

bool refreshChoice(QHmiWidget *widget, const QString &name, const QString &caption, const QString &group,
                   const QStringList &choices, QStringList &declared)
{
    if (choices == declared)
        return false;
    // The position is carried over, not the name: after shrinking to three choices, index 2 stays
    // and index 3 becomes 0.
    int index = choiceIndex(widget, name);
    if (index >= choices.size())
        index = 0;
    widget->addProperty(name, caption, group, QStringLiteral("string"), choices, 0, index, false);
    declared = choices;
    return true;
}

void writeNameProperty(QHmiWidget *widget, QXmlStreamWriter &writer, const QString &name, const QString &text)
{
    // The length counts bytes, not characters: "Öl" takes 3 bytes in UTF-8 and is written with
    // length 4.
    widget->writeDomProperty(writer, name, QStringLiteral("string"), text, int(text.toUtf8().size()) + 1);
}

} // namespace trends
