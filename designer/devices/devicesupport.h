#ifndef DEVICESUPPORT_H
#define DEVICESUPPORT_H

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QXmlStreamReader;

// What the device manager's windows share beyond the managers' common
// services: its icons and the real-time database editor's type filter and
// database list.
namespace devicesupport {

// Registers the icons of the device manager's windows (idempotent).
void initResources();

// Reads a document whose every top-level element must be `rootName`: each
// such element is handed to `readRoot`, any other raises `unexpected` with
// its name for %1. Stops at the end or at the first error.
void readDocument(QXmlStreamReader &reader, const QString &rootName, const QString &unexpected,
                  const std::function<void()> &readRoot);
// Reads the content of the current element until its end: each child
// element goes to `readChild` when `accepts` its name, any other raises
// `unexpected` with the name as `accepts` saw it.
void readChildren(QXmlStreamReader &reader, const std::function<bool(QString &name)> &accepts,
                  const std::function<void()> &readChild, const QString &unexpected);
// `format` ("... line %1, column %2: %3") filled with the reader's position
// and error text.
QString readErrorText(const QString &format, const QXmlStreamReader &reader);

// Calls of the real-time database editor's operations (rtdbeditoroperations.h);
// without an editor that offers them each does nothing (the database list
// is empty).
QStringList rtdbDatabaseNames();
// The type keyword of the variable "database.data", empty when the editor
// does not know it.
QString rtdbDataType(const QString &qualifiedName);
void clearRtdbTypeFilters();
// Switches the filter on and ticks the box of each word.
void presetRtdbTypeFilter(const QStringList &typeWords);

} // namespace devicesupport

#endif // DEVICESUPPORT_H
