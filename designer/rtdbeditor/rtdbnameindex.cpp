/*
 * Answers look-ups by database and variable name from hash tables filled on demand: the databases
 * at the first question, a database's variables when that database is first asked for. Look-ups by
 * name go through entryOf(), which builds what is lacking and checks that the database still bears
 * the name. The tables hold plain pointers, so an event filter on the containers read, and the
 * roots' destroyed signal, empty them when children come or go. The next question fills them
 * again.
 */
#include "rtdbnameindex.h"

#include "managersupport.h"
#include "rtdbmodel.h"

#include <QtCore/QEvent>
#include <QtCore/QList>

RtdbNameIndex::RtdbNameIndex(QObject *parent)
    : QObject(parent)
{
}

RtdbNameIndex::~RtdbNameIndex() = default;

void RtdbNameIndex::setDatabases(QObject *user, QObject *system)
{
    m_user = user;
    m_system = system;
    // A root that goes takes what was built with it.
    for (QObject *root : { user, system }) {
        // A root emits destroyed before its children are deleted, so the tables are emptied while
        // their pointers still hold. Qt::UniqueConnection keeps a root that is set again from
        // being connected twice.
        if (root)
            connect(root, &QObject::destroyed, this, &RtdbNameIndex::invalidate, Qt::UniqueConnection);
    }
    invalidate();
}

// A run of child events with no look-up in between empties the tables once; the later calls return
// at the first test.
void RtdbNameIndex::invalidate()
{
    if (!m_built)
        return;
    m_built = false;
    m_databases.clear();
    m_order.clear();
}

RtdbData *RtdbNameIndex::find(const QString &qualifiedName)
{
    QString databaseName;
    QString dataName;
    managersupport::splitQualifiedName(qualifiedName, &databaseName, &dataName);
    return find(databaseName, dataName);
}

RtdbData *RtdbNameIndex::find(const QString &databaseName, const QString &dataName)
{
    RtdbData *data = lookUp(databaseName, dataName);
    // A miss is returned without a rebuild. After "level" becomes "height" in place, asking for
    // "level" meets the old entry, sees the other name and builds again, but asking for "height"
    // first gives null; hence a renamer has to call invalidate().
    if (!data || data->name() == dataName)
        return data;
    // Renamed in place without a word: built again from what is there now.
    invalidate();
    return lookUp(databaseName, dataName);
}

RtdbNameIndex::Database *RtdbNameIndex::entryOf(const QString &databaseName)
{
    if (!m_built)
        buildDatabases();
    auto entry = m_databases.find(databaseName);
    if (entry == m_databases.end())
        return nullptr;
    if (entry->database->name() != databaseName) {
        invalidate();
        buildDatabases();
        // The rebuild cleared the table, so the earlier iterator is no longer valid and the name
        // is looked up afresh.
        entry = m_databases.find(databaseName);
        if (entry == m_databases.end())
            return nullptr;
    }
    if (!entry->built)
        buildVariables(&*entry);
    return &*entry;
}

RtdbData *RtdbNameIndex::lookUp(const QString &databaseName, const QString &dataName)
{
    const Database *entry = entryOf(databaseName);
    return entry ? entry->variables.value(dataName, nullptr) : nullptr;
}

RtdbDatabase *RtdbNameIndex::findDatabase(const QString &name)
{
    const Database *entry = entryOf(name);
    return entry ? entry->database : nullptr;
}

bool RtdbNameIndex::isUserDatabase(const QString &name)
{
    const RtdbDatabase *database = findDatabase(name);
    return database && m_user && database->parent() == m_user;
}

QStringList RtdbNameIndex::databaseNames()
{
    if (!m_built)
        buildDatabases();
    return m_order;
}

const QHash<QString, RtdbData *> *RtdbNameIndex::variables(const QString &databaseName)
{
    const Database *entry = entryOf(databaseName);
    return entry ? &entry->variables : nullptr;
}

void RtdbNameIndex::buildDatabases()
{
    m_databases.clear();
    m_order.clear();
    // The project's databases hide the system's of the same name; within
    // each the first of a name counts.
    const QObject *roots[] = { m_user.data(), m_system.data() };
    for (const QObject *root : roots) {
        if (!root)
            continue;
        watch(const_cast<QObject *>(root));
        for (QObject *child : root->children()) {
            auto *database = qobject_cast<RtdbDatabase *>(child);
            if (database && !m_databases.contains(database->name())) {
                // The variables stay unread, and entryOf() has them built when this database is
                // first asked for.
                m_databases.insert(database->name(), Database{ database, false, {} });
                m_order.append(database->name());
            }
        }
    }
    m_built = true;
}

void RtdbNameIndex::buildVariables(Database *entry)
{
    // Depth first, a group's variables before its next sibling's: the first
    // variable of a name is the one a walk meets first.
    watch(entry->database);
    entry->variables.reserve(entry->database->children().size());
    rtdbWalkBelow(entry->database, [&](const QObject *child, const QObject *) {
        auto *object = const_cast<QObject *>(child);
        if (qobject_cast<RtdbGroup *>(object)) {
            watch(object);
            return RtdbWalk::Descend;
        }
        if (auto *data = qobject_cast<RtdbData *>(object)) {
            // For a name not met before, operator[] puts in null, which the first variable
            // replaces; a second "level" in a later group finds the place taken and is left out.
            RtdbData *&first = entry->variables[data->name()];
            if (!first)
                first = data;
        }
        return RtdbWalk::Skip;
    });
    entry->built = true;
}

void RtdbNameIndex::watch(QObject *container)
{
    // Installed once per object: installing again only moves it first.
    container->installEventFilter(this);
}

bool RtdbNameIndex::eventFilter(QObject *, QEvent *event)
{
    // ChildAdded can arrive while the child is still under construction, when a qobject_cast would
    // not yet tell its type, so the event only empties the tables and the child itself is not
    // looked at.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        invalidate();
    return false;
}
