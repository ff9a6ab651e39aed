/*
 * Turns a screen document into XML text and writes it to an open device or to a named file. Both
 * routes first build the complete text in memory and check it for characters XML 1.0 forbids, so a
 * screen that cannot be stored fails before the target is touched. Only after such a failure is
 * the widget tree walked, to name the widget and the character in the message. Failure is reported
 * as an empty text or false, with the reason in `errorMessage` when the caller passes one.
 */
#include "screenfile.h"
#include "domhmiproperty.h"
#include "domui.h"
#include "wholefile.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QFileDevice>
#include <QtCore/QXmlStreamWriter>

namespace {

// Looks texts up in the form builder's translation context; a text without a translation there
// comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("QAbstractFormBuilder", text);
}

// Pads to at least four hex digits: 0xB gives "U+000B".
QString codePoint(uint c)
{
    return QStringLiteral("U+") + QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
}

class UnstorableTextFinder
{
public:
    QString message;

    bool check(const QString &text, const QString &what, const QString &widgetName)
    {
        uint bad = 0;
        if (isStorableXmlText(text, &bad))
            return true;
        // One arg() call fills all three places in a single pass, so a "%2" inside a widget or
        // property name stays as it is.
        message = tr("%1 of the widget \"%2\" holds the character %3, which a screen file cannot store.")
                      .arg(what, widgetName, codePoint(bad));
        return false;
    }

    // Goes depth first, children before the widget itself, and stops at the first bad text, so
    // `message` names the first hit in that order.
    bool checkWidget(const DomWidget *widget)
    {
        for (const DomWidget *child : widget->elementWidget()) {
            if (!checkWidget(child))
                return false;
        }
        const QString name = widget->attributeName();
        if (!check(name, tr("The name"), name) || !check(widget->attributeClass(), tr("The class"), name)
            || !check(widget->text(), tr("The text"), name))
            return false;
        for (const QString &className : widget->elementClass()) {
            if (!check(className, tr("The class list"), name))
                return false;
        }

        for (const DomProperty *slot : widget->elementProperty()) {
            const DomHmiProperty *element = slot->elementHmiProperty();
            // Properties of other kinds are not searched; bad text in one of them ends in the
            // general message of screenDocumentText().
            if (!element)
                continue;
            const QString what = tr("The property \"%1\"").arg(element->name());
            if (!check(element->name(), what, name) || !check(element->type(), what, name)
                || !check(element->length(), what, name) || !check(element->value(), what, name))
                return false;
        }
        for (const DomHmiEvent *event : widget->elementHmiEvent()) {
            const QString what = tr("The event \"%1\"").arg(event->name());
            if (!check(event->name(), what, name) || !check(event->script(), what, name))
                return false;
        }
        return true;
    }
};

// The toolkit's writer lets some characters through that no XML 1.0 reader
// accepts; the finished text is checked byte by byte.
bool isStorableUtf8(const QByteArray &text)
{
    const auto *bytes = reinterpret_cast<const uchar *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const uchar b = bytes[i];
        // Lead bytes never occur inside a UTF-8 sequence, so testing every byte needs no decoding.
        // EF BF BE and EF BF BF are U+FFFE and U+FFFF; a surrogate such as U+D800 would be ED A0
        // 80, while the valid U+D7FF is ED 9F BF and passes.
        if (b < 0x20) {
            if (b != 0x9 && b != 0xA && b != 0xD)
                return false;
        } else if (b == 0xEF && i + 2 < size && bytes[i + 1] == 0xBF
                   && (bytes[i + 2] == 0xBE || bytes[i + 2] == 0xBF)) {
            return false;
        } else if (b == 0xED && i + 1 < size && bytes[i + 1] >= 0xA0) {
            return false; // an encoded surrogate
        }
    }
    return true;
}

} // namespace

// `bad` is set only on failure and receives one UTF-16 unit, so a lone surrogate is reported as
// itself. An empty text is storable.
bool isStorableXmlText(const QString &text, uint *bad)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == 0x9 || c == 0xA || c == 0xD)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            // Steps over the low half, which would be refused if looked at alone.
            ++i;
            continue;
        }
        if (c >= 0xE000 && c <= 0xFFFD)
            continue;
        if (bad)
            *bad = c;
        return false;
    }
    return true;
}

// A successful result holds at least the XML declaration, so callers can take an empty one as
// failure.
QByteArray screenDocumentText(const DomUI &document, QString *errorMessage)
{
    QByteArray text;
    {
        QBuffer buffer(&text);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(1);
        writer.writeStartDocument();
        document.write(writer);
        writer.writeEndDocument();
        if (!writer.hasError() && isStorableUtf8(text))
            return text;
    }

    // The toolkit's writer refuses characters that XML cannot carry; say
    // where the first one stands.
    UnstorableTextFinder finder;
    if (document.elementWidget())
        finder.checkWidget(document.elementWidget());
    if (finder.message.isEmpty())
        finder.message = tr("The screen holds text that a screen file cannot store.");
    if (errorMessage)
        *errorMessage = finder.message;
    return QByteArray();
}

bool writeScreenDocument(QIODevice *device, const DomUI &document, QString *errorMessage)
{
    const QByteArray text = screenDocumentText(document, errorMessage);
    if (text.isEmpty())
        return false;

    bool ok = device && device->isWritable() && device->write(text) == text.size();
    if (ok) {
        // A file device buffers what it is given, so a full disk may show only at the flush, after
        // write() has accepted every byte.
        if (auto *file = qobject_cast<QFileDevice *>(device))
            ok = file->flush() && file->error() == QFileDevice::NoError;
    }
    if (!ok && errorMessage) {
        const QString reason = device ? device->errorString() : QString();
        *errorMessage = tr("The screen could not be written: %1").arg(reason);
    }
    return ok;
}

bool writeFileAtomically(const QString &fileName, const QByteArray &text, QString *errorMessage)
{
    QString reason;
    switch (WholeFile::write(fileName, text, &reason)) {
    case WholeFile::Written:
        return true;
    case WholeFile::NotOpened:
        if (errorMessage)
            *errorMessage = tr("The file %1 could not be opened for writing: %2").arg(fileName, reason);
        return false;
    case WholeFile::NotWritten:
        break;
    }
    if (errorMessage)
        *errorMessage = tr("The file %1 could not be written: %2").arg(fileName, reason);
    return false;
}

bool writeScreenFile(const QString &fileName, const DomUI &document, QString *errorMessage)
{
    const QByteArray text = screenDocumentText(document, errorMessage);
    // The && keeps the file from being opened when there is no text; `errorMessage` then still
    // holds the reason from screenDocumentText().
    return !text.isEmpty() && writeFileAtomically(fileName, text, errorMessage);
}
