// The designer started as the program starts it (application object,
// workbench, tool windows, the demo screen named on the command line),
// then driven headless: screens opened and closed, the close questions
// answered through the dialog seam, the UI modes switched, the command
// states checked, and the program closed through its Quit command.

#include "mainwindow.h"
#include "qdesigner.h"
#include "qdesigner_actions.h"
#include "qdesigner_formwindow.h"
#include "qdesigner_settings.h"
#include "qdesigner_toolwindow.h"
#include "qdesigner_workbench.h"

#include "dialoggui.h"
#include "formwindowbase.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qhmiproject.h"
#include "savedgeometry.h"

#include <QtCore/QMimeData>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QFileOpenEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QUndoStack>
#include <QtGui/QScreen>
#include <QtGui/QActionGroup>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtTest/QtTest>

namespace {

// Answers the message boxes and file choosers of the form editor from a
// queue and records the questions asked.
class AnsweringDialogGui : public qdesigner_internal::DialogGui
{
public:
    // Taken from the front, one for each question. When the list runs out the answer is Cancel, so
    // a question a test did not expect refuses the step instead of waiting for a user.
    QList<QMessageBox::StandardButton> answers;
    // Paths handed to the save chooser, also taken from the front.
    QStringList fileAnswers;
    // Titles in the order the questions were asked. Nothing in this class empties the list, so a
    // test clears it before the step it wants to measure and compares the whole list afterwards.
    QStringList titles;

    // The three overloads differ only in how many texts they carry. All of them drop the texts and
    // pass the title on, because answer() decides by the title alone.
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override
    {
        return answer(title);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &, const QString &, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override
    {
        return answer(title);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &, const QString &, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return answer(title);
    }
    // An empty queue returns a null string, which is what QFileDialog gives for a cancelled
    // chooser. The selected-filter pointer is left untouched.
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

private:
    QMessageBox::StandardButton answer(const QString &title)
    {
        // The test process loads no widget plug-ins, so every screen of
        // the demo project reports its widgets as unknown; that notice is
        // not one of the questions these tests answer.
        if (title == QLatin1String("Unknown widgets"))
            return QMessageBox::Ok;
        // The title is recorded before an answer is looked for, so the list also shows questions
        // that met an empty queue. With answers = { Yes } and two questions in a row, both titles
        // are kept, the first gets Yes and the second Cancel.
        titles.append(title);
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
};

// Null when the application object is not a QDesigner. initTestCase() checks this once; the other
// callers use the result without asking again.
QDesigner *designer()
{
    return qobject_cast<QDesigner *>(qApp);
}

// Needs the QDesigner to exist already, since designer() is dereferenced here.
QDesignerWorkbench *workbench()
{
    return designer()->workbench();
}

// PF_SOURCE_DIR must name the source tree; with the variable unset the path would start at
// "/samples". Only the environment is read, so main() can call this before there is an application
// object.
QString sampleScreen()
{
    return QString::fromLocal8Bit(qgetenv("PF_SOURCE_DIR")) + QStringLiteral("/samples/demo/main.xml");
}

// The smallest screen the tests open: one window widget and nothing in it. Its exact bytes matter.
// projectCloseQuestion() detects a save by comparing the file with them,
// lineTerminatorOfTheFirstLine() cuts off everything up to the first line feed, and
// keyMovesAfterASaveAreSaved() inserts a widget after the "<hmiwidget>" line.
const char *const emptyScreen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n"
                                " <widget name=\"window\" class=\"window\">\n  <properties>\n"
                                "   <property name=\"left\" type=\"short\" value=\"0\"/>\n"
                                "   <property name=\"top\" type=\"short\" value=\"0\"/>\n"
                                "   <property name=\"right\" type=\"short\" value=\"319\"/>\n"
                                "   <property name=\"bottom\" type=\"short\" value=\"239\"/>\n"
                                "  </properties>\n </widget>\n</hmiwidget>\n";

} // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one running
// designer. The first test checks the state right after the start and the last one quits, so both
// must keep their places. The tests between them hand on the same state: docked mode, no project,
// and the sample as the single open screen.
class tst_ShellWorkbench : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsDockedWithToolWindowsAndTheScreen();
    void commandStatesWithoutProject();
    void openingAnOpenScreenKeepsOneWindow();
    void unreadableScreens_data();
    void unreadableScreens();
    void lineTerminatorOfTheFirstLine_data();
    void lineTerminatorOfTheFirstLine();
    void screenCloseQuestion_data();
    void screenCloseQuestion();
    void keyMovesAfterASaveAreSaved_data();
    void keyMovesAfterASaveAreSaved();
    void refusedScreenKeepsTheDesignerRunning();
    void projectCloseQuestion_data();
    void projectCloseQuestion();
    void projectOpenEnablesItsCommands();
    void recentProjects();
    void commandLine_data();
    void commandLine();
    void topLevelModeAndBack();
    void restoredLayoutWithinTheScreen();
    void toolWindowDefaultRectangles();
    void droppedScreenFiles_data();
    void droppedScreenFiles();
    void untitledScreenTitles();
    void backupEntryGoesWithTheScreen();
    void backupCopyTakesTheNextFreeName();
    void dialogPlacement();
    void toolBarsCarryOnlyIconActions();
    void projectFileOpensTheProject();
    void newScreenIsAskedForAtQuit();
    void applicationEvents();
    void quitClosesScreensAndStoresLayout();

private:
    // The helpers are plain private methods, not slots, so the test runner does not run them as
    // tests.
    QString copyDemoProject(const QString &name);
    QString writeScreen(const QString &name, const QByteArray &contents);
    QDesignerFormWindow *openScreen(const QString &path);
    void closeAllButSample();

    // Holds every file the tests write, project copies included, and is deleted together with the
    // test object.
    QTemporaryDir m_dir;
    // Made by the factory set in main() and fetched from the core in initTestCase(); it is not
    // deleted here.
    AnsweringDialogGui *m_gui = nullptr;
};

// A failure here makes Qt Test skip the other tests, which is why the later ones use designer(),
// workbench() and m_gui unchecked.
void tst_ShellWorkbench::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(designer());
    QVERIFY(workbench());
    // The cast proves that the core really uses the answering object. With any other
    // implementation a question could open a real message box and block the headless run.
    m_gui = dynamic_cast<AnsweringDialogGui *>(workbench()->core()->dialogGui());
    QVERIFY(m_gui);
}

// Returns the full path, or an empty string when the file could not be opened or took fewer bytes
// than given. An existing file of that name is replaced, which openingAnOpenScreenKeepsOneWindow()
// relies on. The file is closed, and so flushed, when the function returns.
QString tst_ShellWorkbench::writeScreen(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

// Returns null when the screen was refused. The error text then goes to the test log, since the
// callers check only the pointer.
QDesignerFormWindow *tst_ShellWorkbench::openScreen(const QString &path)
{
    QString error;
    QDesignerFormWindow *frame = workbench()->openScreenWindow(path, error);
    if (!frame)
        qWarning("%s", qPrintable(error));
    return frame;
}

// Restores the state the next test expects. It must run in docked mode, where a screen's parent is
// its MDI sub-window; in top-level mode the parent is the widget box window, and that would be
// closed instead. A failed check leaves only this helper, not the test that called it, though the
// test is still marked as failed.
void tst_ShellWorkbench::closeAllButSample()
{
    // Editors hold absolute file names, so the sample path has to be made absolute before the two
    // are compared.
    const QString sample = QFileInfo(sampleScreen()).absoluteFilePath();
    // Runs from the last index down, so a screen that leaves the list while closing does not shift
    // the ones still to be visited.
    for (int i = workbench()->formWindowCount() - 1; i >= 0; --i) {
        QDesignerFormWindow *frame = workbench()->formWindow(i);
        if (frame->editor()->fileName() == sample)
            continue;
        // Marked clean first, otherwise the close would ask "Save?" and the Cancel from an empty
        // answer queue would keep the window open.
        frame->editor()->setDirty(false);
        frame->parentWidget()->close();
    }
    // Closed screens are deleted through the event loop, so the count is polled. Zero passes as
    // well, because the sample itself may be gone and is then reopened below.
    QTRY_VERIFY(workbench()->formWindowCount() <= 1);
    // A closing of the whole designer may have taken the sample too.
    if (!workbench()->findFormWindowByFileName(sample))
        QVERIFY(openScreen(sample));
    QCOMPARE(workbench()->formWindowCount(), 1);
}

// Checks the start-up state, so no test may run before it. It also depends on main() clearing the
// settings, because a stored layout would change the docks.
void tst_ShellWorkbench::startsDockedWithToolWindowsAndTheScreen()
{
    QDesignerWorkbench *wb = workbench();
    QCOMPARE(wb->uiMode(), DockedMode);
    QCOMPARE(wb->state(), int(QDesignerWorkbench::StateUp));

    DockedMainWindow *mainWindow = wb->dockedMainWindow();
    QVERIFY(mainWindow);
    QVERIFY(mainWindow->isVisible());
    QCOMPARE(designer()->activeMainWindow(), static_cast<QMainWindow *>(mainWindow));
    QCOMPARE(wb->core()->topLevel(), static_cast<QWidget *>(mainWindow));
    QCOMPARE(mainWindow->menuBar(), wb->menuBar());
    QCOMPARE(mainWindow->windowTitle(), MainWindowBase::mainWindowTitle());

    // The three tool windows, each in its dock, each hosting its component.
    QCOMPARE(wb->toolWindowCount(), 3);
    const QStringList names = { QStringLiteral("qt_designer_widgetbox"), QStringLiteral("qt_designer_objectinspector"),
                                QStringLiteral("qt_designer_propertyeditor") };
    // The index order is fixed: 0 widget box, 1 object inspector, 2 property editor. Other tests
    // pick tool windows by these numbers.
    for (int i = 0; i < 3; ++i) {
        QDesignerToolWindow *toolWindow = wb->toolWindow(i);
        QCOMPARE(toolWindow->objectName(), names.at(i));
        auto *dock = qobject_cast<QDockWidget *>(toolWindow->parentWidget());
        QVERIFY(dock);
        QCOMPARE(dock->objectName(), names.at(i) + QStringLiteral("_dock"));
        QVERIFY(toolWindow->centralWidget());
        QVERIFY(toolWindow->action()->isChecked());
    }
    QCOMPARE(static_cast<QWidget *>(wb->core()->widgetBox()), wb->toolWindow(0)->centralWidget());
    QCOMPARE(static_cast<QWidget *>(wb->core()->objectInspector()), wb->toolWindow(1)->centralWidget());
    QCOMPARE(static_cast<QWidget *>(wb->core()->propertyEditor()), wb->toolWindow(2)->centralWidget());
    // Without a stored layout the inspector is tabbed onto the property editor.
    const QList<QDockWidget *> tabbed =
        mainWindow->tabifiedDockWidgets(qobject_cast<QDockWidget *>(wb->toolWindow(2)->parentWidget()));
    // tabifiedDockWidgets() leaves out the dock it is asked about, so a single entry means the
    // property editor shares its tabs with the inspector alone.
    QCOMPARE(tabbed.size(), 1);
    QCOMPARE(tabbed.first(), wb->toolWindow(1)->parentWidget());

    // The demo screen named on the command line, in its MDI sub-window.
    QCOMPARE(wb->formWindowCount(), 1);
    QDesignerFormWindow *frame = wb->formWindow(0);
    // The screen was named on the command line, yet the editor must report it in absolute form,
    // because looking up open screens compares file names.
    QCOMPARE(frame->editor()->fileName(), QFileInfo(sampleScreen()).absoluteFilePath());
    QVERIFY(frame->editor()->mainContainer());
    QVERIFY(!frame->editor()->isDirty());
    QCOMPARE(mainWindow->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(mainWindow->mdiArea()->subWindowList().first()->widget(), frame);
    QTRY_VERIFY(frame->isVisible());
    QVERIFY(frame->windowTitle().endsWith(QStringLiteral(" - main.xml[*]")));
    // "[*]" is the place where Qt shows the modified mark in a window title. A menu entry would
    // print it literally, so the action's text is the title without it.
    QCOMPARE(frame->action()->text(), frame->windowTitle().remove(QStringLiteral("[*]")));
    QVERIFY(frame->action()->isChecked());
    QCOMPARE(wb->formWindowManager()->activeFormWindow(), frame->editor());
}

// Covers the state with a screen but without a project. projectOpenEnablesItsCommands() is the
// counterpart: with the same screen active, setting a project turns the three groups on.
void tst_ShellWorkbench::commandStatesWithoutProject()
{
    QDesignerActions *actions = workbench()->designerActions();
    QVERIFY(!workbench()->core()->hmiProject());
    QVERIFY(!actions->screenActions()->isEnabled());
    QVERIFY(!actions->managerActions()->isEnabled());
    QVERIFY(!actions->toolActions()->isEnabled());
    QVERIFY(actions->projectActions()->isEnabled());
    // Looks the actions up by object name among the children of the actions object. A name that
    // does not match exactly gives null, which the lines below would dereference.
    const auto findAction = [actions](const QString &name) {
        return actions->findChild<QAction *>(name);
    };
    QVERIFY(findAction(QStringLiteral("__qt_new_project_action"))->isEnabled());
    QVERIFY(!findAction(QStringLiteral("__qt_save_project_action"))->isEnabled());
    QVERIFY(!findAction(QStringLiteral("__qt_reload_project_action"))->isEnabled());
    // A screen is active: its own commands are on, within the disabled group.
    QVERIFY(actions->editWidgetsAction()->isEnabled());
    QVERIFY(!actions->closeFormAction()->isEnabled()); // its group is off
    QVERIFY(actions->saveFormAsTemplateAction()->isEnabled());
    QVERIFY(actions->minimizeAction()->isEnabled());
    // Additional fonts only while no screen is open.
    QVERIFY(!actions->appFontAction()->isEnabled());
    // The tip is set while the command is disabled. quitClosesScreensAndStoresLayout() checks that
    // it is empty again once no screen is open.
    QVERIFY(!actions->appFontAction()->statusTip().isEmpty());
    // Docked mode hides "Bring All to Front"; the screen list separator shows.
    QVERIFY(!findAction(QStringLiteral("__qt_bring_all_to_front_action"))->isVisible());
    const QList<QAction *> windowGroup = actions->windowActions()->actions();
    QVERIFY(windowGroup.last()->isSeparator());
    QVERIFY(windowGroup.last()->isVisible());
}

void tst_ShellWorkbench::openingAnOpenScreenKeepsOneWindow()
{
    const QString path = writeScreen(QStringLiteral("again.xml"), emptyScreen);
    // Counted before opening, so the end of the test can show that closing the screen took its
    // menu entry away again.
    const qsizetype menuEntries = workbench()->windowMenu()->actions().size();
    QDesignerFormWindow *first = openScreen(path);
    QVERIFY(first);
    QCOMPARE(workbench()->formWindowCount(), 2);
    QVERIFY(workbench()->designerActions()->appFontAction()->statusTip().size() > 0);

    // Changed on disk: opening again must not read it.
    QVERIFY(!writeScreen(QStringLiteral("again.xml"), "not a screen").isEmpty());
    // The bytes now on disk are no screen, so reading them would fail and return null. Getting the
    // first window back, with its main container intact, shows that it was found by its path.
    QCOMPARE(openScreen(path), first);
    QCOMPARE(workbench()->formWindowCount(), 2);
    QVERIFY(first->editor()->mainContainer());
    QCOMPARE(workbench()->formWindowManager()->activeFormWindow(), first->editor());
    // Opening a screen twice must not list it twice in the Window menu.
    QCOMPARE(workbench()->windowMenu()->actions().count(first->action()), 1);

    closeAllButSample();
    QCOMPARE(workbench()->windowMenu()->actions().size(), menuEntries);
}

void tst_ShellWorkbench::unreadableScreens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("error");
    // Empty contents mean that the file is not written at all, so this row is about a path that
    // does not exist.
    QTest::newRow("missing") << QStringLiteral("missing.xml") << QByteArray() << QStringLiteral("could not be opened");
    QTest::newRow("no screen") << QStringLiteral("other.xml") << QByteArray("<?xml version=\"1.0\"?>\n<zqrun/>\n")
                               << QStringLiteral("is not a valid Designer UI file");
}

void tst_ShellWorkbench::unreadableScreens()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, error);
    const QString path = contents.isEmpty() ? m_dir.filePath(name) : writeScreen(name, contents);
    // The form window manager keeps its own count next to the workbench's. Both are compared
    // afterwards, because a refused screen must not leave an editor registered in either.
    const int managed = workbench()->formWindowManager()->formWindowCount();

    QString message;
    // The expected warning has to be announced before the call. An announced warning that does not
    // come fails the test, so it is announced only for the row whose file exists and is rejected
    // by the reader.
    if (!contents.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Designer: ")));
    QVERIFY(!workbench()->openScreenWindow(path, message));
    QVERIFY2(message.contains(error), qPrintable(message));
    // The message must name the file, in bold, and not only say what went wrong.
    QVERIFY(message.contains(QStringLiteral("<b>%1</b>").arg(path)));
    QCOMPARE(workbench()->formWindowCount(), 1);
    QCOMPARE(workbench()->formWindowManager()->formWindowCount(), managed);
    QVERIFY(!workbench()->findFormWindowByFileName(path));
}

void tst_ShellWorkbench::lineTerminatorOfTheFirstLine_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    // The expected FormWindowBase mode as an int, since the enumeration is not a registered test
    // data type here.
    QTest::addColumn<int>("mode");
    using Base = qdesigner_internal::FormWindowBase;
    QTest::newRow("carriage return and line feed") << QByteArray("<?xml version=\"1.0\"?>\r\n") << int(Base::CRLFLineTerminator);
    QTest::newRow("line feed") << QByteArray("<?xml version=\"1.0\"?>\n") << int(Base::LFLineTerminator);
    // The file starts with the line feed itself, so there is no character in front of it to look
    // at.
    QTest::newRow("line feed alone") << QByteArray("\n") << int(Base::LFLineTerminator);
    // An empty first line tells the test to take all line feeds out of the file. The expected mode
    // is then CRLF.
    QTest::newRow("no line feed anywhere") << QByteArray() << int(Base::CRLFLineTerminator);
}

void tst_ShellWorkbench::lineTerminatorOfTheFirstLine()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(int, mode);
    // With a first line given, the screen's own declaration line is cut off and the row's line put
    // in its place. The remaining lines keep plain line feeds, so in the CRLF row just one line
    // ends that way, and the result shows that the first line decides for the whole file.
    QByteArray body(emptyScreen);
    if (firstLine.isEmpty())
        body.replace('\n', ' ');
    else
        body = body.mid(body.indexOf('\n') + 1);
    // Gives every row its own file: the tag "line feed alone" becomes
    // terminator_line_feed_alone.xml.
    const QString path = writeScreen(QStringLiteral("terminator_%1.xml").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')),
                                     firstLine + body);
    QDesignerFormWindow *frame = openScreen(path);
    QVERIFY(frame);
    auto *base = qobject_cast<qdesigner_internal::FormWindowBase *>(frame->editor());
    QVERIFY(base);
    QCOMPARE(int(base->lineTerminatorMode()), mode);
    closeAllButSample();
}

void tst_ShellWorkbench::screenCloseQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    // Looked at only when the screen stays open, because after a close there is no editor left to
    // ask.
    QTest::addColumn<bool>("dirtyAfter");
    // Whether the file exists afterwards; the test deletes it before the question is asked.
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << true << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false << false;
    QTest::newRow("save") << int(QMessageBox::Save) << true << false << true;
}

void tst_ShellWorkbench::screenCloseQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, dirtyAfter);
    QFETCH(bool, written);
    const QString path = writeScreen(QStringLiteral("question.xml"), emptyScreen);
    // A QPointer turns null when the window is deleted, which is how the test sees that a closed
    // screen is really gone and not just hidden.
    QPointer<QDesignerFormWindow> frame = openScreen(path);
    QVERIFY(frame);
    QPointer<QDesignerFormWindowInterface> editor = frame->editor();
    // A clean screen closes without a question.
    m_gui->titles.clear();
    // close() returns true as soon as the close is accepted. The deletion follows in the event
    // loop and is therefore waited for.
    QVERIFY(frame->parentWidget()->close());
    QTRY_VERIFY(!frame);
    QVERIFY(m_gui->titles.isEmpty());

    frame = openScreen(path);
    QVERIFY(frame);
    editor = frame->editor();
    editor->setDirty(true);
    const QDateTime before = QFileInfo(path).lastModified();
    // With the file gone, its presence after the answer can only come from a save. This holds even
    // if the written text equals the old one or the clock has not moved on.
    QFile::remove(path);

    m_gui->answers = { QMessageBox::StandardButton(answer) };
    frame->parentWidget()->close();
    // Comparing the whole list also proves that the question was asked once and that no other box
    // came up.
    QCOMPARE(m_gui->titles, QStringList{QStringLiteral("Save?")});
    if (closed) {
        QTRY_VERIFY(!frame);
    } else {
        QVERIFY(frame);
        QVERIFY(editor->isDirty() == dirtyAfter);
    }
    QCOMPARE(QFile::exists(path), written);
    Q_UNUSED(before);
    // Only the Cancel row gets here with a window. It is marked clean and closed, so the next row
    // can open the same path afresh.
    if (frame) {
        editor->setDirty(false);
        frame->parentWidget()->close();
        QTRY_VERIFY(!frame);
    }
    QCOMPARE(workbench()->formWindowCount(), 1);
}

void tst_ShellWorkbench::keyMovesAfterASaveAreSaved_data()
{
    // False: the stack moves forward from the saved state. True: it goes back behind the saved
    // state and then takes a different branch.
    QTest::addColumn<bool>("undoPastTheSave");
    QTest::newRow("presses after the save") << false;
    QTest::newRow("a press after an undo past the save") << true;
}

// Left, Save Window, then more arrow keys (after an undo back past the
// save, in the second case): the widget moves, the stack and the window
// say unsaved, Close asks, and the next save writes the new place.
void tst_ShellWorkbench::keyMovesAfterASaveAreSaved()
{
    QFETCH(bool, undoPastTheSave);
    QByteArray screen(emptyScreen);
    // Puts a rectangle into the screen with its left and top at 40, so an arrow key can move it
    // either way without running into the edge. The search text occurs once, as the closing tag
    // has a slash in it.
    screen.replace("<hmiwidget>\n",
                   "<hmiwidget>\n <widget name=\"r1\" class=\"rectangle\">\n  <properties>\n"
                   "   <property name=\"left\" type=\"short\" value=\"40\"/>\n"
                   "   <property name=\"top\" type=\"short\" value=\"40\"/>\n"
                   "   <property name=\"right\" type=\"short\" value=\"139\"/>\n"
                   "   <property name=\"bottom\" type=\"short\" value=\"89\"/>\n"
                   "  </properties>\n </widget>\n");
    const QString path = writeScreen(QStringLiteral("moved.xml"), screen);
    QPointer<QDesignerFormWindow> frame = openScreen(path);
    QVERIFY(frame);
    QDesignerFormWindowInterface *editor = frame->editor();
    QUndoStack *stack = editor->commandHistory();
    auto *r1 = editor->mainContainer()->findChild<QWidget *>(QStringLiteral("r1"));
    QVERIFY(r1);
    workbench()->formWindowManager()->setActiveFormWindow(editor);
    editor->clearSelection(false);
    // The arrow keys act on the selection, so r1 has to be the one selected widget. The screen was
    // made the active one before, because Save Window works on the active screen.
    editor->selectWidget(r1);
    QDesignerActions *actions = workbench()->designerActions();
    // No project is open in this test, and without one the save command is off. It is switched on
    // directly here and off again at the end.
    actions->setProjectCommandsEnabled(true, false, false);
    auto *save = actions->findChild<QAction *>(QStringLiteral("__qt_save_form_action"));
    QVERIFY(save && save->isEnabled());
    // sendEvent() delivers at once, so the widget has already moved when press() returns and its
    // position can be read on the next line.
    const auto press = [&](int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor->mainContainer(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(editor->mainContainer(), &up);
    };
    // The left edge the file holds.
    const auto writtenLeft = [&path]() {
        // Returns -1 when the file cannot be opened or r1 is not found with "left" as its first
        // property. The tests move r1 only a little from 40, so -1 cannot be mistaken for a real
        // position.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression left(
            QStringLiteral("name=\"r1\"[^>]*>\\s*<properties>\\s*<property name=\"left\" type=\"short\" value=\"(-?\\d+)\""));
        const QRegularExpressionMatch match = left.match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };

    press(Qt::Key_Left);
    // Checks the direction and not a distance, so the test does not depend on the step of an arrow
    // key.
    QVERIFY(r1->x() < 40);
    QVERIFY(frame->isWindowModified());
    save->trigger();
    // The undo stack, the editor and the window each say whether there are changes. After a save
    // all three must say no, and after the next key press all three must say yes.
    QVERIFY(stack->isClean());
    QVERIFY(!editor->isDirty());
    QVERIFY(!frame->isWindowModified());
    const int savedLeft = r1->x();
    QCOMPARE(writtenLeft(), savedLeft);

    // Left is one step on the stack, so the save marks index 1 as clean. The undo goes to index 0,
    // and pressing Down makes a new step with index 1 again. The number equals the saved one but
    // the contents differ, so the stack must not count as clean.
    if (undoPastTheSave) {
        stack->undo();
        QCOMPARE(r1->x(), 40);
        QVERIFY(frame->isWindowModified());
        press(Qt::Key_Down);
    } else {
        // These presses must not be merged into the step that was saved. The stack would then
        // still stand at its clean index although the widget has moved.
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QVERIFY(r1->x() > savedLeft);
    }
    QVERIFY(!stack->isClean());
    QVERIFY(editor->isDirty());
    QVERIFY(frame->isWindowModified());
    // Moving alone writes nothing; the file keeps the place of the last save.
    QCOMPARE(writtenLeft(), savedLeft);

    // Close asks; Cancel keeps the window and its changes.
    m_gui->titles.clear();
    m_gui->answers = { QMessageBox::Cancel };
    // Goes through the Close Window command and not through the sub-window, so the command's own
    // path to the question is covered as well.
    actions->closeFormAction()->trigger();
    QCOMPARE(m_gui->titles, QStringList{ QStringLiteral("Save?") });
    QVERIFY(frame);
    save->trigger();
    QVERIFY(stack->isClean());
    QVERIFY(!frame->isWindowModified());
    // In the undo case this is 40 again, because Down left the horizontal place alone; in the
    // other case it is where the two Right presses ended.
    QCOMPARE(writtenLeft(), r1->x());

    // Back to the state without a project that later tests start from.
    actions->setProjectCommandsEnabled(false, false, false);
    closeAllButSample();
}

void tst_ShellWorkbench::refusedScreenKeepsTheDesignerRunning()
{
    const QString path = writeScreen(QStringLiteral("refused.xml"), emptyScreen);
    QPointer<QDesignerFormWindow> frame = openScreen(path);
    QVERIFY(frame);
    frame->editor()->setDirty(true);
    m_gui->titles.clear();
    m_gui->answers = { QMessageBox::Cancel };
    // No project is set, so the one question comes from the changed screen. Cancelling it must
    // bring the workbench back to StateUp, or the designer would go on running as if it were
    // closing.
    QVERIFY(!workbench()->prepareToClose());
    QCOMPARE(m_gui->titles, QStringList{ QStringLiteral("Save?") });
    QCOMPARE(workbench()->state(), int(QDesignerWorkbench::StateUp));
    QVERIFY(frame);
    QVERIFY(frame->editor()->isDirty());
    closeAllButSample();
}

void tst_ShellWorkbench::projectCloseQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("writableProject");
    QTest::addColumn<bool>("mayClose");
    // Speaks of the screen's file, not of the project. In the last row the screen is written
    // although the close is refused.
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("titles");
    const QStringList question = { QStringLiteral("Project") };
    // Every row expects a single box except the last. There the second "Project" title is the
    // message about the files that could not be written.
    QTest::newRow("cancel keeps everything") << int(QMessageBox::Cancel) << true << false << false << question;
    QTest::newRow("no closes without saving") << int(QMessageBox::No) << true << true << false << question;
    QTest::newRow("yes saves the screens") << int(QMessageBox::Yes) << true << true << true << question;
    // The project's files cannot be written: one message tells them all,
    // and the designer stays open with the project unsaved.
    QTest::newRow("yes with files not written keeps the designer open")
        << int(QMessageBox::Yes) << false << false << true << (question + question);
}

void tst_ShellWorkbench::projectCloseQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, writableProject);
    QFETCH(bool, mayClose);
    QFETCH(bool, saved);
    QFETCH(QStringList, titles);
    QDesignerFormEditorInterface *core = workbench()->core();
    auto *project = new QHmiProject(core);
    const QString missing = m_dir.filePath(QStringLiteral("missing"));
    // The directory "missing" is never created, so writing the project's files into it fails. A
    // later check makes sure that the attempt did not create it.
    project->setProjectPath(writableProject ? m_dir.path() : missing);
    project->setModified(true);
    core->setHmiProject(project);

    const QString path = writeScreen(QStringLiteral("project_screen.xml"), emptyScreen);
    QPointer<QDesignerFormWindow> frame = openScreen(path);
    QVERIFY(frame);
    frame->editor()->setDirty(true);

    m_gui->titles.clear();
    // One answer is enough for every row. Where a second box appears, it meets the empty queue and
    // gets Cancel.
    m_gui->answers = { QMessageBox::StandardButton(answer) };
    // The sample was opened first and so has index 0. It is clean, but an agreed close must take
    // it as well.
    QPointer<QDesignerFormWindow> sample = workbench()->formWindow(0);
    if (!writableProject)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zqrun.xml could not be written")));
    const bool result = workbench()->prepareToClose();
    QCOMPARE(result, mayClose);
    QCOMPARE(m_gui->titles, titles);
    QVERIFY(!QFileInfo::exists(missing));
    // An agreed close leaves the workbench in StateClosing after the call returns, since nothing
    // ends the program here. A refused one must read StateUp.
    QCOMPARE(workbench()->state(),
             int(mayClose ? QDesignerWorkbench::StateClosing : QDesignerWorkbench::StateUp));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The editor writes its own layout of the text, so a saved file differs from the bytes the
    // test wrote, even though the screen's contents were not edited.
    QCOMPARE(file.readAll() != QByteArray(emptyScreen), saved);
    if (mayClose) {
        QTRY_VERIFY(!frame);
        QTRY_VERIFY(!sample);
    } else {
        QVERIFY(frame);
        // Cancel leaves the screen unsaved and its editor dirty. In the row with the unwritable
        // project the screen itself was saved, so its editor is clean while the project stays
        // modified.
        QCOMPARE(frame->editor()->isDirty(), !saved);
        QCOMPARE(project->isModified(), true);
        frame->editor()->setDirty(false);
        frame->parentWidget()->close();
        QTRY_VERIFY(!frame);
    }
    // The project is taken off before the remaining screens are closed, so that closing and
    // reopening them happens without one.
    core->setHmiProject(nullptr);
    closeAllButSample();
}

void tst_ShellWorkbench::projectOpenEnablesItsCommands()
{
    QDesignerFormEditorInterface *core = workbench()->core();
    QDesignerActions *actions = workbench()->designerActions();
    auto *project = new QHmiProject(core);
    project->setHmiType(QStringLiteral("model-not-in-the-catalogue"));
    core->setHmiProject(project);
    // The command groups follow the project when hmiProjectChanged() is called, so the test calls
    // it after setting the project and again after taking it away.
    actions->hmiProjectChanged();
    QVERIFY(actions->screenActions()->isEnabled());
    QVERIFY(actions->managerActions()->isEnabled());
    QVERIFY(actions->toolActions()->isEnabled());
    QVERIFY(actions->closeFormAction()->isEnabled()); // a screen is active
    QVERIFY(actions->findChild<QAction *>(QStringLiteral("__qt_save_project_action"))->isEnabled());
    QVERIFY(actions->findChild<QAction *>(QStringLiteral("__qt_redundancy_manager_action"))->isEnabled());
    QVERIFY(actions->findChild<QAction *>(QStringLiteral("__qt_ladder_action"))->isEnabled());

    core->setHmiProject(nullptr);
    actions->hmiProjectChanged();
    QVERIFY(!actions->screenActions()->isEnabled());
    QVERIFY(!actions->managerActions()->isEnabled());
    QVERIFY(!actions->findChild<QAction *>(QStringLiteral("__qt_save_project_action"))->isEnabled());
}

void tst_ShellWorkbench::recentProjects()
{
    QDesignerActions *actions = workbench()->designerActions();
    QStringList directories;
    // Twelve directories, project0 to project11, each with an empty zqrun.xml. The list stores
    // directories; the file inside is what makes one count as a project.
    for (int i = 0; i < 12; ++i) {
        const QString directory = m_dir.filePath(QStringLiteral("project%1").arg(i));
        QVERIFY(QDir().mkpath(directory));
        QFile file(directory + QStringLiteral("/zqrun.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        directories.append(directory);
    }
    QDesignerAppSettings settings(workbench()->core());
    settings.setRecentFilesList(directories);
    // project0 loses its file and must drop out of the list. Eleven remain, of which the menu
    // shows ten.
    QVERIFY(QFile::remove(directories.first() + QStringLiteral("/zqrun.xml")));
    actions->updateRecentProjectActions();

    // The same action objects are reused for the whole life of the menu, hidden and refilled but
    // not replaced. That is why the list taken here can still be checked after the later changes.
    QList<QAction *> entries = actions->recentProjectMenu()->actions();
    QCOMPARE(entries.size(), 12); // ten entries, a separator, "Clear Menu"
    for (int i = 0; i < 10; ++i) {
        QVERIFY(entries.at(i)->isVisible());
        // Entry 0 is project1, entry 9 is project10. The icon text carries the full directory,
        // while the visible text is just its last part.
        QCOMPARE(entries.at(i)->iconText(), directories.at(i + 1));
        QCOMPARE(entries.at(i)->text(), QStringLiteral("project%1").arg(i + 1));
    }
    // Updating the menu also writes the cleaned list back. It still holds eleven entries, because
    // only adding a project cuts it to ten.
    QCOMPARE(settings.recentFilesList(), directories.mid(1));

    // Adding one that is listed moves it to the head; the list is cut to ten.
    actions->addRecentProject(directories.at(5));
    QStringList expected = directories.mid(1);
    expected.removeAll(directories.at(5));
    expected.prepend(directories.at(5));
    // From project1 to project11, project5 goes to the front: 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11.
    // The cut to ten then drops project11.
    QCOMPARE(settings.recentFilesList(), expected.mid(0, 10));
    QCOMPARE(entries.at(0)->iconText(), directories.at(5));

    actions->findChild<QAction *>(QStringLiteral("__qt_action_clear_menu_"))->trigger();
    QVERIFY(settings.recentFilesList().isEmpty());
    for (int i = 0; i < 10; ++i)
        QVERIFY(!entries.at(i)->isVisible());
}

void tst_ShellWorkbench::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("resourceDir");
    // The return value of parseArguments(). False means that reading stopped at an argument it
    // could not use.
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("warning");
    // The value the test puts into the directory beforehand, so a row expecting it shows that
    // parsing left the directory alone.
    const QString original = QStringLiteral("/original");
    QTest::newRow("files once each, in order")
        << QStringList{ QStringLiteral("a.xml"), QStringLiteral("b.xml"), QStringLiteral("a.xml") }
        << QStringList{ QStringLiteral("a.xml"), QStringLiteral("b.xml") } << original << true << QString();
    QTest::newRow("unknown option, reading goes on")
        << QStringList{ QStringLiteral("-foo"), QStringLiteral("c.xml") } << QStringList{ QStringLiteral("c.xml") }
        << original << true << QStringLiteral("** WARNING Unknown option -foo");
    // What was collected before the failing option is kept, so a.xml is still in the list. In the
    // next row a.xml comes after the failing option and is not reached.
    QTest::newRow("client without port")
        << QStringList{ QStringLiteral("a.xml"), QStringLiteral("-client") } << QStringList{ QStringLiteral("a.xml") }
        << original << false << QStringLiteral("** WARNING The option -client requires an argument");
    QTest::newRow("client with a text")
        << QStringList{ QStringLiteral("-client"), QStringLiteral("12ab"), QStringLiteral("a.xml") } << QStringList()
        << original << false << QStringLiteral("** WARNING Non-numeric argument specified for -client");
    // 65535 is the highest port number, so 65536 is the first value out of range. It gets the same
    // warning as a text.
    QTest::newRow("client port too large")
        << QStringList{ QStringLiteral("-client"), QStringLiteral("65536") } << QStringList() << original << false
        << QStringLiteral("** WARNING Non-numeric argument specified for -client");
    QTest::newRow("resource directory")
        << QStringList{ QStringLiteral("-resourcedir"), QStringLiteral("/tr"), QStringLiteral("d.xml") }
        << QStringList{ QStringLiteral("d.xml") } << QStringLiteral("/tr") << true << QString();
    QTest::newRow("resource directory missing")
        << QStringList{ QStringLiteral("-resourcedir") } << QStringList() << original << false
        << QStringLiteral("** WARNING The option -resourcedir requires an argument");
    QTest::newRow("internal dynamic properties accepted")
        << QStringList{ QStringLiteral("-enableinternaldynamicproperties"), QStringLiteral("e.xml") }
        << QStringList{ QStringLiteral("e.xml") } << original << true << QString();
}

void tst_ShellWorkbench::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QString, resourceDir);
    QFETCH(bool, complete);
    QFETCH(QString, warning);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QStringList collected;
    QString directory = QStringLiteral("/original");
    // The first element takes the place of the program name, as in argv, and must not turn up
    // among the files.
    QCOMPARE(designer()->parseArguments(QStringList{ QStringLiteral("ZqStavio") } + arguments, collected, directory),
             complete);
    QCOMPARE(collected, files);
    QCOMPARE(directory, resourceDir);
}

void tst_ShellWorkbench::topLevelModeAndBack()
{
    QDesignerWorkbench *wb = workbench();
    QDesignerFormWindow *frame = wb->formWindow(0);
    // The slot is called by name. invokeMethod() returns false if there is no such slot, and
    // within one thread it runs the slot before returning, so the mode can be checked at once.
    QVERIFY(QMetaObject::invokeMethod(wb, "switchToTopLevelMode"));
    QCOMPARE(wb->uiMode(), TopLevelMode);
    QVERIFY(!wb->dockedMainWindow());

    QDesignerToolWindow *widgetBox = wb->widgetBoxWindow();
    // Without a docked main window the widget box window takes over its role. It becomes the
    // active main window and the core's top level, and carries the menu bar and the program's
    // title.
    QCOMPARE(designer()->activeMainWindow(), static_cast<QMainWindow *>(widgetBox));
    QCOMPARE(wb->core()->topLevel(), static_cast<QWidget *>(widgetBox));
    QCOMPARE(widgetBox->menuBar(), wb->menuBar());
    QCOMPARE(widgetBox->windowTitle(), MainWindowBase::mainWindowTitle());
    QCOMPARE(widgetBox->closePolicy, int(MainWindowBase::EmitCloseEventSignal));
    QVERIFY(widgetBox->isVisible());
    // Searches direct children only, so tool bars nested inside the hosted widget box are not
    // counted.
    const QList<QToolBar *> toolBars = widgetBox->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(toolBars.size(), 7);
    QVERIFY(widgetBox->toolBarBreak(widgetBox->findChild<QToolBar *>(QStringLiteral("toolsToolBar"))));
    QVERIFY(!widgetBox->toolBarBreak(widgetBox->findChild<QToolBar *>(QStringLiteral("editToolBar"))));
    QCOMPARE(wb->toolWindow(1)->parentWidget(), widgetBox);
    QCOMPARE(frame->parentWidget(), widgetBox);
    // The frame has the widget box as its parent and is a window of its own all the same, so it
    // floats freely but belongs to the main window.
    QVERIFY(frame->isWindow());
    QVERIFY(wb->designerActions()->findChild<QAction *>(QStringLiteral("__qt_bring_all_to_front_action"))->isVisible());
    // The View menu lists the tool bars in title order, then the configure command.
    const QList<QAction *> menu = wb->toolBarMenu()->actions();
    // Seven tool bars and the configure command.
    QCOMPARE(menu.size(), 8);
    QCOMPARE(menu.first()->text(), QStringLiteral("Edit"));
    QCOMPARE(menu.last()->objectName(), QStringLiteral("__qt_configure_tool_bars_action"));

    // Switching to the current mode does nothing.
    QVERIFY(QMetaObject::invokeMethod(wb, "switchToTopLevelMode"));
    QCOMPARE(designer()->activeMainWindow(), static_cast<QMainWindow *>(widgetBox));

    QVERIFY(QMetaObject::invokeMethod(wb, "switchToDockedMode"));
    QCOMPARE(wb->uiMode(), DockedMode);
    QVERIFY(wb->dockedMainWindow());
    QCOMPARE(designer()->activeMainWindow(), static_cast<QMainWindow *>(wb->dockedMainWindow()));
    // As it is an ordinary tool window again, the widget box must give back the program title and
    // show its own.
    QCOMPARE(widgetBox->windowTitle(), QStringLiteral("Widget Box"));
    QVERIFY(widgetBox->action()->isVisible());
    // Back in docked mode the same frame sits in an MDI sub-window once more; the frame is moved
    // between the modes, not made anew.
    auto *subWindow = qobject_cast<QMdiSubWindow *>(frame->parentWidget());
    QVERIFY(subWindow);
    // The sub-window is shown again by the queued position adjustment.
    QTRY_VERIFY(subWindow->isVisible());
    QVERIFY(subWindow->x() >= 0 && subWindow->y() >= 0);
    QCOMPARE(wb->toolWindowCount(), 3);

    // The project managers outlive the main windows they were made for.
    QCOMPARE(QHmiProject::m_managers.size(), 12);
    // A child widget is deleted with its parent. Each manager must therefore have been given the
    // new main window as its parent, or the list would keep pointers to widgets that died with an
    // earlier one.
    for (QHmiProjectManager *manager : std::as_const(QHmiProject::m_managers)) {
        auto *widget = dynamic_cast<QWidget *>(manager);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), static_cast<QWidget *>(wb->dockedMainWindow()));
    }
}

// The docked main window and a tool window floating beside it, their
// layout saved on a larger screen, come back within the available area of
// this screen.
void tst_ShellWorkbench::restoredLayoutWithinTheScreen()
{
    QDesignerWorkbench *wb = workbench();
    const QString dockName = QStringLiteral("qt_designer_propertyeditor_dock");
    // The main window reaches to 2300 by 1480 and the floating dock to 2500 by 1500, which fits
    // the larger screen but not a smaller one. The layout version has to be the current one,
    // because QMainWindow::restoreState() rejects a state with another version.
    const SavedWindow saved = savedWindow(QSize(2560, 1600), 1.0, QRect(100, 80, 2200, 1400), false, dockName,
                                          QRect(2000, 1200, 500, 300), MainWindowBase::layoutVersion());
    QVERIFY(!saved.geometry.isEmpty() && !saved.state.isEmpty());
    const QString geometryKey = QStringLiteral("MDIWindow/geometry");
    // The mode's number ends the key, so the layouts of the two modes are stored apart.
    const QString stateKey = QStringLiteral("MainWindowState45%1").arg(int(DockedMode));
    // Leaving the docked mode stores its layout; the saved one replaces it.
    QVERIFY(QMetaObject::invokeMethod(wb, "switchToTopLevelMode"));
    {
        // The block ends the life of this settings object, and its destructor writes the values
        // out before the switch back reads them.
        QSettings raw;
        raw.setValue(geometryKey, saved.geometry);
        raw.setValue(stateKey, saved.state);
    }
    QVERIFY(QMetaObject::invokeMethod(wb, "switchToDockedMode"));
    DockedMainWindow *mainWindow = wb->dockedMainWindow();
    QVERIFY(mainWindow);
    // The window frame is known only once the window is on the screen, so the geometry is not read
    // before that.
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    const QRect area = mainWindow->screen()->availableGeometry();
    QVERIFY(!mainWindow->isMaximized());
    QVERIFY2(area.contains(mainWindow->frameGeometry()), qPrintable(frameInArea(mainWindow->frameGeometry(), area)));
    auto *dock = mainWindow->findChild<QDockWidget *>(dockName);
    QVERIFY(dock);
    // Must be checked first: a dock put back into the main window would lie within the area
    // without any correction.
    QVERIFY(dock->isFloating());
    QVERIFY(QTest::qWaitForWindowExposed(dock));
    QVERIFY2(area.contains(dock->frameGeometry()), qPrintable(frameInArea(dock->frameGeometry(), area)));

    // Back to the first layout for the tests that follow.
    QVERIFY(QMetaObject::invokeMethod(wb, "switchToTopLevelMode"));
    {
        QSettings raw;
        // Removed after leaving the docked mode and not before, because leaving it stores the
        // layout again.
        raw.remove(geometryKey);
        raw.remove(stateKey);
    }
    QVERIFY(QMetaObject::invokeMethod(wb, "switchToDockedMode"));
    // With no stored geometry the main window opens maximized, as at the first start.
    QVERIFY(wb->dockedMainWindow()->isMaximized());
}

void tst_ShellWorkbench::toolWindowDefaultRectangles()
{
    // Worked out for an 800 by 600 area and a margin of 20. The right-hand windows start at 800 -
    // 200 - 20 = 580. The inspector ends at 120, the property editor starts 40 below that at 160
    // and ends at 560.
    const QRect area(0, 0, 800, 600);
    QCOMPARE(widgetBoxDefaultGeometry(area, 20), QRect(20, 20, 200, 500));
    QCOMPARE(objectInspectorDefaultGeometry(area, 20), QRect(580, 20, 200, 100));
    QCOMPARE(propertyEditorDefaultGeometry(area, 20), QRect(580, 160, 200, 400));
    QVERIFY(static_cast<const QDesignerToolWindow *>(workbench()->toolWindow(0))->defaultGeometry().isValid());
}

void tst_ShellWorkbench::droppedScreenFiles_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("accepted");
    QTest::newRow("three screens in order")
        << QStringList{ QStringLiteral("/p/c.xml"), QStringLiteral("/p/a.xml"), QStringLiteral("/p/b.xml") }
        << QStringList{ QStringLiteral("/p/c.xml"), QStringLiteral("/p/a.xml"), QStringLiteral("/p/b.xml") };
    QTest::newRow("other endings") << QStringList{ QStringLiteral("/p/a.txt"), QStringLiteral("/p/B.XML") }
                                   << QStringList();
    // The test is on the last letters and minds their case: "noxml" passes without a dot, while
    // "B.XML" is refused.
    QTest::newRow("suffix without dot") << QStringList{ QStringLiteral("/p/noxml") }
                                        << QStringList{ QStringLiteral("/p/noxml") };
}

void tst_ShellWorkbench::droppedScreenFiles()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, accepted);
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : std::as_const(paths))
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    DockedMdiArea *area = workbench()->dockedMainWindow()->mdiArea();
    QCOMPARE(area->droppedFiles(&data), accepted);

    // A path dropped as plain text is not a file. Without URLs in the data nothing is accepted.
    QMimeData text;
    text.setText(paths.first());
    QVERIFY(area->droppedFiles(&text).isEmpty());
}

void tst_ShellWorkbench::untitledScreenTitles()
{
    QDesignerWorkbench *wb = workbench();
    QList<QDesignerFormWindow *> frames;
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        // Made without a file name, which is what leads to the "untitled" title. The frame is
        // registered with the workbench before it gets its contents and is shown, and the
        // numbering depends on the untitled frames already there.
        auto *frame = new QDesignerFormWindow(nullptr, wb);
        wb->addFormWindow(frame);
        QVERIFY(frame->editor()->setContents(QString::fromLatin1(emptyScreen)));
        frame->showFirstTime();
        titles.append(frame->windowTitle());
        frames.append(frame);
    }
    QVERIFY(titles.at(0).endsWith(QStringLiteral(" - untitled[*]")));
    QVERIFY(titles.at(1).endsWith(QStringLiteral(" - untitled 2[*]")));
    QVERIFY(titles.at(2).endsWith(QStringLiteral(" - untitled 3[*]")));

    // The first resize after the first show marks the screen changed.
    QDesignerFormWindow *frame = frames.first();
    QVERIFY(!frame->editor()->isDirty());
    // Filling and showing the frame must not count as a change, which the check before this line
    // covers. A resize after that does.
    frame->resize(frame->size() + QSize(10, 10));
    QVERIFY(frame->editor()->isDirty());
    QVERIFY(frame->isWindowModified());
    frame->editor()->setDirty(false);

    // The frames are deleted directly, without a close. The workbench must drop them from its list
    // on its own, so the count returns to the sample alone.
    qDeleteAll(frames);
    QCOMPARE(wb->formWindowCount(), 1);
}

void tst_ShellWorkbench::backupEntryGoesWithTheScreen()
{
    const QString path = writeScreen(QStringLiteral("backed_up.xml"), emptyScreen);
    QPointer<QDesignerFormWindow> frame = openScreen(path);
    QVERIFY(frame);
    QDesignerAppSettings settings(workbench()->core());
    // The list maps a screen to its backup copy, with the screen's path in native separators.
    // Closing the screen must find its entry in that form and leave the entry of the other screen
    // in place.
    settings.setBackupFileList({ { QDir::toNativeSeparators(path), path + QStringLiteral(".bak") },
                                 { QStringLiteral("/other.xml"), QStringLiteral("/other.xml.bak") } });
    frame->parentWidget()->close();
    QTRY_VERIFY(!frame);
    QCOMPARE(settings.backupFileList().keys(), QStringList{ QStringLiteral("/other.xml") });
    // Empties the store again, so the leftover entry does not reach a later test.
    settings.clearBackup();

    // The trailing slash is kept, so a file name can be appended directly. A bare name gives an
    // empty string, for which the same appending still works.
    QCOMPARE(directoryOfPath(QStringLiteral("C:/p/screens/s1.xml")), QStringLiteral("C:/p/screens/"));
    QCOMPARE(directoryOfPath(QStringLiteral("s1.xml")), QString());
    QCOMPARE(directoryOfPath(QStringLiteral("/s1.xml")), QStringLiteral("/"));
}

void tst_ShellWorkbench::backupCopyTakesTheNextFreeName()
{
    const QString path = writeScreen(QStringLiteral("copied.xml"), emptyScreen);
    QVERIFY(!writeScreen(QStringLiteral("copied.xml.bak"), "old").isEmpty());
    QVERIFY(!writeScreen(QStringLiteral("copied.xml.bak1"), "older").isEmpty());
    // ".bak" and ".bak1" are taken, so the third try, ".bak2", is used. A source that does not
    // exist gives an empty string.
    QCOMPARE(makeBackupCopy(path), path + QStringLiteral(".bak2"));
    QFile copy(path + QStringLiteral(".bak2"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray(emptyScreen));
    QCOMPARE(makeBackupCopy(m_dir.filePath(QStringLiteral("absent.xml"))), QString());
}

void tst_ShellWorkbench::dialogPlacement()
{
    QDesignerActions *actions = workbench()->designerActions();
    // The free area of the screen that holds the core's top-level window, which leaves out task
    // bars and panels.
    const QRect avail = workbench()->core()->topLevel()->screen()->availableGeometry();
    // Larger than the desktop: its top-left corner stays inside.
    const QRect huge = actions->fixDialogRect(QRect(0, 0, avail.width() + 300, avail.height() + 200));
    // A dialog too large for the area cannot fit, so it starts in the corner and keeps its size;
    // its upper left part can still be reached.
    QCOMPARE(huge.topLeft(), avail.topLeft());
    QCOMPARE(huge.size(), QSize(avail.width() + 300, avail.height() + 200));
    // A small one stays on the desktop with its size.
    const QRect small = actions->fixDialogRect(QRect(0, 0, 200, 100));
    QCOMPARE(small.size(), QSize(200, 100));
    QVERIFY(avail.contains(small));
}

void tst_ShellWorkbench::toolBarsCarryOnlyIconActions()
{
    // A separate set made just for this test, so the bars in use are not touched. The actions
    // belong to the actions object and survive when the bars are deleted at the end.
    const QList<QToolBar *> toolBars = MainWindowBase::createToolBars(workbench()->designerActions(), false);
    QStringList names;
    for (QToolBar *toolBar : toolBars) {
        names.append(toolBar->objectName());
        const QList<QAction *> onBar = toolBar->actions();
        for (const QAction *action : onBar) {
            QVERIFY(!action->isSeparator());
            QVERIFY(!action->icon().isNull());
        }
    }
    QCOMPARE(names, (QStringList{ QStringLiteral("projectToolBar"), QStringLiteral("screenToolBar"),
                                  QStringLiteral("editToolBar"), QStringLiteral("toolsToolBar"),
                                  QStringLiteral("formToolBar"), QStringLiteral("configureToolBar"),
                                  QStringLiteral("toolToolBar") }));
    // Index 3 is toolsToolBar. It is created even though it has no action to show, so it keeps its
    // place among the seven.
    QVERIFY(toolBars.at(3)->actions().isEmpty());
    qDeleteAll(toolBars);
}

// A copy of the demo project, so that nothing is written into the sources;
// empty when it could not be made.
QString tst_ShellWorkbench::copyDemoProject(const QString &name)
{
    const QString source = QFileInfo(sampleScreen()).absolutePath();
    const QString copy = m_dir.filePath(name);
    if (!QDir().mkpath(copy))
        return QString();
    // Copies the files directly in the demo directory; subdirectories are left out. QFile::copy()
    // does not overwrite, so each caller needs a name not yet used in the temporary directory.
    const QStringList files = QDir(source).entryList(QDir::Files);
    for (const QString &file : files) {
        if (!QFile::copy(source + QLatin1Char('/') + file, copy + QLatin1Char('/') + file))
            return QString();
    }
    return copy;
}

void tst_ShellWorkbench::projectFileOpensTheProject()
{
    const QString copy = copyDemoProject(QStringLiteral("demo"));
    QVERIFY(!copy.isEmpty());

    // As the command line hands them over: the project, then its screen.
    m_gui->answers.clear();
    m_gui->titles.clear();
    // openFormFile() takes both kinds of file. The project file sets the core's project, and the
    // file after it is opened as a screen.
    QVERIFY(workbench()->openFormFile(copy + QStringLiteral("/zqrun.xml")));
    QVERIFY(workbench()->openFormFile(copy + QStringLiteral("/main.xml")));
    QVERIFY(workbench()->findFormWindowByFileName(copy + QStringLiteral("/main.xml")));
    // Opening a project and its screen must not ask anything; if it did, the titles are printed
    // with the failure.
    QVERIFY2(m_gui->titles.isEmpty(), qPrintable(m_gui->titles.join(QLatin1Char(','))));
    QHmiProject *project = workbench()->core()->hmiProject();
    QVERIFY(project);
    QCOMPARE(project->projectName(), QStringLiteral("demo"));
    QVERIFY(workbench()->core()->topLevel()->windowTitle().endsWith(QStringLiteral(" - demo")));
    QDesignerActions *actions = workbench()->designerActions();
    QVERIFY(actions->screenActions()->isEnabled());
    QVERIFY(actions->managerActions()->isEnabled());

    for (int i = 0; i < workbench()->formWindowCount(); ++i)
        workbench()->formWindow(i)->editor()->setDirty(false);
    // The project and all screens are marked clean, so that taking the project away leaves nothing
    // to ask about.
    project->setModified(false);
    // The managers let go of the project's data, as a close does.
    project->closeProject();
    workbench()->core()->setHmiProject(nullptr);
    actions->hmiProjectChanged();
    QVERIFY(!actions->screenActions()->isEnabled());
    closeAllButSample();
}

// Window > New Window..., the new screen saved with Save Window, then Quit:
// the screen list changed, so Quit asks; Yes writes the new screen into the
// list that the project reads when it is opened again.
void tst_ShellWorkbench::newScreenIsAskedForAtQuit()
{
    const QString copy = copyDemoProject(QStringLiteral("newscreen"));
    QVERIFY(!copy.isEmpty());
    m_gui->answers.clear();
    m_gui->titles.clear();
    QVERIFY(workbench()->openFormFile(copy + QStringLiteral("/zqrun.xml")));
    QHmiProject *project = workbench()->core()->hmiProject();
    QVERIFY(project);
    // Opening alone must not mark the project as changed, or the question at Quit would prove
    // nothing about the new screen.
    QVERIFY(!project->isModified());
    QFile list(copy + QStringLiteral("/hmiwindow.xml"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // The screen list as it was, kept to compare byte for byte after the save.
    const QByteArray before = list.readAll();
    list.close();

    // The dialog runs modally; it is filled in and confirmed from inside.
    bool filled = false;
    // Triggering the command blocks until its dialog closes. The timer keeps firing in the
    // dialog's own event loop and fills in the dialog from there.
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, this, [&filled, &driver]() {
        QWidget *dialog = QApplication::activeModalWidget();
        // Waits for the right dialog: a timeout before it is up, or while another modal window is
        // in front, does nothing and tries again 10 ms later.
        if (!dialog || dialog->objectName() != QLatin1String("newScreenDlg"))
            return;
        // Stopped before the button is clicked, so the dialog is not filled in a second time.
        driver.stop();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtScreenName"))->setText(QStringLiteral("pumps"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtScreenCaption"))->setText(QStringLiteral("Pumps"));
        // Given without an ending; the screen is then expected as pumps.xml.
        dialog->findChild<QLineEdit *>(QStringLiteral("txtScreenFileName"))->setText(QStringLiteral("pumps"));
        dialog->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        filled = true;
    });
    driver.start();
    QDesignerActions *actions = workbench()->designerActions();
    actions->findChild<QAction *>(QStringLiteral("__qt_new_form_action"))->trigger();
    QVERIFY(filled);
    const QString screen = copy + QStringLiteral("/pumps.xml");
    QDesignerFormWindow *frame = workbench()->findFormWindowByFileName(screen);
    QVERIFY(frame);
    workbench()->formWindowManager()->setActiveFormWindow(frame->editor());
    actions->findChild<QAction *>(QStringLiteral("__qt_save_form_action"))->trigger();
    // The new screen is saved, so the only question left at Quit is the one about the project's
    // list.
    QVERIFY(!frame->editor()->isDirty());

    // Quit asks; Yes writes the list with the new screen at its end.
    m_gui->titles.clear();
    m_gui->answers = { QMessageBox::Yes };
    QVERIFY(workbench()->prepareToClose());
    QCOMPARE(m_gui->titles, QStringList{ QStringLiteral("Project") });
    QVERIFY(list.open(QIODevice::ReadOnly));
    // The entry goes right before the closing tag, and everything else in the file must stay as it
    // was.
    QByteArray expected = before;
    expected.replace("</hmiwindow>",
                     "    <window name=\"pumps\" caption=\"Pumps\" filename=\"pumps.xml\" "
                     "display_on_startup=\"0\" enable=\"1\"/>\n</hmiwindow>");
    QCOMPARE(list.readAll(), expected);

    project->closeProject();
    workbench()->core()->setHmiProject(nullptr);
    actions->hmiProjectChanged();
    closeAllButSample();
}

void tst_ShellWorkbench::applicationEvents()
{
    // A name handed over by another program arrives as a file-open event.
    const QString path = writeScreen(QStringLiteral("handed_over.xml"), emptyScreen);
    // The event queue takes ownership of the posted event and delivers it on a later turn of the
    // event loop, hence the wait for the window.
    QCoreApplication::postEvent(qApp, new QFileOpenEvent(path));
    QTRY_VERIFY(workbench()->findFormWindowByFileName(path));

    // A close request refused by a screen's own question leaves everything open.
    QPointer<QDesignerFormWindow> frame = workbench()->findFormWindowByFileName(path);
    frame->editor()->setDirty(true);
    m_gui->titles.clear();
    m_gui->answers = { QMessageBox::Cancel };
    // Sent to the application object and not to a window. A QCloseEvent starts out accepted, so
    // the check below passes only if the handler has refused it.
    QCloseEvent event;
    QCoreApplication::sendEvent(qApp, &event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(m_gui->titles, QStringList{ QStringLiteral("Save?") });
    QVERIFY(frame);
    QVERIFY(workbench()->dockedMainWindow()->isVisible());
    closeAllButSample();
}

void tst_ShellWorkbench::quitClosesScreensAndStoresLayout()
{
    QDesignerActions *actions = workbench()->designerActions();
    QPointer<QDesignerFormWindow> frame = workbench()->formWindow(0);
    QDesignerAppSettings settings(workbench()->core());
    // An orderly quit has to empty this list, so an entry is put in to see it go.
    settings.setBackupFileList({ { QStringLiteral("/a.xml"), QStringLiteral("/a.xml.bak") } });

    // A changed screen asks its own question on the way out.
    frame->editor()->setDirty(true);
    m_gui->titles.clear();
    // Discard closes the screen without writing it, so the sample in the source tree stays
    // unchanged.
    m_gui->answers = { QMessageBox::Discard };
    actions->findChild<QAction *>(QStringLiteral("__qt_quit_action"))->trigger();
    QCOMPARE(m_gui->titles, QStringList{ QStringLiteral("Save?") });
    QTRY_VERIFY(!frame);
    QCOMPARE(workbench()->formWindowCount(), 0);
    QVERIFY(settings.backupFileList().isEmpty());
    // The window layout and the tool bars of the docked mode are stored separately, and quitting
    // must have written both.
    QVERIFY(!settings.mainWindowState(DockedMode).isEmpty());
    QVERIFY(!settings.toolBarsState(DockedMode).isEmpty());
    // No screen is open any more, so the fonts command is available and its explaining tip is
    // gone.
    QVERIFY(actions->appFontAction()->isEnabled());
    QVERIFY(actions->appFontAction()->statusTip().isEmpty());
    QVERIFY(!actions->closeFormAction()->isEnabled());
}

// The order matters: the settings are emptied and the dialog factory is set before the QDesigner
// is constructed, because its start-up already opens the sample screen and may ask questions.
int main(int argc, char *argv[])
{
    // A fresh settings store: the layout of an earlier run must not count.
    QSettings(QStringLiteral("OrVane"), QStringLiteral("PanelForge")).clear();
    // Registers the compiled-in resources by hand, which Qt needs when they come from a static
    // library.
    Q_INIT_RESOURCE(designer);
    // Every question of the start-up is answered, none waits for a user.
    QDesignerWorkbench::setDialogGuiFactory([]() { return new AnsweringDialogGui; });
    // This buffer and the next two must live as long as the application object, because
    // QApplication keeps referring to argc and argv instead of copying them.
    const QByteArray sample = sampleScreen().toLocal8Bit();
    QByteArray program(argv[0]);
    std::vector<char *> args = { program.data(), const_cast<char *>(sample.constData()) };
    // Test-runner options behind the screen are passed to the test.
    int designerArgc = 2;
    // Gets just the program name and the screen. The test runner below receives the real command
    // line, so its options are not taken for screens.
    QDesigner app(designerArgc, args.data());
    // The tests close and recreate main windows all the time. Without this the last visible window
    // going away would ask the application to quit in the middle of the run.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Declared after the application object and so destroyed before it, together with its
    // temporary directory.
    tst_ShellWorkbench test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_workbench.moc"
