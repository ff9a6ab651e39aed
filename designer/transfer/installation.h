#ifndef TRANSFER_INSTALLATION_H
#define TRANSFER_INSTALLATION_H

#include <QtCore/QObject>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QProcess;

// What the transfer and build tools take from the designer's shell and
// installation: the directory last used in a file dialog, and the runner
// of the installation's external tools, which are found in the
// installation directory (installationdirectory.h), as the packages, the
// upgrade folder and the runtime launcher are.
namespace transfer {

// The directory last used in a file dialog of the designer (empty at
// start). The shell installs its own pair of functions; without them the
// directory is kept here.
QString lastOpenDirectory();
void setLastOpenDirectory(const QString &directory);
void setLastOpenDirectoryHooks(std::function<QString()> get, std::function<void(const QString &)> set);

// The directory part of a path with a trailing "/" (C:/a/b/f.h gives
// C:/a/b/); a path without "/" gives an empty text.
QString directoryOfPath(const QString &path);

// Names of the installation's external tools.
extern const char *const BuildUserFunctionsTool; // "ZqGenDll.bat"
extern const char *const MakePackageTool;        // "makepkg.bat"
extern const char *const UnpackUploadTool;       // "upload.bat"
extern const char *const MakeLogoPackageTool;    // "downloadlogo.bat"
extern const char *const CompressTool;           // "gzip.exe"

// How a tool is run: a program and the arguments that come before the
// caller's own. The installation describes each tool in
// "buildtools/buildtools.ini" (group named after the tool, keys "program",
// relative to the installation directory unless absolute, and "arguments",
// a list); a tool it does not describe is the program "buildtools/" + the
// tool's name without its suffix. program is empty when the tool is absent
// or not executable, error then says so, naming the tool and the path it
// was looked for at.
struct ToolCommand {
    QString name;
    QString program;
    QStringList arguments;
    QString error;
};
ToolCommand installationTool(const QString &toolName);

// A directory handed to a tool: an existing absolute directory, given back
// cleaned; empty when the path is none.
QString checkedDirectory(const QString &path);

// One run of an external tool of the installation, owned by the dialog
// that starts it. The program gets its arguments as a list and its values
// in the environment: no text passes through a command shell. A program
// that cannot be started ends like one that failed (exit code -1, crash
// status), reported after start() has returned, so that every run ends
// with exactly one finished().
class ToolProcess : public QObject
{
    Q_OBJECT
public:
    explicit ToolProcess(QObject *parent = nullptr);
    // Stops a program that still runs, without reporting its end.
    ~ToolProcess() override;

    // The project folder the programs work on, which every later start
    // runs them in, so that a name they resolve from their working folder
    // (a link through /proc/self/cwd included) is resolved in the project,
    // not in the folder the designer was started from. Empty (as at first):
    // the designer's own working folder. A start with a folder that is none
    // (not an existing absolute folder) fails, naming it.
    void setProjectDirectory(const QString &directory);

    // The variables are added to the designer's environment.
    void start(const QString &toolName, const QStringList &arguments,
               const QProcessEnvironment &variables = QProcessEnvironment());

    bool isRunning() const;
    // True when the last run ended normally with exit code 0.
    bool succeeded() const;
    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();
    // Why the last start failed (the tool is missing, cannot be run or did
    // not start, with the path it was looked for at); empty when it started.
    QString startError() const;
    // Why the last run failed, for a message: the start error, or the exit
    // code (or the crash) followed by what the program wrote to its error
    // output and was not read yet; empty after a run that succeeded.
    QString failureReason();
    // The build output of the last run: what the program wrote to its
    // standard output, and to its standard error, each in the local 8-bit
    // encoding up to its first zero byte. After a run that failed without
    // a word to its error output (or did not run), errorText() is the
    // reason instead: a failure never shows as an empty error output.
    QString outputText();
    QString errorText();
    // What the program wrote to its standard error, alone.
    QString errorOutputText();

signals:
    void finished(int exitCode, QProcess::ExitStatus exitStatus);

private slots:
    void processFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void processError(QProcess::ProcessError error);

private:
    void failStart(const QString &message);

    QProcess *m_process;
    ToolCommand m_command;
    QString m_projectDirectory;
    int m_exitCode = 0;
    QProcess::ExitStatus m_exitStatus = QProcess::NormalExit;
    QString m_startError;
    bool m_reported = true;
    bool m_succeeded = false;
};

} // namespace transfer

#endif // TRANSFER_INSTALLATION_H
