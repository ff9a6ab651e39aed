// The editors of HMI names and scripts: the event-script dialog with its
// pickers, the variable and file editors (the chosen file is copied into
// the project folder), the script-function dialog over its catalogue and
// the picture library over its catalogue and picture folders.

#include "propertyeditortestkit.h"

#include "hmieventeditor.h"
#include "hmifuncdlg.h"
#include "hmivareditor.h"
#include "installationdirectory.h"
#include "picturedisplay.h"
#include "qhmiproject.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

using namespace petest;
using namespace qdesigner_internal;

namespace {

// Makes missing folders first, since QFile does not create them. The result is true only when the
// file opened and took the whole content, so wrap the call in QVERIFY.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty array both for an empty file and for one that cannot be opened, so compare with a
// content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The extension of the path decides the picture format. The fill is needed because a new QImage
// has undefined pixels.
void writePicture(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path);
}

// An installation folder of the test's own for the catalogues.
struct Installation
{
    // The directory is a setting for the whole process, so no more than one Installation should be
    // alive at a time. The member dir is already made when this body runs.
    Installation() { installation::setDirectory(dir.path()); }
    // Uses a folder that exists already, such as the test data. path() still refers to the
    // temporary folder and is of no use with this constructor.
    explicit Installation(const QString &path) { installation::setDirectory(path); }
    // Clears the setting before dir removes its folder, so the next test does not go on with a
    // folder that is gone.
    ~Installation() { installation::setDirectory(QString()); }

    // Joined without a separator, so the relative path has to begin with a slash.
    QString path(const QString &relative) const { return dir.path() + relative; }

    QTemporaryDir dir;
};

// A project open in the core, in a folder of its own.
struct OpenProject
{
    // The tests hand no project to the editors. Having this object alive is what makes a project
    // open for them.
    OpenProject()
    {
        auto *project = new QHmiProject(designer.core.get());
        // The path is set before the core gets the project, so the project is complete when it is
        // made known.
        project->setProjectPath(folder.path());
        designer.core->setHmiProject(project);
    }

    QString file(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }

    Designer designer;
    QTemporaryDir folder;
};

QTextEdit *scriptEdit(HmiEventEditorDlg *dialog)
{
    return dialog->findChild<QTextEdit *>(QStringLiteral("textEditEventCode"));
}

// Clicks a button by its object name. A wrong name gives null, and the call through it would crash
// the test.
void clickButton(QDialog *dialog, const char *name)
{
    dialog->findChild<QPushButton *>(QLatin1String(name))->click();
}

// Texts in row order, so one comparison checks number, order and names.
QStringList rows(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Two entries share the description "Pipes" but have different folders. The tests expect one
// category of that name, with the pictures of the first folder.
const char *const pictureCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<pictures>
    <display name="pipes" description="Pipes" filepath="/pictures/pipes/"/>
    <display name="copy" description="Pipes" filepath="/pictures/other/"/>
    <display name="valves" description="Valves" filepath="/pictures/valves/"/>
</pictures>
)";

// Looks at the direct children of the root alone and gives null when the description is not
// listed. The first match wins.
QTreeWidgetItem *categoryItem(picturedisplay &dialog, const QString &description)
{
    for (int i = 0; i < dialog.tree->rootItem->childCount(); ++i) {
        if (dialog.tree->rootItem->child(i)->text(0) == description)
            return dialog.tree->rootItem->child(i);
    }
    return nullptr;
}

} // namespace

class tst_PropEditorHmiEditors : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void eventScriptAccepted_data();
    void eventScriptAccepted();
    void eventScriptCancelled();
    void eventScriptInsertions();

    void variablePicked();
    void fileCopiedIntoTheProject();
    void fileAlreadyInTheProject();
    void fileOverwriteAsked_data();
    void fileOverwriteAsked();
    void fileWithoutProject();
    void fileThatCannotBeCopied();
    void fileFromTheGraphicsLibrary();

    void functionCatalogue();
    void functionCatalogueForms_data();
    void functionCatalogueForms();
    void functionCatalogueMissing();

    void pictureLibrary();
    void pictureLibraryKeepsOrReleases();
    void pictureCatalogueFaults_data();
    void pictureCatalogueFaults();

    void installedCatalogues();
};

void tst_PropEditorHmiEditors::cleanup()
{
    // The categories sit in one holder for the whole process and outlive a dialog closed with
    // Select. If they stayed, the next test would see the catalogue of this one.
    SystemPicture::instance()->releaseCategories();
}

// ---------------------------------------------------------------- event scripts

void tst_PropEditorHmiEditors::eventScriptAccepted_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("emitted");
    QTest::newRow("typed") << "" << "a=1;" << "a=1;";
    // An empty typed text means that the handler leaves the script as it was; the start text is
    // still reported.
    QTest::newRow("unchanged") << "b=2;" << QString() << "b=2;";
    // A text that starts with "<" goes in as HTML. The script is plain text, so the words stay and
    // the bold is lost.
    QTest::newRow("formatting dropped") << "" << "<b>bold</b> text" << "bold text";
}

void tst_PropEditorHmiEditors::eventScriptAccepted()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, emitted);

    HmiEventEditorButton button(start);
    QCOMPARE(button.text(), QStringLiteral("Change Event Code"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QSignalSpy changed(&button, &HmiEventEditorButton::eventCodeChanged);
    ModalScript script;
    // The text is captured by value, as the handler is stored first and runs later, when the
    // dialog opens.
    script.accept<HmiEventEditorDlg>([typed](HmiEventEditorDlg *d) {
        if (typed.startsWith(QLatin1Char('<')))
            scriptEdit(d)->setHtml(typed);
        else if (!typed.isEmpty())
            scriptEdit(d)->setPlainText(typed);
    });
    // Returns when the dialog has closed, so the report can be counted on the next line.
    emit button.pressed();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), emitted);
    QCOMPARE(button.eventCode(), emitted);
}

void tst_PropEditorHmiEditors::eventScriptCancelled()
{
    HmiEventEditorButton button(QStringLiteral("keep;"));
    QSignalSpy changed(&button, &HmiEventEditorButton::eventCodeChanged);
    ModalScript script;
    // The handler closes the dialog itself and returns the matching result, where accept() of the
    // script would have accepted it.
    script.onDialog<HmiEventEditorDlg>([](HmiEventEditorDlg *d) {
        scriptEdit(d)->setPlainText(QStringLiteral("lost"));
        d->reject();
        return int(QDialog::Rejected);
    });
    emit button.pressed();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(button.eventCode(), QStringLiteral("keep;"));
    // A code set from outside is not a user's edit and must not be reported.
    button.setEventCode(QStringLiteral("set"));
    QCOMPARE(changed.size(), 0);
}

void tst_PropEditorHmiEditors::eventScriptInsertions()
{
    // The dialog is not run modally; its buttons are clicked directly on the object.
    HmiEventEditorDlg dialog(QStringLiteral("x="));
    QTextEdit *edit = scriptEdit(&dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Event edit"));

    // Without a project's pickers the buttons do nothing.
    clickButton(&dialog, "btnVar");
    clickButton(&dialog, "btnScreen");
    QCOMPARE(edit->toPlainText(), QStringLiteral("x="));

    // From here on the pickers are there. The clicks above came first on purpose, and the recorded
    // modes below show that they reached no picker.
    RegisteredPickers pickers;
    ModalScript script;
    // Insertions go in at the cursor, so it has to stand behind "x=".
    edit->moveCursor(QTextCursor::End);
    clickButton(&dialog, "btnVar");
    // The name picked gets a "$" in front, the mark of a variable in a script: "x=" and
    // "plant.level" make "x=$plant.level".
    QCOMPARE(edit->toPlainText(), QStringLiteral("x=$plant.level"));
    QCOMPARE(pickers.rtdb.modes, QList<int>{ 3 });

    edit->insertPlainText(QStringLiteral(";open("));
    clickButton(&dialog, "btnScreen");
    // A screen name goes in as it is, without the "$".
    QCOMPARE(edit->toPlainText(), QStringLiteral("x=$plant.level;open(Main"));
    QCOMPARE(pickers.screens.modes, QList<int>{ 1 });
    // An empty screen name, or no pick, inserts nothing.
    pickers.screens.picked.clear();
    clickButton(&dialog, "btnScreen");
    // Result 0 means that nothing was picked. The name is filled again on the next line, so the
    // result alone can be the reason that nothing is inserted.
    pickers.screens.result = 0;
    pickers.screens.picked = QStringLiteral("Other");
    clickButton(&dialog, "btnScreen");
    QCOMPARE(edit->toPlainText(), QStringLiteral("x=$plant.level;open(Main"));

    // A selection is replaced by a function's text.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(0);
    // Keeping the anchor at 0 while moving to 1 selects the first character, the "x".
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection takes effect only when the cursor is set
    // back.
    edit->setTextCursor(cursor);
    script.onDialog<HmiFuncDlg>([](HmiFuncDlg *d) {
        // Stands for a chosen function: the event dialog reads this field after the nested dialog
        // has been accepted.
        d->funcOutput = QStringLiteral("y");
        d->done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    clickButton(&dialog, "btnFunction");
    QCOMPARE(edit->toPlainText(), QStringLiteral("y=$plant.level;open(Main"));

    // An accepted pick with an empty name still inserts the "$".
    pickers.rtdb.picked.clear();
    // The cursor still stands where the function's text went in, so it is moved back to the end.
    edit->moveCursor(QTextCursor::End);
    clickButton(&dialog, "btnVar");
    QVERIFY(edit->toPlainText().endsWith(QLatin1Char('$')));
    QCOMPARE(script.unexpected, 0);
}

// ---------------------------------------------------------------- names

void tst_PropEditorHmiEditors::variablePicked()
{
    HmiVarEditor editor(QStringLiteral("plant.flow"));
    auto *edit = editor.findChild<QLineEdit *>();
    auto *button = editor.findChild<QToolButton *>();
    QCOMPARE(edit->text(), QStringLiteral("plant.flow"));
    QCOMPARE(button->text(), QStringLiteral("..."));
    QCOMPARE(button->width(), 20);
    QSignalSpy changed(&editor, &HmiVarEditor::varNameChanged);

    // No picker is registered yet, so the click must leave the name alone and report nothing.
    button->click();
    QCOMPARE(changed.size(), 0);

    RegisteredPickers pickers;
    button->click();
    QCOMPARE(edit->text(), QStringLiteral("plant.level"));
    QCOMPARE(editor.varName(), QStringLiteral("plant.level"));
    // One pick gives one report, although it also changes the text of the line edit.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("plant.level"));

    // The picker keeps its name but reports no pick, so the count must not move.
    pickers.rtdb.result = 0;
    button->click();
    QCOMPARE(changed.size(), 1);

    // Typing reports every keystroke.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("a.b"));
    // Two reports were there, no: one from the pick, one from clearing the field and three from
    // the keys "a", "." and "b" make five.
    QCOMPARE(changed.size(), 5);
    QCOMPARE(changed.constLast().at(0).toString(), QStringLiteral("a.b"));
}

void tst_PropEditorHmiEditors::fileCopiedIntoTheProject()
{
    OpenProject project;
    // The chosen file lies outside the project folder, which is what makes a copy necessary.
    QTemporaryDir source;
    const QString chosen = source.filePath(QStringLiteral("valve.bmp"));
    QVERIFY(writeFile(chosen, "BM-valve"));

    HmiFileEditor editor{ QString() };
    auto *button = editor.findChild<QToolButton *>();
    QCOMPARE(button->width(), 30);
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    const QList<QAction *> actions = button->menu()->actions();
    // The first action opens the file dialog and the second the graphics library. The tests reach
    // them by these positions.
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Select Graphic Library..."));

    QSignalSpy changed(&editor, &HmiFileEditor::fileNameChanged);
    ModalScript script;
    script.chooseFile(chosen);
    actions.at(0)->trigger();
    // Nothing follows the bar, as an editor without a file name has no start path to offer.
    QCOMPARE(script.fileRequests, QStringList{ QStringLiteral("Choose a File|") });
    // The value is the bare name and not the path, since the file is now found in the project
    // folder.
    QCOMPARE(editor.fileName(), QStringLiteral("valve.bmp"));
    QCOMPARE(editor.text(), QStringLiteral("valve.bmp"));
    QCOMPARE(readFile(project.file(QStringLiteral("valve.bmp"))), QByteArray("BM-valve"));
    // A file that is copied in gives two reports. The last one carries the final name, which the
    // next line checks.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.constLast().at(0).toString(), QStringLiteral("valve.bmp"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(project.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "valve.bmp" });

    // A cancelled file dialog changes nothing.
    script.chooseFile(QString());
    actions.at(0)->trigger();
    QCOMPARE(changed.size(), 2);
    // The project had no file of that name, so there was nothing to ask about.
    QVERIFY(script.messages.isEmpty());
}

void tst_PropEditorHmiEditors::fileAlreadyInTheProject()
{
    OpenProject project;
    // The content "own" tells whether the file was written again or lost.
    QVERIFY(writeFile(project.file(QStringLiteral("valve.bmp")), "own"));
    HmiFileEditor editor(QStringLiteral("valve.bmp"));
    QSignalSpy changed(&editor, &HmiFileEditor::fileNameChanged);
    ModalScript script;

    // Named as it is, and named another way: the same file is not copied
    // onto itself, and nothing is asked.
    editor.applySelectedFile(project.file(QStringLiteral("valve.bmp")));
    // The folder has to exist, or "sub/.." would lead nowhere on systems that follow a path step
    // by step.
    QDir().mkpath(project.file(QStringLiteral("sub")));
    editor.applySelectedFile(project.folder.path() + QStringLiteral("/sub/../valve.bmp"));
    // One report for each of the two calls, although the name stayed the same.
    QCOMPARE(changed.size(), 2);
    QVERIFY(script.messages.isEmpty());
    QCOMPARE(readFile(project.file(QStringLiteral("valve.bmp"))), QByteArray("own"));
    QCOMPARE(editor.fileName(), QStringLiteral("valve.bmp"));
}

void tst_PropEditorHmiEditors::fileOverwriteAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("signalCount");
    // Cancel refuses the copy and not the choice: the editor takes the name all the same, and it
    // then means the file already in the project.
    QTest::newRow("cancel keeps the project's file") << int(QMessageBox::Cancel) << QByteArray("old") << 1;
    // Here the copy replaces the content, and the choice is reported twice, as with any file that
    // is copied in.
    QTest::newRow("ok replaces it") << int(QMessageBox::Ok) << QByteArray("new") << 2;
}

void tst_PropEditorHmiEditors::fileOverwriteAsked()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, content);
    QFETCH(int, signalCount);

    OpenProject project;
    QTemporaryDir source;
    // Both files have the same name but different content, so reading the project's file shows
    // which of them won.
    QVERIFY(writeFile(project.file(QStringLiteral("valve.bmp")), "old"));
    QVERIFY(writeFile(source.filePath(QStringLiteral("valve.bmp")), "new"));
    HmiFileEditor editor(QStringLiteral("other.bmp"));
    QSignalSpy changed(&editor, &HmiFileEditor::fileNameChanged);
    ModalScript script;
    // The answer is queued first, because the question opens inside applySelectedFile.
    script.answer(static_cast<QMessageBox::StandardButton>(answer));
    editor.applySelectedFile(source.filePath(QStringLiteral("valve.bmp")));
    QCOMPARE(script.messages, QStringList{ QStringLiteral("File already exists.Are you sure to overwrite?") });
    QCOMPARE(script.messageTitles, QStringList{ QStringLiteral("Property Editor") });
    QCOMPARE(readFile(project.file(QStringLiteral("valve.bmp"))), content);
    // Holds for both answers, while the number of reports tells them apart.
    QCOMPARE(editor.fileName(), QStringLiteral("valve.bmp"));
    QCOMPARE(changed.size(), signalCount);
}

void tst_PropEditorHmiEditors::fileWithoutProject()
{
    // A designer with no project set: there is no folder to copy into, so just the name is taken.
    Designer designer;
    QTemporaryDir source;
    QVERIFY(writeFile(source.filePath(QStringLiteral("pump.png")), "png"));
    HmiFileEditor editor{ QString() };
    editor.applySelectedFile(source.filePath(QStringLiteral("pump.png")));
    QCOMPARE(editor.fileName(), QStringLiteral("pump.png"));
    // A name without a folder is taken as it stands, even though no such file exists.
    editor.applySelectedFile(QStringLiteral("plain-name.png"));
    QCOMPARE(editor.fileName(), QStringLiteral("plain-name.png"));
    QCOMPARE(QDir(source.path()).entryList(QDir::Files), QStringList{ "pump.png" });

    // A path that names a folder gives no file name to take.
    QSignalSpy changed(&editor, &HmiFileEditor::fileNameChanged);
    // Three ways to name a folder: a slash at the end leaves an empty file name, and ".." and "."
    // are not names of files. The earlier value has to stay for each.
    for (const QString &folder : { source.path() + QLatin1Char('/'), source.filePath(QStringLiteral("..")),
                                   QStringLiteral(".") }) {
        editor.applySelectedFile(folder);
        QCOMPARE(editor.fileName(), QStringLiteral("plain-name.png"));
    }
    QCOMPARE(changed.size(), 0);
}

// A file that cannot be copied is reported and the value stays; the
// project's file of that name is kept whole.
void tst_PropEditorHmiEditors::fileThatCannotBeCopied()
{
    OpenProject project;
    // A file of that name is already there, so the question about overwriting comes first and the
    // failure after it.
    QVERIFY(writeFile(project.file(QStringLiteral("gone.bmp")), "kept"));
    HmiFileEditor editor(QStringLiteral("before.bmp"));
    QSignalSpy changed(&editor, &HmiFileEditor::fileNameChanged);
    ModalScript script;
    script.answer(QMessageBox::Ok);
    editor.applySelectedFile(QStringLiteral("/nonexistent-folder/gone.bmp"));
    // The first message is the question, answered with OK, and the second reports the failed copy.
    QCOMPARE(script.messages.size(), 2);
    QVERIFY(script.messages.at(1).contains(QStringLiteral("could not be copied")));
    QCOMPARE(editor.fileName(), QStringLiteral("before.bmp"));
    QCOMPARE(editor.text(), QStringLiteral("before.bmp"));
    QCOMPARE(changed.size(), 0);
    // The answer was OK, yet the old file is whole: it must not be removed or emptied before the
    // new content is known to be there.
    QCOMPARE(readFile(project.file(QStringLiteral("gone.bmp"))), QByteArray("kept"));
}

void tst_PropEditorHmiEditors::fileFromTheGraphicsLibrary()
{
    OpenProject project;
    Installation installation;
    const QString picture = installation.path(QStringLiteral("/pictures/pipes/elbow.png"));
    // The picture lies in the installation folder, outside the project, so the choice has to lead
    // to a copy.
    writePicture(picture);
    HmiFileEditor editor{ QString() };
    ModalScript script;
    // Sets the path and accepts, as a choice in the library would; walking its tree is left to the
    // tests of the library.
    script.onDialog<picturedisplay>([picture](picturedisplay *d) {
        d->picturePath = picture;
        d->accept();
        return int(QDialog::Accepted);
    });
    editor.findChild<QToolButton *>()->menu()->actions().at(1)->trigger();
    QCOMPARE(editor.fileName(), QStringLiteral("elbow.png"));
    QVERIFY(QFile::exists(project.file(QStringLiteral("elbow.png"))));
    QCOMPARE(script.unexpected, 0);
}

// ---------------------------------------------------------------- functions

void tst_PropEditorHmiEditors::functionCatalogue()
{
    // The catalogue comes from the test data folder, which the environment variable has to name
    // when the test is run.
    Installation installation(QString::fromLocal8Bit(qgetenv("PF_PROPEDITOR_DATA")));
    HmiFuncDlg dialog;
    auto *groups = dialog.findChild<QListWidget *>(QStringLiteral("funcTypeList"));
    auto *functions = dialog.findChild<QListWidget *>(QStringLiteral("funcList"));
    auto *description = dialog.findChild<QPlainTextEdit *>(QStringLiteral("despEdit"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Function"));
    // Groups with the same name are not merged: the third row is a second "G1" with functions of
    // its own.
    QCOMPARE(rows(groups), QStringList({ "G1", "G2", "G1" }));
    // No group is current in a new dialog, so no functions are listed.
    QCOMPARE(functions->count(), 0);

    groups->setCurrentRow(1);
    QCOMPARE(rows(functions), QStringList({ "f3", "quiet" }));
    functions->setCurrentRow(0);
    // The line break in the description is kept.
    QCOMPARE(description->toPlainText(), QStringLiteral("Third function\nof two lines"));

    // Another group: the list is new, the description stays, and OK warns
    // until a function of it is chosen.
    groups->setCurrentRow(2);
    QCOMPARE(rows(functions), QStringList{ "again" });
    QCOMPARE(description->toPlainText(), QStringLiteral("Third function\nof two lines"));
    ModalScript script;
    // Gives the result a known value, so the check below shows that accept() only warned and did
    // not finish the dialog.
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(script.messages, QStringList{ QStringLiteral("Please select a function!") });
    QCOMPARE(script.messageTitles, QStringList{ QStringLiteral("Warning") });

    // Going back to the group clears the earlier choice, so the function is chosen again before
    // accept().
    groups->setCurrentRow(1);
    functions->setCurrentRow(0);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The output text of the function is handed back, not its name.
    QCOMPARE(dialog.funcOutput, QStringLiteral("f3($a)"));

    // A fresh dialog for a function that has no output text. It can be accepted, and the result is
    // then empty.
    HmiFuncDlg quiet;
    quiet.findChild<QListWidget *>(QStringLiteral("funcTypeList"))->setCurrentRow(1);
    quiet.findChild<QListWidget *>(QStringLiteral("funcList"))->setCurrentRow(1);
    quiet.accept();
    QCOMPARE(quiet.result(), int(QDialog::Accepted));
    QCOMPARE(quiet.funcOutput, QString());
}

void tst_PropEditorHmiEditors::functionCatalogueForms_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<int>("functionsOfFirst");

    // With no whitespace between the elements, a reader that expects a text node there and skips
    // it would miss every other element.
    QTest::newRow("written without whitespace")
        << QByteArray("<hmifuncs><functiongroup name=\"A\"><function name=\"a1\" output=\"a1()\"/>"
                      "<function name=\"a2\"/></functiongroup><functiongroup name=\"B\"/></hmifuncs>")
        << QStringList({ "A", "B" }) << 2;
    // The catalogue need not be the root element; it is found inside another one.
    QTest::newRow("catalogue inside another element")
        << QByteArray("<config>\n <hmifuncs>\n  <functiongroup name=\"A\">\n   <function name=\"a1\"/>\n"
                      "  </functiongroup>\n </hmifuncs>\n</config>\n")
        << QStringList{ "A" } << 1;
    // The function "b1" is not closed before its group ends, which is an XML error. What was read
    // up to there stays, the group B that had been begun included.
    QTest::newRow("broken after the first group")
        << QByteArray("<hmifuncs>\n <functiongroup name=\"A\">\n  <function name=\"a1\"/>\n </functiongroup>\n"
                      " <functiongroup name=\"B\">\n  <function name=\"b1\">\n </functiongroup>\n</hmifuncs>\n")
        << QStringList({ "A", "B" }) << 1;
    // The function "deep" lies inside an element that is not known, so it is skipped with it and
    // the count is 1 and not 2.
    QTest::newRow("other elements are passed over")
        << QByteArray("<hmifuncs><note/><functiongroup name=\"A\"><comment><function name=\"deep\"/></comment>"
                      "<function name=\"a1\"/></functiongroup></hmifuncs>")
        << QStringList{ "A" } << 1;
}

void tst_PropEditorHmiEditors::functionCatalogueForms()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, groups);
    QFETCH(int, functionsOfFirst);

    Installation installation;
    // Written before the dialog is made, as the dialog reads the catalogue while it is
    // constructed.
    QVERIFY(writeFile(installation.path(QStringLiteral("/config/hmifuncs.xml")), xml));
    HmiFuncDlg dialog;
    QStringList names;
    // qAsConst keeps the range loop from detaching the Qt container, which would copy it.
    for (const HmiFuncGroup &group : qAsConst(dialog.funcGroups))
        names.append(group.name);
    QCOMPARE(names, groups);
    // constFirst() needs a list that is not empty. The comparison above makes sure of it, as each
    // row expects at least one group.
    QCOMPARE(dialog.funcGroups.constFirst().functions.size(), functionsOfFirst);
}

void tst_PropEditorHmiEditors::functionCatalogueMissing()
{
    Installation installation;
    const QString path = installation.path(QStringLiteral("/config/hmifuncs.xml"));
    // Announced before the dialog is made, because the warning comes while it reads. Qt Test fails
    // the test if the message does not come. The inner quotes are those that qWarning() puts round
    // a streamed QString.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("\"The file %1 could not be opened.\"").arg(path)));
    HmiFuncDlg dialog;
    QVERIFY(dialog.funcGroups.isEmpty());
    QCOMPARE(dialog.findChild<QListWidget *>(QStringLiteral("funcTypeList"))->count(), 0);
    ModalScript script;
    // With no groups there is nothing to choose, so OK warns as it does for a missing choice.
    dialog.accept();
    QCOMPARE(script.messages, QStringList{ QStringLiteral("Please select a function!") });
}

// ---------------------------------------------------------------- pictures

void tst_PropEditorHmiEditors::pictureLibrary()
{
    Installation installation;
    QVERIFY(writeFile(installation.path(QStringLiteral("/config/picturedisplay.xml")), pictureCatalogue));
    // Written with "b" first, so the order checked below is that of the names and not of writing.
    writePicture(installation.path(QStringLiteral("/pictures/pipes/b.png")));
    writePicture(installation.path(QStringLiteral("/pictures/pipes/a.png")));
    // Shows that a category lists all files of its folder, not just the pictures.
    QVERIFY(writeFile(installation.path(QStringLiteral("/pictures/pipes/notes.txt")), "not a picture"));

    picturedisplay dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Graphics Library"));
    QCOMPARE(dialog.tree->topLevelItemCount(), 1);
    QCOMPARE(dialog.tree->rootItem->text(0), QStringLiteral("Graphics Library"));
    QStringList categories;
    for (int i = 0; i < dialog.tree->rootItem->childCount(); ++i)
        categories.append(dialog.tree->rootItem->child(i)->text(0));
    // The second "Pipes" entry of the catalogue adds no category.
    QCOMPARE(categories, QStringList({ "Pipes", "Valves" }));

    dialog.tree->setCurrentItem(categoryItem(dialog, QStringLiteral("Pipes")));
    // These are the files of the first "Pipes" folder. The other folder is not even there.
    QCOMPARE(rows(dialog.area), QStringList({ "a.png", "b.png", "notes.txt" }));
    QVERIFY(!dialog.area->item(0)->icon().isNull());

    // The root lists nothing, and Select then warns.
    dialog.tree->setCurrentItem(dialog.tree->rootItem);
    QCOMPARE(dialog.area->count(), 0);
    ModalScript script;
    // select() is what the Select button stands for. With no picture current it warns and leaves
    // the dialog open.
    dialog.select();
    QCOMPARE(script.messages, QStringList{ QStringLiteral("Please select a picture!") });
    QCOMPARE(script.messageTitles, QStringList{ QStringLiteral("Error") });

    dialog.tree->setCurrentItem(categoryItem(dialog, QStringLiteral("Pipes")));
    // The row is made current first, as a real double click would do before its signal comes.
    dialog.area->setCurrentRow(1);
    emit dialog.area->itemDoubleClicked(dialog.area->item(1));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The full path, put together from the installation folder, the folder in the catalogue and
    // the file name.
    QCOMPARE(dialog.picturePath, installation.path(QStringLiteral("/pictures/pipes/b.png")));
}

void tst_PropEditorHmiEditors::pictureLibraryKeepsOrReleases()
{
    Installation installation;
    QVERIFY(writeFile(installation.path(QStringLiteral("/config/picturedisplay.xml")), pictureCatalogue));
    writePicture(installation.path(QStringLiteral("/pictures/valves/v1.png")));
    {
        picturedisplay dialog(nullptr);
        dialog.tree->setCurrentItem(categoryItem(dialog, QStringLiteral("Valves")));
        dialog.area->setCurrentRow(0);
        // Closing with Select is what keeps the categories in the shared holder for the next
        // dialog.
        dialog.select();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // After Select the categories stay as they were read.
    writePicture(installation.path(QStringLiteral("/pictures/valves/v2.png")));
    {
        picturedisplay dialog(nullptr);
        // The tree is filled from the holder. The new picture v2.png is on the disk by now but was
        // not there when the category was read.
        QCOMPARE(dialog.tree->rootItem->childCount(), 2);
        dialog.tree->setCurrentItem(categoryItem(dialog, QStringLiteral("Valves")));
        QCOMPARE(rows(dialog.area), QStringList{ "v1.png" });
        // Escape closes without a choice and lets the categories go.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Escape leaves no path behind, so a caller cannot mistake it for a choice.
        QVERIFY(dialog.picturePath.isEmpty());
        QVERIFY(SystemPicture::instance()->categories().isEmpty());
    }
    {
        picturedisplay dialog(nullptr);
        dialog.tree->setCurrentItem(categoryItem(dialog, QStringLiteral("Valves")));
        // The holder was emptied by Escape, so this dialog reads the folder again and finds both
        // pictures.
        QCOMPARE(rows(dialog.area), QStringList({ "v1.png", "v2.png" }));
        dialog.findChild<QPushButton *>()->parentWidget();
        QPushButton *close = nullptr;
        // The button is found by its text, and the check after the loop catches a changed caption.
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Close"))
                close = button;
        }
        QVERIFY(close);
        close->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(SystemPicture::instance()->categories().isEmpty());
        // Close empties the tree as well as the holder, so no item stays for a category that has
        // been let go.
        QCOMPARE(dialog.tree->rootItem->childCount(), 0);
    }
}

void tst_PropEditorHmiEditors::pictureCatalogueFaults_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("error");

    QTest::newRow("written without whitespace")
        << QByteArray("<pictures><display name=\"a\" description=\"A\" filepath=\"/a/\"/>"
                      "<display name=\"b\" description=\"B\" filepath=\"/b/\"/></pictures>")
        << QStringList({ "A", "B" }) << QString();
    // Reading stops at the attribute that is not known. The category it belongs to is kept, but
    // "B" behind it is not reached.
    QTest::newRow("unexpected attribute keeps its category")
        << QByteArray("<pictures>\n <display name=\"a\" description=\"A\" size=\"9\" filepath=\"/a/\"/>\n"
                      " <display name=\"b\" description=\"B\" filepath=\"/b/\"/>\n</pictures>\n")
        << QStringList{ "A" } << "Unexpected attribute <size>";
    // The category read before the unknown element stays in the list.
    QTest::newRow("unexpected element")
        << QByteArray("<pictures>\n <display name=\"a\" description=\"A\" filepath=\"/a/\"/>\n <image/>\n</pictures>\n")
        << QStringList{ "A" } << "Unexpected element <image>";
    QTest::newRow("wrong root") << QByteArray("<images/>") << QStringList() << "Unexpected element <images>";
    // An empty content means that no file is written at all. The message ends in a path that
    // differs from run to run, so just its start is expected.
    QTest::newRow("missing file") << QByteArray() << QStringList() << "Can't open file: ";
}

void tst_PropEditorHmiEditors::pictureCatalogueFaults()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, categories);
    QFETCH(QString, error);

    Installation installation;
    if (!xml.isEmpty())
        QVERIFY(writeFile(installation.path(QStringLiteral("/config/picturedisplay.xml")), xml));
    picturedisplay dialog(nullptr);
    QStringList shown;
    for (int i = 0; i < dialog.tree->rootItem->childCount(); ++i)
        shown.append(dialog.tree->rootItem->child(i)->text(0));
    QCOMPARE(shown, categories);
    // The error text belongs to the shared holder and not to the dialog, which shows the
    // categories it got all the same.
    const QString text = SystemPicture::instance()->errorText;
    // With no error expected the text has to be empty. A contains() with an empty string would be
    // true for any text and prove nothing.
    if (error.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        QVERIFY2(text.contains(error), qPrintable(text));
}

// ---------------------------------------------------------------- installed catalogues

// The catalogues the designer is installed with read whole: every function
// hands back a text, every category lists pictures that load.
void tst_PropEditorHmiEditors::installedCatalogues()
{
    // The catalogues come from the source tree, whose folder the environment variable has to name
    // when the test is run.
    Installation installation(QString::fromLocal8Bit(qgetenv("PF_SOURCE_DIR"))
                              + QStringLiteral("/formparts/propertyeditor/installed"));
    // Asked for after the installation folder is set, because the name is made from it.
    QFile functionFile(HmiFuncDlg::catalogueFileName());
    QVERIFY2(functionFile.open(QIODevice::ReadOnly), qPrintable(functionFile.fileName()));
    // Counts the function elements with a reader of the test's own, as a figure to hold against
    // what the dialog has read.
    QXmlStreamReader xml(&functionFile);
    int elements = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("function"))
            ++elements;
    }
    // atEnd() is also true after an error, so without this check a broken catalogue would end the
    // loop early and give too small a count.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    HmiFuncDlg functions;
    QVERIFY(functions.funcGroups.size() >= 2);
    int read = 0;
    for (const HmiFuncGroup &group : qAsConst(functions.funcGroups)) {
        QVERIFY(!group.name.isEmpty());
        QVERIFY(!group.functions.isEmpty());
        for (const HmiFuncInfo &function : group.functions) {
            QVERIFY(!function.name.isEmpty());
            // The text put into a script has to be a call of the function: for a function "f" it
            // starts with "f(".
            QVERIFY2(function.output.startsWith(function.name + QLatin1Char('(')), qPrintable(function.output));
            QVERIFY2(function.description.startsWith(function.name + QLatin1Char('(')),
                     qPrintable(function.description));
            ++read;
        }
    }
    // The dialog passes over functions inside unknown elements and stops at an error. Either would
    // make its count smaller than the number of elements.
    QCOMPARE(read, elements);

    picturedisplay pictures(nullptr);
    SystemPicture *holder = SystemPicture::instance();
    // A fault in the catalogue would leave the categories read before it, so the error text is
    // checked before they are counted.
    QVERIFY2(holder->errorText.isEmpty(), qPrintable(holder->errorText));
    QVERIFY(pictures.tree->rootItem->childCount() >= 2);
    for (int i = 0; i < pictures.tree->rootItem->childCount(); ++i) {
        pictures.tree->setCurrentItem(pictures.tree->rootItem->child(i));
        // Without this an empty category would pass, as the loop below would not run at all.
        QVERIFY(pictures.area->count() > 0);
        for (int row = 0; row < pictures.area->count(); ++row) {
            pictures.area->setCurrentRow(row);
            pictures.select();
            // The picture is loaded from the path that select() gave, so both the path and the
            // file are checked. An image that cannot be read is null.
            QVERIFY2(!QImage(pictures.picturePath).isNull(), qPrintable(pictures.picturePath));
            // One dialog serves all the pictures, so its result is put back before the next
            // choice.
            pictures.setResult(QDialog::Rejected);
        }
    }
}

// Picture and widget classes need the application object that this makes before it runs the slots.
QTEST_MAIN(tst_PropEditorHmiEditors)
#include "tst_propeditor_hmieditors.moc"
