#ifndef RTDBMODEL_H
#define RTDBMODEL_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QIODevice;
class QXmlStreamWriter;
class RtdbDatabase;
class RtdbGroup;
class RtdbData;

// Walks the objects below top depth first, parents before their children,
// without recursion (a tree read from a file may be deep). visit(object,
// parent) tells whether to descend into the object, pass over what lies
// below it, or end the walk.
enum class RtdbWalk { Descend, Skip, Stop };

template <typename Visit>
void rtdbWalkBelow(const QObject *top, Visit visit)
{
    struct Level {
        const QObject *parent;
        int next;
    };
    QList<Level> stack{ { top, 0 } };
    while (!stack.isEmpty()) {
        Level &level = stack.last();
        const QObjectList &children = level.parent->children();
        if (level.next >= children.size()) {
            stack.removeLast();
            continue;
        }
        const QObject *child = children.at(level.next++);
        const RtdbWalk walk = visit(child, level.parent);
        if (walk == RtdbWalk::Stop)
            return;
        if (walk == RtdbWalk::Descend)
            stack.append({ child, 0 });
    }
}

// The real-time database of the open project: its databases, in order, are
// the root's children; each database holds groups (nesting to any depth) and
// variables. A variable is named elsewhere by its database's name, a full
// stop and its own name. The tree is kept in the project's "rtdb.xml".
class UserDatabase : public QObject
{
    Q_OBJECT
public:
    explicit UserDatabase(const QString &projectPath, QObject *parent = nullptr);
    ~UserDatabase() override;

    QString projectPath() const { return m_projectPath; }
    void setProjectPath(const QString &path) { m_projectPath = path; }
    // Message of the last failed load or save.
    QString errorString() const { return m_errorString; }

    // Appends the databases of projectPath + "/rtdb.xml" to the tree. On an
    // error the objects read before it stay in the tree.
    bool load();
    // The same from the file opened as `device`.
    bool load(QIODevice *device);
    // Writes the whole tree to projectPath + "/rtdb.xml"; the file is replaced
    // whole or left as it was. A tree whose groups nest deeper than the
    // reader takes is not written.
    bool save();
    void writeDatabases(QXmlStreamWriter *writer) const;

    // The first database of that name other than `excluded`, or null.
    RtdbDatabase *findDatabase(const QString &name, const RtdbDatabase *excluded = nullptr) const;
    QList<RtdbDatabase *> databases() const;
    QStringList databaseNames() const;

private:
    QString m_projectPath;
    QString m_errorString;
};

// The read-only databases of the installation (installation::
// systemDatabaseFile(), "conffile/rtdb.xml" beside the designer), one
// process-wide object.
class SystemDatabase : public QObject
{
    Q_OBJECT
public:
    static SystemDatabase *instance();

    QString errorString() const { return m_errorString; }
    bool load();
    // Reads another file of the same layout (the installation's file is the
    // one load reads).
    bool loadFile(const QString &fileName);

    RtdbDatabase *findDatabase(const QString &name) const;
    QList<RtdbDatabase *> databases() const;

private:
    SystemDatabase();
    QString m_errorString;
};

// Deletes every object below object, deepest first, without recursion.
void deleteRtdbChildren(QObject *object);

// Appends the databases of a file of the "rtdb.xml" layout to root, as the
// two roots load theirs: false, with the reason in errorString, when the
// file cannot be opened or does not read whole (what was read before the
// error stays below root).
bool loadRtdbFile(QObject *root, const QString &fileName, QString *errorString);
// The same from a file already opened as `device`; `fileName` names it in
// the messages.
bool loadRtdbFile(QObject *root, QIODevice *device, const QString &fileName, QString *errorString);

// A database: groups and variables mixed, in insertion order.
class RtdbDatabase : public QObject
{
    Q_OBJECT
public:
    RtdbDatabase(QObject *parent, const QString &name, bool sync);
    ~RtdbDatabase() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool sync() const { return m_sync; }
    void setSync(bool sync) { m_sync = sync; }

    virtual void write(QXmlStreamWriter *writer) const;

    // Depth first, parents before their children; `excluded` and everything
    // below it are passed over; variables are ignored.
    RtdbGroup *findGroup(const QString &name, const RtdbGroup *excluded = nullptr) const;
    // Depth first through the groups; a variable whose parent is
    // `skippedParent` is not reported.
    RtdbData *findData(const QString &name, const QObject *skippedParent = nullptr) const;

private:
    QString m_name;
    bool m_sync;
};

class RtdbGroup : public QObject
{
    Q_OBJECT
public:
    RtdbGroup(QObject *parent, const QString &name);
    ~RtdbGroup() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    virtual void write(QXmlStreamWriter *writer) const;

private:
    QString m_name;
};

// A variable. Length and initial value are kept as entered or read; the IO
// binding is what the device configuration reports for the variable and is
// never stored in the file.
class RtdbData : public QObject
{
    Q_OBJECT
public:
    RtdbData(const QString &name, const QString &type, const QString &length, const QString &init,
             const QString &description, const QString &ioBinding, QObject *parent);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    QString length() const { return m_length; }
    void setLength(const QString &length) { m_length = length; }
    QString init() const { return m_init; }
    void setInit(const QString &init) { m_init = init; }
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString ioBinding() const { return m_ioBinding; }
    void setIoBinding(const QString &ioBinding) { m_ioBinding = ioBinding; }

    virtual void write(QXmlStreamWriter *writer) const;

private:
    QString m_name;
    QString m_type;
    QString m_length;
    QString m_init;
    QString m_description;
    QString m_ioBinding;
};

#endif // RTDBMODEL_H
