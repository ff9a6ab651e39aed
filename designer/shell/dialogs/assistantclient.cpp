/*
 * Drives a separate help viewer process by writing text commands to its standard input. Each
 * public request cleans its argument, prefixes the command word and goes through sendCommand(),
 * which starts the viewer on demand before writing. One QProcess object is created at the first
 * request, reused if the viewer has exited since, and ended by the destructor. The URL builders
 * are static and need no process.
 */
#include "dialogs/assistantclient.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringConverter>
#include <QtCore/QTextStream>

namespace {

const int processWaitMs = 30000;

// One argument of the line protocol: a line end or NUL inside it would end
// the command early and start another one.
QString commandArgument(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    result.remove(QChar());
    return result;
}

} // namespace

AssistantClient::AssistantClient() = default;

AssistantClient::~AssistantClient()
{
    if (isRunning()) {
        // terminate() only asks the viewer to quit, so destruction may block here for up to 30
        // seconds.
        m_process->terminate();
        m_process->waitForFinished(processWaitMs);
    }
    // QProcess kills a child that still runs when the object is destroyed; without any request the
    // pointer is null and nothing happens.
    delete m_process;
}

bool AssistantClient::setSource(const QString &url, QString *errorMessage)
{
    return sendCommand(QStringLiteral("SetSource ") + commandArgument(url), errorMessage);
}

bool AssistantClient::activateIdentifier(const QString &identifier, QString *errorMessage)
{
    return sendCommand(QStringLiteral("ActivateIdentifier ") + commandArgument(identifier), errorMessage);
}

bool AssistantClient::activateKeyword(const QString &keyword, QString *errorMessage)
{
    return sendCommand(QStringLiteral("ActivateKeyword ") + commandArgument(keyword), errorMessage);
}

QString AssistantClient::documentationUrl(const QString &manual, int qtVersion)
{
    if (qtVersion == 0)
        qtVersion = (4 << 16) | (6 << 8);
    // Each part takes one byte: 0x040602 gives 4, 6 and 2, which are joined without separators as
    // "462".
    const int major = (qtVersion >> 16) & 0xff;
    const int minor = (qtVersion >> 8) & 0xff;
    const int patch = qtVersion & 0xff;
    return QStringLiteral("qthelp://com.quillsoft.") + manual + QLatin1Char('.') + QString::number(major)
        + QString::number(minor) + QString::number(patch) + QStringLiteral("/qdoc/");
}

QString AssistantClient::qtDocumentationUrl(int qtVersion)
{
    return documentationUrl(QStringLiteral("qt"), qtVersion);
}

QString AssistantClient::designerDocumentationUrl(int qtVersion)
{
    return documentationUrl(QStringLiteral("designer"), qtVersion);
}

QString AssistantClient::viewerExecutable() const
{
    if (!m_viewerExecutable.isEmpty())
        return m_viewerExecutable;
    return QLibraryInfo::path(QLibraryInfo::BinariesPath) + QDir::separator() + QStringLiteral("assistant");
}

bool AssistantClient::isRunning() const
{
    // A process that is still starting counts as running too.
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool AssistantClient::ensureRunning(QString *errorMessage)
{
    if (isRunning())
        return true;
    if (!m_process)
        m_process = new QProcess;
    const QString program = viewerExecutable();
    if (!QFileInfo(program).isFile()) {
        *errorMessage = tr("The binary '%1' does not exist.").arg(program);
        return false;
    }
    m_process->start(program, QStringList(QStringLiteral("-enableRemoteControl")), QIODevice::ReadWrite);
    if (!m_process->waitForStarted(processWaitMs)) {
        *errorMessage = tr("Unable to launch assistant (%1).").arg(program);
        return false;
    }
    return true;
}

bool AssistantClient::sendCommand(const QString &command, QString *errorMessage)
{
    if (!ensureRunning(errorMessage))
        return false;
    // Bytes of an earlier command still waiting in the buffer make the request fail, so commands
    // do not pile up for a viewer that has stopped reading.
    if (!m_process->isWritable() || m_process->bytesToWrite() > 0) {
        *errorMessage = tr("Unable to send request: Assistant is not responding.");
        return false;
    }
    QTextStream stream(m_process);
    stream.setEncoding(QStringConverter::System);
    // A command ends with NUL and a line end, and Qt::endl also flushes the stream into the
    // process. Success means the command was handed over, not that the viewer acted on it.
    stream << command << QChar() << Qt::endl;
    return true;
}
