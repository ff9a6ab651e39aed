/*
 * Fills the printer, paper and resolution lists of a PrinterCatalog from the installation's XML
 * catalogue. read() gives projectxml::readXmlFile() a callback that looks at each group's name and
 * passes the matching list to readGroup(), one template for all three entry types. The outcome of
 * the whole reading then becomes at most one message box, so entries appended before a fault stay
 * in the lists.
 */
#include "printercatalog.h"

#include "filefaults.h"
#include "installationdirectory.h"
#include "managersupport.h"
#include "projectxmlreader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Printer", text);
}

// The entries of one group ("printers", "resolutions" or "papers"): every
// element named `entry` gives its two attributes; anything else is skipped
// with what it holds.
template <typename Entry>
void readGroup(QXmlStreamReader &reader, const char *entry, const char *first, const char *second,
               QList<Entry> *list)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String(entry)) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // The braces fill the entry's two fields in the order they are declared. An absent
            // attribute gives an empty text and the entry is still appended: a paper with only the
            // name "A4" becomes { "A4", "" }.
            list->append({ attributes.value(QLatin1String(first)).toString(),
                           attributes.value(QLatin1String(second)).toString() });
        }
        // Moves on to the entry's end tag. Without it the next readNextStartElement() would meet
        // that end tag, return false and end the loop after the first empty entry.
        reader.skipCurrentElement();
    }
}

} // namespace

QString PrinterCatalog::filePath()
{
    return installation::directory() + QStringLiteral("/config/printerconf.xml");
}

void PrinterCatalog::read(const QString &path, QWidget *messageParent)
{
    const projectxml::ReadResult result = projectxml::readXmlFile(
            path, QLatin1String("printerconf"), tr("Not a printerconf file"), [this](QXmlStreamReader &reader) {
                // The groups may come in any order and more than once.
                while (reader.readNextStartElement()) {
                    if (reader.name() == QLatin1String("printers"))
                        readGroup(reader, "printer", "name", "driver", &printers);
                    else if (reader.name() == QLatin1String("resolutions"))
                        readGroup(reader, "resolution", "name", "description", &resolutions);
                    else if (reader.name() == QLatin1String("papers"))
                        readGroup(reader, "paper", "name", "description", &papers);
                    else
                        reader.skipCurrentElement();
                }
            });
    const QString cannotOpen = tr("Can't find printer config file!") + QLatin1Char('\n')
            + filefaults::openFailureText(path, result.errorText);
    const QString message =
            projectxml::outcomeMessage(result, cannotOpen, tr("Failed to parse file "), tr("Can't read file "));
    // An empty message means there is nothing to report, so no box appears; cannotOpen is put
    // together beforehand in either case.
    if (!message.isEmpty())
        managersupport::showMessage(messageParent, QMessageBox::Warning, tr("Printer manager"), message);
}
