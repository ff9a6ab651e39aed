/*
 * Writes and reads a project's settings in "zqrun.xml" and writes the display mode a second time
 * to "displaymode.ini". Writing builds the whole document in memory, with the download password in
 * protected form, and only then hands the bytes to WholeFile. Reading sets the project's values
 * one by one as they are met, so a fault in the XML leaves those before it in place and the file
 * noted in filefaults. Both directions take the directory from the project, whose path must
 * therefore be set beforehand.
 */
#include "projectfile.h"

#include "downloadprotection.h"
#include "filefaults.h"
#include "qhmiproject.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("QDesignerActions", text);
}

// Returns false in every case, so that a caller can log, report and leave in one statement.
// `error` may be null; the message then goes to the debug output only.
bool fail(QString *error, const QString &message)
{
    qWarning().noquote() << message;
    if (error)
        *error = message;
    return false;
}

QString notWritten(const QString &fileName)
{
    return tr("The file %1 could not be written").arg(fileName);
}

// Writes the file whole; a file that could not be made or not be written
// whole is reported as not written, with the system's reason.
bool writeWhole(const QString &fileName, const QByteArray &bytes, WholeFile::Mode mode, QString *error)
{
    QString reason;
    if (WholeFile::write(fileName, bytes, &reason, mode) == WholeFile::Written)
        return true;
    return fail(error, notWritten(fileName) + QLatin1String(": ") + reason);
}

// The password's 8-bit form, refused when it would not come back unchanged.
bool passwordBytes(const QString &password, QByteArray *bytes, QString *problem)
{
    for (const QChar c : password) {
        // Latin-1 holds one byte per character: U+00E9 is stored as the byte E9, while U+20AC lies
        // above 0xff and is refused. A null character is refused too.
        if (c.unicode() == 0 || c.unicode() > 0xff) {
            *problem = tr("the download password holds characters that cannot be stored");
            return false;
        }
    }
    *bytes = password.toLatin1();
    return true;
}

} // namespace

bool writeDisplayModeFile(const QString &directory, const QString &mode, QString *error)
{
    const QString fileName = directory + QLatin1String("/displaymode.ini");
    // Mode "1" gives the two lines "[display]" and "mode=1", without a line break at the end.
    return writeWhole(fileName, QByteArray("[display]\nmode=") + mode.toUtf8(), WholeFile::Text, error);
}

bool writeProjectFile(const QHmiProject *project, QString *error)
{
    if (!project)
        return false;
    const QString fileName = project->projectPath() + QLatin1String("/zqrun.xml");

    QByteArray protectedPassword;
    const QString password = project->projectPassword();
    // An empty password skips the protection and leaves protectedPassword empty, which later
    // leaves the "downloadpwd" attribute out altogether.
    if (!password.isEmpty()) {
        QByteArray bytes;
        QString problem;
        // The characters are checked first, and protectPassword() runs only on bytes that passed.
        // Either step puts its reason in `problem`, and the function returns before anything is
        // written, so an existing project file stays as it was.
        if (!passwordBytes(password, &bytes, &problem) || !protectPassword(bytes, &protectedPassword, &problem))
            return fail(error, notWritten(fileName) + QLatin1String(": ") + problem);
    }

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("zqrun"));
    xml.writeAttribute(QStringLiteral("name"), project->projectName());
    xml.writeAttribute(QStringLiteral("description"), project->projectDesp());
    if (!protectedPassword.isEmpty())
        xml.writeAttribute(QStringLiteral("downloadpwd"), QString::fromLatin1(protectedPassword));
    xml.writeAttribute(QStringLiteral("devicename"), project->hmiType());

    xml.writeEmptyElement(QStringLiteral("slaveip"));
    xml.writeAttribute(QStringLiteral("addr"), project->defaultIPAddr());

    QString defines;
    QString libraries;
    QString panelLibraries;
    QString includes;
    // Fills the four texts through references; the order of the arguments has to match
    // setCompileInfo() in readProjectFile().
    project->getCompileInfo(defines, libraries, panelLibraries, includes);
    xml.writeEmptyElement(QStringLiteral("compile"));
    xml.writeAttribute(QStringLiteral("defines"), defines);
    xml.writeAttribute(QStringLiteral("libs"), libraries);
    xml.writeAttribute(QStringLiteral("libs_linux"), panelLibraries);
    xml.writeAttribute(QStringLiteral("include"), includes);

    xml.writeEmptyElement(QStringLiteral("display"));
    xml.writeAttribute(QStringLiteral("mode"), QString::number(project->displayMode()));

    xml.writeEndElement();
    xml.writeEndDocument();
    // Checked before the file is touched, so a document that could not be made does not replace
    // the old one.
    if (xml.hasError())
        return fail(error, notWritten(fileName));
    if (!writeWhole(fileName, bytes, WholeFile::Binary, error))
        return false;

    // Comes last, so false can also mean that "zqrun.xml" is already the new one and only
    // "displaymode.ini" failed. Both take the mode from the project, which keeps them equal after
    // a full success.
    return writeDisplayModeFile(project->projectPath(), QString::number(project->displayMode()), error);
}

bool readProjectFile(QHmiProject *project, QString *problem)
{
    if (!project)
        return false;
    QFile file(project->projectPath() + QLatin1String("/zqrun.xml"));
    // Done before the file is opened, so a note from an earlier reading does not outlast this one.
    filefaults::forgetUnread(file.fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << tr("The file %1 could not be opened").arg(file.fileName());
        if (problem)
            *problem = filefaults::openFailureText(file.fileName(), file.errorString());
        return false;
    }

    // A file without a "display" element thus gives mode 0 and not the mode the project had
    // before. Most other settings have no such reset: without their element or attribute the
    // project keeps its value.
    project->setDisplayMode(0);
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // False at an end tag or after an error; in the second case atEnd() turns true and the
        // loop ends.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("zqrun")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                const QStringView name = attribute.name();
                if (name == QLatin1String("name")) {
                    project->setProjectName(attribute.value().toString());
                } else if (name == QLatin1String("description")) {
                    project->setProjectDesp(attribute.value().toString());
                } else if (name == QLatin1String("devicename")) {
                    project->setHmiType(attribute.value().toString());
                } else if (name == QLatin1String("downloadpwd")) {
                    QByteArray password;
                    // A password that cannot be unprotected costs only a warning: the setter is
                    // not called and the other settings are still read. Latin-1 is used both ways,
                    // matching passwordBytes().
                    if (unprotectPassword(attribute.value().toLatin1(), &password))
                        project->setProjectPassword(QString::fromLatin1(password));
                    else
                        qWarning().noquote() << tr("The download password in %1 could not be read; it is left empty")
                                                        .arg(file.fileName());
                }
            }
        }
        // Whatever the element's name, its children carry the other settings.
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == QLatin1String("slaveip")) {
                // The test keeps the project's address when the attribute is absent; value() alone
                // would replace it with an empty text.
                if (attributes.hasAttribute(QLatin1String("addr")))
                    project->setDefaultIPAddr(attributes.value(QLatin1String("addr")).toString());
            } else if (name == QLatin1String("compile")) {
                QString defines = attributes.value(QLatin1String("defines")).toString();
                QString libraries = attributes.value(QLatin1String("libs")).toString();
                QString panelLibraries = attributes.value(QLatin1String("libs_linux")).toString();
                QString includes = attributes.value(QLatin1String("include")).toString();
                // Sets all four at once, so an attribute missing from a "compile" element empties
                // its setting. A file without the element leaves them alone.
                project->setCompileInfo(defines, libraries, panelLibraries, includes);
            } else if (name == QLatin1String("display") && attributes.hasAttribute(QLatin1String("mode"))) {
                bool ok = false;
                const int mode = attributes.value(QLatin1String("mode")).toInt(&ok, 10);
                // Only a whole decimal number counts: "2" gives 2, while "2x", "0x1" and an empty
                // text give 0.
                project->setDisplayMode(ok ? mode : 0);
            }
            // The child is taken whole, so that one with content or an
            // unknown one does not end the list early.
            xml.skipCurrentElement();
        }
        // The inner loop stopped at the end tag of the outer element, or at a fault. This step
        // goes past that tag, for the root element on to the end of the document; after a fault it
        // changes nothing.
        xml.readNext();
    }
    // What was read is kept, and the file is noted as not read whole: a
    // save asks before it writes the settings read so far over it.
    if (xml.hasError()) {
        filefaults::noteUnread(file.fileName(), filefaults::readPosition(xml));
        // Written only when there is a fault. After a clean reading the caller's text is left
        // untouched, so it should be empty beforehand if it is to serve as the sign of one.
        if (problem)
            *problem = tr("The project file was not read whole; the settings after the fault are not in the project:\n%1")
                               .arg(filefaults::readFailurePlace(file.fileName(), xml));
    }
    // True even after an XML fault: false is kept for a null project and a file that could not be
    // opened. A caller that must know whether everything was read has to look at `problem` or at
    // filefaults::unreadFault().
    return true;
}
