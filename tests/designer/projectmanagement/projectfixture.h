/*
 * A test builds one ProjectFixture, queues its answers, chooser paths and dialog actions, runs a
 * command, and then reads what the fakes recorded. The three queues are taken in order, and an
 * empty one falls back to the default button (else Ok), an empty path or a rejected dialog, so no
 * test waits for a user. The fixture connects the core, the dialog services and the host, and
 * points static members of QHmiProject and the global dialog runner at itself. Because that state
 * is shared by the program, one fixture must be gone before the next is built. runTestCases drives
 * whole test classes under a single QApplication.
 */
#ifndef PROJECTFIXTURE_H
#define PROJECTFIXTURE_H

// What the project-management tests share: a form-editor core with dialog
// services that record every message and answer from queues, a fake
// workbench (ProjectHost) whose screen windows are small test form
// windows, and a runner that hands every modal dialog to the test.

#include "installationdirectory.h"
#include "managersupport.h"
#include "projecthost.h"
#include "../../formcore/common/testformwindow.h"

#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QQueue>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

// One recorded message. The informative text that some overloads take is not kept, so a test can
// check only the title, the main text and the buttons offered.
struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Messages take the next queued answer (the default button, else Ok, when
// none is queued); choosers take the next queued path (empty when none).
class ScriptedDialogGui : public QDesignerDialogGuiInterface
{
public:
    QList<ShownMessage> shown;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> paths;
    QStringList chooserCaptions;

    QStringList texts() const
    {
        QStringList result;
        for (const ShownMessage &message : shown)
            result.append(message.text);
        return result;
    }

    QMessageBox::StandardButton message(QWidget *p, Message c, QMessageBox::Icon i, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // The shorter overloads pass on to the longest one, so each message is recorded once and
        // takes one answer, whichever overload was called.
        return message(p, c, i, title, text, QString(), QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *p, Message c, QMessageBox::Icon i, const QString &title,
                                        const QString &text, const QString &informative,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(p, c, i, title, text, informative, QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &text, const QString &, const QString &,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // Recorded before the answer is chosen, so the list also holds messages that fell back to
        // the default. A queued answer is returned as it is, without checking that its button is
        // among those offered.
        shown.append({ title, text, buttons });
        if (!answers.isEmpty())
            return answers.dequeue();
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    }
    // The caption is kept even when no path is queued, so a test can tell a chooser that was
    // cancelled from one that was never shown.
    QString next(const QString &caption)
    {
        chooserCaptions.append(caption);
        return paths.isEmpty() ? QString() : paths.dequeue();
    }
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &, QFileDialog::Options) override
    { return next(caption); }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    { return next(caption); }
    // One call takes one path from the queue, so the list has a single entry.
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &, const QString &, QString *,
                                 QFileDialog::Options) override
    { return { next(caption) }; }
    QString getSaveFileName(QWidget *, const QString &caption, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    { return next(caption); }
};

// A screen window with a text of its own; its directory is its file's.
class FakeScreenWindow : public TestFormWindow
{
    Q_OBJECT
public:
    FakeScreenWindow(QDesignerFormEditorInterface *core, const QString &fileName, const QString &text)
        : TestFormWindow(core), m_text(text)
    {
        setFileName(fileName);
    }
    QString contents() const override { return m_text; }
    QDir absoluteDir() const override { return QFileInfo(fileName()).absoluteDir(); }
    void setText(const QString &text) { m_text = text; }
    // What screenWindowTitle() of the host returns; a test sets it directly.
    QString title = QStringLiteral("untitled");

private:
    QString m_text;
};

// The workbench: opens a file into a FakeScreenWindow when it exists and
// starts with "<", and records what the commands asked of it.
class FakeHost : public ProjectHost
{
public:
    explicit FakeHost(QDesignerFormEditorInterface *core) : m_core(core) { }
    // Deletes the windows still open. Those closed earlier have left the list by then, so none is
    // deleted twice.
    ~FakeHost() override { qDeleteAll(windows); }

    QDesignerFormEditorInterface *core() const override { return m_core; }
    // The method is const, which makes the member const here too, while callers need a widget they
    // can use as a parent.
    QWidget *dialogParent() const override { return const_cast<QWidget *>(&parent); }
    QList<QDesignerFormWindowInterface *> screenWindows() const override
    {
        // Copied one by one, because a list of the derived pointers does not convert to a list of
        // interface pointers.
        QList<QDesignerFormWindowInterface *> list;
        for (FakeScreenWindow *window : windows)
            list.append(window);
        return list;
    }
    QDesignerFormWindowInterface *activeScreenWindow() const override { return active; }
    void activateScreenWindow(QDesignerFormWindowInterface *window) override
    {
        // The cast is unchecked: the window has to be a FakeScreenWindow, as those made by
        // openScreenWindow() are. Opening a window also makes it active but does not count in
        // activations.
        active = static_cast<FakeScreenWindow *>(window);
        ++activations;
    }
    QDesignerFormWindowInterface *openScreenWindow(const QString &filePath, QString *error) override
    {
        // Noted before the outcome is known, so failed attempts and files already open are listed
        // too. On failure the reason is written through error without a null check, so callers
        // must pass a string.
        opened.append(filePath);
        // A window already open is made active and returned without reading the file again, so
        // text set by a test survives.
        if (FakeScreenWindow *window = find(filePath)) {
            active = window;
            return window;
        }
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("The file <b>%1</b> could not be opened.").arg(file.fileName());
            return nullptr;
        }
        const QString text = QString::fromUtf8(file.readAll());
        // An empty file fails here as well, since it has no first character to match.
        if (!text.startsWith(QLatin1Char('<'))) {
            *error = QStringLiteral("The file <b>%1</b> is not a valid Designer UI file.").arg(file.fileName());
            return nullptr;
        }
        auto *window = new FakeScreenWindow(m_core, filePath, text);
        windows.append(window);
        active = window;
        return window;
    }
    FakeScreenWindow *find(const QString &filePath) const
    {
        for (FakeScreenWindow *window : windows) {
            // Paths are compared as plain strings, so a file opened under one spelling is not
            // found under another, such as one with "/../" in it.
            if (window->fileName() == filePath)
                return window;
        }
        return nullptr;
    }
    QDesignerFormWindowInterface *findScreenWindow(const QString &filePath) const override { return find(filePath); }
    void closeScreenWindow(QDesignerFormWindowInterface *window) override
    {
        auto *fake = static_cast<FakeScreenWindow *>(window);
        // Taken out of the list and out of active before the deletion, so neither is left pointing
        // at a dead window. The caller's own pointer is invalid afterwards.
        windows.removeAll(fake);
        if (active == fake)
            active = nullptr;
        delete fake;
    }
    QString screenWindowTitle(QDesignerFormWindowInterface *window) const override
    {
        return static_cast<FakeScreenWindow *>(window)->title;
    }
    void setScreenWindowSaved(QDesignerFormWindowInterface *) override { ++savedMarks; }
    void removeFormBackup(QDesignerFormWindowInterface *window) override { backupRemovals.append(window->fileName()); }
    void setBackupFileList(const QMap<QString, QString> &list) override { backupList = list; ++backupListWrites; }
    void closeProject() override
    {
        // Counted only when the core has a project; the windows are closed in either case.
        if (QHmiProject *project = m_core->hmiProject()) {
            project->closeProject();
            ++projectCloses;
        }
        // Each pass removes the first window from the list, which ends the loop. Iterating over
        // the list itself would not do, as closeScreenWindow() changes it.
        while (!windows.isEmpty())
            closeScreenWindow(windows.first());
    }
    void showNewFormDialog() override { ++newFormDialogs; }
    void showStatusMessage(const QString &message) override { statusMessages.append(message); }
    void addRecentProject(const QString &directory) override
    {
        // Keeps the newest first and without duplicates: adding A to [B, A] gives [A, B].
        recent.removeAll(directory);
        recent.prepend(directory);
    }
    void updateRecentProjectActions() override { ++recentRefreshes; }
    QString mainWindowTitle() const override { return QStringLiteral("Designer"); }
    void setMainWindowTitle(const QString &title) override { windowTitle = title; }
    void setProjectCommandsEnabled(bool open, bool redundancy, bool ladder) override
    {
        commandsEnabled = open;
        redundancyEnabled = redundancy;
        ladderEnabled = ladder;
    }
    QString makeBackupCopy(const QString &fileName) override
    {
        QString name = fileName + QStringLiteral(".bak");
        // Takes the first free name: if a.ui.bak and a.ui.bak1 exist, the copy becomes a.ui.bak2.
        // QFile::copy() does not overwrite, so the name has to be free.
        for (int i = 1; QFileInfo::exists(name); ++i)
            name = fileName + QStringLiteral(".bak") + QString::number(i);
        // The name is recorded even if the copy then fails, which the caller sees as an empty
        // string.
        backupCopies.append(name);
        return QFile::copy(fileName, name) ? name : QString();
    }
    bool runAboutDialog(const QString &title) override
    {
        aboutTitles.append(title);
        return aboutAccepted;
    }
    QString documentationUrl(const QString &manual) const override
    {
        return QStringLiteral("qthelp://") + manual + QStringLiteral("/doc/");
    }
    bool showHelpSource(const QString &url, QString *error) override
    {
        helpUrls.append(url);
        // A test makes the call fail by setting helpError beforehand; while that is empty, error
        // is left untouched.
        if (!helpError.isEmpty())
            *error = helpError;
        return helpError.isEmpty();
    }

    QWidget parent;
    // Owned by the host, in the order they were opened.
    QList<FakeScreenWindow *> windows;
    FakeScreenWindow *active = nullptr;
    QStringList opened;
    QStringList backupRemovals;
    QMap<QString, QString> backupList;
    QStringList statusMessages;
    QStringList recent;
    QStringList backupCopies;
    QStringList aboutTitles;
    QStringList helpUrls;
    QString helpError;
    QString windowTitle;
    bool aboutAccepted = false;
    bool commandsEnabled = false;
    bool redundancyEnabled = false;
    bool ladderEnabled = false;
    int activations = 0;
    int savedMarks = 0;
    int backupListWrites = 0;
    int projectCloses = 0;
    int newFormDialogs = 0;
    int recentRefreshes = 0;

private:
    QDesignerFormEditorInterface *m_core;
};

// Clicks the button of a message box that shows `text`.
inline void clickButton(QDialog *dialog, const QString &text)
{
    // Searches nested children too and compares the whole text, mnemonic included: a button
    // labelled "&Yes" is not found as "Yes".
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    // A missing button only warns and rejects the dialog, so the test itself has to notice that
    // the command was cancelled.
    qWarning("no button %s", qPrintable(text));
    dialog->reject();
}

class ProjectFixture
{
public:
    using DialogAction = std::function<void(QDialog *)>;

    ProjectFixture() : host(&core)
    {
        gui = new ScriptedDialogGui;
        core.setDialogGui(gui);
        core.setTopLevel(&host.parent);
        // These statics outlive a fixture, so they are reset here as well as in the destructor and
        // no test starts with managers of an earlier one.
        QHmiProject::m_core = &core;
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        QHmiProject::m_screenManager = nullptr;
        // The dialog is not executed here: the action works on it directly and should accept or
        // reject it. One left alone reads as rejected, the initial result of a QDialog. The action
        // leaves the queue before it runs, so a further dialog opened from within it takes the
        // next action.
        managersupport::setDialogRunner([this](QDialog *dialog) {
            dialogClasses.append(QString::fromLatin1(dialog->metaObject()->className()));
            if (actions.isEmpty())
                dialog->reject();
            else
                actions.dequeue()(dialog);
            return dialog->result();
        });
    }

    ~ProjectFixture()
    {
        // The runner captures this fixture, so it is removed before the queues it uses are
        // destroyed.
        managersupport::setDialogRunner({});
        core.setHmiProject(nullptr);
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        QHmiProject::m_screenManager = nullptr;
        QHmiProject::m_core = nullptr;
    }

    // Opens a project object on the temporary directory (no files read).
    QHmiProject *openProject(const QString &directory = QString())
    {
        auto *project = new QHmiProject(&core);
        project->setProjectPath(directory.isEmpty() ? dir.path() : directory);
        core.setHmiProject(project);
        // Comes last, so that setting up the path does not leave the project marked as modified.
        project->setModified(false);
        return project;
    }

    void onNextDialog(DialogAction action) { actions.enqueue(std::move(action)); }
    template <typename Dialog>
    void onNext(std::function<void(Dialog *)> action)
    {
        // On a dialog of another class, QVERIFY2 records the failure and returns from this lambda
        // only. The action is skipped, but the command and the test function go on.
        actions.enqueue([action](QDialog *dialog) {
            Dialog *typed = qobject_cast<Dialog *>(dialog);
            QVERIFY2(typed, dialog->metaObject()->className());
            action(typed);
        });
    }
    void clickNext(const QString &buttonText)
    {
        actions.enqueue([buttonText](QDialog *dialog) { clickButton(dialog, buttonText); });
    }

    QString filePath(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray readFile(const QString &path) const
    {
        QFile file(QFileInfo(path).isAbsolute() ? path : filePath(path));
        // The marker separates a file that cannot be opened from an empty one, which gives no
        // bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool writeFile(const QString &path, const QByteArray &bytes) const
    {
        // Replaces the content of an existing file but makes no folders, so the result is false
        // when the file's folder does not exist.
        QFile file(QFileInfo(path).isAbsolute() ? path : filePath(path));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir dir;
    // Declared before host, which is given its address on construction. Members are destroyed in
    // reverse order, so the host deletes its windows while the core still exists.
    QDesignerFormEditorInterface core;
    FakeHost host;
    ScriptedDialogGui *gui;
    QQueue<DialogAction> actions;
    QStringList dialogClasses;
};

// Finds a child at any depth by its object name and type. The result is null, with a warning, when
// there is none, so check it before use.
template <typename T>
T *field(QObject *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QLatin1String(name));
    if (!child)
        qWarning("no field %s", name);
    return child;
}

// The installation the build makes beside the designer, whose catalogues
// and driver modules the printer, function-block and device managers read:
// the installation of the test program from here on.
inline void useInstalledCatalogues()
{
    // Whatever starts the test program has to set this variable; when it is unset, an empty string
    // is passed on.
    installation::setDirectory(qEnvironmentVariable("PF_BIN_DIR"));
}

// Runs several test classes of one program, each on a fresh object.
template <typename Case>
int runTestCase(int argc, char **argv)
{
    Case testCase;
    return QTest::qExec(&testCase, argc, argv);
}

template <typename... Cases>
int runTestCases(int argc, char **argv)
{
    // Made before any test object, since widgets such as the host's parent need an application.
    QApplication app(argc, argv);
    // The cases run from left to right, and a failing one does not stop the rest. The results are
    // combined bit by bit, so 0, 2 and 1 give 3: anything but zero means failure, and the value is
    // not a count.
    int status = 0;
    ((status |= runTestCase<Cases>(argc, argv)), ...);
    return status;
}

#endif // PROJECTFIXTURE_H
