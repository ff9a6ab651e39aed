#ifndef SCREENFILE_H
#define SCREENFILE_H

#include "panelforge4_global.h"

#include <QtCore/QString>

class DomUI;
class QIODevice;

// Writing whole screen documents: the XML declaration, the "hmiwidget"
// element with one-space indentation, a final line break.
//
// Nothing reaches the device unless the whole text could be made: a text
// holding a character that XML 1.0 cannot carry (control characters other
// than tab, line feed and carriage return, U+FFFE, U+FFFF, unpaired
// surrogates) fails the write with a message that names where it stands,
// and a device that does not take all bytes fails it with the device's
// error. The functions return false and fill `errorMessage` (when given)
// on failure.
PANELFORGE4_EXPORT bool writeScreenDocument(QIODevice *device, const DomUI &document,
                                            QString *errorMessage = nullptr);

// Writes the document to the file atomically: the old file stays untouched
// unless the new one was written completely.
PANELFORGE4_EXPORT bool writeScreenFile(const QString &fileName, const DomUI &document,
                                        QString *errorMessage = nullptr);

// Replaces the file with `text` atomically (through a temporary file in the
// same folder); on failure the old file is left as it was.
PANELFORGE4_EXPORT bool writeFileAtomically(const QString &fileName, const QByteArray &text,
                                            QString *errorMessage = nullptr);

// The document as text, or an empty array (with the message) when it
// cannot be stored.
PANELFORGE4_EXPORT QByteArray screenDocumentText(const DomUI &document,
                                                 QString *errorMessage = nullptr);

// True when every character of the text can stand in an XML 1.0 file;
// otherwise false with the first offending character in `bad`.
PANELFORGE4_EXPORT bool isStorableXmlText(const QString &text, uint *bad = nullptr);

#endif
