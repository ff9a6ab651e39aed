#ifndef COMPILEPROJECT_H
#define COMPILEPROJECT_H

#include "qhmiproject.h"
#include "transferdialog.h"

#include <QtCore/QProcess>

#include <functional>

namespace Ui {
class CompileProject;
}

namespace transfer {
class ToolProcess;
}

// The compile manager ("compileproject_manager"): keeps the project's four
// compile settings (additional definitions, Windows sources and libraries,
// panel sources and libraries, header file) in its fields between a load
// and a save of the project, and builds the project's user functions with
// the installation's "ZqGenDll.bat": it writes "compile/userfunc.h" (one
// that cannot be written stops the build with a warning), then runs the
// tool with the project directory as its argument and PRJ_DIR, CFLAGS,
// LDFLAGS and LDFLAGS_LINUX in its environment ("%PRJ_DIR%" in the header
// and source fields stands for the project directory). The tool's standard
// output is shown in black, its standard error in red, and so is the
// reason when the tool is missing or cannot be run. A build that does not
// succeed ends the output with a red line that says so, with the tool's
// exit code, and marks the library it leaves (that of an earlier build)
// with the project (stalepackage.h): Create Package refuses it until a
// Compile succeeds. No message box is shown.
class CompileProject : public TransferDialog, public QHmiProjectManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager)
public:
    explicit CompileProject(QWidget *parent = nullptr);
    ~CompileProject() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;

    // Saves the open project before a build and tells whether every file
    // was written; a save that failed (and said so itself) stops the build,
    // which would otherwise run on the files as they stood before. The
    // designer installs its save action; without one the project's
    // managers are told to save and the project file is written. An empty
    // function restores that.
    using ProjectSaver = std::function<bool(QHmiProject *project)>;
    static void setProjectSaver(ProjectSaver saver);

    // The line of "compile/userfunc.h" for a header field (placeholder
    // already replaced): empty for an empty field.
    static QByteArray includeLine(const QString &header);

public slots:
    void dirheadview();
    void dirsourceview();
    void compile();
    void reset();
    void processFinished(int exitCode, QProcess::ExitStatus exitStatus);

protected:
    void retranslate() override;

private:
    void appendOutput(const QString &text, const QColor &color);
    void appendLine(const QString &text, const QColor &color);

    Ui::CompileProject *m_ui;
    transfer::ToolProcess *m_process;
    // The project directory of the last build.
    QString m_buildDirectory;
};

#endif // COMPILEPROJECT_H
