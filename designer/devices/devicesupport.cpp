#include "devicesupport.h"

#include "managersupport.h"
#include "qhmiproject.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtCore/QXmlStreamReader>

static void registerDeviceResources()
{
    Q_INIT_RESOURCE(devices);
}

namespace devicesupport {

namespace {

// The editor's object when it has the method with this signature.
QObject *rtdbObjectWith(const char *signature)
{
    QObject *object = dynamic_cast<QObject *>(QHmiProject::m_rtdbManager);
    if (!object || object->metaObject()->indexOfMethod(signature) < 0)
        return nullptr;
    return object;
}

} // namespace

void initResources()
{
    static const bool registered = (registerDeviceResources(), true);
    Q_UNUSED(registered);
    managersupport::initResources();
}

void readDocument(QXmlStreamReader &reader, const QString &rootName, const QString &unexpected,
                  const std::function<void()> &readRoot)
{
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == rootName)
            readRoot();
        else
            reader.raiseError(unexpected.arg(reader.name().toString()));
    }
}

void readChildren(QXmlStreamReader &reader, const std::function<bool(QString &name)> &accepts,
                  const std::function<void()> &readChild, const QString &unexpected)
{
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isEndElement())
            return;
        if (!reader.isStartElement())
            continue;
        QString name = reader.name().toString();
        if (accepts(name))
            readChild();
        else
            reader.raiseError(unexpected.arg(name));
    }
}

QString readErrorText(const QString &format, const QXmlStreamReader &reader)
{
    return format.arg(QString::number(reader.lineNumber()), QString::number(reader.columnNumber()),
                      reader.errorString());
}

QStringList rtdbDatabaseNames()
{
    QStringList names;
    if (QObject *object = rtdbObjectWith("databaseNames()"))
        QMetaObject::invokeMethod(object, "databaseNames", Qt::DirectConnection, Q_RETURN_ARG(QStringList, names));
    return names;
}

QString rtdbDataType(const QString &qualifiedName)
{
    QString keyword;
    if (QObject *object = rtdbObjectWith("dataTypeOf(QString)"))
        QMetaObject::invokeMethod(object, "dataTypeOf", Qt::DirectConnection, Q_RETURN_ARG(QString, keyword),
                                  Q_ARG(QString, qualifiedName));
    return keyword;
}

void clearRtdbTypeFilters()
{
    if (QObject *object = rtdbObjectWith("clearTypeFilters()"))
        QMetaObject::invokeMethod(object, "clearTypeFilters", Qt::DirectConnection);
}

void presetRtdbTypeFilter(const QStringList &typeWords)
{
    if (QObject *object = rtdbObjectWith("setTypeFilterEnabled(bool)"))
        QMetaObject::invokeMethod(object, "setTypeFilterEnabled", Qt::DirectConnection, Q_ARG(bool, true));
    if (QObject *object = rtdbObjectWith("checkTypeFilter(QString)")) {
        for (const QString &word : typeWords)
            QMetaObject::invokeMethod(object, "checkTypeFilter", Qt::DirectConnection, Q_ARG(QString, word));
    }
}

} // namespace devicesupport
