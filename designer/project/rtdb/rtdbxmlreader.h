#ifndef RTDBXMLREADER_H
#define RTDBXMLREADER_H

#include <QtCore/QCoreApplication>
#include <QtCore/QXmlStreamReader>

class QObject;

// Reads an "rtdb.xml" document into a root (a UserDatabase or the
// SystemDatabase), appending its databases. An unexpected element or
// attribute raises an error and ends the reading; what was read before stays.
class RtdbXmlReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(RtdbXmlReader)
public:
    RtdbXmlReader(QIODevice *device, QObject *root);

    void read();

    QObject *root;

private:
    void readDatabases();
    void readDatabase();
    void readGroup(QObject *parent);
    void readData(QObject *parent);
    void readChildren(QObject *parent);
    void unexpectedElement(const QString &name);
    void unexpectedAttribute(const QString &name);
};

#endif // RTDBXMLREADER_H
