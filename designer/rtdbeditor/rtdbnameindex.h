#ifndef RTDBNAMEINDEX_H
#define RTDBNAMEINDEX_H

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

class QEvent;
class RtdbData;
class RtdbDatabase;
class SystemDatabase;
class UserDatabase;

// The variables of the project's and the system's databases by their
// qualified names ("database.data"), built when first asked and kept until
// the databases change. A look-up answers as a walk through the databases
// does: the name is split at its first "." (managersupport::
// splitQualifiedName), the database is the project's first of that name,
// else the system's first, and the variable the first of that name in the
// database, depth first through its groups; names compare exactly.
//
// The index watches the databases and their groups: a variable, group or
// database added, moved or deleted anywhere drops what was built. A rename
// (of a database or of a variable in place) must be told with
// invalidate(); the real-time database editor does so. A variable's type
// is read from the variable at each look-up, so a retyped one needs
// nothing.
class RtdbNameIndex : public QObject
{
    Q_OBJECT
public:
    explicit RtdbNameIndex(QObject *parent = nullptr);
    ~RtdbNameIndex() override;

    // The databases searched: the project's (may be null), then the
    // system's (may be null).
    void setDatabases(UserDatabase *user, SystemDatabase *system);

    // The variable of the qualified name, or null.
    RtdbData *find(const QString &qualifiedName);

    // Drops what was built; the next look-up builds again.
    void invalidate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Database {
        RtdbDatabase *database = nullptr;
        bool built = false;
        QHash<QString, RtdbData *> variables;
    };

    void buildDatabases();
    void buildVariables(Database *entry);
    void watch(QObject *container);
    RtdbData *lookUp(const QString &databaseName, const QString &dataName);

    QPointer<UserDatabase> m_user;
    QPointer<SystemDatabase> m_system;
    bool m_built = false;
    QHash<QString, Database> m_databases;
};

#endif // RTDBNAMEINDEX_H
