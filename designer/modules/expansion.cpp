/*
 * Runs one module build at a time from a form and prints the outcome below it. compile() checks
 * the fields, passes their values to the tool as environment variables and disables the action
 * buttons; processFinished() enables them again and rewrites the output from what the process
 * object collected. The two share m_buildName, the name the running build was started with.
 * okaccept() and dirview() work on the fields alone and start no build.
 */
#include "expansion.h"
#include "ui_expansion.h"

#include "installation.h"
#include "managersupport.h"
#include "qhmiproject.h"

#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>

namespace {

const char ModuleBuildTool[] = "ZqGenMdl.bat";

} // namespace

Expansion::Expansion(QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::Expansion),
      m_process(new transfer::ToolProcess(this))
{
    managersupport::initResources();
    m_ui->setupUi(this);
    m_ui->complietextBrowser->setReadOnly(true);
    setBusyMarkers({ m_ui->complieButton });
    setActionButtons({ m_ui->complieButton, m_ui->cancleButton });
    connect(m_ui->cancleButton, &QAbstractButton::clicked, this, &Expansion::reject);
    connect(m_ui->ViewButton, &QAbstractButton::clicked, this, &Expansion::dirview);
    connect(m_ui->okButton, &QAbstractButton::clicked, this, &Expansion::okaccept);
    connect(m_ui->complieButton, &QAbstractButton::clicked, this, &Expansion::compile);
    connect(m_process, &transfer::ToolProcess::finished, this, &Expansion::processFinished);
}

Expansion::~Expansion()
{
    // The process goes before the form: processFinished() writes through m_ui, so the sender must
    // be gone before those widgets are. Deleting it here also takes it off this dialog's list of
    // children, so it is not deleted twice.
    delete m_process;
    delete m_ui;
}

void Expansion::retranslate()
{
    m_ui->retranslateUi(this);
}

QString Expansion::expandedSources(const QString &sources, const QString &projectDirectory)
{
    QString text = sources;
    // replace() works in place, hence the copy. With "/p" as directory, "%PRJ_DIR%/a.c" becomes
    // "/p/a.c", while "%prj_dir%/a.c" stays as it is.
    return text.replace(QStringLiteral("%PRJ_DIR%"), projectDirectory, Qt::CaseSensitive);
}

void Expansion::okaccept()
{
    // Without a check set, the name is accepted as typed; calling an empty std::function would
    // throw.
    if (m_nameCheck && m_nameCheck(m_ui->NamelineEdit->text())) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("warning"),
                                    tr("Module name already exists!"));
        return;
    }
    accept();
}

void Expansion::dirview()
{
    const QStringList files = chooseOpenFiles(tr("Select one or more files to open"),
                                              transfer::lastOpenDirectory(), tr("Sources(*.c)"));
    if (files.isEmpty())
        return;
    transfer::setLastOpenDirectory(transfer::directoryOfPath(files.first()));
    // Picked files are added behind the present text. Picking a.c and b.c adds each path in quotes
    // with a blank after it, the form that ExpansionModule::moduleSourceFiles() splits again.
    QString text = m_ui->SourceEdit->text();
    for (const QString &file : files)
        text += QLatin1Char('"') + file + QStringLiteral("\" ");
    m_ui->SourceEdit->setText(text);
}

void Expansion::compile()
{
    QHmiProject *project = managersupport::currentProject();
    if (!project || m_process->isRunning())
        return;
    const QString name = m_ui->NamelineEdit->text();
    const QString definitions = m_ui->defineEdit->text();
    const QString sources = m_ui->SourceEdit->text();
    if (name.isEmpty()) {
        inform(tr("Error"), tr("Module Name can not be empty!"));
        return;
    }
    if (sources.isEmpty()) {
        inform(tr("Error"), tr("Source files can not be empty!"));
        return;
    }
    const QString directory = project->projectPath();
    // The values the installation's batch saw in its command shell: CFLAGS
    // with one blank after it, LDFLAGS with one before and one after.
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("PRJ_DIR"), directory);
    variables.insert(QStringLiteral("MdlName"), name);
    variables.insert(QStringLiteral("CFLAGS"), definitions + QLatin1Char(' '));
    // The sources are expanded here, whereas the definitions above go in as typed.
    variables.insert(QStringLiteral("LDFLAGS"),
                     QLatin1Char(' ') + expandedSources(sources, directory) + QLatin1Char(' '));
    // The name field can change before the build ends, so the report uses this copy.
    m_buildName = name;
    // Comes before start(), so that a failure reported at once would still leave the buttons
    // enabled by processFinished().
    setActionsEnabled(false);
    m_process->setProjectDirectory(directory);
    m_process->start(QString::fromLatin1(ModuleBuildTool), QStringList(), variables);
}

void Expansion::appendParagraph(const QString &text, const QColor &color)
{
    QTextCursor cursor(m_ui->complietextBrowser->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block; inserting another would leave a blank first line.
    if (!m_ui->complietextBrowser->document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(color);
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
}

void Expansion::processFinished(int, QProcess::ExitStatus)
{
    setActionsEnabled(true);
    const QString output = m_process->outputText();
    // A build that failed (ended with another exit code than 0, crashed or
    // did not start) is never shown as compiled, said or not.
    const QString errors = m_process->errorText();

    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    m_ui->complietextBrowser->clear();
    m_ui->complietextBrowser->setTextColor(black);
    appendParagraph(tr("Build of module %1:").arg(m_buildName), black);
    if (errors.isEmpty())
        appendParagraph(tr("Complie OK!"), black);
    // A failed build also shows what it printed, as the way to its fault.
    if (errors.isEmpty() || (!m_process->succeeded() && !output.isEmpty()))
        appendParagraph(output, black);
    m_ui->complietextBrowser->setTextColor(red);
    // After a build without errors this adds just an empty last paragraph.
    appendParagraph(errors, red);
}
