/*
 * Drives two dialogs without a user: the project configuration dialog and the clean-up dialog.
 * Most tests build a ProjectFixture over a temporary folder, set widgets through field<>() by
 * object name, queue the folder the chooser will return, and then call the dialog's slots
 * directly. Results are read back from the dialog, from the messages recorded in f.gui and from
 * the files left on disk. The model catalogue is global state, so it is refilled before each test,
 * and it has to be set before a dialog is built.
 */
#include "projectfixture.h"

#include "clearproject.h"
#include "panelmodelcatalog.h"
#include "qhmiprojectdlg.h"
#include "qhmiscreenmgr.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

// Covers both modes of QHmiProjectDlg. The first constructor argument selects the mode: 1 makes a
// new project and its directories, 0 edits an existing one and leaves the disk alone.
class tst_ProjectDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a test may empty the
    // catalogue without affecting the next one.
    void init()
    {
        panelModelCatalog.clear();
        // One object is appended twice under different names. The order matters: index 0 is Panel7
        // and index 1 is Panel10, and other tests select models by these numbers.
        PanelModelInfo model;
        model.name = QStringLiteral("Panel7");
        panelModelCatalog << model;
        model.name = QStringLiteral("Panel10");
        panelModelCatalog << model;
    }

    void startsWithFirstModel()
    {
        ProjectFixture f;
        QHmiProjectDlg dialog(1, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Project Configuration"));
        QCOMPARE(field<QComboBox>(&dialog, "cmbMachType")->currentText(), QStringLiteral("Panel7"));
        QCOMPARE(field<QComboBox>(&dialog, "cmbDisplayMode")->currentText(), QStringLiteral("Horizontal"));
        QVERIFY(field<QLineEdit>(&dialog, "txtProjectPath")->isReadOnly());
        QCOMPARE(field<QLineEdit>(&dialog, "txtPassword")->echoMode(), QLineEdit::Password);
        QVERIFY(field<QToolButton>(&dialog, "btnSelectPath")->isEnabled());

        // A cancelled chooser leaves the path as it was.
        field<QLineEdit>(&dialog, "txtProjectPath")->setText(QStringLiteral("/kept"));
        // No folder has been queued in f.gui->paths, which makes the chooser act as cancelled.
        dialog.selectProjectPath();
        QCOMPARE(field<QLineEdit>(&dialog, "txtProjectPath")->text(), QStringLiteral("/kept"));
    }

    // Each row aims at one refusal. Model -1 clears the combo box selection, path says whether a
    // folder is chosen, and password2 is compared with the fixed "pw" typed in refusals().
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("path");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("address");
        QTest::newRow("no name") << "" << 0 << true << "pw" << "Please input project name!" << "";
        QTest::newRow("no model") << "P" << -1 << true << "pw" << "Please select HMI machine type!" << "";
        QTest::newRow("no path") << "P" << 0 << false << "pw" << "Please select project path!" << "";
        QTest::newRow("passwords differ in case") << "P" << 0 << true << "PW" << "Password is not the same!" << "";
        // The folder "taken" is made by refusals() before the dialog is accepted.
        QTest::newRow("existing directory") << "taken" << 0 << true << "pw" << "Project path has already existed!"
                                            << "";
        // For "a/b" the parent "a" does not exist. The dialog is expected to fail here rather than
        // create the missing parent as well.
        QTest::newRow("missing middle level") << "a/b" << 0 << true << "pw" << "Can't create project directory!"
                                              << "";
        const char *const badAddresses[] = { "999.1.1", "300.1.1.1", "10.0.0", "10.0.0.1.", "a.b.c.d", " 10.0.0.1" };
        for (const char *address : badAddresses)
            QTest::newRow(address) << "P" << 0 << true << "pw"
                                   << QStringLiteral("The default HMI IP address %1 is invalid (four numbers from 0 "
                                                     "to 255)!").arg(QLatin1String(address))
                                   << address;
    }

    // An address is kept as typed; no directory is made for a refused one.
    void validAddresses_data()
    {
        QTest::addColumn<QString>("address");
        for (const char *address : { "", "10.0.0.7", "0.0.0.0", "255.255.255.255", "192.168.001.010" })
            QTest::newRow(*address ? address : "empty") << QString::fromLatin1(address);
    }

    void validAddresses()
    {
        QFETCH(QString, address);
        ProjectFixture f;
        QHmiProjectDlg dialog(1, nullptr);
        field<QLineEdit>(&dialog, "txtProjectName")->setText(QStringLiteral("Line"));
        field<QLineEdit>(&dialog, "txtIPAddr")->setText(address);
        // The answer has to be queued before selectProjectPath() asks for it.
        f.gui->paths.enqueue(f.dir.path());
        dialog.selectProjectPath();
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.gui->shown.isEmpty());
        QString name, description, model, path, kept, password;
        int mode = -1;
        dialog.getProjectInfo(name, description, model, path, kept, password, mode);
        QCOMPARE(kept, address);
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(int, model);
        QFETCH(bool, path);
        QFETCH(QString, password2);
        QFETCH(QString, message);
        QFETCH(QString, address);
        ProjectFixture f;
        // Made for each row, though only the row named "taken" collides with it.
        QDir().mkpath(f.filePath(QStringLiteral("taken")));
        QHmiProjectDlg dialog(1, nullptr);
        field<QLineEdit>(&dialog, "txtProjectName")->setText(name);
        field<QLineEdit>(&dialog, "txtIPAddr")->setText(address);
        field<QComboBox>(&dialog, "cmbMachType")->setCurrentIndex(model);
        if (path) {
            f.gui->paths.enqueue(f.dir.path());
            dialog.selectProjectPath();
        }
        field<QLineEdit>(&dialog, "txtPassword")->setText(QStringLiteral("pw"));
        field<QLineEdit>(&dialog, "txtPassword2")->setText(password2);
        dialog.accept();
        // Rejected is also the initial result of a QDialog, so this line only shows that the
        // dialog was not accepted. The recorded message below proves the refusal.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Exactly one message is expected, so accept() has to stop at the first check that fails.
        QCOMPARE(f.gui->texts(), QStringList{ message });
        QCOMPARE(f.gui->shown.first().title, QStringLiteral("Warning"));
        QCOMPARE(field<QLineEdit>(&dialog, "txtIPAddr")->text(), address);
        // Only the address rows carry an address. For them the folder "P" must be absent, which
        // means the address is checked before any directory is created.
        if (!address.isEmpty())
            QVERIFY(!QFileInfo::exists(f.filePath(QStringLiteral("P"))));
    }

    // The project path is the chosen folder plus the project name, here "Line", and accept()
    // creates it with its "data" and "hisdata" subfolders.
    void newModeCreatesDirectories()
    {
        ProjectFixture f;
        QHmiProjectDlg dialog(1, nullptr);
        field<QLineEdit>(&dialog, "txtProjectName")->setText(QStringLiteral("Line"));
        f.gui->paths.enqueue(f.dir.path());
        dialog.selectProjectPath();
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.gui->shown.isEmpty());
        QVERIFY(QFileInfo(f.filePath(QStringLiteral("Line/hisdata"))).isDir());
        QVERIFY(QFileInfo(f.filePath(QStringLiteral("Line/data"))).isDir());
        QString name, description, model, path, address, password;
        int mode = -1;
        QCOMPARE(dialog.getProjectInfo(name, description, model, path, address, password, mode), 0);
        QCOMPARE(path, f.filePath(QStringLiteral("Line")));
        QCOMPARE(password, QString()); // two empty fields are the same
    }

    // Editing matches the model name case-sensitively: "panel7" does not find "Panel7", so nothing
    // is selected and accept() refuses until the user picks a model.
    void modifyModeWithUnknownModel()
    {
        ProjectFixture f;
        QHmiProjectDlg dialog(0, nullptr);
        QVERIFY(!field<QToolButton>(&dialog, "btnSelectPath")->isEnabled());
        dialog.setProjectInfo(QStringLiteral("P"), QStringLiteral("d"), QStringLiteral("panel7"),
                              f.filePath(QStringLiteral("taken")), QStringLiteral("1.2.3.4"),
                              QStringLiteral("s"), 1);
        QCOMPARE(field<QComboBox>(&dialog, "cmbMachType")->currentIndex(), -1);
        dialog.accept();
        QCOMPARE(f.gui->texts(), QStringList{ QStringLiteral("Please select HMI machine type!") });
        field<QComboBox>(&dialog, "cmbMachType")->setCurrentIndex(1);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The path given to setProjectInfo() did not exist, and accepting in this mode must not
        // create it.
        QVERIFY(!QFileInfo::exists(f.filePath(QStringLiteral("taken"))));
        QString name, description, model, address, password;
        // A marker value: in edit mode getProjectInfo() leaves the caller's path untouched, so the
        // marker has to survive the call.
        QString path = QStringLiteral("as passed");
        // Starts at 0 so that reading 1 afterwards proves the value passed to setProjectInfo()
        // came back.
        int mode = 0;
        dialog.getProjectInfo(name, description, model, path, address, password, mode);
        QCOMPARE(path, QStringLiteral("as passed"));
        QCOMPARE(model, QStringLiteral("Panel10"));
        QCOMPARE(mode, 1);
        QCOMPARE(password, QStringLiteral("s"));
    }

    void emptyCatalogueNeverAccepts()
    {
        ProjectFixture f;
        // Cleared before the dialog is built, because the model list is already filled once the
        // constructor returns.
        panelModelCatalog.clear();
        QHmiProjectDlg dialog(1, nullptr);
        field<QLineEdit>(&dialog, "txtProjectName")->setText(QStringLiteral("P"));
        // The name is set but no folder is chosen, so the single message about the model also
        // shows that the model is checked before the path.
        dialog.accept();
        QCOMPARE(f.gui->texts(), QStringList{ QStringLiteral("Please select HMI machine type!") });
    }
};

// Checks which files clearproject offers for deletion, how the ticks control what is deleted, and
// that links and folders without a project file are respected.
class tst_CleanProject : public QObject
{
    Q_OBJECT

private:
    // An open project in a temporary folder with a screen manager registered. The members project
    // and screens are built from f, so f has to be set up first.
    struct Fixture {
        ProjectFixture f;
        QHmiProject *project;
        QHmiScreenMgr *screens;
        QString dir;
        Fixture()
        {
            project = f.openProject();
            dir = f.dir.path();
            screens = new QHmiScreenMgr(&f.host, &f.host.parent);
            QHmiProject::addManager(screens);
        }
        // Creates small placeholder files, with parent folders as needed. A failed QVERIFY returns
        // from this helper only: the test is marked as failed, but the caller carries on.
        void files(const QStringList &names)
        {
            for (const QString &name : names) {
                QDir().mkpath(QFileInfo(f.filePath(name)).absolutePath());
                QVERIFY(f.writeFile(name, "x"));
            }
        }
        bool exists(const QString &name) const { return QFileInfo::exists(f.filePath(name)); }
    };

    // Texts are returned in tree order, so the expected lists also fix the sorting. "Used.jpg"
    // comes before "pump.png" because capitals sort first.
    static QStringList itemTexts(const QTreeWidgetItem *category)
    {
        QStringList texts;
        for (int i = 0; i < category->childCount(); ++i)
            texts.append(category->child(i)->text(0));
        return texts;
    }

private slots:
    void offersOrphansAndDeletes()
    {
        Fixture s;
        s.files({ "zqrun.xml", "rtdb.xml", "alarm.xml", "main.xml", "lost.xml", "pump.png", "used.png",
                  "Used.jpg", "unread.bmp", "data/d1.dat", "hisdata/h1.his", "compile/obj.o",
                  "compile/out.txt", "app.bin", "download/pkg.zqp", "log/run.log", "user.c", "lib.a",
                  "keep.h", "old.o" });
        // Replaces the placeholder main.xml. Only "used.png" counts as used: "used.jpg" differs in
        // case from the file "Used.jpg", and "pump.png" is named by a button, not by a picture
        // widget.
        QVERIFY(s.f.writeFile(QStringLiteral("main.xml"),
                              "<hmiwidget>\n<widget name=\"p\" class=\"picture\"><properties>"
                              "<property name=\"filename\" value=\"used.png\"/><property name=\"filename\" value=\"used.jpg\"/>"
                              "</properties></widget>\n"
                              "<widget name=\"b\" class=\"button\"><properties><property name=\"filename\" value=\"pump.png\"/>"
                              "</properties></widget>\n</hmiwidget>"));
        s.screens->addScreen(QStringLiteral("Main"), QString(), QStringLiteral("main.xml"), false, true);
        // A registered screen without a file on disk must not upset the scan.
        s.screens->addScreen(QStringLiteral("Gone"), QString(), QStringLiteral("gone.xml"), false, true);
        // The libraries are a list of quoted paths. Since lib.a and keep.h are named here, they
        // are missing from the additional files, while old.o and user.c are offered.
        s.project->setCompileInfo(QString(), QStringLiteral("\"%1/lib.a\" \"other.a\"").arg(s.dir), QString(),
                                  s.dir + QStringLiteral("/keep.h"));

        // Built only after the files, screens and compile settings are in place, because the
        // categories are already filled when the constructor returns.
        clearproject dialog(s.project, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Clean Project"));
        QCOMPARE(dialog.category(clearproject::UnusedPictures)->text(0), QStringLiteral("unused pictures "));
        QCOMPARE(itemTexts(dialog.category(clearproject::UnusedPictures)),
                 QStringList({ "Used.jpg", "pump.png", "unread.bmp" }));
        QCOMPARE(itemTexts(dialog.category(clearproject::UnusedXmlFiles)), QStringList{ "lost.xml" });
        QCOMPARE(itemTexts(dialog.category(clearproject::DataFiles)), QStringList{ "d1.dat" });
        QCOMPARE(itemTexts(dialog.category(clearproject::HisdataFiles)), QStringList{ "h1.his" });
        QCOMPARE(itemTexts(dialog.category(clearproject::AdditionalFiles)), QStringList({ "old.o", "user.c" }));
        for (int i = 0; i < clearproject::CategoryCount; ++i)
            QCOMPARE(dialog.category(clearproject::Category(i))->checkState(0), Qt::Checked);

        // Unticking a category unticks its files; one file ticked again.
        dialog.category(clearproject::DataFiles)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(dialog.category(clearproject::DataFiles)->child(0)->checkState(0), Qt::Unchecked);
        dialog.category(clearproject::UnusedPictures)->setCheckState(0, Qt::Unchecked);
        // Child 1 is "pump.png" in the sorted list. Ticking it leaves the category unticked, yet
        // the file is still deleted, so the tick of the single file decides.
        dialog.category(clearproject::UnusedPictures)->child(1)->setCheckState(0, Qt::Checked);
        QCOMPARE(dialog.category(clearproject::UnusedPictures)->checkState(0), Qt::Unchecked);
        dialog.category(clearproject::LogFiles)->setCheckState(0, Qt::Unchecked);

        field<QPushButton>(&dialog, "pushButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // "compile" and "download" go as whole folders, whereas "hisdata" loses its file but stays
        // as a folder.
        for (const char *gone : { "pump.png", "lost.xml", "hisdata/h1.his", "app.bin", "compile",
                                  "download", "user.c", "old.o" })
            QVERIFY2(!s.exists(QLatin1String(gone)), gone);
        for (const char *kept : { "zqrun.xml", "rtdb.xml", "alarm.xml", "main.xml", "used.png", "Used.jpg",
                                  "unread.bmp", "data/d1.dat", "data", "hisdata", "log/run.log", "lib.a", "keep.h" })
            QVERIFY2(s.exists(QLatin1String(kept)), kept);
    }

    void cancelDeletesNothing()
    {
        Fixture s;
        s.files({ "zqrun.xml", "lost.xml", "app.bin" });
        clearproject dialog(s.project, nullptr);
        field<QPushButton>(&dialog, "pushButton_2")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(s.exists(QStringLiteral("lost.xml")));
        QVERIFY(s.exists(QStringLiteral("app.bin")));
    }

    // Links inside the project lead to a folder and a picture outside it. Cleaning may remove a
    // link but must not reach through it to the target.
    void nothingOutsideProject()
    {
        Fixture s;
        QTemporaryDir outside;
        QVERIFY(QDir().mkpath(outside.filePath(QStringLiteral("logs"))));
        QFile precious(outside.filePath(QStringLiteral("logs/precious.log")));
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.close();
        QFile picture(outside.filePath(QStringLiteral("shared.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();
        s.files({ "zqrun.xml" });
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("logs")), s.f.filePath(QStringLiteral("log"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("logs")), s.f.filePath(QStringLiteral("data"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("shared.png")), s.f.filePath(QStringLiteral("link.png"))));

        clearproject dialog(s.project, nullptr);
        // The linked "data" folder really holds precious.log, but its contents must not be listed.
        QCOMPARE(itemTexts(dialog.category(clearproject::DataFiles)), QStringList());
        // Called directly with the ticks left at their defaults, so the log category, where the
        // other link sits, is included.
        dialog.deletefiles();
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("logs/precious.log"))));
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("shared.png"))));
        // The link itself was an unused picture of the project.
        QVERIFY(!QFileInfo(s.f.filePath(QStringLiteral("link.png"))).isSymLink());

        // A directory without the project file is not cleaned at all.
        Fixture bare;
        // Here zqrun.xml is left out on purpose. Nothing may be listed, and deletefiles() must do
        // nothing even when called without the button.
        bare.files({ "stray.xml", "x.bin" });
        QDir().mkpath(bare.f.filePath(QStringLiteral("log")));
        clearproject refused(bare.project, nullptr);
        QCOMPARE(itemTexts(refused.category(clearproject::UnusedXmlFiles)), QStringList());
        refused.deletefiles();
        QVERIFY(bare.exists(QStringLiteral("stray.xml")));
        QVERIFY(bare.exists(QStringLiteral("x.bin")));
        QVERIFY(bare.exists(QStringLiteral("log")));
    }
};

// QTEST_MAIN takes a single test class, so this main passes both classes to runTestCases.
int main(int argc, char **argv)
{
    return runTestCases<tst_ProjectDialog, tst_CleanProject>(argc, argv);
}

#include "tst_projectmgmt_dialogs.moc"
