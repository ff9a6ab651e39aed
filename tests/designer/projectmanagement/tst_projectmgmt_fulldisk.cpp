// Saving on a disk that is full: the screen's Save and the project save
// through a manager, as the user meets them. The disk is the program's own
// write seam (tests/libs/filesave/diskfull.cpp).
#include "diskfull.h"
#include "newform.h"
#include "paramer.h"
#include "projectactions.h"
#include "projectfixture.h"
#include "projectmanagers.h"
#include "qhmiscreenmgr.h"

#include <QtCore/QDir>
#include <QtCore/QMap>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

namespace {

const QString kNoSpace = QStringLiteral("No space left on device");
const QString kReadOnly = QStringLiteral("Read-only file system");

// The project folder on a disk that is full, or on a read-only file system,
// while the object lives.
class Unwritable
{
public:
    Unwritable(const QString &folder, const QString &reason)
    {
        if (reason == kReadOnly)
            diskfull::armReadOnly(folder);
        else
            diskfull::arm(folder, 0);
    }
    ~Unwritable() { diskfull::disarm(); }
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;
};

// The workbench of the fixture, whose disk fills up once the backup copy of
// the screen is made: the copy itself fits, the new screen does not.
class FillingHost : public FakeHost
{
public:
    using FakeHost::FakeHost;
    QString makeBackupCopy(const QString &fileName) override
    {
        const QString copy = FakeHost::makeBackupCopy(fileName);
        diskfull::arm(QFileInfo(fileName).absolutePath(), budget);
        return copy;
    }
    qint64 budget = 0;
};

// The files every manager of the designer writes at a project save.
const QStringList kManagerFiles = { QStringLiteral("rtdb.xml"),      QStringLiteral("hmiwindow.xml"),
                                    QStringLiteral("datalog.xml"),   QStringLiteral("history.xml"),
                                    QStringLiteral("alarm.xml"),     QStringLiteral("device.xml"),
                                    QStringLiteral("modules.xml"),   QStringLiteral("param.xml"),
                                    QStringLiteral("printer.xml"),   QStringLiteral("fbd.xml"),
                                    QStringLiteral("redundancy.xml") };

// Every file of the folder with its bytes.
QMap<QString, QByteArray> folderFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

struct MessageBoxSeen {
    QString text;
    QString informative;
};

QString screenText()
{
    QString text = QStringLiteral("<hmiwidget class=\"window\" name=\"main\">\n");
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral(" <widget class=\"button\" name=\"button%1\"/>\n").arg(i);
    return text + QStringLiteral("</hmiwidget>\n");
}

} // namespace

class tst_ProjectFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useInstalledCatalogues();
    }
    void cleanup() { diskfull::disarm(); }
    void screenSaveOnFullDisk_data();
    void screenSaveOnFullDisk();
    void screenSaveRetriedOnceThereIsRoom();
    void managerSaveOnFullDisk();
    void projectSaveOnFullDiskTellsOnce_data();
    void projectSaveOnFullDiskTellsOnce();
    void eachManagerAloneTellsItsFailureOnce_data();
    void eachManagerAloneTellsItsFailureOnce();
    void newScreenOnFullDisk();
    void backupOnFullDiskKeepsPreviousBackups();
};

void tst_ProjectFullDisk::screenSaveOnFullDisk_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::newRow("no byte") << qint64(0);
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("a block") << qint64(1024);
    QTest::newRow("all but the last byte") << qint64(screenText().toUtf8().size() - 1);
}

// "Save Window" on a full disk: the "Could not write file" box with the
// system's reason, answered Cancel; the old screen and its backup copy stay,
// the window keeps its unsaved mark and nothing says "Saved".
void tst_ProjectFullDisk::screenSaveOnFullDisk()
{
    QFETCH(qint64, budget);
    ProjectFixture f;
    FillingHost host(&f.core);
    host.budget = budget;
    f.openProject();
    ProjectActions actions(&host);
    const QString path = f.filePath(QStringLiteral("main.xml"));
    const QByteArray old = "<hmiwidget class=\"window\" name=\"main\"/>\n";
    QVERIFY(f.writeFile(path, old));

    auto *window = new FakeScreenWindow(&f.core, path, screenText());
    window->setLineTerminatorMode(qdesigner_internal::FormWindowBase::LFLineTerminator);
    host.windows.append(window);
    host.active = window;
    window->setDirty(true);

    QList<MessageBoxSeen> boxes;
    f.onNextDialog([&boxes](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        boxes.append({ box->text(), box->informativeText() });
        box->button(QMessageBox::Cancel)->click();
    });
    actions.saveForm();

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Could not write file"));
    QVERIFY2(boxes.first().informative.contains(kNoSpace), qPrintable(boxes.first().informative));
    QVERIFY(boxes.first().informative.contains(path));
    QCOMPARE(f.readFile(path), old);
    QCOMPARE(f.readFile(path + QStringLiteral(".bak")), old);
    QVERIFY(window->isDirty());
    QCOMPARE(host.savedMarks, 0);
    QVERIFY2(host.statusMessages.isEmpty(), qPrintable(host.statusMessages.join(QLatin1Char('|'))));
    // No temporary file is left beside the screen.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({ QStringLiteral("main.xml"), QStringLiteral("main.xml.bak") }));
}

// Retry while the disk is still full shows the box again; once there is room
// the screen is written, the backup copy goes and "Saved main.xml." shows.
void tst_ProjectFullDisk::screenSaveRetriedOnceThereIsRoom()
{
    ProjectFixture f;
    FillingHost host(&f.core);
    host.budget = 100;
    f.openProject();
    ProjectActions actions(&host);
    const QString path = f.filePath(QStringLiteral("main.xml"));
    QVERIFY(f.writeFile(path, "<hmiwidget/>\n"));
    auto *window = new FakeScreenWindow(&f.core, path, screenText());
    window->setLineTerminatorMode(qdesigner_internal::FormWindowBase::LFLineTerminator);
    host.windows.append(window);
    host.active = window;
    window->setDirty(true);

    int boxes = 0;
    f.onNextDialog([&boxes](QDialog *dialog) {
        ++boxes;
        static_cast<QMessageBox *>(dialog)->button(QMessageBox::Retry)->click();
    });
    f.onNextDialog([&boxes](QDialog *dialog) {
        ++boxes;
        diskfull::disarm(); // room again
        static_cast<QMessageBox *>(dialog)->button(QMessageBox::Retry)->click();
    });
    actions.saveForm();

    QCOMPARE(boxes, 2);
    QCOMPARE(f.readFile(path), screenText().toUtf8());
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
    QVERIFY(!window->isDirty());
    QCOMPARE(host.statusMessages, QStringList{ QStringLiteral("Saved main.xml.") });
}

// The project save on a full disk: the parameter manager says it could not
// write its file, the file stays as it was and the project stays marked
// unsaved; with room again the same save writes it and clears the mark.
void tst_ProjectFullDisk::managerSaveOnFullDisk()
{
    ProjectFixture f;
    QHmiProject *project = f.openProject();
    paramer manager;
    QHmiProject::addManager(&manager);
    ProjectActions actions(&f.host);
    const QByteArray old = "<params autosave=\"0\" period=\"1000\"/>\n";
    QVERIFY(f.writeFile(QStringLiteral("param.xml"), old));
    project->setModified(true);

    {
        diskfull::Scope full(f.dir.path(), 10);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zqrun.xml could not be written: ")));
        actions.saveProject();
    }
    // One message names the manager's file and the project file, each with
    // the system's reason.
    QCOMPARE(f.gui->shown.size(), 1);
    const QString text = f.gui->shown.first().text;
    QVERIFY2(text.contains(QStringLiteral("Can't write file: %1: %2").arg(f.filePath(QStringLiteral("param.xml")), kNoSpace)),
             qPrintable(text));
    QVERIFY2(text.contains(f.filePath(QStringLiteral("zqrun.xml"))), qPrintable(text));
    QCOMPARE(f.readFile(QStringLiteral("param.xml")), old);
    QVERIFY(project->isModified());
    QStringList left = QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{ QStringLiteral("param.xml") });

    f.gui->shown.clear();
    actions.saveProject();
    QVERIFY2(f.gui->texts().isEmpty(), qPrintable(f.gui->texts().join('|')));
    QVERIFY(f.readFile(QStringLiteral("param.xml")) != old);
    QVERIFY(!project->isModified());
}

void tst_ProjectFullDisk::projectSaveOnFullDiskTellsOnce_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << kNoSpace;
    QTest::newRow("read-only file system") << kReadOnly;
}

// Save Project of a project with every manager of the designer and two
// changed screens, on a full disk or a read-only file system: no box of a
// screen or a manager on the way, but one message at the end that names
// every file not written with the system's reason. Every file stays as it
// was, the screens and the project keep their unsaved marks and nothing
// says "Saved"; with room again the same save writes everything and says
// nothing.
void tst_ProjectFullDisk::projectSaveOnFullDiskTellsOnce()
{
    QFETCH(QString, reason);
    ProjectFixture f;
    QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
    QHmiProject *project = f.openProject();
    project->createNewProject();
    QStringList screens = { QStringLiteral("main.xml"), QStringLiteral("second.xml") };
    for (const QString &name : std::as_const(screens)) {
        QVERIFY(f.writeFile(name, "<hmiwidget/>\n"));
        auto *window = new FakeScreenWindow(&f.core, f.filePath(name), screenText());
        window->setLineTerminatorMode(qdesigner_internal::FormWindowBase::LFLineTerminator);
        window->setDirty(true);
        f.host.windows.append(window);
    }
    ProjectActions actions(&f.host);
    QVERIFY(actions.saveProject());
    for (const QString &name : kManagerFiles + QStringList{ QStringLiteral("zqrun.xml") })
        QVERIFY2(QFileInfo::exists(f.filePath(name)), qPrintable(name));
    QVERIFY2(f.gui->texts().isEmpty(), qPrintable(f.gui->texts().join('|')));
    for (FakeScreenWindow *window : std::as_const(f.host.windows)) {
        window->setText(QStringLiteral("<hmiwidget/>\n"));
        window->setDirty(true);
    }
    QVERIFY(f.writeFile(QStringLiteral("main.xml"), "<hmiwidget name=\"old\"/>\n"));
    QVERIFY(f.writeFile(QStringLiteral("second.xml"), "<hmiwidget name=\"old\"/>\n"));
    project->setModified(true);
    const QMap<QString, QByteArray> before = folderFiles(f.dir.path());
    f.host.statusMessages.clear();
    f.host.savedMarks = 0;

    {
        Unwritable disk(f.dir.path(), reason);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("zqrun.xml could not be written: ") + reason));
        QVERIFY(!actions.saveProject());
    }
    QCOMPARE(f.dialogClasses, QStringList());
    QCOMPARE(f.gui->shown.size(), 1);
    const ShownMessage &message = f.gui->shown.first();
    QCOMPARE(message.title, QStringLiteral("Project"));
    QStringList lines = message.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeFirst(), QStringLiteral("These files of the project could not be written:"));
    QStringList named;
    for (const QString &line : std::as_const(lines)) {
        QVERIFY2(line.endsWith(reason), qPrintable(line));
        const QRegularExpressionMatch path =
            QRegularExpression(QStringLiteral("%1/(\\S+?\\.xml)").arg(QRegularExpression::escape(f.dir.path()))).match(line);
        QVERIFY2(path.hasMatch(), qPrintable(line));
        named.append(path.captured(1));
    }
    QStringList expected = screens + kManagerFiles + QStringList{ QStringLiteral("zqrun.xml") };
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(named, expected);

    // Nothing changed on the disk and no temporary file was left; beside
    // each screen stays the backup copy of its previous file, as after a
    // write the user cancelled (a read-only folder takes no copy either).
    QMap<QString, QByteArray> after = folderFiles(f.dir.path());
    if (reason == kNoSpace) {
        for (const QString &name : std::as_const(screens))
            QCOMPARE(after.take(name + QStringLiteral(".bak")), before.value(name));
    }
    QCOMPARE(after, before);
    QVERIFY(project->isModified());
    for (FakeScreenWindow *window : std::as_const(f.host.windows))
        QVERIFY(window->isDirty());
    QCOMPARE(f.host.savedMarks, 0);
    QCOMPARE(f.host.statusMessages, QStringList());

    f.gui->shown.clear();
    QVERIFY(actions.saveProject());
    QVERIFY2(f.gui->texts().isEmpty(), qPrintable(f.gui->texts().join('|')));
    QVERIFY(!project->isModified());
    QCOMPARE(f.readFile(QStringLiteral("main.xml")), QByteArray("<hmiwidget/>\n"));
    QCOMPARE(f.host.statusMessages, QStringList{ QStringLiteral("Saved main.xml, second.xml.") });
}

void tst_ProjectFullDisk::eachManagerAloneTellsItsFailureOnce_data()
{
    projectSaveOnFullDiskTellsOnce_data();
}

// A manager saved on its own (no project save around it) tells its own
// failure, once, naming its file and the system's reason, and its file
// keeps its bytes.
void tst_ProjectFullDisk::eachManagerAloneTellsItsFailureOnce()
{
    QFETCH(QString, reason);
    ProjectFixture f;
    QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
    QHmiProject *project = f.openProject();
    project->createNewProject();
    QVERIFY2(f.gui->texts().isEmpty(), qPrintable(f.gui->texts().join('|')));
    const QMap<QString, QByteArray> before = folderFiles(f.dir.path());
    QStringList silent;
    for (QHmiProjectManager *manager : std::as_const(QHmiProject::m_managers)) {
        f.gui->shown.clear();
        {
            Unwritable disk(f.dir.path(), reason);
            manager->saveProject(project);
        }
        if (manager->name() == QLatin1String("compileproject_manager")) {
            // It writes no file of its own.
            QVERIFY(f.gui->shown.isEmpty());
            continue;
        }
        if (f.gui->shown.size() != 1) {
            silent.append(QStringLiteral("%1: %2 messages").arg(manager->name()).arg(f.gui->shown.size()));
            continue;
        }
        const QString text = f.gui->shown.first().text;
        if (!text.contains(f.dir.path() + QLatin1Char('/')) || !text.contains(reason))
            silent.append(manager->name() + QStringLiteral(": ") + text);
    }
    QCOMPARE(silent, QStringList());
    QCOMPARE(folderFiles(f.dir.path()), before);
}

// A new screen whose file cannot be written is not listed, leaves no file
// and keeps the dialog open; OK once there is room makes it.
void tst_ProjectFullDisk::newScreenOnFullDisk()
{
    ProjectFixture f;
    QHmiProject *project = f.openProject();
    auto *screens = new QHmiScreenMgr(&f.host, &f.host.parent);
    QHmiProject::addManager(screens);
    NewForm dialog(&f.host, nullptr, project);
    field<QLineEdit>(&dialog, "txtScreenName")->setText(QStringLiteral("Main"));
    field<QLineEdit>(&dialog, "txtScreenFileName")->setText(QStringLiteral("Main"));
    {
        diskfull::Scope full(f.dir.path(), 40);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Main.xml could not be written: ")));
        dialog.accept();
    }
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(screens->screenFileNames().isEmpty());
    QVERIFY(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(screens->screenFileNames(), QStringList{ QStringLiteral("Main.xml") });
    QVERIFY(f.readFile(QStringLiteral("Main.xml")).startsWith("<"));
}

// The periodic backup on a full disk writes nothing: the backups of the
// last tick and their list stay, and the designer warns.
void tst_ProjectFullDisk::backupOnFullDiskKeepsPreviousBackups()
{
    ProjectFixture f;
    ProjectActions actions(&f.host);
    auto *window = new FakeScreenWindow(&f.core, f.filePath(QStringLiteral("main.xml")), screenText());
    window->setLineTerminatorMode(qdesigner_internal::FormWindowBase::LFLineTerminator);
    f.host.windows.append(window);
    actions.backupForms();
    const QString backups = QDir::homePath() + QStringLiteral("/.zqdev/backup");
    const QByteArray first = f.readFile(backups + QStringLiteral("/backup0.bak"));
    QCOMPARE(first, screenText().toUtf8());
    QCOMPARE(f.host.backupListWrites, 1);

    window->setText(QStringLiteral("<hmiwidget/>\n"));
    {
        diskfull::Scope full(backups, 3);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("backup0.bak could not be written")));
        actions.backupForms();
    }
    QCOMPARE(f.readFile(backups + QStringLiteral("/backup0.bak")), first);
    QCOMPARE(QDir(backups + QStringLiteral("/tmp")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(f.host.backupListWrites, 1);
}

QTEST_MAIN(tst_ProjectFullDisk)
#include "tst_projectmgmt_fulldisk.moc"
