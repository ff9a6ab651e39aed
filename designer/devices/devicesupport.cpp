/*
 * Registers the icon resources once, drives XML readers through callbacks and forwards calls to
 * the real-time database editor. The two reading loops share the reader's state: an error raised
 * inside a callback also ends the loop around it, since both test hasError before taking the next
 * token. The editor is looked up afresh on each call, so no pointer to it is kept here.
 */
#include "devicesupport.h"

#include "managersupport.h"
#include "rtdbeditoroperations.h"

#include <QtCore/QXmlStreamReader>

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void registerDeviceResources()
{
    Q_INIT_RESOURCE(devices);
}

namespace devicesupport {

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

// `readChild` must consume its element up to the end tag; otherwise that tag would be taken for
// the parent's end and the remaining siblings would be left unread.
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
    // One arg call with three texts fills the places in a single pass, so a "%1" inside the error
    // text stays as it is.
    return format.arg(QString::number(reader.lineNumber()), QString::number(reader.columnNumber()),
                      reader.errorString());
}

QStringList rtdbDatabaseNames()
{
    RtdbEditorOperations *editor = managersupport::rtdbEditorOperations();
    return editor ? editor->databaseNames() : QStringList();
}

QString rtdbDataType(const QString &qualifiedName)
{
    RtdbEditorOperations *editor = managersupport::rtdbEditorOperations();
    return editor ? editor->dataTypeOf(qualifiedName) : QString();
}

void clearRtdbTypeFilters()
{
    if (RtdbEditorOperations *editor = managersupport::rtdbEditorOperations())
        editor->clearTypeFilters();
}

void presetRtdbTypeFilter(const QStringList &typeWords)
{
    RtdbEditorOperations *editor = managersupport::rtdbEditorOperations();
    if (!editor)
        return;
    editor->setTypeFilterEnabled(true);
    for (const QString &word : typeWords)
        editor->checkTypeFilter(word);
}

} // namespace devicesupport
