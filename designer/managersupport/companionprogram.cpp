#include "companionprogram.h"

#include "managersupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QWidget>

namespace managersupport {

namespace {

ProgramStarter &programStarter()
{
    static ProgramStarter starter;
    return starter;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("CompanionProgram", text);
}

void sayNotInstalled(QWidget *parent, const QString &program)
{
    showMessage(parent, QMessageBox::Warning, tr("Warning"),
                notInstalledMessage(QFileInfo(program).fileName(), program));
}

// A runtime launcher whose end is watched. Its output goes to no pipe (a
// launcher that outlives the designer must not lose its output channels):
// its error output is kept in a temporary file and read when it ends. When
// the application ends first, the launcher is left running.
class RuntimeProcess : public QProcess
{
public:
    explicit RuntimeProcess(QWidget *parent) : QProcess(QCoreApplication::instance()), m_parent(parent)
    {
        m_errors.open();
        setStandardInputFile(QProcess::nullDevice());
        setStandardOutputFile(QProcess::nullDevice());
        setStandardErrorFile(m_errors.fileName());
        connect(this, &QProcess::finished, this, &RuntimeProcess::ended);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RuntimeProcess::release);
    }
    ~RuntimeProcess() override { release(); }

private:
    void ended(int exitCode, QProcess::ExitStatus status)
    {
        if (status == QProcess::NormalExit && exitCode == RuntimeMissingStatus) {
            m_errors.seek(0);
            QString reason = QString::fromLocal8Bit(m_errors.readAll()).trimmed();
            if (reason.isEmpty())
                reason = tr("The panel runtime is not installed.");
            showMessage(m_parent, QMessageBox::Warning, tr("Warning"), reason);
        }
        deleteLater();
    }
    // Forgets a launcher that still runs, so that destroying the object
    // does not end it.
    void release()
    {
        if (state() != QProcess::NotRunning) {
            disconnect(this, &QProcess::finished, this, &RuntimeProcess::ended);
            setProcessState(QProcess::NotRunning);
        }
    }

    QPointer<QWidget> m_parent;
    QTemporaryFile m_errors;
};

bool startRuntime(QWidget *parent, const QString &program, const QStringList &arguments,
                  const QString &directory)
{
    auto *process = new RuntimeProcess(parent);
    process->setWorkingDirectory(directory);
    process->start(program, arguments);
    if (process->waitForStarted()) // returns at once for a program that cannot be run
        return true;
    delete process;
    return false;
}

} // namespace

bool isInstalledProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString notInstalledMessage(const QString &name, const QString &path)
{
    return tr("The program %1 is not installed: it was looked for at %2.")
            .arg(name, QFileInfo(path).absoluteFilePath());
}

void setProgramStarter(ProgramStarter starter)
{
    programStarter() = std::move(starter);
}

bool startCompanionProgram(QWidget *parent, const QString &directory, const QString &programName,
                           const QStringList &arguments, StartMode mode)
{
    const QString program = directory + QLatin1Char('/') + programName;
    bool started = false;
    if (const ProgramStarter &starter = programStarter()) {
        started = starter(program, arguments, directory);
    } else if (isInstalledProgram(program)) {
        started = mode == StartMode::Runtime ? startRuntime(parent, program, arguments, directory)
                                             : QProcess::startDetached(program, arguments, directory);
    }
    if (!started)
        sayNotInstalled(parent, program);
    return started;
}

} // namespace managersupport
