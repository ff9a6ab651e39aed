#ifndef BLOCKRECORD_H
#define BLOCKRECORD_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

class FunctionBlockCatalog;
class QXmlStreamReader;
class QXmlStreamWriter;

// One configured function block: a named instance of a catalogue entry
// with the variables bound to its enable input and to its parameters. A
// variable reference is "database.data" as the variable picker gives it.
// paramNames and paramValues have the same length and match by position.
class BlockRecord : public QObject
{
    Q_OBJECT
public:
    BlockRecord(QObject *parent, const QString &name, int groupIndex, int entryIndex,
                const QString &enableVariable, const QStringList &paramValues,
                const QStringList &paramNames, const QString &blockType, const QString &blockSubtype);

    // Writes the block's "fbd" element with its parameters.
    virtual void write(QXmlStreamWriter &writer);
    // Writes the "param" elements: "EN", "TYPE" when there is a subtype,
    // then one per parameter.
    virtual void writeParams(QXmlStreamWriter &writer);

    // database + "." + data, the "." also between empty parts (the
    // reverse of managersupport::splitQualifiedName).
    static QString joinReference(const QString &database, const QString &data);

    QString name;
    int groupIndex;
    int entryIndex;
    QString enableVariable;
    QStringList paramValues;
    QStringList paramNames;
    QString blockType;
    QString blockSubtype;
};

// The function blocks of one project, kept in "fbd.xml" in its directory.
// The blocks are the BlockRecord children of this object, in child order;
// deleting the list deletes them.
class UserBlockRecord : public QObject
{
    Q_OBJECT
public:
    // `catalog` (not owned) gives the blocks read from the file their
    // catalogue positions; without one they get 0, 0.
    UserBlockRecord(const QString &projectPath, QObject *parent = nullptr,
                    const FunctionBlockCatalog *catalog = nullptr);

    QList<BlockRecord *> blocks() const;

    // Writes the whole file; false, with errorString set, when it could not
    // be written (the previous file is then left as it was).
    bool save();
    // Appends one block per "fbd" element of the file; false, with
    // errorString set, when the file cannot be opened or holds an error
    // (the blocks read before it stay).
    bool load();

    QString filePath() const;

    QString projectPath;
    QString errorString;

private:
    void readBlocks(QXmlStreamReader &reader);
    void readBlock(QXmlStreamReader &reader);
    void readParam(QXmlStreamReader &reader, BlockRecord *block);
    void placeInCatalog(BlockRecord *block) const;

    const FunctionBlockCatalog *m_catalog;
};

#endif // BLOCKRECORD_H
