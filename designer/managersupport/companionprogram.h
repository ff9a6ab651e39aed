#ifndef COMPANIONPROGRAM_H
#define COMPANIONPROGRAM_H

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QWidget;

// The start of the installation's companion programs (the runtime
// launcher, the logic editor, the debug window, the monitor, the history
// export) from the designer.
namespace managersupport {

// The exit status with which the runtime launcher says that the panel
// runtime is not installed (its reason on its error output).
constexpr int RuntimeMissingStatus = 3;

// Replaces the start of a program: called with the program's path, its
// arguments and the working directory, it answers whether the program
// started. Tests install one; an empty function restores the real start.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments,
                                          const QString &workingDirectory)>;
void setProgramStarter(ProgramStarter starter);

// True when `path` is a file that may be executed.
bool isInstalledProgram(const QString &path);
// "The program <name> is not installed: it was looked for at <path>." for a
// program of the installation that is missing or cannot be run.
QString notInstalledMessage(const QString &name, const QString &path);

// How a program is started.
enum class StartMode {
    Detached, // on its own, left to itself
    Runtime   // the runtime launcher: its end is watched, and an end with
              // RuntimeMissingStatus is shown with the launcher's reason
};

// Starts `programName` of `directory` with the arguments as a list (no
// command shell) and `directory` as its working directory. A program that
// is not there, or does not start, is said so in a message naming where it
// was looked for; true when it started.
bool startCompanionProgram(QWidget *parent, const QString &directory, const QString &programName,
                           const QStringList &arguments, StartMode mode = StartMode::Detached);

} // namespace managersupport

#endif // COMPANIONPROGRAM_H
