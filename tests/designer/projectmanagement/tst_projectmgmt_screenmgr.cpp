/*
 * Drives the screen manager and the dialogs that add a screen, and checks what they leave in the
 * table, in the list file hmiwindow.xml, in the project folder and on the project's modified flag.
 * A test builds a Setup, which opens a project in the fixture's folder and registers a manager
 * with it, then acts through the manager, a dialog or ProjectActions. Dialogs and message boxes
 * are answered by the fixture: handlers, answers and file paths have to be queued before the call
 * that asks for them, and the messages shown are collected in gui for comparison. Outcomes are
 * then read back from rows() and from the bytes on disk.
 */
#include "projectfixture.h"

#include "importdialog.h"
#include "newform.h"
#include "panelmodelcatalog.h"
#include "projectactions.h"
#include "qhmiscreenmgr.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

// Every entry of the folder with its bytes ("<folder>" for a folder, the
// target for a link).
static QMap<QString, QByteArray> folderBytes(const QString &folder)
{
    // Keyed and sorted by entry name, so two snapshots compare equal whatever order the folder was
    // listed in. Only one level is read: a change inside a subfolder does not show, since a folder
    // is recorded by a fixed marker.
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    // Hidden and System widen the listing to dot files and to links whose target does not exist.
    // Without System the row "a link to nowhere" would be missing from both snapshots and its loss
    // would go unnoticed.
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // Links are tested first because isDir() and open() follow a link. Asked later, a link to
        // a folder would be recorded as a folder, and a dangling one as unreadable, without its
        // target.
        if (info.isSymLink()) {
            entries.insert(info.fileName(), "-> " + QFile::encodeName(info.symLinkTarget()));
        } else if (info.isDir()) {
            entries.insert(info.fileName(), "<folder>");
        } else {
            QFile file(info.filePath());
            entries.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return entries;
}

// One line of the manager's table, with the members in column order 0 to 4. rows() fills it by
// position in braces, so reordering the members would silently swap texts or flags.
struct Row {
    QString name, caption, file;
    bool startup, enable;
};

class tst_ProjectScreenManager : public QObject
{
    Q_OBJECT

private:
    // A project with its screen manager, built afresh for a test or for one pass of a loop. The
    // fixture is declared first, so it exists before the two pointers are set from it and goes
    // after them; Setup itself deletes neither pointer.
    struct Setup {
        ProjectFixture f;
        QHmiProject *project;
        QHmiScreenMgr *manager;
        Setup()
        {
            project = f.openProject();
            manager = new QHmiScreenMgr(&f.host, &f.host.parent);
            // addManager is static: the manager is registered with the class and not with the one
            // project object. That is why s.manager can still be used after a test has opened the
            // folder again through ProjectActions.
            QHmiProject::addManager(manager);
        }
    };

    // Reads the table as displayed. The two flags are check boxes set as cell widgets, so they are
    // fetched with cellWidget() and not item(). The casts are not checked for null: columns 3 and
    // 4 need a QCheckBox placed directly in the cell, with no container around it.
    static QList<Row> rows(QHmiScreenMgr *manager)
    {
        QList<Row> result;
        QTableWidget *table = manager->table();
        for (int row = 0; row < table->rowCount(); ++row) {
            result.append({ table->item(row, 0)->text(), table->item(row, 1)->text(),
                            table->item(row, 2)->text(),
                            qobject_cast<QCheckBox *>(table->cellWidget(row, 3))->isChecked(),
                            qobject_cast<QCheckBox *>(table->cellWidget(row, 4))->isChecked() });
        }
        return result;
    }

    // Types into the fields by object name and leaves the accepting to the caller. The caption is
    // derived from the name ("Main" gives "Main caption"), and `disable` is the opposite of
    // Row::enable: true here ends up as enable == false in the table.
    static void fillNewForm(NewForm *dialog, const QString &name, const QString &file,
                            bool startup = false, bool disable = false)
    {
        field<QLineEdit>(dialog, "txtScreenName")->setText(name);
        field<QLineEdit>(dialog, "txtScreenCaption")->setText(name + QStringLiteral(" caption"));
        field<QLineEdit>(dialog, "txtScreenFileName")->setText(file);
        field<QCheckBox>(dialog, "chkDisplayOnStart")->setChecked(startup);
        field<QCheckBox>(dialog, "chkDisable")->setChecked(disable);
    }

private slots:
    void initTestCase()
    {
        // The catalogue is shared by all tests and is emptied first, so "Wide" at 800 by 480 is
        // the one known model. newFormWindowSize needs that: its model "Unknown" must not be
        // found.
        panelModelCatalog.clear();
        PanelModelInfo model;
        model.name = QStringLiteral("Wide");
        model.screen_width = 800;
        model.screen_height = 480;
        panelModelCatalog << model;
    }

    // The message names the list file and the system's reason, or the line
    // and column where its reading stopped.
    void listFileErrors_data()
    {
        // %1 stands for the full path of the list file, filled in by the test since the folder
        // differs from run to run. rowCount is what remains in the table after the error: rows
        // read before the error are kept.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("missing") << QByteArray() << "%1 can't read file: No such file or directory" << 0;
        // The column is where the reader stands when it gives up: "<screens>" is 9 characters
        // long, so the root is refused right after its start tag and the window inside is not
        // reached.
        QTest::newRow("wrong root") << QByteArray("<screens><window name=\"a\"/></screens>")
                                    << "Failed to parse file %1 at line 1, column 9: Not a HMI window file" << 0;
        // The first window is complete and stays in the table, hence 1 row. The root tag takes 11
        // characters, the first window 35 and the cut "<window" 7, which makes column 53, the end
        // of the text.
        QTest::newRow("malformed") << QByteArray("<hmiwindow><window name=\"a\" filename=\"a.xml\"/><window")
                                   << "Failed to parse file %1 at line 1, column 53: Premature end of document." << 1;
        QTest::newRow("no start tag") << QByteArray("hmiwindow")
                                      << "Failed to parse file %1 at line 1, column 1: Start tag expected." << 0;
    }

    void listFileErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(int, rowCount);
        Setup s;
        // Empty content means that no file is written at all, which is how the row "missing" gets
        // the system's reason and not a parse error.
        if (!content.isEmpty())
            QVERIFY(s.f.writeFile(QStringLiteral("hmiwindow.xml"), content));
        s.project->loadProject();
        QCOMPARE(s.manager->table()->rowCount(), rowCount);
        // Exactly one message per failed load: a second box about the same file would fail here
        // even if its text were right.
        QCOMPARE(s.f.gui->shown.size(), 1);
        QCOMPARE(s.f.gui->shown.first().title, QStringLiteral("Error:"));
        QCOMPARE(s.f.gui->shown.first().text, message.arg(s.f.filePath(QStringLiteral("hmiwindow.xml"))));
    }

    // A list that could not be read whole is never written over with the
    // part that was read: a save asks, naming the file and the place; No
    // leaves its bytes as they were (and the save says it did not write
    // it), Yes writes the list the manager holds.
    void unreadListIsNotWrittenOver_data()
    {
        // The place is compared as the end of the message at opening and looked for again inside
        // the question at saving, so both have to name the same line and column.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("place");
        QTest::newRow("cut short")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n"
                          "    <window name=\"main\" caption=\"\" filename=\"main.xml\" display_on_startup=\"1\" enable=\"1\"/>\n"
                          "    <window name=\"pumps\" caption=\"\" filename=\"pu")
            << "line 4, column 48: Premature end of document.";
        QTest::newRow("another root") << QByteArray("<screens><window name=\"a\"/></screens>\n")
                                      << "line 1, column 9: Not a HMI window file";
    }

    void unreadListIsNotWrittenOver()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, place);
        // Each answer gets its own Setup and so its own folder: the Yes pass writes the list file
        // over, and No must start from the damaged bytes.
        for (const QMessageBox::StandardButton answer : { QMessageBox::No, QMessageBox::Yes }) {
            Setup s;
            // The folder is opened as a project through ProjectActions, so it is given a project
            // file beside the list. Both files must be in place before openHmiProject reads them.
            QVERIFY(s.f.writeFile(QStringLiteral("zqrun.xml"), "<?xml version=\"1.0\"?>\n<zqrun name=\"p\"/>\n"));
            QVERIFY(s.f.writeFile(QStringLiteral("hmiwindow.xml"), content));
            ProjectActions actions(&s.f.host);
            QString directory = s.f.dir.path();
            QVERIFY(actions.openHmiProject(directory));
            // Setup's pointer is replaced by the project that the core holds after opening, so the
            // modified flag checked below belongs to the project that the actions save.
            s.project = s.f.core.hmiProject();
            QCOMPARE(s.f.gui->shown.size(), 1);
            QVERIFY2(s.f.gui->shown.first().text.endsWith(s.f.filePath(QStringLiteral("hmiwindow.xml")) + QStringLiteral(" at ") + place),
                     qPrintable(s.f.gui->shown.first().text));
            // Any edit, then Save Project.
            s.manager->addScreen(QStringLiteral("added"), QString(), QStringLiteral("added.xml"), false, true);
            // Drops the message from the opening, so that index 0 below is the question asked by
            // the save.
            s.f.gui->shown.clear();
            s.f.gui->answers.enqueue(answer);
            // The result of the save follows the answer: No makes it return false, because the
            // list was not written.
            QCOMPARE(actions.saveProject(), answer == QMessageBox::Yes);
            // value(0) and not first(): if no question was asked, it gives an empty entry and the
            // check fails with a report, where first() on an empty list would be invalid.
            const QString question = s.f.gui->shown.value(0).text;
            QVERIFY2(question.contains(s.f.filePath(QStringLiteral("hmiwindow.xml"))) && question.contains(place),
                     qPrintable(question));
            QCOMPARE(s.f.gui->shown.value(0).buttons, QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::No) {
                // The whole content is compared, the cut end included: No must not even tidy the
                // file.
                QCOMPARE(s.f.readFile(QStringLiteral("hmiwindow.xml")), content);
                QCOMPARE(s.f.gui->shown.size(), 2); // the save's report names the file
                QVERIFY(s.f.gui->shown.at(1).text.contains(s.f.filePath(QStringLiteral("hmiwindow.xml"))));
                // The added screen exists only in memory after No, so the project has to stay
                // modified for the change to be offered again.
                QVERIFY(s.project->isModified());
            } else {
                QCOMPARE(s.f.gui->shown.size(), 1);
                QVERIFY(s.f.readFile(QStringLiteral("hmiwindow.xml")).contains("name=\"added\""));
                QVERIFY(!s.project->isModified());
                // Written once by the user's choice, the file is the designer's again.
                s.f.gui->shown.clear();
                // With no answer queued and nothing shown, the second save proves that the mark of
                // an unread list is dropped once the file has been written.
                QVERIFY(actions.saveProject());
                QCOMPARE(s.f.gui->shown.size(), 0);
            }
        }
    }

    void readFlagsAndDuplicates()
    {
        Setup s;
        // Four rules of reading in one file: a window is taken only directly below the root, so
        // "skipped" is not listed; a flag is on only for "1", so "true" reads as off; an absent
        // flag is off; and a repeated name is kept, giving two rows called "A".
        QVERIFY(s.f.writeFile(QStringLiteral("hmiwindow.xml"),
                              "<?xml version=\"1.0\"?>\n<hmiwindow>\n"
                              "<other><window name=\"skipped\"/></other>\n"
                              "<window name=\"A\" caption=\"c\" filename=\"a.xml\" display_on_startup=\"true\"/>\n"
                              "<window name=\"A\" filename=\"b.xml\" display_on_startup=\"1\" enable=\"1\">text</window>\n"
                              "</hmiwindow>\n"));
        s.project->loadProject();
        const QList<Row> loaded = rows(s.manager);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded[0].name, QStringLiteral("A"));
        QVERIFY(!loaded[0].startup);
        QVERIFY(!loaded[0].enable);
        QVERIFY(loaded[1].startup && loaded[1].enable);
        QCOMPARE(loaded[1].caption, QString());
        // addScreen is stricter than loading. It returns 1 and adds nothing when the name is
        // listed ("A") or the file is ("b.xml"), and 0 when it added the row. Case counts, so "a"
        // passes beside "A". Neither refusal shows a message; telling the user is left to the
        // caller.
        QCOMPARE(s.manager->addScreen(QStringLiteral("A"), QString(), QStringLiteral("new.xml"), false, true), 1);
        QCOMPARE(s.manager->addScreen(QStringLiteral("N"), QString(), QStringLiteral("b.xml"), false, true), 1);
        QCOMPARE(s.manager->addScreen(QStringLiteral("a"), QString(), QStringLiteral("c.xml"), false, true), 0);
        QCOMPARE(s.manager->screenNames(), QStringList({ "A", "A", "a" }));
        QCOMPARE(s.manager->screenFileNames(), QStringList({ "a.xml", "b.xml", "c.xml" }));
        QVERIFY(s.f.gui->shown.isEmpty());
        // The file-name cell can be neither selected nor edited.
        QCOMPARE(s.manager->table()->item(0, 2)->flags(), Qt::NoItemFlags);
    }

    void saveAndLoadAgain()
    {
        Setup s;
        s.project->createNewProject();
        // Creating a project writes the list file at once, as an empty root, before any screen is
        // added.
        QCOMPARE(s.f.readFile(QStringLiteral("hmiwindow.xml")),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow/>\n"));
        // The caption holds an ampersand and quotes, which must be escaped in the attribute and
        // come back unchanged. The three screens also differ in their flags (on/on, off/off,
        // on/off), so swapped or fixed flags would show.
        s.manager->addScreen(QStringLiteral("Main"), QStringLiteral("Start & \"go\""), QStringLiteral("main.xml"), true, true);
        s.manager->addScreen(QStringLiteral("Alarms"), QString(), QStringLiteral("alarms.xml"), false, false);
        s.manager->addScreen(QStringLiteral("Trend"), QStringLiteral("T"), QStringLiteral("trend.xml"), true, false);
        s.project->saveProject();
        const QList<Row> before = rows(s.manager);
        s.project->closeProject();
        // Closing must empty the table. Otherwise the rows compared below could be the old ones
        // and not those read from the file.
        QCOMPARE(s.manager->table()->rowCount(), 0);
        s.project->loadProject();
        const QList<Row> after = rows(s.manager);
        QCOMPARE(after.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(after[i].name, before[i].name);
            QCOMPARE(after[i].caption, before[i].caption);
            QCOMPARE(after[i].file, before[i].file);
            QCOMPARE(after[i].startup, before[i].startup);
            QCOMPARE(after[i].enable, before[i].enable);
        }
        // An edit after loading marks the project modified, once per edit.
        s.project->setModified(false);
        s.manager->table()->item(0, 1)->setText(QStringLiteral("edited"));
        QVERIFY(s.project->isModified());
    }

    void deleteWithConfirmation_data()
    {
        // deleteFiles is the check box in the confirmation. Cancelling with the box ticked is not
        // among the rows, so the file check further down can depend on deleteFiles alone.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("deleteFiles");
        QTest::newRow("cancelled") << false << false;
        QTest::newRow("keep files") << true << false;
        QTest::newRow("delete files") << true << true;
    }

    void deleteWithConfirmation()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, deleteFiles);
        Setup s;
        QVERIFY(s.f.writeFile(QStringLiteral("one.xml"), "<hmiwidget/>"));
        QVERIFY(s.f.writeFile(QStringLiteral("two.xml"), "<hmiwidget/>"));
        s.manager->addScreen(QStringLiteral("One"), QString(), QStringLiteral("one.xml"), false, true);
        s.manager->addScreen(QStringLiteral("Two"), QString(), QStringLiteral("two.xml"), false, true);
        QString error;
        // Opens a window on the screen that will be deleted. Confirming must close it even when
        // its file is kept, while cancelling leaves it open.
        QVERIFY(s.f.host.openScreenWindow(s.f.filePath(QStringLiteral("one.xml")), &error));
        // Resets the flag after the set-up, so that a modified project at the end can only come
        // from deleteScreen().
        s.project->setModified(false);

        // Name and caption of the first row: the row goes once.
        s.manager->table()->item(0, 0)->setSelected(true);
        s.manager->table()->item(0, 1)->setSelected(true);
        // Queued before deleteScreen(), which does not return until its dialog has been answered.
        // The box must start unticked: removing the file is a choice the user has to make.
        s.f.onNext<Tips>([confirm, deleteFiles](Tips *tips) {
            QVERIFY(!field<QCheckBox>(tips, "deletecheckBox")->isChecked());
            field<QCheckBox>(tips, "deletecheckBox")->setChecked(deleteFiles);
            field<QPushButton>(tips, confirm ? "okButton" : "cancleButton")->click();
        });
        s.manager->deleteScreen();
        QCOMPARE(s.manager->screenNames(),
                 confirm ? QStringList{ QStringLiteral("Two") } : QStringList({ "One", "Two" }));
        QCOMPARE(s.project->isModified(), confirm);
        QCOMPARE(s.f.host.windows.isEmpty(), confirm);
        // The file goes only in the row "delete files"; in "keep files" the screen leaves the list
        // and one.xml stays on disk.
        QCOMPARE(QFileInfo::exists(s.f.filePath(QStringLiteral("one.xml"))), !deleteFiles);
        QVERIFY(QFileInfo::exists(s.f.filePath(QStringLiteral("two.xml"))));
    }

    void deleteNeverLeavesProjectDirectory()
    {
        Setup s;
        // The file lies in the fixture's folder and the project is moved one level down, so
        // "../outside.xml" from the project leads exactly to it.
        const QString outside = s.f.filePath(QStringLiteral("outside.xml"));
        QVERIFY(s.f.writeFile(outside, "keep"));
        const QString projectDir = s.f.filePath(QStringLiteral("project"));
        QDir().mkpath(projectDir);
        s.project->setProjectPath(projectDir);
        s.manager->addScreen(QStringLiteral("Evil"), QString(), QStringLiteral("../outside.xml"), false, true);
        s.manager->table()->item(0, 0)->setSelected(true);
        s.f.onNext<Tips>([](Tips *tips) {
            field<QCheckBox>(tips, "deletecheckBox")->setChecked(true);
            tips->accept();
        });
        // The row is removed as asked, yet the file outside survives although its deletion was
        // ticked: the path from the list is not followed out of the project folder.
        s.manager->deleteScreen();
        QCOMPARE(s.manager->table()->rowCount(), 0);
        QCOMPARE(s.f.readFile(outside), QByteArray("keep"));
    }

    void selectAndDoubleClick()
    {
        Setup s;
        QVERIFY(s.f.writeFile(QStringLiteral("one.xml"), "<hmiwidget/>"));
        s.manager->addScreen(QStringLiteral("One"), QString(), QStringLiteral("one.xml"), false, true);
        s.manager->addScreen(QStringLiteral("Gone"), QString(), QStringLiteral("gone.xml"), false, true);

        // Select without a selection leaves the dialog open; then a pick.
        s.f.onNext<QHmiScreenMgr>([](QHmiScreenMgr *manager) {
            // The argument of show() is the mode. The select button is enabled in mode 1, used
            // here for picking a screen, and disabled in mode 0, used for managing.
            QVERIFY(field<QPushButton>(manager, "btnSelectScreen")->isEnabled());
            manager->selectScreen();
            // The handler runs while the dialog is open. A result still at 0 shows that
            // selectScreen() without a selection did not accept; the second call, with a cell of
            // row 1 selected, does.
            QCOMPARE(manager->result(), 0);
            manager->table()->item(1, 1)->setSelected(true);
            manager->selectScreen();
        });
        QCOMPARE(s.manager->show(1), 1);
        QCOMPARE(s.manager->selectedScreen(), QStringLiteral("Gone"));

        // Manage mode keeps the last pick readable.
        s.f.onNext<QHmiScreenMgr>([](QHmiScreenMgr *manager) {
            QVERIFY(!field<QPushButton>(manager, "btnSelectScreen")->isEnabled());
            manager->reject();
        });
        QCOMPARE(s.manager->show(0), 0);
        QCOMPARE(s.manager->selectedScreen(), QStringLiteral("Gone"));

        // A double-click that fails to open keeps the dialog; one that
        // opens accepts it without a pick.
        s.f.onNext<QHmiScreenMgr>([&s](QHmiScreenMgr *manager) {
            // Row 1 names gone.xml, which was never written, so opening fails with one message.
            // Row 0 names an existing file, and its double-click makes show(2) return 1.
            manager->dblClickScreen(1);
            QCOMPARE(s.f.gui->shown.size(), 1);
            QCOMPARE(s.f.gui->shown.first().title, QStringLiteral("Read error"));
            QCOMPARE(s.f.gui->shown.first().buttons, QMessageBox::Cancel);
            manager->dblClickScreen(0);
        });
        QCOMPARE(s.manager->show(2), 1);
        // The pick "Gone" from the earlier calls is cleared in mode 2, so a caller cannot mistake
        // an old pick for the screen that was double-clicked.
        QCOMPARE(s.manager->selectedScreen(), QString());
        QCOMPARE(s.f.host.windows.size(), 1);
    }

    void openButtonOpensEachSelectedRowOnce()
    {
        Setup s;
        QVERIFY(s.f.writeFile(QStringLiteral("one.xml"), "<hmiwidget/>"));
        s.manager->addScreen(QStringLiteral("One"), QString(), QStringLiteral("one.xml"), false, true);
        s.manager->addScreen(QStringLiteral("Gone"), QString(), QStringLiteral("gone.xml"), false, true);
        // Three selected cells over two rows: two in row 0 and one in row 1. The button has to
        // reduce them to rows, or one.xml would be opened twice.
        s.manager->table()->item(0, 0)->setSelected(true);
        s.manager->table()->item(0, 1)->setSelected(true);
        s.manager->table()->item(1, 1)->setSelected(true);
        field<QPushButton>(s.manager, "btnOpenScreen")->click();
        // The host records attempts, so gone.xml is listed although it did not open. A failure
        // does not undo the other row: one window and one message remain.
        QCOMPARE(s.f.host.opened, QStringList({ s.f.filePath(QStringLiteral("one.xml")),
                                                s.f.filePath(QStringLiteral("gone.xml")) }));
        QCOMPARE(s.f.host.windows.size(), 1);
        QCOMPARE(s.f.gui->shown.size(), 1);
        QVERIFY(s.f.gui->shown.first().text.contains(QStringLiteral("could not be opened")));
    }

    void newScreenThroughManager()
    {
        Setup s;
        // Choosing the model comes before the flag is cleared, so that a modified project below is
        // the work of newScreen() and not of this set-up.
        s.project->setHmiType(QStringLiteral("Wide"));
        s.project->setModified(false);
        s.f.onNext<NewForm>([](NewForm *dialog) {
            fillNewForm(dialog, QStringLiteral("Main"), QStringLiteral("Main"), true, true);
            field<QPushButton>(dialog, "btnOK")->click();
        });
        s.manager->newScreen();
        const QList<Row> listed = rows(s.manager);
        QCOMPARE(listed.size(), 1);
        // The typed "Main" is listed with its suffix added, and the same name is used for the file
        // that the host is asked to open.
        QCOMPARE(listed[0].file, QStringLiteral("Main.xml"));
        QCOMPARE(listed[0].caption, QStringLiteral("Main caption"));
        QVERIFY(listed[0].startup);
        QVERIFY(!listed[0].enable);
        QCOMPARE(s.f.host.opened, QStringList{ s.f.filePath(QStringLiteral("Main.xml")) });
        QVERIFY(s.project->isModified());

        // Cancelling is checked with a row already present: the list must neither grow nor shrink.
        s.f.onNext<NewForm>([](NewForm *dialog) { field<QPushButton>(dialog, "btnCancel")->click(); });
        s.manager->newScreen();
        QCOMPARE(s.manager->table()->rowCount(), 1);
    }

    // Every change of the screen list marks the project, so that the
    // question at closing offers to save it: Yes writes the list.
    void everyChangeOfTheListMarksTheProject_data()
    {
        // `change` selects the branch in the test and `written` is a piece of the list file after
        // saving. The screen starts with start-up off and enable on, so one click gives
        // display_on_startup="1" in one row and enable="0" in the other. Deleting the only screen
        // leaves the bare root.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("new window from the menu") << "new" << QByteArray("name=\"New\"");
        QTest::newRow("import") << "import" << QByteArray("name=\"Imported\"");
        QTest::newRow("start-up box") << "startup" << QByteArray("filename=\"one.xml\" display_on_startup=\"1\"");
        QTest::newRow("enable box") << "enable" << QByteArray("filename=\"one.xml\" display_on_startup=\"0\" enable=\"0\"");
        QTest::newRow("name") << "name" << QByteArray("name=\"Renamed\"");
        QTest::newRow("delete") << "delete" << QByteArray("<hmiwindow/>");
    }

    void everyChangeOfTheListMarksTheProject()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, written);
        Setup s;
        s.manager->addScreen(QStringLiteral("One"), QString(), QStringLiteral("one.xml"), false, true);
        QVERIFY(s.f.writeFile(QStringLiteral("one.xml"), "<hmiwidget/>"));
        ProjectActions actions(&s.f.host);
        // Saved before the change: the flag is clear and `before` holds a real list, so both the
        // flag and the bytes can be shown to differ afterwards.
        QVERIFY(actions.saveProject());
        const QByteArray before = s.f.readFile(QStringLiteral("hmiwindow.xml"));
        QVERIFY(!s.project->isModified());

        if (change == QLatin1String("new")) {
            // Window > New Window...: the dialog of the main window, not of the manager.
            NewForm dialog(&s.f.host, &s.f.host.parent, s.project);
            // Goes past the manager's newScreen(): the mark must be set whichever way a screen
            // gets into the list.
            fillNewForm(&dialog, QStringLiteral("New"), QStringLiteral("new"));
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        } else if (change == QLatin1String("import")) {
            const QString source = s.f.filePath(QStringLiteral("elsewhere/source.xml"));
            QVERIFY(QDir().mkpath(s.f.filePath(QStringLiteral("elsewhere"))));
            QVERIFY(s.f.writeFile(source, "<hmiwidget/>"));
            import dialog(&s.f.host.parent, s.project);
            // The path is queued first, since fileview() takes the next queued path as the user's
            // choice. The name is typed after it because fileview() fills the fields from the
            // file's name.
            s.f.gui->paths.enqueue(source);
            dialog.fileview();
            field<QLineEdit>(&dialog, "txtScreenName")->setText(QStringLiteral("Imported"));
            dialog.Accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        } else if (change == QLatin1String("startup")) {
            // click() toggles the box and sends the clicked signal as the user's mouse would;
            // setChecked() would leave out clicked.
            qobject_cast<QCheckBox *>(s.manager->table()->cellWidget(0, 3))->click();
        } else if (change == QLatin1String("enable")) {
            qobject_cast<QCheckBox *>(s.manager->table()->cellWidget(0, 4))->click();
        } else if (change == QLatin1String("name")) {
            s.manager->table()->item(0, 0)->setText(QStringLiteral("Renamed"));
        } else {
            s.manager->table()->item(0, 0)->setSelected(true);
            s.f.onNextDialog([](QDialog *dialog) { dialog->accept(); });
            s.manager->deleteScreen();
        }
        // Checked before the project is asked to save, because the Yes below writes the list and
        // would hide which of the two steps was at fault.
        QVERIFY(s.project->isModified());
        s.f.gui->shown.clear();
        s.f.gui->answers.enqueue(QMessageBox::Yes);
        QVERIFY(actions.askToSaveProject());
        QCOMPARE(s.f.gui->shown.size(), 1);
        QCOMPARE(s.f.gui->shown.first().text, QStringLiteral("Are you sure to save current project?"));
        const QByteArray after = s.f.readFile(QStringLiteral("hmiwindow.xml"));
        QVERIFY(after != before);
        QVERIFY2(after.contains(written), after.constData());
    }

    // A new window never takes the name of a file in the project folder, a
    // file of the project itself or any other: it is refused, the folder
    // keeps every byte and the list stays as it was.
    void newScreenNeverReplacesAFile_data()
    {
        // `existing` tells what to put in the folder first: empty for nothing, a trailing "/" for
        // a folder, "a->b" for a link a to b, and otherwise a plain file.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("message");
        const QString own = QStringLiteral("%1 is a file of the project itself: choose another file name for the window.");
        const QString taken = QStringLiteral("A file %1 is in the project folder already: choose another file name for the window.");
        QTest::newRow("the alarm file") << "alarm" << "alarm.xml" << own.arg(QStringLiteral("alarm.xml"));
        // The names of the project's own files are refused even while no such file exists. Here
        // nothing is put in the folder, so looking for the file on disk alone would let "history"
        // through, and a later save could meet the screen's file.
        QTest::newRow("the history file before it is written") << "history" << "" << own.arg(QStringLiteral("history.xml"));
        QTest::newRow("the project file") << "zqrun.xml" << "zqrun.xml" << own.arg(QStringLiteral("zqrun.xml"));
        QTest::newRow("the screen list") << "hmiwindow" << "" << own.arg(QStringLiteral("hmiwindow.xml"));
        QTest::newRow("a user's own file") << "other" << "other.xml" << taken.arg(QStringLiteral("other.xml"));
        QTest::newRow("an unlisted screen") << "old.xml" << "old.xml" << taken.arg(QStringLiteral("old.xml"));
        // An existence check that follows links calls a dangling link absent. Writing to link.xml
        // would then create nowhere.xml, so the link itself has to count as taken.
        QTest::newRow("a link to nowhere") << "link" << "link.xml->nowhere.xml" << taken.arg(QStringLiteral("link.xml"));
        QTest::newRow("a folder") << "folder.xml" << "folder.xml/" << taken.arg(QStringLiteral("folder.xml"));
    }

    void newScreenNeverReplacesAFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(QString, message);
        // The same rows go through both ways of adding a screen, which must refuse with the same
        // text. Each pass has a new folder, so the second finds nothing left by the first.
        for (const bool imported : { false, true }) {
            Setup s;
            const QString source = s.f.filePath(QStringLiteral("elsewhere/source.xml"));
            QVERIFY(QDir().mkpath(s.f.filePath(QStringLiteral("elsewhere"))));
            QVERIFY(s.f.writeFile(source, "<hmiwidget/>"));
            if (existing.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(s.f.filePath(existing)));
            else if (existing.contains(QLatin1String("->")))
                QVERIFY(QFile::link(existing.section(QStringLiteral("->"), 1), s.f.filePath(existing.section(QStringLiteral("->"), 0, 0))));
            else if (!existing.isEmpty())
                QVERIFY(s.f.writeFile(existing, "<" + existing.toLatin1() + " kept=\"1\"/>\n"));
            // Taken after the import source and the existing entry are in place, so a difference
            // at the end can only come from the dialog.
            const QMap<QString, QByteArray> before = folderBytes(s.f.dir.path());
            if (imported) {
                import dialog(&s.f.host.parent, s.project);
                s.f.gui->paths.enqueue(source);
                dialog.fileview();
                QString file = typed;
                // The import dialog adds ".xml" even to a name that has it (see "suffix typed" in
                // importCases), while the new form does not. Taking it off brings "zqrun.xml" to
                // "zqrun", so both dialogs aim at the same file.
                field<QLineEdit>(&dialog, "txtScreenFileName")->setText(file.remove(QStringLiteral(".xml")));
                dialog.Accept();
                QCOMPARE(dialog.result(), int(QDialog::Rejected));
            } else {
                NewForm dialog(&s.f.host, &s.f.host.parent, s.project);
                fillNewForm(&dialog, QStringLiteral("S"), typed);
                dialog.accept();
                QCOMPARE(dialog.result(), int(QDialog::Rejected));
            }
            QCOMPARE(s.f.gui->texts(), QStringList{ message });
            QCOMPARE(s.manager->table()->rowCount(), 0);
            QCOMPARE(folderBytes(s.f.dir.path()), before);
            // Needed beside the snapshot as a direct check that nothing was written through the
            // link.
            QVERIFY(!QFileInfo::exists(s.f.filePath(QStringLiteral("nowhere.xml"))));
            QVERIFY(s.f.host.opened.isEmpty());
            QVERIFY(!s.project->isModified());
        }
    }

    void newFormFileNames_data()
    {
        // ".xml" is added unless the typed name already holds it, wherever it stands and in lower
        // case only. So "Main.XML" becomes "Main.XML.xml", while "a.xml.bak" is left as typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("created");
        QTest::newRow("plain") << "Main" << "Main.xml";
        QTest::newRow("suffix") << "Main.xml" << "Main.xml";
        QTest::newRow("upper suffix") << "Main.XML" << "Main.XML.xml";
        QTest::newRow("inner suffix") << "a.xml.bak" << "a.xml.bak";
    }

    void newFormFileNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, created);
        Setup s;
        NewForm dialog(&s.f.host, nullptr, s.project);
        fillNewForm(&dialog, QStringLiteral("S"), typed);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The three places that know the name must agree: the dialog's answer, the file on disk
        // and the entry in the list.
        QCOMPARE(dialog.createdFileName(), created);
        QVERIFY(QFileInfo::exists(s.f.filePath(created)));
        QCOMPARE(s.manager->screenFileNames(), QStringList{ created });
    }

    void newFormWindowSize_data()
    {
        // right and bottom are the width and height of the new window. Mode 1 swaps them, so 800
        // by 480 becomes 480 by 800. A model that is not in the catalogue falls back to 1024 by
        // 768, which is swapped in the same way.
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("bottom");
        QTest::newRow("wide horizontal") << "Wide" << 0 << "800" << "480";
        QTest::newRow("wide vertical") << "Wide" << 1 << "480" << "800";
        QTest::newRow("unknown horizontal") << "Unknown" << 0 << "1024" << "768";
        QTest::newRow("unknown vertical") << "Unknown" << 1 << "768" << "1024";
    }

    void newFormWindowSize()
    {
        QFETCH(QString, model);
        QFETCH(int, mode);
        QFETCH(QString, right);
        QFETCH(QString, bottom);
        Setup s;
        s.project->setHmiType(model);
        s.project->setDisplayMode(mode);
        NewForm dialog(&s.f.host, nullptr, s.project);
        fillNewForm(&dialog, QStringLiteral("S"), QStringLiteral("s"));
        dialog.accept();
        // The file must equal the template for the expected size. As both sides come from the same
        // function, the checks after it look into the text itself: 11 CRLF line ends, and the two
        // numbers in their properties.
        const QByteArray expected = newScreenTemplate(right.toInt(), bottom.toInt()).toUtf8();
        QCOMPARE(s.f.readFile(QStringLiteral("s.xml")), expected);
        QCOMPARE(expected.count("\r\n"), 11);
        QVERIFY(expected.contains("<property name=\"right\" type=\"short\" value=\"" + right.toLatin1() + "\"/>\r\n"));
        QVERIFY(expected.contains("<property name=\"bottom\" type=\"short\" value=\"" + bottom.toLatin1() + "\"/>\r\n"));
    }

    void newFormRefusals_data()
    {
        // One refusal per row, against a list that holds "Old" with old.xml. The name and the file
        // are checked separately: either one being listed is enough to refuse, with the same
        // message.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "f" << "Please input window name!";
        QTest::newRow("no file") << "N" << "" << "Please input the filename of window!";
        QTest::newRow("listed name") << "Old" << "other" << "Window has already existed!";
        QTest::newRow("listed file") << "New" << "old.xml" << "Window has already existed!";
        QTest::newRow("directory") << "New" << "../up" << "The file name of a window can't hold a directory!";
    }

    void newFormRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, message);
        Setup s;
        s.manager->addScreen(QStringLiteral("Old"), QString(), QStringLiteral("old.xml"), false, true);
        NewForm dialog(&s.f.host, nullptr, s.project);
        fillNewForm(&dialog, name, file);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(s.f.gui->texts(), QStringList{ message });
        QCOMPARE(s.manager->table()->rowCount(), 1);
        // A refused dialog must not leave a file behind. The list file is absent as well, since
        // addScreen changes only the table until the project is saved.
        QCOMPARE(QDir(s.f.dir.path()).entryList(QDir::Files), QStringList());
    }

    void newFormUnwritableFileIsNotListed()
    {
        Setup s;
        // The project folder does not exist, so the screen's file cannot be created. The screen
        // may be listed only after its file was written, or the list would name a screen that is
        // not there.
        s.project->setProjectPath(s.f.filePath(QStringLiteral("no-such-dir")));
        NewForm dialog(&s.f.host, nullptr, s.project);
        fillNewForm(&dialog, QStringLiteral("S"), QStringLiteral("s"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(s.manager->table()->rowCount(), 0);
    }

    void importCopiesIntoProject()
    {
        Setup s;
        // The name has two dots on purpose: the fields are filled with the part before the first
        // one, so "Pump.station.xml" gives "Pump" and the copy is called Pump.xml.
        const QString source = s.f.filePath(QStringLiteral("elsewhere/Pump.station.xml"));
        QDir().mkpath(s.f.filePath(QStringLiteral("elsewhere")));
        QVERIFY(s.f.writeFile(source, "<hmiwidget>pump</hmiwidget>"));
        import dialog(nullptr, s.project);
        QVERIFY(field<QCheckBox>(&dialog, "importDisplayOnStart")->isChecked());
        s.f.gui->paths.enqueue(source);
        dialog.fileview();
        QCOMPARE(field<QLineEdit>(&dialog, "txtScreenName")->text(), QStringLiteral("Pump"));
        QCOMPARE(field<QLineEdit>(&dialog, "txtScreenCaption")->text(), QStringLiteral("Pump"));
        QCOMPARE(field<QLineEdit>(&dialog, "txtScreenFileName")->text(), QStringLiteral("Pump"));

        // A cancelled second choice empties the path only.
        dialog.fileview();
        // No path was queued for the second call, which stands for a cancelled file dialog. The
        // path is lost and has to be chosen again before accepting, but the fields already filled
        // in are kept.
        QCOMPARE(field<QLineEdit>(&dialog, "filepath")->text(), QString());
        QCOMPARE(field<QLineEdit>(&dialog, "txtScreenName")->text(), QStringLiteral("Pump"));
        s.f.gui->paths.enqueue(source);
        dialog.fileview();
        field<QCheckBox>(&dialog, "chkDisable")->setChecked(true);
        dialog.Accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.projectCopyPath(), s.f.filePath(QStringLiteral("Pump.xml")));
        // The copy has the bytes of the source under the new name, placed directly in the project
        // folder.
        QCOMPARE(s.f.readFile(QStringLiteral("Pump.xml")), QByteArray("<hmiwidget>pump</hmiwidget>"));
        const QList<Row> listed = rows(s.manager);
        QCOMPARE(listed.size(), 1);
        QVERIFY(!listed[0].enable);
    }

    void importCases_data()
    {
        // rowsAfter includes the screen "Listed" added beforehand, so 1 means that nothing was
        // added. An empty screenFile does not mean an empty field: the test then types the listed
        // name with the free file name "x".
        QTest::addColumn<QString>("screenFile");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("chooseSource");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("suffix typed") << "Main.xml" << false << true << "" << 2;
        QTest::newRow("existing unlisted file")
            << "Kept" << true << true
            << "A file Kept.xml is in the project folder already: choose another file name for the window." << 1;
        QTest::newRow("listed name") << "" << false << true << "Screen name or file name already exist!" << 1;
        QTest::newRow("no source") << "Fresh" << false << false << "Can't copy the window file!" << 1;
        QTest::newRow("directory") << "../up" << false << true << "The file name of a window can't hold a directory!" << 1;
    }

    void importCases()
    {
        QFETCH(QString, screenFile);
        QFETCH(bool, existing);
        QFETCH(bool, chooseSource);
        QFETCH(QString, message);
        QFETCH(int, rowsAfter);
        Setup s;
        s.manager->addScreen(QStringLiteral("Listed"), QString(), QStringLiteral("listed.xml"), false, true);
        // The source lies in the project folder itself, but is imported under another name, so a
        // copy is still made.
        const QString source = s.f.filePath(QStringLiteral("src.xml"));
        QVERIFY(s.f.writeFile(source, "<hmiwidget>new</hmiwidget>"));
        if (existing)
            QVERIFY(s.f.writeFile(QStringLiteral("Kept.xml"), "old"));
        import dialog(nullptr, s.project);
        // Without this step the dialog has no source path, and accepting fails at the copy
        // although the name and file are free.
        if (chooseSource) {
            s.f.gui->paths.enqueue(source);
            dialog.fileview();
        }
        field<QLineEdit>(&dialog, "txtScreenName")->setText(screenFile.isEmpty() ? QStringLiteral("Listed")
                                                                                 : QStringLiteral("Name"));
        field<QLineEdit>(&dialog, "txtScreenFileName")->setText(screenFile.isEmpty() ? QStringLiteral("x") : screenFile);
        dialog.Accept();
        QCOMPARE(s.f.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
        QCOMPARE(dialog.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(s.manager->table()->rowCount(), rowsAfter);
        // A typed suffix is not recognised here, unlike in NewForm: "Main.xml" is stored as
        // Main.xml.xml.
        if (screenFile == QLatin1String("Main.xml"))
            QCOMPARE(s.f.readFile(QStringLiteral("Main.xml.xml")), QByteArray("<hmiwidget>new</hmiwidget>"));
        if (existing)
            QCOMPARE(s.f.readFile(QStringLiteral("Kept.xml")), QByteArray("old"));
    }

    // A screen file that lies in the project folder unlisted is listed
    // again by importing that very file: nothing is copied or replaced.
    void importOfAnUnlistedScreenListsItAgain()
    {
        Setup s;
        QVERIFY(s.f.writeFile(QStringLiteral("old.xml"), "<hmiwidget>old</hmiwidget>"));
        import dialog(&s.f.host.parent, s.project);
        // The file's own name fills the fields, so the target is the source itself. That one case
        // is exempt from the refusal of files already in the folder, which "existing unlisted
        // file" in importCases meets.
        s.f.gui->paths.enqueue(s.f.filePath(QStringLiteral("old.xml")));
        dialog.fileview();
        dialog.Accept();
        QCOMPARE(s.f.gui->texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.manager->screenFileNames(), QStringList{ QStringLiteral("old.xml") });
        // Copying a file onto itself could empty it or fail, so the bytes are checked to be the
        // old ones.
        QCOMPARE(s.f.readFile(QStringLiteral("old.xml")), QByteArray("<hmiwidget>old</hmiwidget>"));
        QVERIFY(s.project->isModified());
    }

    void importEmptyFieldsAndInPlace()
    {
        Setup s;
        import dialog(nullptr, s.project);
        // Turned off before the first Accept() and left so for the whole test; the box is on by
        // default.
        field<QCheckBox>(&dialog, "importDisplayOnStart")->setChecked(false);
        dialog.Accept();
        field<QLineEdit>(&dialog, "txtScreenName")->setText(QStringLiteral("N"));
        dialog.Accept();
        // The fields are checked in order, name before file, and one call reports one fault: the
        // first Accept() complains of the name, the second, with a name typed, of the file. Both
        // leave the dialog usable.
        QCOMPARE(s.f.gui->texts(), QStringList({ QStringLiteral("Screen Name can't be empty!"),
                                                 QStringLiteral("Screen  File Name can't be empty!") }));
        field<QLineEdit>(&dialog, "txtScreenFileName")->setText(QStringLiteral("F"));
        dialog.Accept();
        // With the box off and no source chosen, the dialog ends as accepted although no row and
        // no file were added. In importCases a missing source is refused, with the box left on.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.manager->table()->rowCount(), 0);
        QCOMPARE(QDir(s.f.dir.path()).entryList(QDir::Files), QStringList());
    }
};

// Supplies main() with an application object, which the widgets need. The .moc include after it
// brings in the meta-object code, as a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(tst_ProjectScreenManager)
#include "tst_projectmgmt_screenmgr.moc"
