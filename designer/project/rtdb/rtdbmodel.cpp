/*
 * Keeps databases, groups and variables as a tree of QObjects, loads it from XML and writes it
 * back. Parent and child links are the whole structure: RtdbXmlReader fills a root object,
 * searches and writing follow the children, and the destructors empty the tree from the leaves up.
 * Saving first checks the nesting depth, then builds the XML in memory and hands it to WholeFile
 * in one piece. Loading and saving return false on failure and leave the reason in the root's
 * m_errorString.
 */
#include "rtdbmodel.h"

#include "filefaults.h"
#include "installationdirectory.h"
#include "rtdbxmlreader.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamWriter>

namespace {

// The translation context is the class name that the root's meta-object reports, so it depends on
// which root is loaded. Without an entry for that context, translate returns the source text.
QString translated(const QObject *root, const char *text)
{
    return QCoreApplication::translate(root->metaObject()->className(), text);
}

} // namespace

// errorString must not be null. It is written on failure only, so after a success it still holds
// whatever it held before.
bool loadRtdbFile(QObject *root, const QString &fileName, QString *errorString)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errorString = filefaults::openFailureText(fileName, file.errorString());
        return false;
    }
    return loadRtdbFile(root, &file, fileName, errorString);
}

bool loadRtdbFile(QObject *root, QIODevice *device, const QString &fileName, QString *errorString)
{
    // The file name serves the reader and the error text; the data comes from the device alone.
    RtdbXmlReader reader(device, root, fileName);
    reader.read();
    if (reader.hasError()) {
        *errorString = translated(root, QT_TRANSLATE_NOOP("UserDatabase",
                "An error has occurred while reading the xml file %1"))
                .arg(filefaults::readFailurePlace(fileName, reader));
        return false;
    }
    return true;
}

namespace {

// Takes direct children only, in list order. The pointers stay owned by the parent.
template <typename T>
QList<T *> childrenOf(const QObject *parent)
{
    QList<T *> result;
    for (QObject *child : parent->children()) {
        if (T *t = qobject_cast<T *>(child))
            result.append(t);
    }
    return result;
}

// Returns the first database with exactly this name. Passing one as excluded lets a caller ask
// whether any other database already has the name.
RtdbDatabase *findDatabaseIn(const QObject *root, const QString &name, const RtdbDatabase *excluded)
{
    for (QObject *child : root->children()) {
        auto *database = qobject_cast<RtdbDatabase *>(child);
        if (database && database != excluded && database->name() == name)
            return database;
    }
    return nullptr;
}

// Writes the groups and variables below top, each group around its own.
void writeChildren(const QObject *top, QXmlStreamWriter *writer)
{
    QList<const QObject *> open; // the groups whose elements are open, innermost last
    rtdbWalkBelow(top, [&](const QObject *child, const QObject *parent) {
        // Closes the groups that the walk has left. With B inside A and a variable x after B in A,
        // open is A, B when x arrives with parent A: B is closed, A stays open and x lands in A. A
        // child directly below top matches no open group, so all are closed. This needs a walk
        // that visits a parent before its children and finishes one branch before the next.
        while (!open.isEmpty() && open.last() != parent) {
            writer->writeEndElement();
            open.removeLast();
        }
        if (auto *group = qobject_cast<const RtdbGroup *>(child)) {
            writer->writeStartElement(QStringLiteral("datagroup"));
            writer->writeAttribute(QStringLiteral("name"), group->name());
            open.append(group);
            return RtdbWalk::Descend;
        }
        // Objects that are neither group nor variable are left out, with all that is below them.
        if (auto *data = qobject_cast<const RtdbData *>(child))
            data->write(writer);
        return RtdbWalk::Skip;
    });
    // The walk ends without a further call, so the groups around the last child are still open
    // here.
    for (int i = 0; i < open.size(); ++i)
        writer->writeEndElement();
}

RtdbGroup *findGroupIn(const QObject *parent, const QString &name, const RtdbGroup *excluded)
{
    RtdbGroup *found = nullptr;
    rtdbWalkBelow(parent, [&](const QObject *child, const QObject *) {
        auto *group = qobject_cast<RtdbGroup *>(const_cast<QObject *>(child));
        // Skip leaves out the excluded group together with the groups nested in it.
        if (!group || group == excluded)
            return RtdbWalk::Skip;
        if (group->name() != name)
            return RtdbWalk::Descend;
        found = group;
        return RtdbWalk::Stop;
    });
    return found;
}

RtdbData *findDataIn(const QObject *parent, const QString &name, const QObject *skippedParent)
{
    RtdbData *found = nullptr;
    rtdbWalkBelow(parent, [&](const QObject *child, const QObject *childParent) {
        if (qobject_cast<const RtdbGroup *>(child))
            return RtdbWalk::Descend;
        auto *data = qobject_cast<RtdbData *>(const_cast<QObject *>(child));
        // Only variables directly in skippedParent are passed over; those in groups below it are
        // still found.
        if (!data || data->name() != name || childParent == skippedParent)
            return RtdbWalk::Skip;
        found = data;
        return RtdbWalk::Stop;
    });
    return found;
}

// Levels of groups below top (0 when it holds none).
int groupDepthBelow(const QObject *top)
{
    int deepest = 0;
    // An explicit stack instead of recursion, because the tree measured here may be deeper than
    // the limit it is checked against. For top holding A, which holds B, the entries carry 0, 1
    // and 2, and the result is 2.
    QList<QPair<const QObject *, int>> stack{ { top, 0 } };
    while (!stack.isEmpty()) {
        const auto [object, depth] = stack.takeLast();
        deepest = qMax(deepest, depth);
        for (const QObject *child : object->children()) {
            if (qobject_cast<const RtdbGroup *>(child))
                stack.append({ child, depth + 1 });
        }
    }
    return deepest;
}

} // namespace

// Deletes everything below object but not object itself, which the destructors rely on when they
// pass this. For a group G with variables x and y the order is x, y, G.
void deleteRtdbChildren(QObject *object)
{
    // Always the first child of the object at the end of the path, once it
    // has no children left: no destructor recurses, and removing the first
    // child from its parent's list costs nothing.
    QObjectList path{ object };
    while (!path.isEmpty()) {
        QObject *last = path.last();
        if (!last->children().isEmpty()) {
            path.append(last->children().first());
            continue;
        }
        path.removeLast();
        // Deleting an object also takes it out of its parent's child list, so the next round finds
        // the following sibling as the first child.
        if (last != object)
            delete last;
    }
}

UserDatabase::UserDatabase(const QString &projectPath, QObject *parent)
    : QObject(parent), m_projectPath(projectPath)
{
}

// The children must go here, before QObject's destructor, which would delete nested groups by
// recursion. RtdbDatabase and RtdbGroup do the same; when they are deleted from here their lists
// are already empty.
UserDatabase::~UserDatabase()
{
    deleteRtdbChildren(this);
}

bool UserDatabase::load()
{
    return loadRtdbFile(this, m_projectPath + QLatin1String("/rtdb.xml"), &m_errorString);
}

// Reads from the given device; the path built here only names the source.
bool UserDatabase::load(QIODevice *device)
{
    return loadRtdbFile(this, device, m_projectPath + QLatin1String("/rtdb.xml"), &m_errorString);
}

bool UserDatabase::save()
{
    const QString fileName = m_projectPath + QLatin1String("/rtdb.xml");
    // What is written must read back: a tree nested deeper than the reader
    // takes is refused and the file stays as it was.
    for (const RtdbDatabase *database : databases()) {
        // The limit counts groups within one database: exactly MaxGroupDepth levels still pass.
        if (groupDepthBelow(database) > RtdbXmlReader::MaxGroupDepth) {
            m_errorString = RtdbXmlReader::tr("Groups nested more than %1 levels deep in %2")
                                .arg(RtdbXmlReader::MaxGroupDepth).arg(QDir::toNativeSeparators(fileName));
            return false;
        }
    }
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("rtdbs"));
    writeDatabases(&writer);
    // No end-of-document step: the file ends right after "</rtdbs>".
    writer.writeEndElement();
    QString reason;
    // With a writer error WholeFile::write is not called at all, so the existing file is not
    // touched. reason is then still empty, which is why the message below brings its own text.
    const WholeFile::Status status = writer.hasError() ? WholeFile::NotWritten
                                                       : WholeFile::write(fileName, bytes, &reason, WholeFile::Text);
    if (status != WholeFile::Written) {
        m_errorString = filefaults::writeFailureText(
                fileName, writer.hasError() ? QStringLiteral("The XML text could not be made") : reason);
        return false;
    }
    return true;
}

// The order of the children is the order in the file; children of other types are left out.
void UserDatabase::writeDatabases(QXmlStreamWriter *writer) const
{
    for (QObject *child : children()) {
        if (auto *database = qobject_cast<RtdbDatabase *>(child))
            database->write(writer);
    }
}

RtdbDatabase *UserDatabase::findDatabase(const QString &name, const RtdbDatabase *excluded) const
{
    return findDatabaseIn(this, name, excluded);
}

QList<RtdbDatabase *> UserDatabase::databases() const
{
    return childrenOf<RtdbDatabase>(this);
}

QStringList UserDatabase::databaseNames() const
{
    QStringList names;
    for (QObject *child : children()) {
        if (auto *database = qobject_cast<RtdbDatabase *>(child))
            names.append(database->name());
    }
    return names;
}

SystemDatabase::SystemDatabase() = default;

// Makes an empty database on the first call; filling it takes a separate call of load or loadFile.
SystemDatabase *SystemDatabase::instance()
{
    // Lives until the program ends.
    static SystemDatabase *database = new SystemDatabase;
    return database;
}

bool SystemDatabase::load()
{
    return loadFile(installation::systemDatabaseFile());
}

bool SystemDatabase::loadFile(const QString &fileName)
{
    return loadRtdbFile(this, fileName, &m_errorString);
}

RtdbDatabase *SystemDatabase::findDatabase(const QString &name) const
{
    return findDatabaseIn(this, name, nullptr);
}

QList<RtdbDatabase *> SystemDatabase::databases() const
{
    return childrenOf<RtdbDatabase>(this);
}

// QObject appends the new object to the parent's child list, so a new database comes last in
// searches and in the written file.
RtdbDatabase::RtdbDatabase(QObject *parent, const QString &name, bool sync)
    : QObject(parent), m_name(name), m_sync(sync)
{
}

RtdbDatabase::~RtdbDatabase()
{
    deleteRtdbChildren(this);
}

void RtdbDatabase::write(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("rtdb"));
    writer->writeAttribute(QStringLiteral("name"), m_name);
    writer->writeAttribute(QStringLiteral("sync"), m_sync ? QStringLiteral("1") : QStringLiteral("0"));
    writeChildren(this, writer);
    writer->writeEndElement();
}

RtdbGroup *RtdbDatabase::findGroup(const QString &name, const RtdbGroup *excluded) const
{
    return findGroupIn(this, name, excluded);
}

RtdbData *RtdbDatabase::findData(const QString &name, const QObject *skippedParent) const
{
    return findDataIn(this, name, skippedParent);
}

RtdbGroup::RtdbGroup(QObject *parent, const QString &name)
    : QObject(parent), m_name(name)
{
}

RtdbGroup::~RtdbGroup()
{
    deleteRtdbChildren(this);
}

// writeChildren writes nested groups itself and does not call this method, so a change to the
// element "datagroup" or its attributes must be made in both places.
void RtdbGroup::write(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("datagroup"));
    writer->writeAttribute(QStringLiteral("name"), m_name);
    writeChildren(this, writer);
    writer->writeEndElement();
}

RtdbData::RtdbData(const QString &name, const QString &type, const QString &length, const QString &init,
                   const QString &description, const QString &ioBinding, QObject *parent)
    : QObject(parent), m_name(name), m_type(type), m_length(length), m_init(init),
      m_description(description), m_ioBinding(ioBinding)
{
}

// The values go out as the text the model holds, without a check against the rules of the type;
// the XML writer escapes characters such as "&" and "<".
void RtdbData::write(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("data"));
    writer->writeAttribute(QStringLiteral("name"), m_name);
    writer->writeAttribute(QStringLiteral("type"), m_type);
    writer->writeAttribute(QStringLiteral("length"), m_length);
    writer->writeAttribute(QStringLiteral("init"), m_init);
    writer->writeAttribute(QStringLiteral("description"), m_description);
    writer->writeEndElement();
}
