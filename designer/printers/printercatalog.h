#ifndef PRINTERCATALOG_H
#define PRINTERCATALOG_H

#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

// A printer the panel can drive: the name shown in the printer list and the
// driver that a project's "printer.xml" stores.
struct PrinterInfo {
    QString name;
    QString driver;
};

// A print resolution: the name that "printer.xml" stores and the
// description shown in the resolution list.
struct ResolutionInfo {
    QString name;
    QString description;
};

// A paper type: its name is shown and stored; the description is kept for
// completeness.
struct PaperInfo {
    QString name;
    QString description;
};

// The installed printer catalogue "config/printerconf.xml": what a
// project's printer settings may choose from, each list in file order.
struct PrinterCatalog {
    QList<PrinterInfo> printers;
    QList<PaperInfo> papers;
    QList<ResolutionInfo> resolutions;

    // The catalogue file: "config/printerconf.xml" of the installation
    // (installationdirectory.h).
    static QString filePath();

    // Reads the file at `path`, appending to the lists. A failure leaves the
    // entries read so far and is reported in one warning box parented to
    // `messageParent`.
    void read(const QString &path, QWidget *messageParent);
};

#endif // PRINTERCATALOG_H
