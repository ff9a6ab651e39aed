#ifndef PROJECTXMLREADER_H
#define PROJECTXMLREADER_H

#include "filefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>

#include <functional>

// The reading that the managers of modules, parameters, printers, function
// blocks and redundancy share for their project files and installed
// catalogues; each shows its own messages for the outcome.
namespace projectxml {

enum class ReadStatus { Read, CannotOpen, ParseError, DeviceError };

struct ReadResult {
    ReadStatus status = ReadStatus::Read;
    // The reader's error text for a parse error, the file's otherwise.
    QString errorText;
    // For a parse error: the file, the line and column where the reading
    // stopped and the reader's text (filefaults::readFailurePlace()).
    QString place;
};

// Reads the file at `path` with a streaming reader: a top-level start
// element named `root` is handed to `readRoot`, which reads it up to its
// end tag; any other top-level element ends the reading with the parse
// error `wrongRoot`. Whatever `readRoot` took before a fault stays taken,
// and a file that exists but was not read whole is noted as such
// (filefaults::noteUnread()), so that no save replaces it unasked with the
// part that was read. A parse error is reported before a device error.
inline ReadResult readXmlFile(const QString &path, QLatin1String root, const QString &wrongRoot,
                              const std::function<void(QXmlStreamReader &)> &readRoot)
{
    ReadResult result;
    filefaults::forgetUnread(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.status = ReadStatus::CannotOpen;
        result.errorText = file.errorString();
        filefaults::noteUnread(path, result.errorText);
        return result;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == root)
            readRoot(reader);
        else
            reader.raiseError(wrongRoot);
    }
    if (reader.hasError()) {
        result.status = ReadStatus::ParseError;
        result.errorText = reader.errorString();
        result.place = filefaults::readFailurePlace(path, reader);
        filefaults::noteUnread(path, filefaults::readPosition(reader));
    } else if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::DeviceError;
        result.errorText = file.errorString();
        result.place = QDir::toNativeSeparators(path) + QLatin1String(": ") + result.errorText;
        filefaults::noteUnread(path, result.errorText);
    }
    return result;
}

// The message for an outcome other than Read: `cannotOpen` for a file that
// cannot be opened, else `parsePrefix` or `readPrefix` followed directly by
// the file and the place and reason where its reading stopped. Empty for a
// file that was read.
inline QString outcomeMessage(const ReadResult &result, const QString &cannotOpen, const QString &parsePrefix,
                              const QString &readPrefix)
{
    switch (result.status) {
    case ReadStatus::Read:
        break;
    case ReadStatus::CannotOpen:
        return cannotOpen;
    case ReadStatus::ParseError:
        return parsePrefix + result.place;
    case ReadStatus::DeviceError:
        return readPrefix + result.place;
    }
    return QString();
}

} // namespace projectxml

#endif // PROJECTXMLREADER_H
