/*
 * Remembers the last file dialog directory and runs the installation's external tools.
 * ToolProcess::start() resolves the tool name through installationTool() and the working folder
 * through checkedDirectory(), then launches a QProcess. Its end, or a failure to start, reaches
 * processFinished(), which stores the outcome and emits finished(). Output is drained as it is
 * read, so the text getters return each piece once.
 */
#include "installation.h"

#include "companionprogram.h"
#include "installationdirectory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QSettings>

namespace transfer {

const char *const BuildUserFunctionsTool = "ZqGenDll.bat";
const char *const MakePackageTool = "makepkg.bat";
const char *const UnpackUploadTool = "upload.bat";
const char *const MakeLogoPackageTool = "downloadlogo.bat";
const char *const CompressTool = "gzip.exe";

namespace {

struct LastDirectory {
    QString directory;
    std::function<QString()> get;
    std::function<void(const QString &)> set;
};

LastDirectory &lastDirectory()
{
    static LastDirectory last;
    return last;
}

} // namespace

QString lastOpenDirectory()
{
    const LastDirectory &last = lastDirectory();
    return last.get ? last.get() : last.directory;
}

void setLastOpenDirectory(const QString &directory)
{
    LastDirectory &last = lastDirectory();
    if (last.set)
        last.set(directory);
    else
        last.directory = directory;
}

// The two functions belong together: each accessor falls back to the kept directory on its own, so
// with only one of them set, reads and writes would go to different places.
void setLastOpenDirectoryHooks(std::function<QString()> get, std::function<void(const QString &)> set)
{
    LastDirectory &last = lastDirectory();
    last.get = std::move(get);
    last.set = std::move(set);
}

// A path ending in "/" has an empty last piece and comes back unchanged; "/f.h" splits into "" and
// "f.h" and gives "/".
QString directoryOfPath(const QString &path)
{
    QStringList pieces = path.split(QLatin1Char('/'));
    if (pieces.size() < 2)
        return QString();
    pieces.removeLast();
    QString directory;
    for (const QString &piece : pieces)
        directory += piece + QLatin1Char('/');
    return directory;
}

ToolCommand installationTool(const QString &toolName)
{
    ToolCommand command;
    const QString installation = installation::directory();
    const int dot = toolName.lastIndexOf(QLatin1Char('.'));
    // "gzip.exe" has its last dot at 4 and gives "gzip"; a name whose only dot comes first is kept
    // whole, so the stem does not become empty.
    const QString stem = dot > 0 ? toolName.left(dot) : toolName;

    QString program = QStringLiteral("buildtools/") + stem;
    QSettings description(installation + QStringLiteral("/buildtools/buildtools.ini"), QSettings::IniFormat);
    description.beginGroup(stem);
    if (description.contains(QStringLiteral("program")))
        program = description.value(QStringLiteral("program")).toString();
    // QSettings reads a comma-separated value as a list and a single value as a list of one; a
    // missing key gives no arguments.
    command.arguments = description.value(QStringLiteral("arguments")).toStringList();
    description.endGroup();

    if (QDir::isRelativePath(program))
        program = installation + QLatin1Char('/') + program;
    if (!managersupport::isInstalledProgram(program)) {
        command.arguments.clear();
        command.error = managersupport::notInstalledMessage(toolName, program);
        return command;
    }
    command.program = QFileInfo(program).absoluteFilePath();
    command.name = toolName;
    return command;
}

QString checkedDirectory(const QString &path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return QString();
    const QFileInfo info(path);
    if (!info.isDir())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

// ---- ToolProcess ----

ToolProcess::ToolProcess(QObject *parent)
    : QObject(parent),
      m_process(new QProcess(this))
{
    connect(m_process, &QProcess::finished, this, &ToolProcess::processFinished);
    connect(m_process, &QProcess::errorOccurred, this, &ToolProcess::processError);
}

ToolProcess::~ToolProcess()
{
    // Disconnected first, so that the end caused by kill() is not reported from an object being
    // destroyed. The wait is limited to 5000 ms.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

void ToolProcess::setProjectDirectory(const QString &directory)
{
    m_projectDirectory = directory;
}

void ToolProcess::start(const QString &toolName, const QStringList &arguments,
                        const QProcessEnvironment &variables)
{
    // A start while a program runs is dropped without a signal, leaving the state of the current
    // run untouched.
    if (m_process->state() != QProcess::NotRunning)
        return;
    m_startError.clear();
    m_succeeded = false;
    // Has to be cleared before the checks below, because failStart() does nothing once a run
    // counts as reported.
    m_reported = false;
    const ToolCommand command = installationTool(toolName);
    if (command.program.isEmpty()) {
        failStart(command.error);
        return;
    }
    const QString folder = checkedDirectory(m_projectDirectory);
    // checkedDirectory() returns an empty text both for no folder and for an unusable one; testing
    // the folder that was set tells them apart, and only the second fails.
    if (!m_projectDirectory.isEmpty() && folder.isEmpty()) {
        failStart(QCoreApplication::translate("transfer", "The program %1 cannot run in the project folder %2: it is "
                                                          "not a folder.")
                          .arg(toolName, m_projectDirectory));
        return;
    }
    m_process->setWorkingDirectory(folder);
    // An environment set on a QProcess replaces the inherited one, so the designer's own is copied
    // first; a caller's variable of the same name overrides it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : variables.keys())
        environment.insert(name, variables.value(name));
    m_process->setProcessEnvironment(environment);
    // Stored before the launch because processError() takes the tool's name and path from it.
    m_command = command;
    m_process->start(command.program, command.arguments + arguments);
    // Nothing is written to the program, so one that reads its standard input sees the end of it
    // instead of waiting forever.
    m_process->closeWriteChannel();
}

bool ToolProcess::isRunning() const
{
    return m_process->state() != QProcess::NotRunning;
}

bool ToolProcess::succeeded() const
{
    return m_succeeded;
}

QByteArray ToolProcess::readAllStandardOutput()
{
    return m_process->isOpen() ? m_process->readAllStandardOutput() : QByteArray();
}

QByteArray ToolProcess::readAllStandardError()
{
    return m_process->isOpen() ? m_process->readAllStandardError() : QByteArray();
}

QString ToolProcess::startError() const
{
    return m_startError;
}

QString ToolProcess::failureReason()
{
    if (!m_startError.isEmpty())
        return m_startError;
    if (m_succeeded || !m_reported)
        return QString();
    QString reason = m_exitStatus == QProcess::NormalExit
            ? QCoreApplication::translate("transfer", "The program %1 ended with exit code %2.")
                      .arg(m_command.name)
                      .arg(m_exitCode)
            : QCoreApplication::translate("transfer", "The program %1 crashed.").arg(m_command.name);
    // This empties the error output: a second call gives only the exit code or crash sentence.
    // Exit code 2 with "disk full" gives the sentence, a line break and "disk full".
    const QString errors = QString::fromLocal8Bit(readAllStandardError()).trimmed();
    if (!errors.isEmpty())
        reason += QLatin1Char('\n') + errors;
    return reason;
}

namespace {

QString toolText(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

} // namespace

QString ToolProcess::outputText()
{
    return toolText(readAllStandardOutput());
}

QString ToolProcess::errorText()
{
    // Reading first leaves failureReason() to supply the start error, exit code or crash; after a
    // successful run without error output both are empty.
    const QString errors = errorOutputText();
    return errors.isEmpty() ? failureReason() : errors;
}

QString ToolProcess::errorOutputText()
{
    return toolText(readAllStandardError());
}

void ToolProcess::processFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_reported)
        return;
    // The outcome is stored before finished() is emitted, since its slots may call succeeded() or
    // failureReason().
    m_reported = true;
    m_exitCode = exitCode;
    m_exitStatus = exitStatus;
    m_succeeded = exitStatus == QProcess::NormalExit && exitCode == 0;
    emit finished(exitCode, exitStatus);
}

void ToolProcess::processError(QProcess::ProcessError error)
{
    // A program there that does not run (a broken interpreter line, say)
    // is named like one that is missing, with the system's reason.
    if (error == QProcess::FailedToStart)
        failStart(managersupport::notInstalledMessage(m_command.name, m_command.program) + QLatin1Char(' ')
                  + m_process->errorString());
}

void ToolProcess::failStart(const QString &message)
{
    if (m_reported)
        return;
    m_startError = message;
    // Using this object as the context drops the queued call if the object is destroyed before the
    // event loop gets to it.
    QMetaObject::invokeMethod(this, [this]() { processFinished(-1, QProcess::CrashExit); },
                              Qt::QueuedConnection);
}

} // namespace transfer
