#ifndef EXPANSION_H
#define EXPANSION_H

#include "transferdialog.h"

#include <QtCore/QProcess>

#include <functional>

namespace Ui {
class Expansion;
}

namespace transfer {
class ToolProcess;
}

// The dialog that edits one user expansion module (name, definitions,
// source files, initialisation parameters, Disable flag) and builds it on
// the spot with the installation's "ZqGenMdl.bat": the tool gets the
// project directory, the module name, the definitions and the source list
// in PRJ_DIR, MdlName, CFLAGS and LDFLAGS ("%PRJ_DIR%" in the sources
// stands for the project directory). What the tool prints is shown below
// the fields: "Complie OK!" and its standard output when the build ended
// with exit code 0 and its standard error stayed empty; otherwise the
// standard error in red, or the reason of a failed build (exit code,
// crash, missing tool) when the tool wrote nothing there, after what it
// printed to its standard output. The dialog stores nothing;
// its owner reads the fields after it was accepted.
class Expansion : public TransferDialog
{
    Q_OBJECT
public:
    explicit Expansion(QWidget *parent = nullptr);
    ~Expansion() override;

    Ui::Expansion *form() const { return m_ui; }

    // Asked by "Ok" with the module name: true when another module already
    // has it, which keeps the dialog open with a warning.
    using NameCheck = std::function<bool(const QString &name)>;
    void setNameCheck(NameCheck check) { m_nameCheck = std::move(check); }

    // The source field's text with every "%PRJ_DIR%" replaced by the
    // project directory.
    static QString expandedSources(const QString &sources, const QString &projectDirectory);

private slots:
    void okaccept();
    void dirview();
    void compile();
    void processFinished(int exitCode, QProcess::ExitStatus exitStatus);

protected:
    void retranslate() override;

private:
    void appendParagraph(const QString &text, const QColor &color);

    Ui::Expansion *m_ui;
    transfer::ToolProcess *m_process;
    NameCheck m_nameCheck;
    QString m_buildName;
};

#endif // EXPANSION_H
