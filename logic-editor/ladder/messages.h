// Where the logic editor's messages, dialogs and file choosers go: message
// boxes and modal dialogs by default, a recorder in tests.
#ifndef LADDERMESSAGES_H
#define LADDERMESSAGES_H

#include <QString>

#include <functional>

class QDialog;
class QWidget;

class LadderMessages
{
public:
    enum SaveAnswer { Save, Discard, Cancel };

    virtual ~LadderMessages();
    // A modal box with the error icon and OK.
    virtual void error(const QString &text);
    // A question with OK and Cancel; true for OK.
    virtual bool confirm(const QString &text);
    // The question whether to save changes, with Yes, No and Cancel.
    virtual SaveAnswer askSave(const QString &text);
    virtual void beep();
};

// Installs the handler (none: the default boxes); not owned.
void SetLadderMessages(LadderMessages *messages);
LadderMessages &Messages();

// The window that dialogs and boxes are opened on.
void SetDialogParent(QWidget *parent);
QWidget *DialogParent();

// Runs a modal dialog; answers its result code.
using DialogRunner = std::function<int(QDialog &)>;
void SetDialogRunner(DialogRunner runner);
int RunDialog(QDialog &dialog);

// Asks for a file to open or to save under; an empty text on Cancel.
using FileChooser = std::function<QString(bool save, const QString &start)>;
void SetFileChooser(FileChooser chooser);
QString ChooseFile(bool save, const QString &start);

// Starts a program detached; false when it cannot start.
using ProcessLauncher = std::function<bool(const QString &program, const QStringList &arguments)>;
void SetProcessLauncher(ProcessLauncher launcher);
bool LaunchProcess(const QString &program, const QStringList &arguments);

extern const char *const kLadderAppTitle;

#endif
