// Every dialog of the designer as the user meets it: the whole designer on a
// copy of the demo project, every command of its menus and tool bars, the
// buttons and context menus of its windows, and every button and context
// menu of the dialogs and manager windows they open, walked in turn. Each
// dialog with a text field opens with the focus on its first one, so that
// what is typed first goes there. Then each dialog class of the designer
// that the walk did not reach is made as its caller makes it and walked on
// its own; a class neither reaches is a fault. The panel is one that is not
// there, and no companion program starts.

#include "changecolorpropdlg.h"
#include "changenumberpropdlg.h"
#include "changetextpropdlg.h"
#include "devicebinding.h"
#include "dialogs/saveformastemplate.h"
#include "dialogwalk.h"
#include "displayfieldeditor.h"
#include "fonts/appfontdialog.h"
#include "hmieventeditor.h"
#include "hmifuncdlg.h"
#include "ioinformation.h"
#include "options/preferencesdialog.h"
#include "picturedisplay.h"
#include "plaintexteditor.h"
#include "qtgradientdialog.h"
#include "qtgradientview.h"
#include "richtexteditor.h"
#include "texteditor.h"
#include "panelservice.h"
#include "projectactions.h"
#include "qdesigner_actions.h"
#include "qdesigner_formwindow.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qhmiproject.h"
#include "shelltestsupport.h"

#include <QtCore/QFile>
#include <QtNetwork/QTcpServer>
#include <QtTest/QtTest>
#include <QtWidgets/QMainWindow>

namespace {

QDesigner *designer()
{
    return qobject_cast<QDesigner *>(qApp);
}

QDesignerWorkbench *workbench()
{
    return designer()->workbench();
}

// The demo project and its screen again, the screen active, should a
// command have closed them or opened another project; a file of the copy
// that a command removed (a screen deleted, say) comes back first.
void reopenProject()
{
    const QDir source(qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo"));
    for (const QString &name : source.entryList(QDir::Files)) {
        const QString copy = shelltest::projectDirectory() + QLatin1Char('/') + name;
        if (!QFile::exists(copy))
            QFile::copy(source.filePath(name), copy);
    }
    QDesignerFormEditorInterface *core = workbench()->core();
    if (!core->hmiProject() || QDir(core->hmiProject()->projectPath()) != QDir(shelltest::projectDirectory()))
        workbench()->openFormFile(shelltest::projectDirectory() + QStringLiteral("/zqrun.xml"));
    const QString screen = QFileInfo(shelltest::screenPath()).absoluteFilePath();
    if (!workbench()->findFormWindowByFileName(screen))
        workbench()->openFormFile(screen);
    if (QDesignerFormWindow *frame = workbench()->findFormWindowByFileName(screen))
        core->formWindowManager()->setActiveFormWindow(frame->editor());
}

// A port of this machine on which nothing listens.
int closedPort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost) ? server.serverPort() : 1;
}

// The copy's panel is this machine, on ports where nothing answers.
void panelNotThere()
{
    const QString path = shelltest::projectDirectory() + QStringLiteral("/zqrun.xml");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray text = file.readAll();
    file.close();
    text.replace("192.168.1.10", "127.0.0.1");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    PanelServiceSettings settings;
    settings.filePort = settings.probePort = settings.monitorPort = settings.clockPort = closedPort();
    settings.connectTimeout = 1;
    settings.receiveTimeout = 1;
    settings.probeInterval = 10;
    settings.panelProbes = settings.flashProbes = 1;
    settings.flashDelay = 0;
    setPanelServiceSettings(settings);
}

using DialogFactory = std::function<QDialog *(QWidget *parent)>;

// How each dialog class that no command, button or list of the windows
// opens is made by its caller: those of the property editor's values, of
// a screen widget's task menu, a table's double click that the cell's
// editor takes, and the commands that no menu offers.
const QList<QPair<QString, DialogFactory>> &unreachableDialogs()
{
    using namespace qdesigner_internal;
    static const QList<QPair<QString, DialogFactory>> factories = {
        { QStringLiteral("AppFontDialog"),
          [](QWidget *parent) { return new AppFontDialog(parent, workbench()->core()->dialogGui()); } },
        { QStringLiteral("PreferencesDialog"),
          [](QWidget *parent) { return new PreferencesDialog(workbench()->core(), parent); } },
        { QStringLiteral("SaveFormAsTemplate"),
          [](QWidget *parent) -> QDialog * {
              QDesignerFormWindowInterface *screen = workbench()->core()->formWindowManager()->activeFormWindow();
              return screen ? new SaveFormAsTemplate(workbench()->core(), screen, parent) : nullptr;
          } },
        { QStringLiteral("IoInformation"),
          [](QWidget *parent) { return new IoInformation(parent, DeviceBinding::parse(QString())); } },
        { QStringLiteral("HmiFuncDlg"), [](QWidget *parent) { return new HmiFuncDlg(parent); } },
        { QStringLiteral("qdesigner_internal::ChangeColorPropDlg"),
          [](QWidget *parent) { return new ChangeColorPropDlg(parent); } },
        { QStringLiteral("qdesigner_internal::ChangeNumberPropDlg"),
          [](QWidget *parent) { return new ChangeNumberPropDlg(parent); } },
        { QStringLiteral("qdesigner_internal::ChangeTextPropDlg"),
          [](QWidget *parent) { return new ChangeTextPropDlg(parent); } },
        { QStringLiteral("qdesigner_internal::DisplayFieldEditor"),
          [](QWidget *parent) { return new DisplayFieldEditor(parent); } },
        { QStringLiteral("qdesigner_internal::HmiEventEditorDlg"),
          [](QWidget *parent) { return new HmiEventEditorDlg(QString(), parent); } },
        { QStringLiteral("qdesigner_internal::PlainTextEditorDialog"),
          [](QWidget *parent) { return new PlainTextEditorDialog(workbench()->core(), parent); } },
        { QStringLiteral("qdesigner_internal::RichTextEditorDialog"),
          [](QWidget *parent) { return new RichTextEditorDialog(workbench()->core(), parent); } },
        { QStringLiteral("qdesigner_internal::StringListEditor"),
          [](QWidget *parent) { return new StringListEditor(parent); } },
        { QStringLiteral("qdesigner_internal::picturedisplay"),
          [](QWidget *parent) { return new picturedisplay(workbench()->core()->hmiProject(), parent); } },
        { QStringLiteral("QtGradientDialog"), [](QWidget *parent) { return new QtGradientDialog(parent); } },
        { QStringLiteral("QtGradientViewDialog"), [](QWidget *parent) { return new QtGradientViewDialog(parent); } },
    };
    return factories;
}

} // namespace

class tst_ShellDialogWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(workbench()->core()->hmiProject());
        QCOMPARE(workbench()->core()->hmiProject()->projectName(), QStringLiteral("demo"));
    }

    // Each dialog that has a text field opens with the focus on the first
    // one in focus order, and what is typed first goes there.
    void everyDialogTakesTheFirstTypedText()
    {
        QStringList started;
        ProjectActions::setProgramStarter([&started](const QString &program, const QStringList &, const QString &) {
            started.append(QFileInfo(program).fileName());
            return true;
        });
        dialogwalk::DialogWalk walk;
        walk.prepare = reopenProject;
        // Quitting would end the designer under the walk.
        walk.leaveAlone = [](const QString &key) { return key == QLatin1String("__qt_quit_action"); };
        QMainWindow *window = designer()->activeMainWindow();
        walk.walkWindow(window);
        const QStringList unreached = walk.unreachedClasses();
        for (const auto &[name, factory] : unreachableDialogs()) {
            if (!unreached.contains(name))
                continue;
            walk.walk(name, [&walk, window, factory = factory] {
                if (QDialog *dialog = factory(window)) {
                    walk.run(dialog);
                    delete dialog;
                }
            });
        }
        ProjectActions::setProgramStarter({});
        qInfo("checked %d: %s", int(walk.checked.size()), qPrintable(walk.checked.join(QStringLiteral(", "))));
        qInfo("of the toolkit: %s", qPrintable(walk.toolkitDialogs.join(QStringLiteral(", "))));
        qInfo("started: %s", qPrintable(started.join(QStringLiteral(", "))));
        QVERIFY(!walk.checked.isEmpty());
        QVERIFY(dialogwalk::noFaults(walk));
    }

    void cleanupTestCase()
    {
        for (int i = 0; i < workbench()->formWindowCount(); ++i)
            workbench()->formWindow(i)->editor()->setDirty(false);
        if (QHmiProject *project = workbench()->core()->hmiProject())
            project->setModified(false);
    }
};

int main(int argc, char *argv[])
{
    return shelltest::runInDesigner<tst_ShellDialogWalk>(argc, argv, panelNotThere);
}

#include "tst_shell_dialogwalk.moc"
