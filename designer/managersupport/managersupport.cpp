/*
 * Gives the manager windows one route each to the open project, to message boxes, to modal runs
 * and to file writes. Boxes pass through showBox(), which takes the core's dialog service or a
 * standard one; modal dialogs pass through the one runner kept in dialogRunner(). writeXmlFile()
 * first asks mayReplaceUnreadFile(), then builds the document in memory and hands it to
 * WholeFile::write(). Failures are noted in the innermost WriteReport, and while one runs
 * showWriteFailure() opens no box, so the holder of the report has to call show() before it ends.
 */
#include "managersupport.h"

#include "dialoggui.h"
#include "filefaults.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QXmlStreamWriter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that has to be found at
// global scope.
static void registerManagerResources()
{
    Q_INIT_RESOURCE(managersupport);
}

namespace managersupport {

namespace {

// Returns a reference so that setDialogRunner() can assign through it. The runner starts as an
// empty std::function, which runDialog() takes as "use exec()".
DialogRunner &dialogRunner()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

QHmiProject *currentProject()
{
    return QHmiProject::m_core ? QHmiProject::m_core->hmiProject() : nullptr;
}

void markProjectModified()
{
    if (QHmiProject *project = currentProject())
        project->setModified(true);
}

QString projectFilePath(const QString &fileName)
{
    QHmiProject *project = currentProject();
    if (!project)
        return QString();
    return project->projectPath() + QLatin1Char('/') + fileName;
}

namespace {

QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, const QString &informativeText,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    QDesignerDialogGuiInterface *gui =
            QHmiProject::m_core ? QHmiProject::m_core->dialogGui() : nullptr;
    if (gui)
        return gui->message(parent, QDesignerDialogGuiInterface::OtherMessage, icon, title, text,
                            informativeText, buttons, defaultButton);
    qdesigner_internal::DialogGui standard;
    return standard.message(parent, QDesignerDialogGuiInterface::OtherMessage, icon, title, text,
                            informativeText, buttons, defaultButton);
}

} // namespace

QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return showBox(parent, icon, title, text, QString(), buttons, defaultButton);
}

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 const QString &informativeText)
{
    showBox(parent, icon, title, text, informativeText, QMessageBox::Ok, QMessageBox::NoButton);
}

void showAbout(QWidget *parent, const QString &title, const QString &text)
{
    showMessage(parent, QMessageBox::NoIcon, title, text);
}

bool confirm(QWidget *parent, const QString &title, const QString &text)
{
    // Only Ok counts as consent; whatever else the dialog service returns gives false.
    return showMessage(parent, QMessageBox::Question, title, text,
                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
            == QMessageBox::Ok;
}

void setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

int runDialog(QDialog *dialog)
{
    if (const DialogRunner &runner = dialogRunner())
        return runner(dialog);
    return dialog->exec();
}

bool pickFromRtdb(QHmiRtdbManager *manager, int mode, QString *name)
{
    // *name is written only after an accepted pick, so on false the caller's string keeps its
    // value.
    if (!manager || manager->execMode(mode) != 1)
        return false;
    *name = manager->selectedName();
    return true;
}

bool pickInto(QHmiRtdbManager *manager, int mode, QLineEdit *field)
{
    QString name;
    if (!pickFromRtdb(manager, mode, &name) || name.isEmpty())
        return false;
    field->setText(name);
    return true;
}

bool pickDataInto(QHmiRtdbManager *manager, QLineEdit *databaseField, QLineEdit *dataField)
{
    QString name;
    if (!pickFromRtdb(manager, QHmiRtdbManager::QualifiedDataMode, &name) || name.isEmpty())
        return false;
    QString database, data;
    splitQualifiedName(name, &database, &data);
    databaseField->setText(database);
    dataField->setText(data);
    return true;
}

void splitQualifiedName(const QString &qualifiedName, QString *database, QString *data)
{
    // Only the first dot splits: "db1.tank.level" has dot = 3, so left(3) gives "db1" and mid(4)
    // gives "tank.level". Neither output may be the string passed as qualifiedName, which is read
    // again after *database is set.
    const qsizetype dot = qualifiedName.indexOf(QLatin1Char('.'));
    *database = dot < 0 ? qualifiedName : qualifiedName.left(dot);
    *data = dot < 0 ? QString() : qualifiedName.mid(dot + 1);
}

namespace {

QString translated(const char *text)
{
    // The context has to match the one in the translation files; otherwise translate() returns the
    // English text unchanged.
    return QCoreApplication::translate("managersupport", text);
}

// The head of the chain of nested reports, handed out by reference so that the constructor and
// destructor can replace it.
WriteReport *&runningReport()
{
    static WriteReport *report = nullptr;
    return report;
}

} // namespace

// m_outer takes the report running so far before the body puts this one in its place.
WriteReport::WriteReport()
    : m_outer(runningReport())
{
    runningReport() = this;
}

// Reports must end in the reverse order of their start, as local variables do. With B started
// inside A, B puts A back; were A destroyed first, B would put back a pointer to a dead object.
WriteReport::~WriteReport()
{
    runningReport() = m_outer;
}

WriteReport *WriteReport::current()
{
    return runningReport();
}

void WriteReport::add(const QString &line)
{
    m_lines.append(line);
}

void WriteReport::show(QWidget *parent, const QString &title) const
{
    if (m_lines.isEmpty())
        return;
    showMessage(parent, QMessageBox::Warning, title,
                translated("These files of the project could not be written:\n%1")
                        .arg(m_lines.join(QLatin1Char('\n'))));
}

void noteWriteFailure(const QString &line)
{
    if (WriteReport *report = WriteReport::current())
        report->add(line);
}

// Adds nothing to the report itself: the caller must have noted the failure already, as
// writeXmlFile() does, or it goes untold while a report runs.
void showWriteFailure(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (!WriteReport::current())
        showMessage(parent, icon, title, text);
}

void showWriteResult(QWidget *parent, WriteResult result, const QString &path, const QString &reason,
                     QMessageBox::Icon icon, const QString &openTitle, const QString &writeTitle)
{
    const QString text = writeResultText(result, path, reason);
    // An empty text stands for Written or Kept, so neither opens a box.
    if (!text.isEmpty())
        showWriteFailure(parent, icon, result == WriteResult::OpenFailed ? openTitle : writeTitle, text);
}

QString writeResultText(WriteResult result, const QString &path, const QString &reason)
{
    // There is no default label, so a compiler that checks enum switches can point out a
    // WriteResult added later.
    switch (result) {
    case WriteResult::Written:
    case WriteResult::Kept:
        break;
    case WriteResult::OpenFailed:
    case WriteResult::WriteFailed:
        return filefaults::writeFailureText(path, reason);
    }
    return QString();
}

bool mayReplaceUnreadFile(const QString &path)
{
    const QString fault = filefaults::unreadFault(path);
    if (fault.isEmpty())
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    QWidget *parent = QHmiProject::m_core ? QHmiProject::m_core->topLevel() : nullptr;
    const QMessageBox::StandardButton answer = showMessage(
            parent, QMessageBox::Warning, translated("Save"),
            translated("%1 could not be read whole when the project was opened (%2).\n"
                       "Replace it with what the designer holds now? No leaves the file as it is.")
                    .arg(shown, fault),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The mark is dropped with the Yes, so later saves of this path do not ask again unless a
    // reading notes it anew. Any answer other than Yes keeps the file.
    if (answer == QMessageBox::Yes) {
        filefaults::forgetUnread(path);
        return true;
    }
    // writeXmlFile() returns Kept after this, for which showWriteResult() stays silent, so this
    // line is what tells the user that the save was not complete.
    noteWriteFailure(translated("%1: left as it was, since it could not be read whole").arg(shown));
    return false;
}

WriteResult writeXmlFile(const QString &path, bool endDocument,
                         const std::function<void(QXmlStreamWriter &)> &body,
                         QString *errorString)
{
    // Asked before `body` runs, so a file that is to be kept costs no work and `body` is not
    // called.
    if (!mayReplaceUnreadFile(path))
        return WriteResult::Kept;
    // The document is collected in memory so that WholeFile::write() gets it complete and nothing
    // reaches `path` while `body` is still running.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    body(writer);
    // Without this step elements that `body` left open stay open, so a `body` used with
    // endDocument false must close its own.
    if (endDocument)
        writer.writeEndDocument();
    QString reason;
    // A writer error skips WholeFile::write(), so the file is not touched; `reason` is then still
    // empty and is filled in below.
    const WholeFile::Status status = writer.hasError() ? WholeFile::NotWritten
                                                       : WholeFile::write(path, bytes, &reason, WholeFile::Text);
    if (status == WholeFile::Written)
        return WriteResult::Written;
    if (writer.hasError())
        reason = QStringLiteral("The XML text could not be made");
    // Set only on failure; after Written or Kept the caller's string is unchanged. A null pointer
    // is allowed.
    if (errorString)
        *errorString = reason;
    noteWriteFailure(filefaults::writeFailureText(path, reason));
    // A writer error was turned into NotWritten above, so it comes out as WriteFailed and is shown
    // under the write title, not the open title.
    return status == WholeFile::NotOpened ? WriteResult::OpenFailed : WriteResult::WriteFailed;
}

void initResources()
{
    // The initializer of a local static runs once, which makes repeated calls harmless; the comma
    // operator supplies the value, as the registration returns none.
    static const bool registered = (registerManagerResources(), true);
    Q_UNUSED(registered);
}

} // namespace managersupport
