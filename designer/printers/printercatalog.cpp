#include "printercatalog.h"

#include "managersupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace {

QString &pathOverride()
{
    static QString path;
    return path;
}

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
            list->append({ attributes.value(QLatin1String(first)).toString(),
                           attributes.value(QLatin1String(second)).toString() });
        }
        reader.skipCurrentElement();
    }
}

} // namespace

QString PrinterCatalog::filePath()
{
    const QString &path = pathOverride();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/config/printerconf.xml")
                          : path;
}

void PrinterCatalog::setFilePath(const QString &path)
{
    pathOverride() = path;
}

void PrinterCatalog::read(const QString &path, QWidget *messageParent)
{
    const QString title = tr("Printer manager");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        managersupport::showMessage(messageParent, QMessageBox::Warning, title,
                                    tr("Can't find printer config file!"));
        return;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() != QLatin1String("printerconf")) {
            reader.raiseError(tr("Not a printerconf file"));
            break;
        }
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
    }
    file.close();
    if (reader.hasError())
        managersupport::showMessage(messageParent, QMessageBox::Warning, title,
                                    tr("Failed to parse file:") + reader.errorString());
    else if (file.error() != QFileDevice::NoError)
        managersupport::showMessage(messageParent, QMessageBox::Warning, title,
                                    tr("Can't read file") + file.errorString());
}
