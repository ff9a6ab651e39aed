// The whole designer on a copy of the demo project, driven through every
// command of its menus and tool bars. Each dialog that a command opens is
// closed by a watcher; after each command the designer must still hold the
// project and its screen, with a usable undo stack. Then the screen is
// edited (select, copy, paste, undo, redo), every manager is opened through
// its command and closed, and project and screen are saved and read back.

#include "mainwindow.h"
#include "qdesigner.h"
#include "qdesigner_actions.h"
#include "qdesigner_formwindow.h"
#include "qdesigner_workbench.h"
#include "shelltestsupport.h"

#include "projectactions.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qhmiproject.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QUndoStack>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolBar>
#include <QtTest/QtTest>
#include <QtXml/QDomDocument>

namespace {

using shelltest::CancellingDialogGui;
using shelltest::copyDemoProject;
using shelltest::projectDirectory;
using shelltest::screenPath;

// Closes every dialog that opens: the active modal widget is rejected and
// any visible top-level dialog closed. Records what it closed; a message box
// or file dialog here has bypassed the dialog services.
class DialogWatcher : public QObject
{
public:
    DialogWatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &DialogWatcher::sweep);
        m_timer.start();
    }

    QStringList closed;   // class name and title of each dialog closed
    QStringList bypassed; // message boxes and file dialogs among them
    int stuck = 0;        // sweeps that found the same modal widget again
    bool accept = false;  // dialogs are accepted rather than rejected

    void clear()
    {
        closed.clear();
        bypassed.clear();
        stuck = 0;
        m_lastModal = nullptr;
    }

private:
    void note(QWidget *widget)
    {
        const QString entry = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
            + widget->windowTitle();
        if (closed.isEmpty() || closed.last() != entry)
            closed.append(entry);
        if (qobject_cast<QMessageBox *>(widget) || qobject_cast<QFileDialog *>(widget))
            bypassed.append(entry);
    }

    void sweep()
    {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (modal == m_lastModal)
                ++stuck;
            m_lastModal = modal;
            note(modal);
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (dialog && accept && !qobject_cast<QMessageBox *>(modal) && stuck == 0)
                dialog->accept();
            else if (dialog)
                dialog->reject();
            else
                modal->close();
        } else {
            m_lastModal = nullptr;
        }
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (QWidget *widget : topLevels) {
            if (widget->isVisible() && (qobject_cast<QDialog *>(widget) || qobject_cast<QMessageBox *>(widget))) {
                note(widget);
                widget->close();
            }
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_lastModal;
};

QDesigner *designer()
{
    return qobject_cast<QDesigner *>(qApp);
}

QDesignerWorkbench *workbench()
{
    return designer()->workbench();
}

// Commands left out of the sweep: the one that ends the program and those
// that start a companion program (checked on their own, below).
const QStringList &leftOut()
{
    static const QStringList names = {
        QStringLiteral("__qt_quit_action"),          QStringLiteral("__qt_offline_project__action"),
        QStringLiteral("__qt_ladder_action"),        QStringLiteral("__qt_debug_action"),
        QStringLiteral("__qt_historydata_converter_action"), QStringLiteral("__qt_database_monitor_action"),
    };
    return names;
}

// Every command of the menus (submenus included) and of the tool bars of
// the main window, once each, in menu order.
QList<QAction *> allCommands()
{
    QList<QAction *> result;
    QList<QMenu *> menus;
    const QList<QAction *> top = workbench()->menuBar()->actions();
    for (QAction *action : top) {
        if (action->menu())
            menus.append(action->menu());
    }
    const auto add = [&result](QAction *action) {
        // Hidden commands are out of the user's reach.
        if (!action->isSeparator() && !action->menu() && action->isVisible() && !result.contains(action))
            result.append(action);
    };
    for (int i = 0; i < menus.size(); ++i) {
        const QList<QAction *> actions = menus.at(i)->actions();
        for (QAction *action : actions) {
            if (QMenu *sub = action->menu()) {
                if (!menus.contains(sub))
                    menus.append(sub);
                continue;
            }
            add(action);
        }
    }
    const QList<QToolBar *> toolBars =
        designer()->activeMainWindow()->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (QToolBar *toolBar : toolBars) {
        const QList<QAction *> actions = toolBar->actions();
        for (QAction *action : actions)
            add(action);
    }
    return result;
}

QString commandName(const QAction *action)
{
    return action->objectName().isEmpty() ? action->text() : action->objectName();
}

// The widgets the screen manages, its top widget left out.
// The number of elements and attributes below a node.
int xmlItemCount(const QDomNode &node)
{
    int count = node.isElement() ? 1 + node.attributes().count() : 0;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        count += xmlItemCount(child);
    return count;
}

int xmlItemCount(const QString &path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return -1;
    return xmlItemCount(document);
}

int childWidgetCount(QDesignerFormWindowInterface *editor)
{
    return editor->cursor()->widgetCount() - 1;
}

// Triggers a command once it is enabled (the form editor updates its
// commands when the selection change has been announced).
bool triggerWhenEnabled(QAction *action)
{
    if (!QTest::qWaitFor([action]() { return action->isEnabled(); }, 2000))
        return false;
    action->trigger();
    return true;
}

} // namespace

class tst_ShellCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyCommand_data();
    void everyCommand();
    void companionProgramsStartWithoutAShell();
    void companionProgramMissing();
    void copyPasteUndoRedo();
    void managersOpenAndClose_data();
    void managersOpenAndClose();
    void saveAndReadBack();
    void frameDestroyedWithUndoHistory();
    void periodicBackupOfAChangedScreen();
    void cleanupTestCase();

private:
    QDesignerFormWindowInterface *screen() const;
    void ensureProjectAndScreen();
    void checkConsistent();
    void setMode(int mode);
    QAction *command(const QString &name) const;

    DialogWatcher *m_watcher = nullptr;
    CancellingDialogGui *m_gui = nullptr;
};

QDesignerFormWindowInterface *tst_ShellCommands::screen() const
{
    QDesignerFormWindow *frame = workbench()->findFormWindowByFileName(QFileInfo(screenPath()).absoluteFilePath());
    return frame ? frame->editor() : nullptr;
}

QAction *tst_ShellCommands::command(const QString &name) const
{
    const QList<QAction *> all = allCommands();
    for (QAction *action : all) {
        if (commandName(action) == name)
            return action;
    }
    return nullptr;
}

void tst_ShellCommands::ensureProjectAndScreen()
{
    QDesignerFormEditorInterface *core = workbench()->core();
    if (!core->hmiProject() || QDir(core->hmiProject()->projectPath()) != QDir(projectDirectory()))
        QVERIFY(workbench()->openFormFile(projectDirectory() + QStringLiteral("/zqrun.xml")));
    if (!screen())
        QVERIFY(workbench()->openFormFile(screenPath()));
    QVERIFY(screen());
    core->formWindowManager()->setActiveFormWindow(screen());
}

void tst_ShellCommands::checkConsistent()
{
    QDesignerWorkbench *wb = workbench();
    QCOMPARE(wb->state(), int(QDesignerWorkbench::StateUp));
    QVERIFY(designer()->activeMainWindow());
    QVERIFY(wb->core()->hmiProject());
    QDesignerFormWindowInterface *editor = screen();
    QVERIFY(editor);
    QVERIFY(editor->mainContainer());
    QUndoStack *stack = editor->commandHistory();
    QVERIFY(stack);
    QVERIFY(stack->index() <= stack->count());
    QCOMPARE(wb->formWindowManager()->formWindowCount(), wb->formWindowCount());
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_ShellCommands::initTestCase()
{
    m_gui = dynamic_cast<CancellingDialogGui *>(workbench()->core()->dialogGui());
    QVERIFY(m_gui);
    QVERIFY(workbench()->core()->hmiProject());
    QCOMPARE(workbench()->core()->hmiProject()->projectName(), QStringLiteral("demo"));
    QVERIFY(screen());
    m_watcher = new DialogWatcher;
}

void tst_ShellCommands::cleanupTestCase()
{
    // Nothing is to be saved on the way out.
    for (int i = 0; i < workbench()->formWindowCount(); ++i)
        workbench()->formWindow(i)->editor()->setDirty(false);
    if (QHmiProject *project = workbench()->core()->hmiProject())
        project->setModified(false);
    delete m_watcher;
    m_watcher = nullptr;
}

void tst_ShellCommands::everyCommand_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("topLevel");
    QTest::addColumn<int>("without"); // 0 everything open, 1 no screen, 2 no project either
    // Accepted as they stand: the dialogs that write nothing outside the
    // project and talk to no panel.
    const QStringList noAccept = { QStringLiteral("__qt_new_project_action"), QStringLiteral("__qt_modify_project_action"),
                                   QStringLiteral("__qt_online_project__action"), QStringLiteral("__qt_download_project__action"),
                                   QStringLiteral("__qt_upload_project__action"), QStringLiteral("__qt_upgrade_action"),
                                   QStringLiteral("__qt_splash_action"), QStringLiteral("__qt_monitoring_project_action"),
                                   QStringLiteral("__qt_correction_time_action") };
    const QList<QAction *> all = allCommands();
    QStringList names;
    for (QAction *action : all) {
        const QString name = commandName(action);
        if (leftOut().contains(name) || names.contains(name))
            continue;
        names.append(name);
        QTest::addRow("%s", qPrintable(name)) << name << false << false << 0;
        if (!noAccept.contains(name))
            QTest::addRow("%s accepted", qPrintable(name)) << name << true << false << 0;
    }
    // Once more with a window of its own for each screen and tool.
    for (const QString &name : std::as_const(names))
        QTest::addRow("%s top-level", qPrintable(name)) << name << false << true << 0;
    // And with no screen open, then with no project either.
    for (const QString &name : std::as_const(names))
        QTest::addRow("%s without screen", qPrintable(name)) << name << false << false << 1;
    for (const QString &name : std::as_const(names))
        QTest::addRow("%s without project", qPrintable(name)) << name << false << false << 2;
}

void tst_ShellCommands::everyCommand()
{
    QFETCH(QString, name);
    QFETCH(bool, accept);
    QFETCH(bool, topLevel);
    QFETCH(int, without);
    setMode(topLevel ? TopLevelMode : DockedMode);
    ensureProjectAndScreen();
    // The screen's widgets selected, so that the layout commands act.
    screen()->clearSelection(false);
    for (QWidget *widget : screen()->mainContainer()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (screen()->isManaged(widget))
            screen()->selectWidget(widget, true);
    }
    if (without >= 1) {
        for (int i = workbench()->formWindowCount() - 1; i >= 0; --i) {
            QPointer<QDesignerFormWindow> frame = workbench()->formWindow(i);
            frame->editor()->setDirty(false);
            frame->parentWidget()->close();
            QTRY_VERIFY(!frame);
        }
    }
    if (without >= 2) {
        workbench()->core()->hmiProject()->setModified(false);
        QVERIFY(QMetaObject::invokeMethod(workbench()->designerActions(), "closeProject"));
        workbench()->core()->setHmiProject(nullptr);
        workbench()->designerActions()->hmiProjectChanged();
    }
    QAction *action = command(name);
    if (!action)
        QSKIP("not offered in this state");
    m_watcher->clear();
    m_watcher->accept = accept;
    m_gui->titles.clear();
    const QPointer<QAction> guard(action);
    if (action->isEnabled())
        action->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    m_watcher->accept = false;
    QVERIFY2(m_watcher->bypassed.isEmpty(), qPrintable(m_watcher->bypassed.join(QStringLiteral(", "))));
    QVERIFY2(m_watcher->stuck == 0, qPrintable(m_watcher->closed.join(QStringLiteral(", "))));
    if (!m_watcher->closed.isEmpty() || !m_gui->titles.isEmpty())
        qInfo("%s: closed %s; asked %s", qPrintable(name), qPrintable(m_watcher->closed.join(QStringLiteral(", "))),
              qPrintable(m_gui->titles.join(QStringLiteral(", "))));
    // Closing commands take the screen or project with them; bring them back.
    if (name == QLatin1String("__qt_close_form_action")) {
        QTRY_VERIFY(!screen());
        ensureProjectAndScreen();
    }
    if (name.startsWith(QLatin1String("__qt_reload_project_action")) || !screen())
        ensureProjectAndScreen();
    checkConsistent();
    // The undo stack still reverts and repeats its last change.
    QUndoStack *stack = screen()->commandHistory();
    if (stack->canUndo()) {
        const int index = stack->index();
        stack->undo();
        QCOMPARE(stack->index(), index - 1);
        stack->redo();
        QCOMPARE(stack->index(), index);
    }
    QVERIFY(guard);
}

void tst_ShellCommands::setMode(int mode)
{
    if (workbench()->uiMode() == mode)
        return;
    QVERIFY(QMetaObject::invokeMethod(workbench(), mode == TopLevelMode ? "switchToTopLevelMode" : "switchToDockedMode"));
    QCOMPARE(int(workbench()->uiMode()), mode);
}

void tst_ShellCommands::companionProgramsStartWithoutAShell()
{
    setMode(DockedMode);
    ensureProjectAndScreen();
    QStringList started;
    QList<QStringList> argumentLists;
    ProjectActions::setProgramStarter([&](const QString &program, const QStringList &arguments, const QString &) {
        started.append(QFileInfo(program).fileName());
        argumentLists.append(arguments);
        return false; // as if the program were missing
    });
    const QStringList commands = { QStringLiteral("__qt_offline_project__action"), QStringLiteral("__qt_ladder_action"),
                                   QStringLiteral("__qt_debug_action"), QStringLiteral("__qt_historydata_converter_action"),
                                   QStringLiteral("__qt_database_monitor_action") };
    for (const QString &name : commands) {
        QAction *action = command(name);
        QVERIFY2(action, qPrintable(name));
        QVERIFY2(action->isEnabled(), qPrintable(name));
        action->trigger();
        checkConsistent();
    }
    ProjectActions::setProgramStarter({});
    QCOMPARE(started, (QStringList{ QStringLiteral("ZQRun"), QStringLiteral("ZQPLCDEV"), QStringLiteral("ZQDebug"),
                                    QStringLiteral("ZqZud2Ozi"), QStringLiteral("ZQMonitor") }));
    QCOMPARE(argumentLists.at(0), QStringList{ workbench()->core()->hmiProject()->projectPath() });
    QVERIFY(argumentLists.at(1).first().endsWith(QStringLiteral("*ladder.xml")));
    // The logic editor's empty file was made for it.
    QVERIFY(QFile::exists(projectDirectory() + QStringLiteral("/ladder.xml")));
}

void tst_ShellCommands::companionProgramMissing()
{
    // The real starter, for a program that is not installed beside the
    // test: nothing is started, and the user is told so.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ZqZud2Ozi");
    if (QFile::exists(program))
        QSKIP("the program is installed here");
    ensureProjectAndScreen();
    m_gui->titles.clear();
    command(QStringLiteral("__qt_historydata_converter_action"))->trigger();
    QCOMPARE(m_gui->titles, QStringList{ QStringLiteral("Warning") });
    checkConsistent();
}

void tst_ShellCommands::copyPasteUndoRedo()
{
    ensureProjectAndScreen();
    QDesignerFormWindowInterface *editor = screen();
    QDesignerFormWindowManagerInterface *manager = workbench()->formWindowManager();
    QUndoStack *stack = editor->commandHistory();
    const int widgets = childWidgetCount(editor);
    QVERIFY(widgets >= 2);

    // Select the screen's widgets through the Edit menu and copy them.
    QVERIFY(triggerWhenEnabled(manager->actionSelectAll()));
    QCOMPARE(editor->cursor()->selectedWidgetCount(), widgets);
    QAction *copy = manager->actionCopy();
    QVERIFY(triggerWhenEnabled(copy));

    const int index = stack->index();
    QAction *paste = manager->actionPaste();
    QVERIFY(triggerWhenEnabled(paste));
    QCOMPARE(childWidgetCount(editor), 2 * widgets);
    QVERIFY(stack->index() > index);
    QVERIFY(editor->isDirty());

    QAction *undo = manager->actionUndo();
    QAction *redo = manager->actionRedo();
    while (stack->index() > index) {
        QVERIFY(undo->isEnabled());
        undo->trigger();
    }
    QCOMPARE(childWidgetCount(editor), widgets);
    QVERIFY(redo->isEnabled());
    QVERIFY(triggerWhenEnabled(redo));
    QCOMPARE(childWidgetCount(editor), 2 * widgets);
    QVERIFY(triggerWhenEnabled(undo));
    QCOMPARE(childWidgetCount(editor), widgets);

    // Cut and delete through the commands, each undone.
    QVERIFY(triggerWhenEnabled(manager->actionSelectAll()));
    QVERIFY(triggerWhenEnabled(manager->actionCut()));
    QCOMPARE(childWidgetCount(editor), 0);
    QVERIFY(triggerWhenEnabled(undo));
    QCOMPARE(childWidgetCount(editor), widgets);
    QVERIFY(triggerWhenEnabled(manager->actionSelectAll()));
    QVERIFY(triggerWhenEnabled(manager->actionDelete()));
    QCOMPARE(childWidgetCount(editor), 0);
    QVERIFY(triggerWhenEnabled(undo));
    QCOMPARE(childWidgetCount(editor), widgets);
    checkConsistent();
}

void tst_ShellCommands::managersOpenAndClose_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("manager");
    const QList<QAction *> managers = workbench()->designerActions()->managerActions()->actions();
    const QStringList registered = { QStringLiteral("rtdb_manager"), QStringLiteral("realtime_manager"),
                                     QStringLiteral("historyrecord_manager"), QStringLiteral("alarm_manager"),
                                     QStringLiteral("equipment_manager"), QStringLiteral("expansionmodule_manager"),
                                     QStringLiteral("paramer_manager"), QStringLiteral("printer_manager"),
                                     QStringLiteral("functional_manager"), QStringLiteral("redundancy_manager") };
    QCOMPARE(managers.size(), registered.size());
    for (int i = 0; i < managers.size(); ++i)
        QTest::newRow(qPrintable(registered.at(i))) << managers.at(i)->objectName() << registered.at(i);
    QTest::newRow("screen_manager") << QStringLiteral("__qt_screen_manager_action") << QStringLiteral("screen_manager");
    QTest::newRow("compileproject_manager") << QStringLiteral("__qt_complie_project_action")
                                            << QStringLiteral("compileproject_manager");
}

void tst_ShellCommands::managersOpenAndClose()
{
    QFETCH(QString, name);
    QFETCH(QString, manager);
    ensureProjectAndScreen();
    QHmiProjectManager *registered = QHmiProject::getManager(manager);
    QVERIFY(registered);
    auto *window = dynamic_cast<QWidget *>(registered);
    QVERIFY(window);
    QAction *action = workbench()->designerActions()->findChild<QAction *>(name);
    QVERIFY(action);
    if (!action->isEnabled())
        QSKIP("the panel model does not offer it");
    m_watcher->clear();
    action->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The manager's own window was the one shown, and it is closed again.
    QVERIFY2(!m_watcher->closed.isEmpty(), "no manager window opened");
    QCOMPARE(m_watcher->closed.first(),
             QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') + window->windowTitle());
    QVERIFY(!window->isVisible());
    QVERIFY(m_watcher->bypassed.isEmpty());
    checkConsistent();
}

void tst_ShellCommands::saveAndReadBack()
{
    ensureProjectAndScreen();
    QDesignerFormWindowInterface *editor = screen();
    QDesignerFormWindowManagerInterface *manager = workbench()->formWindowManager();
    const int widgets = childWidgetCount(editor);

    // One change to the screen: its widgets pasted once more.
    QVERIFY(triggerWhenEnabled(manager->actionSelectAll()));
    QVERIFY(triggerWhenEnabled(manager->actionCopy()));
    QVERIFY(triggerWhenEnabled(manager->actionPaste()));
    QCOMPARE(childWidgetCount(editor), 2 * widgets);
    QVERIFY(editor->isDirty());

    m_gui->titles.clear();
    m_watcher->clear();
    command(QStringLiteral("__qt_save_form_action"))->trigger();
    QVERIFY2(!editor->isDirty(), qPrintable(m_gui->titles.join(QStringLiteral(", "))));
    command(QStringLiteral("__qt_save_project_action"))->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(m_watcher->bypassed.isEmpty(), qPrintable(m_watcher->bypassed.join(QStringLiteral(", "))));
    QVERIFY(!workbench()->core()->hmiProject()->isModified());

    // The files read back: every project file is well-formed XML, and the
    // screen holds the pasted widgets.
    const QStringList files = QDir(projectDirectory()).entryList({ QStringLiteral("*.xml") }, QDir::Files);
    QVERIFY(files.contains(QStringLiteral("zqrun.xml")));
    for (const QString &name : files) {
        QFile file(projectDirectory() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        const QByteArray contents = file.readAll();
        if (contents.trimmed().isEmpty())
            continue; // an empty manager file
        QVERIFY2(bool(document.setContent(contents)), qPrintable(name));
    }

    // The project's data went through every manager, each dialog opened,
    // cancelled and accepted: nothing of it may be lost on the way.
    const QString source = QString::fromLocal8Bit(qgetenv("PF_SOURCE_DIR")) + QStringLiteral("/samples/demo/");
    for (const QString &name : files) {
        if (name == QLatin1String("main.xml") || !QFile::exists(source + name))
            continue;
        const int before = xmlItemCount(source + name);
        if (before <= 0)
            continue;
        QVERIFY2(xmlItemCount(projectDirectory() + QLatin1Char('/') + name) >= before, qPrintable(name));
    }

    // A screen closed and opened again shows what was written.
    QPointer<QDesignerFormWindow> frame = workbench()->formWindowOfEditor(editor);
    QVERIFY(frame);
    frame->parentWidget()->close();
    QTRY_VERIFY(!frame);
    QVERIFY(workbench()->openFormFile(screenPath()));
    QVERIFY(screen());
    QCOMPARE(childWidgetCount(screen()), 2 * widgets);
    QVERIFY(!screen()->isDirty());

    // The project opened again from its file reads as saved.
    QPointer<QHmiProject> before = workbench()->core()->hmiProject();
    m_gui->titles.clear();
    m_gui->answers = { QMessageBox::Ok };
    command(QStringLiteral("__qt_reload_project_action"))->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_gui->titles, QStringList{ QStringLiteral("Project") });
    QVERIFY(m_gui->answers.isEmpty());
    QVERIFY(workbench()->core()->hmiProject());
    QVERIFY(workbench()->core()->hmiProject() != before);
    // The project's screens were closed with it; their frames go once the
    // events are processed.
    QTRY_VERIFY(!screen());
    ensureProjectAndScreen();
    QCOMPARE(childWidgetCount(screen()), 2 * widgets);
    QCOMPARE(workbench()->core()->hmiProject()->projectName(), QStringLiteral("demo"));
    QVERIFY(!workbench()->core()->hmiProject()->isModified());
    checkConsistent();
}

void tst_ShellCommands::frameDestroyedWithUndoHistory()
{
    // A screen with changes in its undo history, destroyed with its frame
    // as the main window destroys it: the history's clearing reaches no
    // part of the frame.
    const QString path = projectDirectory() + QStringLiteral("/second.xml");
    QVERIFY(QFile::copy(screenPath(), path));
    QVERIFY(workbench()->openFormFile(path));
    QPointer<QDesignerFormWindow> frame = workbench()->findFormWindowByFileName(path);
    QVERIFY(frame);
    QDesignerFormWindowInterface *editor = frame->editor();
    workbench()->formWindowManager()->setActiveFormWindow(editor);
    QVERIFY(triggerWhenEnabled(workbench()->formWindowManager()->actionSelectAll()));
    QVERIFY(triggerWhenEnabled(workbench()->formWindowManager()->actionDelete()));
    QVERIFY(editor->commandHistory()->canUndo());
    editor->setDirty(false);
    delete frame->parentWidget();
    QVERIFY(!frame);
    QVERIFY(!workbench()->findFormWindowByFileName(path));
    checkConsistent();
}

void tst_ShellCommands::periodicBackupOfAChangedScreen()
{
    // The backup timer's work while a changed screen is open: a readable
    // copy of the screen as it stands, in the user's backup folder.
    setMode(DockedMode);
    ensureProjectAndScreen();
    QDesignerFormWindowInterface *editor = screen();
    QDesignerFormWindowManagerInterface *manager = workbench()->formWindowManager();
    const int widgets = childWidgetCount(editor);
    QVERIFY(triggerWhenEnabled(manager->actionSelectAll()));
    QVERIFY(triggerWhenEnabled(manager->actionDelete()));
    QCOMPARE(childWidgetCount(editor), 0);
    QVERIFY(QMetaObject::invokeMethod(workbench()->designerActions(), "backupForms"));
    const QDir backups(QDir::homePath() + QStringLiteral("/.zqdev/backup"));
    const QStringList files = backups.entryList({ QStringLiteral("*.bak") }, QDir::Files);
    QVERIFY2(!files.isEmpty(), qPrintable(backups.path()));
    bool found = false;
    for (const QString &name : files) {
        QFile file(backups.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY2(bool(document.setContent(&file)), qPrintable(name));
        const QDomNodeList list = document.elementsByTagName(QStringLiteral("widget"));
        for (int i = 0; i < list.size(); ++i)
            found = found || list.at(i).toElement().attribute(QStringLiteral("name")) == QLatin1String("window");
    }
    QVERIFY(found);
    QVERIFY(triggerWhenEnabled(manager->actionUndo()));
    QCOMPARE(childWidgetCount(editor), widgets);
    checkConsistent();
}

int main(int argc, char *argv[])
{
    return shelltest::runInDesigner<tst_ShellCommands>(argc, argv);
}

#include "tst_shell_commands.moc"
