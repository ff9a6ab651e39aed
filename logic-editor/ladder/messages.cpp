/*
 * Puts the editor's message boxes, dialogs, file choosers and process launches behind replaceable
 * hooks. Each call uses the installed hook if there is one and otherwise the Qt default, so
 * callers need not know which is active. The hooks are plain globals without a lock.
 */
#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

const char *const kLadderAppTitle = "Kestrol Ladder Editor";

namespace {

LadderMessages g_defaultMessages;
LadderMessages *g_messages = nullptr;
// A QPointer turns null when its widget is destroyed, so DialogParent then falls back to the
// active window instead of a dangling pointer.
QPointer<QWidget> g_parent;
DialogRunner g_runner;
FileChooser g_chooser;
ProcessLauncher g_launcher;

} // namespace

LadderMessages::~LadderMessages() = default;

void LadderMessages::error(const QString &text)
{
    QMessageBox::critical(DialogParent(), QString::fromLatin1(kLadderAppTitle), text);
}

bool LadderMessages::confirm(const QString &text)
{
    // Closing the box or pressing Escape counts as Cancel and gives false.
    return QMessageBox::question(DialogParent(), QString::fromLatin1(kLadderAppTitle), text,
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

LadderMessages::SaveAnswer LadderMessages::askSave(const QString &text)
{
    const int r = QMessageBox::warning(DialogParent(), QString::fromLatin1(kLadderAppTitle), text,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Anything but Yes or No, including Escape, becomes Cancel, so dismissing the box never
    // discards work.
    return r == QMessageBox::Yes ? Save : r == QMessageBox::No ? Discard : Cancel;
}

void LadderMessages::beep()
{
    QApplication::beep();
}

// The object is not owned here and must outlive its use; passing null restores the default boxes.
void SetLadderMessages(LadderMessages *messages)
{
    g_messages = messages;
}

LadderMessages &Messages()
{
    return g_messages ? *g_messages : g_defaultMessages;
}

void SetDialogParent(QWidget *parent)
{
    g_parent = parent;
}

QWidget *DialogParent()
{
    return g_parent ? g_parent.data() : QApplication::activeWindow();
}

void SetDialogRunner(DialogRunner runner)
{
    g_runner = std::move(runner);
}

int RunDialog(QDialog &dialog)
{
    return g_runner ? g_runner(dialog) : dialog.exec();
}

void SetFileChooser(FileChooser chooser)
{
    g_chooser = std::move(chooser);
}

// With the Qt dialogs, a cancelled choice comes back as a null string.
QString ChooseFile(bool save, const QString &start)
{
    if (g_chooser)
        return g_chooser(save, start);
    const QString filter = QStringLiteral("All Files (*)");
    return save ? QFileDialog::getSaveFileName(DialogParent(), QStringLiteral("Save As"), start, filter)
                : QFileDialog::getOpenFileName(DialogParent(), QStringLiteral("Open"), start, filter);
}

void SetProcessLauncher(ProcessLauncher launcher)
{
    g_launcher = std::move(launcher);
}

bool LaunchProcess(const QString &program, const QStringList &arguments)
{
    if (g_launcher)
        return g_launcher(program, arguments);
    // A detached process keeps running after the editor exits; the result only tells whether it
    // started.
    return QProcess::startDetached(program, arguments);
}
