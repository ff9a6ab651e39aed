#ifndef RTDBXMLREADER_H
#define RTDBXMLREADER_H

#include <QtCore/QCoreApplication>
#include <QtCore/QXmlStreamReader>

class QObject;

// Reads an "rtdb.xml" document into a root (a UserDatabase or the
// SystemDatabase), appending its databases. An unexpected element or
// attribute, or groups nested deeper than MaxGroupDepth, raise an error and
// end the reading; what was read before stays.
class RtdbXmlReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(RtdbXmlReader)
public:
    // Levels of groups inside one database, the database's own children
    // being the first level.
    static constexpr int MaxGroupDepth = 64;

    // fileName names the file in the messages.
    RtdbXmlReader(QIODevice *device, QObject *root, const QString &fileName = QString());

    void read();

    QObject *root;

private:
    void readDatabases();
    void readDatabase();
    void readGroup(QObject *parent, int depth);
    void readData(QObject *parent);
    void readChildren(QObject *parent, int depth);
    void unexpectedElement(const QString &name);
    void unexpectedAttribute(const QString &name);

    QString m_fileName;
};

#endif // RTDBXMLREADER_H
