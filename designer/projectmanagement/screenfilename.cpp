/*
 * Decides whether a new screen may take a file name, by checking it first against a fixed list of
 * reserved names and then against what lies in the directory.
 */
#include "screenfilename.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

const QStringList &projectOwnFileNames()
{
    static const QStringList names = {
        QStringLiteral("zqrun.xml"),   QStringLiteral("hmiwindow.xml"), QStringLiteral("rtdb.xml"),
        QStringLiteral("device.xml"),  QStringLiteral("alarm.xml"),     QStringLiteral("history.xml"),
        QStringLiteral("datalog.xml"), QStringLiteral("fbd.xml"),       QStringLiteral("modules.xml"),
        QStringLiteral("param.xml"),   QStringLiteral("printer.xml"),   QStringLiteral("redundancy.xml"),
        QStringLiteral("ladder.xml"),
    };
    return names;
}

QString screenFileNameRefusal(const QString &directory, const QString &fileName)
{
    // The comparison is exact, including case, and needs no file on disk.
    if (projectOwnFileNames().contains(fileName))
        return QCoreApplication::translate("NewForm",
                                           "%1 is a file of the project itself: choose another file name for the window.")
                .arg(fileName);
    const QFileInfo existing(directory + QLatin1Char('/') + fileName);
    // exists() follows a link and is false when its target is gone, so the link itself has to be
    // tested too.
    if (existing.exists() || existing.isSymLink())
        return QCoreApplication::translate(
                       "NewForm", "A file %1 is in the project folder already: choose another file name for the window.")
                .arg(fileName);
    return QString();
}
