#ifndef MANAGERSUPPORT_H
#define MANAGERSUPPORT_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QMessageBox>

#include <functional>

class QDialog;
class QHmiProject;
class QHmiRtdbManager;
class QLineEdit;
class QWidget;
class QXmlStreamWriter;

// What every project manager window shares: the open
// project, the modified flag, message boxes, modal runs and picks from the
// real-time database editor.
namespace managersupport {

// The project of the form-editor core (QHmiProject::m_core), or null when
// there is no core or no open project.
QHmiProject *currentProject();

// Marks the open project modified; does nothing without one.
void markProjectModified();

// The open project's directory followed by "/" and `fileName`; empty without
// a project.
QString projectFilePath(const QString &fileName);

// Shows a message box through the core's dialog services (a replaceable
// object, which tests answer), or through the standard ones when no core
// or no dialog object is installed. Returns the button chosen.
QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A box with one OK button whose informative text, shown below `text`,
// tells the details (why a command failed).
void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 const QString &informativeText);

// A plain box with one OK button and no icon (an "about" box).
void showAbout(QWidget *parent, const QString &title, const QString &text);

// A question with OK and Cancel, Cancel the default; true for OK.
bool confirm(QWidget *parent, const QString &title, const QString &text);

// Runs a modal dialog or window and returns its result. Tests install a
// runner that drives the dialog instead of entering its event loop; an
// empty runner restores QDialog::exec().
using DialogRunner = std::function<int(QDialog *)>;
void setDialogRunner(DialogRunner runner);
int runDialog(QDialog *dialog);

// Runs the real-time database editor as a picker in `mode` (1 a database,
// 3 a data item with its database). True when the editor was accepted, its
// pick then in *name (possibly empty); false without a manager or when the
// pick was cancelled.
bool pickFromRtdb(QHmiRtdbManager *manager, int mode, QString *name);

// Picks with pickFromRtdb() and puts a non-empty pick into `field`,
// replacing its text; a cancelled or empty pick leaves it as it was. True
// when the field was set.
bool pickInto(QHmiRtdbManager *manager, int mode, QLineEdit *field);

// Picks a data item (mode 3) and puts its database and data names, split as
// below, into the two fields; a cancelled or empty pick changes nothing.
bool pickDataInto(QHmiRtdbManager *manager, QLineEdit *databaseField, QLineEdit *dataField);

// The children of `parent` of class T, in child order.
template <typename T>
QList<T *> childrenOfClass(const QObject *parent)
{
    QList<T *> result;
    if (!parent)
        return result;
    for (QObject *child : parent->children()) {
        if (T *typed = qobject_cast<T *>(child))
            result.append(typed);
    }
    return result;
}

// The database and data names of a qualified name "database.data": the
// text before the first "." and everything after it (a data name may hold
// dots itself). A name without "." gives itself and an empty data name.
void splitQualifiedName(const QString &qualifiedName, QString *database, QString *data);

// Writes an XML document to `path` as a whole: the declaration (version 1.0,
// UTF-8), then `body`, with four-space automatic formatting; with
// `endDocument` the writer's end of document follows (closing what is open
// and ending the file with a line break). The previous file stays untouched
// unless everything was written. A failure is noted in the running write
// report. A file that was not read whole is replaced only when the user
// says so (mayReplaceUnreadFile()); else it is Kept as it was.
enum class WriteResult { Written, OpenFailed, WriteFailed, Kept };
WriteResult writeXmlFile(const QString &path, bool endDocument,
                         const std::function<void(QXmlStreamWriter &)> &body,
                         QString *errorString);

// Before a file is written whole: true when it may be replaced. A file of
// the project that was not read whole (filefaults::noteUnread()) is replaced
// only when the user answers Yes to a question that names it and tells where
// and why its reading stopped; No keeps the file as it is and notes it in
// the running write report (the save then did not write everything).
bool mayReplaceUnreadFile(const QString &path);

// While one lives, the files of the project that could not be written are
// collected here, each with its line naming the file and the reason, and
// the managers show no box of their own for them: the save that holds it
// (the project save) tells them all in one message at its end. Reports
// nest; the innermost one collects.
class WriteReport
{
public:
    WriteReport();
    ~WriteReport();
    WriteReport(const WriteReport &) = delete;
    WriteReport &operator=(const WriteReport &) = delete;

    // The running report, or null.
    static WriteReport *current();

    void add(const QString &line);
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype size() const { return m_lines.size(); }
    // One warning titled `title` listing every file that was not written;
    // nothing when every file was.
    void show(QWidget *parent, const QString &title) const;

private:
    WriteReport *m_outer;
    QStringList m_lines;
};

// Notes a file that was not written in the running report (writeXmlFile
// notes its own failures; a manager that writes its file otherwise notes
// its own); nothing without a report.
void noteWriteFailure(const QString &line);

// A manager's message about a file it could not write: a box of its own
// when no report runs, else nothing (the report tells of the file).
void showWriteFailure(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

// The message for a writeXmlFile() of the file at `path`: "Can't write
// file: %1: %2" with the writer's reason (filefaults::writeFailureText())
// when the new file could not be made or not be written whole; empty for a
// file written, or kept as the user chose (the running report tells of it).
QString writeResultText(WriteResult result, const QString &path, const QString &reason);

// showWriteFailure() for a failed writeXmlFile() of the file at `path`:
// "Can't write file: %1: %2" with the writer's reason
// (filefaults::writeFailureText()), under `openTitle` when the new file could
// not be made and under `writeTitle` when it could not be written whole.
// Nothing for a file written or kept.
void showWriteResult(QWidget *parent, WriteResult result, const QString &path, const QString &reason,
                     QMessageBox::Icon icon, const QString &openTitle, const QString &writeTitle);

// Registers the icons of the manager windows (idempotent).
void initResources();

} // namespace managersupport

#endif // MANAGERSUPPORT_H
