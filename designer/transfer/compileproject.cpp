/*
 * Runs the dialog that builds a project's user functions from four settings: definitions, two
 * source lists and a header. The settings pass as plain text between the project and the line
 * edits. compile() saves the project, writes the header file, hands the settings to the build tool
 * as environment variables and marks the existing library stale before the tool starts.
 * processFinished() shows what the tool printed, then clears the mark on success or sets it again
 * on failure. Both steps use m_buildDirectory, so the result is judged against the folder that was
 * built.
 */
#include "compileproject.h"
#include "ui_compileproject.h"

#include "installation.h"
#include "managersupport.h"
#include "outputfolder.h"
#include "projectfile.h"
#include "stalepackage.h"
#include "wholefile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>

namespace {

// Stands for the project's directory in the header and source texts. It is replaced only at
// compile time, so the line edits and the project keep it as typed.
const char Placeholder[] = "%PRJ_DIR%";

// One saver serves the whole program. It is empty until setProjectSaver() assigns through the
// returned reference, and compile() then takes its own way of saving.
CompileProject::ProjectSaver &projectSaver()
{
    static CompileProject::ProjectSaver saver;
    return saver;
}

// Replaces every occurrence, matching case: with the directory "/p", "%PRJ_DIR%/a.c" becomes
// "/p/a.c", while "%prj_dir%/a.c" stays as it is.
QString expanded(QString text, const QString &directory)
{
    return text.replace(QLatin1String(Placeholder), directory, Qt::CaseSensitive);
}

} // namespace

CompileProject::CompileProject(QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::CompileProject),
      m_process(new transfer::ToolProcess(this))
{
    m_ui->setupUi(this);
    setBusyMarkers({ m_ui->compileButton });
    setActionButtons({ m_ui->compileButton, m_ui->cancleButton });
    connect(m_ui->ViewheadButton, &QAbstractButton::clicked, this, &CompileProject::dirheadview);
    connect(m_ui->ViewsourceButton, &QAbstractButton::clicked, this, &CompileProject::dirsourceview);
    // Both source buttons share one slot, which tells them apart by the sender.
    connect(m_ui->ViewSourcehmiButton, &QAbstractButton::clicked, this, &CompileProject::dirsourceview);
    connect(m_ui->compileButton, &QAbstractButton::clicked, this, &CompileProject::compile);
    connect(m_ui->cancleButton, &QAbstractButton::clicked, this, &CompileProject::reset);
    connect(m_process, &transfer::ToolProcess::finished, this, &CompileProject::processFinished);
}

CompileProject::~CompileProject()
{
    // The process goes first, so that m_ui still exists if processFinished() is called while the
    // process is being destroyed.
    delete m_process;
    delete m_ui;
}

void CompileProject::setProjectSaver(ProjectSaver saver)
{
    projectSaver() = std::move(saver);
}

void CompileProject::retranslate()
{
    m_ui->retranslateUi(this);
}

QString CompileProject::name()
{
    return QStringLiteral("compileproject_manager");
}

void CompileProject::createNewProject(QHmiProject *)
{
}

void CompileProject::loadProject(QHmiProject *project)
{
    QString definitions, windowsSources, panelSources, header;
    // All four arguments are strings, so the compiler would not notice a swap: the order here must
    // match setCompileInfo() in saveProject() and the call in reset().
    project->getCompileInfo(definitions, windowsSources, panelSources, header);
    m_ui->DefinitionlineEdit->setText(definitions);
    m_ui->SourceEdit->setText(windowsSources);
    m_ui->SourehmiEdit->setText(panelSources);
    m_ui->headEdit->setText(header);
}

void CompileProject::saveProject(QHmiProject *project)
{
    project->setCompileInfo(m_ui->DefinitionlineEdit->text(), m_ui->SourceEdit->text(),
                            m_ui->SourehmiEdit->text(), m_ui->headEdit->text());
}

void CompileProject::closeProject(QHmiProject *)
{
    m_ui->DefinitionlineEdit->clear();
    m_ui->SourceEdit->clear();
    m_ui->SourehmiEdit->clear();
    m_ui->headEdit->clear();
}

int CompileProject::show(int)
{
    // Only the output is cleared; the settings stay as the line edits last held them.
    m_ui->compiletextEdit->clear();
    return managersupport::runDialog(this);
}

// A header a.h gives the line #include "a.h". A text that already starts with a quote is taken as
// quoted and gets no closing one. An empty text, or one of line breaks alone, gives no bytes.
QByteArray CompileProject::includeLine(const QString &header)
{
    // The file holds one line at most.
    QString text = header;
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
    if (text.isEmpty())
        return QByteArray();
    if (text.startsWith(QLatin1Char('"')))
        text = QStringLiteral("#include ") + text;
    else
        text = QStringLiteral("#include \"") + text + QLatin1Char('"');
    return text.toLocal8Bit() + '\n';
}

void CompileProject::dirheadview()
{
    chooseFileInto(m_ui->headEdit, tr("Select one file to open"), tr("Sources(*.h)"));
}

void CompileProject::dirsourceview()
{
    // Any sender but ViewsourceButton, a direct call without a sender included, selects
    // SourehmiEdit.
    QLineEdit *target = sender() == m_ui->ViewsourceButton ? m_ui->SourceEdit : m_ui->SourehmiEdit;
    const QStringList files = chooseOpenFiles(tr("Select one or more files to open"),
                                              transfer::lastOpenDirectory(), tr("Sources(*.c)"));
    if (files.isEmpty())
        return;
    transfer::setLastOpenDirectory(transfer::directoryOfPath(files.first()));
    // New files are added to those already listed. Each is quoted, which keeps a path with spaces
    // in one piece, and followed by a space, so the next choice can be appended directly.
    QString text = target->text();
    for (const QString &file : files)
        text += QLatin1Char('"') + file + QStringLiteral("\" ");
    target->setText(text);
}

void CompileProject::compile()
{
    QHmiProject *project = managersupport::currentProject();
    if (!project)
        return;
    m_ui->compiletextEdit->clear();
    // The settings are read before the project is saved, so nothing the saver does to the line
    // edits changes this build.
    const QString definitions = m_ui->DefinitionlineEdit->text();
    const QString header = m_ui->headEdit->text();
    const QString windowsSources = m_ui->SourceEdit->text();
    const QString panelSources = m_ui->SourehmiEdit->text();
    const QString directory = project->projectPath();

    // An installed saver takes over the saving entirely; when it returns false the compile ends
    // here without a message.
    if (const ProjectSaver &saver = projectSaver()) {
        if (!saver(project))
            return;
    } else {
        project->saveProject();
        QString reason;
        // When the file may not be replaced, the write is skipped and the build goes on. Only a
        // failed write stops it.
        if (managersupport::mayReplaceUnreadFile(directory + QStringLiteral("/zqrun.xml"))
            && !writeProjectFile(project, &reason)) {
            warn(tr("Warning"), reason);
            return;
        }
    }

    // The folder and the header are the designer's own: never written
    // through a link in their way, wherever it leads.
    const OutputFolder compileDirectory(directory, QStringLiteral("compile"), OutputFolder::MakeFolder);
    if (!compileDirectory.isOpen()) {
        warn(tr("Warning"), tr("Can't create compile directory!"),
             compileDirectory.error() ? qt_error_string(compileDirectory.error()) : compileDirectory.refusal());
        return;
    }
    // The build must not run against the header of an earlier compile.
    const QByteArray line = includeLine(expanded(header, directory));
    // The file is written even when the line is empty, which removes the include of an earlier
    // compile.
    const QString headerName = QStringLiteral("userfunc.h");
    // The write is tried only if the name is not refused, and it goes through the open folder's
    // descriptor rather than a path. Either failure leaves its text in the same variable for the
    // warning.
    QString reason = compileDirectory.refusalOf(headerName);
    if (!reason.isEmpty()
        || WholeFile::write(compileDirectory.fd(), headerName, line, &reason) != WholeFile::Written) {
        warn(tr("Warning"), tr("Can't write compile/userfunc.h!"), reason);
        return;
    }

    QProcessEnvironment variables;
    variables.insert(QStringLiteral("PRJ_DIR"), directory);
    // The definitions are passed without replacing the placeholder, unlike the two source lists
    // below.
    variables.insert(QStringLiteral("CFLAGS"), definitions + QLatin1Char(' '));
    variables.insert(QStringLiteral("LDFLAGS"),
                     QLatin1Char(' ') + expanded(windowsSources, directory) + QLatin1Char(' '));
    variables.insert(QStringLiteral("LDFLAGS_LINUX"),
                     QLatin1Char(' ') + expanded(panelSources, directory) + QLatin1Char(' '));
    // Until this build succeeds, the library of an earlier one is older
    // than the project's user functions: Create Package refuses it, also
    // when the build is cut short with the designer.
    m_buildDirectory = directory;
    // The result is not looked at here; a failed build marks the library again and reports a mark
    // that could not be written.
    markStaleLibrary(directory, userFunctionLibraryPath(directory));
    setActionsEnabled(false);
    m_process->setProjectDirectory(directory);
    m_process->start(QString::fromLatin1(transfer::BuildUserFunctionsTool),
                     { transfer::checkedDirectory(directory) }, variables);
}

// Closes the dialog without undoing anything: changed texts stay in the line edits, and the
// project is marked modified if one of the four differs from what it holds.
void CompileProject::reset()
{
    if (QHmiProject *project = managersupport::currentProject()) {
        QString definitions, windowsSources, panelSources, header;
        project->getCompileInfo(definitions, windowsSources, panelSources, header);
        if (definitions != m_ui->DefinitionlineEdit->text() || windowsSources != m_ui->SourceEdit->text()
            || panelSources != m_ui->SourehmiEdit->text() || header != m_ui->headEdit->text())
            project->setModified(true);
    }
    reject();
}

void CompileProject::appendOutput(const QString &text, const QColor &color)
{
    // A separate cursor on the document leaves the widget's own cursor and selection alone.
    QTextCursor cursor(m_ui->compiletextEdit->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(color);
    cursor.insertText(text, format);
}

void CompileProject::appendLine(const QString &text, const QColor &color)
{
    // On a line of its own, after the output (which may end a line).
    if (!m_ui->compiletextEdit->document()->lastBlock().text().isEmpty()) {
        // Output "done" needs a new block, while "done" with a line break after it already ends in
        // an empty one.
        QTextCursor cursor(m_ui->compiletextEdit->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
    }
    appendOutput(text, color);
}

void CompileProject::processFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    setActionsEnabled(true);
    const QString output = m_process->outputText();
    // The reason of a build that did not run is its error output.
    const QString errors = m_process->startError().isEmpty() ? m_process->errorOutputText() : m_process->startError();
    const QColor black(0, 0, 0, 255);
    const QColor red(255, 0, 0, 255);
    m_ui->compiletextEdit->clear();
    m_ui->compiletextEdit->setTextColor(black);
    appendOutput(output, black);
    QTextCursor cursor(m_ui->compiletextEdit->document());
    cursor.movePosition(QTextCursor::End);
    // The block is added whatever the output ends with, so the errors never continue its last
    // line.
    cursor.insertBlock();
    appendOutput(errors, red);
    m_ui->compiletextEdit->setTextColor(red);

    const QString library = userFunctionLibraryPath(m_buildDirectory);
    const QString shownLibrary = QDir::toNativeSeparators(library);
    const QString markPath = QDir::toNativeSeparators(stalePackageMarkPath(m_buildDirectory));
    if (m_process->succeeded()) {
        QString left;
        // A mark that stays behind would keep a good library from being packed, so the user is
        // told where it is.
        if (!clearStaleLibrary(m_buildDirectory, &left))
            appendLine(tr("The mark %1, which keeps Create Package from packing the library of an earlier "
                          "build, could not be removed (%2): remove it by hand.")
                               .arg(markPath, left),
                       red);
        return;
    }
    // What Create Package would pack now is the library this build left
    // (the earlier one, as the tool replaces it only when it succeeds).
    QString markError;
    // A false result without an error text is passed over in silence.
    if (!markStaleLibrary(m_buildDirectory, library, &markError) && !markError.isEmpty())
        appendLine(tr("The mark %1, which keeps a later run of the designer from packing the library, could "
                      "not be written (%2): only this run of the designer refuses it.")
                           .arg(markPath, markError),
                   red);
    const QString tool = QString::fromLatin1(transfer::BuildUserFunctionsTool);
    QString failed;
    // The start error is tested first, because a tool that did not run has no meaningful exit
    // status or code.
    if (!m_process->startError().isEmpty())
        failed = tr("Build failed: %1 did not run.").arg(tool);
    else if (exitStatus == QProcess::NormalExit)
        failed = tr("Build failed: %1 ended with exit code %2.").arg(tool).arg(exitCode);
    else
        failed = tr("Build failed: %1 crashed.").arg(tool);
    // Without a library on disk there is nothing to refuse, so the sentence is left out.
    if (QFileInfo::exists(library))
        failed += QLatin1Char(' ')
            + tr("Create Package refuses the library %1 of an earlier build until a Compile succeeds.")
                      .arg(shownLibrary);
    appendLine(failed, red);
}
