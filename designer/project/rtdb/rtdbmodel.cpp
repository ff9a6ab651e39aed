#include "rtdbmodel.h"

#include "rtdbxmlreader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamWriter>

namespace {

QString translated(const QObject *root, const char *text)
{
    return QCoreApplication::translate(root->metaObject()->className(), text);
}

bool loadInto(QObject *root, const QString &fileName, QString *errorString)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errorString = translated(root, QT_TRANSLATE_NOOP("UserDatabase", "Can't open file: %1")).arg(fileName);
        return false;
    }
    RtdbXmlReader reader(&file, root);
    reader.read();
    if (reader.hasError()) {
        *errorString = translated(root, QT_TRANSLATE_NOOP("UserDatabase",
                "An error has occurred while reading the xml file at line %1, column %2: %3"))
                .arg(reader.lineNumber()).arg(reader.columnNumber()).arg(reader.errorString());
        return false;
    }
    return true;
}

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

RtdbDatabase *findDatabaseIn(const QObject *root, const QString &name, const RtdbDatabase *excluded)
{
    for (QObject *child : root->children()) {
        auto *database = qobject_cast<RtdbDatabase *>(child);
        if (database && database != excluded && database->name() == name)
            return database;
    }
    return nullptr;
}

void writeChildren(const QObject *parent, QXmlStreamWriter *writer)
{
    for (QObject *child : parent->children()) {
        if (auto *group = qobject_cast<RtdbGroup *>(child))
            group->write(writer);
        else if (auto *data = qobject_cast<RtdbData *>(child))
            data->write(writer);
    }
}

RtdbGroup *findGroupIn(const QObject *parent, const QString &name, const RtdbGroup *excluded)
{
    for (QObject *child : parent->children()) {
        auto *group = qobject_cast<RtdbGroup *>(child);
        if (!group || group == excluded)
            continue;
        if (group->name() == name)
            return group;
        if (RtdbGroup *found = findGroupIn(group, name, excluded))
            return found;
    }
    return nullptr;
}

RtdbData *findDataIn(const QObject *parent, const QString &name, const QObject *skippedParent)
{
    for (QObject *child : parent->children()) {
        if (auto *group = qobject_cast<RtdbGroup *>(child)) {
            if (RtdbData *found = findDataIn(group, name, skippedParent))
                return found;
        } else if (auto *data = qobject_cast<RtdbData *>(child)) {
            if (data->name() == name && parent != skippedParent)
                return data;
        }
    }
    return nullptr;
}

} // namespace

UserDatabase::UserDatabase(const QString &projectPath, QObject *parent)
    : QObject(parent), m_projectPath(projectPath)
{
}

bool UserDatabase::load()
{
    return loadInto(this, m_projectPath + QLatin1String("/rtdb.xml"), &m_errorString);
}

bool UserDatabase::save()
{
    QSaveFile file(m_projectPath + QLatin1String("/rtdb.xml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_errorString = tr("Can't open file: %1").arg(file.fileName());
        return false;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("rtdbs"));
    writeDatabases(&writer);
    // No end-of-document step: the file ends right after "</rtdbs>".
    writer.writeEndElement();
    if (writer.hasError() || !file.commit()) {
        m_errorString = tr("Can't write file: %1").arg(file.fileName());
        return false;
    }
    return true;
}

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

SystemDatabase *SystemDatabase::instance()
{
    // Lives until the program ends.
    static SystemDatabase *database = new SystemDatabase;
    return database;
}

bool SystemDatabase::load()
{
    return loadFile(QCoreApplication::applicationDirPath() + QLatin1String("/conffile/rtdb.xml"));
}

bool SystemDatabase::loadFile(const QString &fileName)
{
    return loadInto(this, fileName, &m_errorString);
}

RtdbDatabase *SystemDatabase::findDatabase(const QString &name) const
{
    return findDatabaseIn(this, name, nullptr);
}

QList<RtdbDatabase *> SystemDatabase::databases() const
{
    return childrenOf<RtdbDatabase>(this);
}

RtdbDatabase::RtdbDatabase(QObject *parent, const QString &name, bool sync)
    : QObject(parent), m_name(name), m_sync(sync)
{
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
