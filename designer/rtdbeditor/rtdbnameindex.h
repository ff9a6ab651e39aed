#ifndef RTDBNAMEINDEX_H
#define RTDBNAMEINDEX_H

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QEvent;
class RtdbData;
class RtdbDatabase;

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

    // The databases searched: the roots of the project's (a UserDatabase,
    // may be null), then of the system's (the SystemDatabase, or a root
    // that loadRtdbFile() filled; may be null).
    void setDatabases(QObject *user, QObject *system);

    // The variable of the qualified name, or null.
    RtdbData *find(const QString &qualifiedName);
    // The variable named by its database and its own name apart, or null.
    RtdbData *find(const QString &databaseName, const QString &dataName);

    // The database a name reaches: the project's first of that name, else
    // the system's first; null for none.
    RtdbDatabase *findDatabase(const QString &name);
    // True when the database a name reaches is one of the project's.
    bool isUserDatabase(const QString &name);
    // The names of the databases, each once, the project's first.
    QStringList databaseNames();
    // The variables a database holds by name, the first of each name; null
    // for a name that reaches no database. Valid until the next change.
    const QHash<QString, RtdbData *> *variables(const QString &databaseName);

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

    Database *entryOf(const QString &databaseName);

    QPointer<QObject> m_user;
    QPointer<QObject> m_system;
    bool m_built = false;
    QHash<QString, Database> m_databases;
    QStringList m_order;
};

#endif // RTDBNAMEINDEX_H
