/*
 * Runs the application-font registry, its list widget and its dialog against real font files and
 * checks results, error texts and saved settings. The registry is one process-wide object, so what
 * one test loads would show up in the next unless cleanup() unloads it. Tests that need files copy
 * fonts into a fresh temporary folder, load them through the manager or by clicking widget
 * buttons, then compare the registered paths and model rows in load order. Dialog answers are
 * scripted in advance on an object handed to the widget, so no test waits for a user.
 */
#include "fonts/appfontdialog.h"
#include "shellpartstest.h"

#include <QtTest/QtTest>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

namespace {

// Both files must be installed at these exact paths; initTestCase() skips the whole test
// otherwise.
const char dejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char dejaVuSerif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// A folder with good.ttf and serif.ttf (real fonts), Good.ttf (the same
// font under a name that differs in case only) and bad.ttf (no font).
struct FontFolder {
    // Deletes the folder and its files when the struct goes out of scope, which is before
    // cleanup() runs, so fonts can still be registered after their files are gone.
    QTemporaryDir dir;
    QString good, serif, goodUpper, bad;

    FontFolder()
    {
        good = dir.filePath(QStringLiteral("good.ttf"));
        serif = dir.filePath(QStringLiteral("serif.ttf"));
        // Needs a case-sensitive file system. QFile::copy does not overwrite, so elsewhere this
        // name would simply lead to good.ttf.
        goodUpper = dir.filePath(QStringLiteral("Good.ttf"));
        bad = dir.filePath(QStringLiteral("bad.ttf"));
        QFile::copy(QLatin1String(dejaVuSans), good);
        QFile::copy(QLatin1String(dejaVuSerif), serif);
        QFile::copy(QLatin1String(dejaVuSans), goodUpper);
        // The local QFile closes when the constructor ends, so the text is on disk before a test
        // tries to load it as a font.
        QFile file(bad);
        if (file.open(QIODevice::WriteOnly))
            file.write("this is not a font at all, only some text that looks like nothing");
    }
};

// Unloads whatever a test left in the registry.
void clearRegistry()
{
    AppFontManager &manager = AppFontManager::instance();
    QString error;
    // Index 0 is removed over and over because the list shrinks with each removal. A refused
    // removal ends the loop, which would otherwise run forever on the same entry.
    while (!manager.fonts().isEmpty()) {
        if (!manager.removeFontAt(0, &error))
            break;
    }
}

// Lists the paths in registry order, so a comparison with the result checks the order of loading
// as well as the content.
QStringList registeredPaths()
{
    QStringList paths;
    for (const AppFontManager::Entry &entry : AppFontManager::instance().fonts())
        paths.append(entry.path);
    return paths;
}

} // namespace

class tst_ShellPartsFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { shellparts::clearSettings(); }
    // Qt Test calls this even after a failed check has left a test early, so fonts do not leak
    // into the next test or data row.
    void cleanup() { clearRegistry(); }

    void addFontFile();
    void addRefused_data();
    void addRefused();
    void removeRefused();
    void saveAndRestore();
    void widgetAddsFiles();
    void widgetRemovesSelected();
    void widgetRemoveAll();
    void widgetRemovalFailureKeepsRow();
    void dialogFrame();

private:
    // Looks the view up by object name and gives null if the widget has no such child, so the
    // names used here and in button() must match those set in the widget.
    static QTreeView *view(AppFontWidget *w) { return w->findChild<QTreeView *>(QStringLiteral("fontView")); }
    static QToolButton *button(AppFontWidget *w, const char *name)
    {
        return w->findChild<QToolButton *>(QLatin1String(name));
    }
};

void tst_ShellPartsFonts::initTestCase()
{
    // Comes before the first init(), so that clearing the settings acts on the private store.
    shellparts::usePrivateSettingsStore();
    // A skip in initTestCase() skips the test functions too, so none of them has to check for the
    // fonts again.
    if (!QFile::exists(QLatin1String(dejaVuSans)) || !QFile::exists(QLatin1String(dejaVuSerif)))
        QSKIP("the DejaVu fonts are not installed");
}

void tst_ShellPartsFonts::addFontFile()
{
    FontFolder folder;
    QString error;
    // The manager's id doubles as the QFontDatabase application font id, which is why it can be
    // passed to applicationFontFamilies() below.
    const int id = AppFontManager::instance().addFontFile(folder.good, &error);
    QVERIFY2(id >= 0, qPrintable(error));
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("DejaVu Sans")));
    // Another file whose name differs in case only is another entry.
    QVERIFY(AppFontManager::instance().addFontFile(folder.goodUpper, &error) >= 0);
    QCOMPARE(registeredPaths(), (QStringList{ QFileInfo(folder.good).absoluteFilePath(),
                                              QFileInfo(folder.goodUpper).absoluteFilePath() }));
    // Loading the second file must neither move the first entry nor change its id.
    QCOMPARE(AppFontManager::instance().fonts().front().id, id);

    QVERIFY(AppFontManager::instance().removeFontFile(QFileInfo(folder.good).absoluteFilePath(), &error));
    // Qt gives an empty family list for an id that is no longer loaded, so this shows the font
    // left Qt's database and not just the manager's list.
    QVERIFY(QFontDatabase::applicationFontFamilies(id).isEmpty());
    QCOMPARE(registeredPaths().size(), 1);
}

// The %1 in a message stands for the path exactly as the caller passed it; addRefused() fills it
// in.
void tst_ShellPartsFonts::addRefused_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("loaded already") << "again" << "The font file '%1' is already loaded.";
    QTest::newRow("loaded already, relative") << "relative" << "The font file '%1' is already loaded.";
    QTest::newRow("folder") << "folder" << "'%1' is not a file.";
    QTest::newRow("missing") << "missing" << "'%1' is not a file.";
    QTest::newRow("no font") << "bad" << "The font file '%1' could not be loaded.";
}

void tst_ShellPartsFonts::addRefused()
{
    QFETCH(QString, which);
    QFETCH(QString, message);
    FontFolder folder;
    QString error;
    // Loaded up front so that the "again" and "relative" rows have something to collide with.
    QVERIFY(AppFontManager::instance().addFontFile(folder.good, &error) >= 0);
    // The current folder is process-wide state, so the old one is remembered here and set again
    // after the call under test.
    const QString savedCurrent = QDir::currentPath();
    QString path;
    if (which == QLatin1String("again")) {
        path = folder.good;
    } else if (which == QLatin1String("relative")) {
        QDir::setCurrent(folder.dir.path());
        // A different spelling of the path to good.ttf, so a plain comparison with the registered
        // absolute path would miss the duplicate.
        path = QStringLiteral("./sub/../good.ttf");
        // The system resolves "sub/.." through a real folder. Without it the path would lead
        // nowhere and the row would be refused as missing, not as loaded already.
        QDir(folder.dir.path()).mkdir(QStringLiteral("sub"));
    } else if (which == QLatin1String("folder")) {
        path = folder.dir.path();
    } else if (which == QLatin1String("missing")) {
        path = folder.dir.filePath(QStringLiteral("gone.ttf"));
    } else {
        path = folder.bad;
    }
    const QStringList before = registeredPaths();
    QCOMPARE(AppFontManager::instance().addFontFile(path, &error), -1);
    QDir::setCurrent(savedCurrent);
    // The message quotes the path as given: the relative row expects './sub/../good.ttf', not the
    // absolute path.
    QCOMPARE(error, message.arg(path));
    QCOMPARE(registeredPaths(), before);
}

void tst_ShellPartsFonts::removeRefused()
{
    FontFolder folder;
    QString error;
    AppFontManager &manager = AppFontManager::instance();
    QVERIFY(manager.addFontFile(folder.good, &error) >= 0);
    // The three ways to remove a font, by id, by path and by index, have their own error texts,
    // and a refusal leaves the entry in place.
    QVERIFY(!manager.removeFontById(123456, &error));
    QCOMPARE(error, QStringLiteral("'123456' is not a valid font id."));
    // The path must be the registered one as it stands.
    QVERIFY(!manager.removeFontFile(QStringLiteral("good.ttf"), &error));
    QCOMPARE(error, QStringLiteral("There is no loaded font matching the id 'good.ttf'."));
    // One entry is loaded, so 0 is the only valid index and 1 is just past the end.
    QVERIFY(!manager.removeFontAt(1, &error));
    QCOMPARE(error, QStringLiteral("'1' is not a valid font index."));
    QCOMPARE(manager.fonts().size(), 1);
}

void tst_ShellPartsFonts::saveAndRestore()
{
    QScopedPointer<QDesignerFormEditorInterface> core(shellparts::createCore());
    // Saving an empty registry still writes the key, with an empty list as its value.
    AppFontWidget::save(core->settingsManager(), QStringLiteral("AppFonts"));
    {
        QSettings settings;
        QVERIFY(settings.contains(QStringLiteral("AppFonts/fontFiles")));
        QVERIFY(settings.value(QStringLiteral("AppFonts/fontFiles")).toStringList().isEmpty());
    }

    FontFolder folder;
    QString error;
    QVERIFY(AppFontManager::instance().addFontFile(folder.good, &error) >= 0);
    QVERIFY(AppFontManager::instance().addFontFile(folder.serif, &error) >= 0);
    // Copied before clearRegistry() empties the list, since the checks after the restore need both
    // paths: good.ttf first, serif.ttf last.
    const QStringList saved = registeredPaths();
    AppFontWidget::save(core->settingsManager(), QStringLiteral("AppFonts"));
    QCOMPARE(QSettings().value(QStringLiteral("AppFonts/fontFiles")).toStringList(), saved);
    // Puts the registry in the state of a new session, so that what restore() loads can come only
    // from the settings.
    clearRegistry();

    // A file deleted since is reported on the debug output and dropped.
    QVERIFY(QFile::remove(folder.good));
    // Must be set up before restore(). Qt Test also fails the test if the announced message never
    // arrives.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("'%1' is not a file.").arg(saved.front())));
    AppFontWidget::restore(core->settingsManager(), QStringLiteral("AppFonts"));
    QCOMPARE(registeredPaths(), QStringList{ saved.back() });
    // Restoring leaves the settings alone as far as this test goes; it is the next save that drops
    // the deleted file from the stored list.
    AppFontWidget::save(core->settingsManager(), QStringLiteral("AppFonts"));
    QCOMPARE(QSettings().value(QStringLiteral("AppFonts/fontFiles")).toStringList(), QStringList{ saved.back() });
}

void tst_ShellPartsFonts::widgetAddsFiles()
{
    FontFolder folder;
    shellparts::ScriptedDialogGui gui;
    // The bad file stands between two good ones, to show that a failure does not stop the files
    // after it: three picked, one error box, two registered.
    gui.openFiles = QStringList{ folder.good, folder.bad, folder.serif };
    gui.answers = { QMessageBox::Ok };
    // The gui object is declared before the widget, so it outlives the widget that points to it.
    AppFontWidget widget(nullptr, &gui);
    button(&widget, "addButton")->click();
    QCOMPARE(gui.openFileArguments, (QStringList{ "Add Font Files", QString(), "Font files (*.ttf)" }));
    QCOMPARE(gui.questions.size(), 1);
    QCOMPARE(gui.questions.front().icon, QMessageBox::Critical);
    QCOMPARE(gui.questions.front().title, QStringLiteral("Error Adding Fonts"));
    QCOMPARE(gui.questions.front().text, QStringLiteral("The font file '%1' could not be loaded.").arg(folder.bad));
    QCOMPARE(registeredPaths().size(), 2);

    QAbstractItemModel *model = view(&widget)->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fonts"));
    // The model has two levels: font files at the top, named without their suffix, and the
    // families of a file as its children.
    const QModelIndex file = model->index(0, 0);
    QCOMPARE(file.data().toString(), QStringLiteral("good"));
    QCOMPARE(file.data(Qt::ToolTipRole).toString(), QFileInfo(folder.good).absoluteFilePath());
    QVERIFY(model->rowCount(file) >= 1);
    const QModelIndex family = model->index(0, 0, file);
    QCOMPARE(family.data().toString(), QStringLiteral("DejaVu Sans"));
    // Families cannot be selected, so a selection holds file rows, which are what the remove
    // button works on.
    QVERIFY(!(model->flags(family) & Qt::ItemIsSelectable));
    QVERIFY(model->flags(file) & Qt::ItemIsSelectable);

    // A new widget shows the registry as it is.
    AppFontWidget again(nullptr, &gui);
    QCOMPARE(view(&again)->model()->rowCount(), 2);
}

void tst_ShellPartsFonts::widgetRemovesSelected()
{
    FontFolder folder;
    QString error;
    // The rows follow the order of loading: 0 is good, 1 is Good, 2 is serif.
    QVERIFY(AppFontManager::instance().addFontFile(folder.good, &error) >= 0);
    QVERIFY(AppFontManager::instance().addFontFile(folder.goodUpper, &error) >= 0);
    QVERIFY(AppFontManager::instance().addFontFile(folder.serif, &error) >= 0);
    shellparts::ScriptedDialogGui gui;
    AppFontWidget widget(nullptr, &gui);
    QTreeView *tree = view(&widget);
    QToolButton *remove = button(&widget, "removeButton");
    QVERIFY(!remove->isEnabled());
    QItemSelectionModel *selection = tree->selectionModel();
    // Rows 0 and 2 are chosen with a gap between them. Removing row 0 first moves serif from 2 to
    // 1, so code that went on using the old numbers would miss it; exactly "Good" must remain.
    selection->select(tree->model()->index(0, 0), QItemSelectionModel::Select);
    selection->select(tree->model()->index(2, 0), QItemSelectionModel::Select);
    QVERIFY(remove->isEnabled());
    remove->click();
    QCOMPARE(tree->model()->rowCount(), 1);
    QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("Good"));
    QCOMPARE(registeredPaths(), QStringList{ QFileInfo(folder.goodUpper).absoluteFilePath() });
    // Removing selected fonts asks for no confirmation, unlike removing them all.
    QVERIFY(gui.questions.isEmpty());

    // A change that only deselects disables the button.
    selection->select(tree->model()->index(0, 0), QItemSelectionModel::Select);
    QVERIFY(remove->isEnabled());
    selection->select(tree->model()->index(0, 0), QItemSelectionModel::Deselect);
    QVERIFY(!remove->isEnabled());
}

void tst_ShellPartsFonts::widgetRemoveAll()
{
    shellparts::ScriptedDialogGui gui;
    {
        AppFontWidget empty(nullptr, &gui);
        button(&empty, "removeAllButton")->click();
        QVERIFY(gui.questions.isEmpty()); // nothing to ask about
    }
    FontFolder folder;
    QString error;
    QVERIFY(AppFontManager::instance().addFontFile(folder.good, &error) >= 0);
    QVERIFY(AppFontManager::instance().addFontFile(folder.serif, &error) >= 0);
    AppFontWidget widget(nullptr, &gui);
    // Answers are used in order: the first click gets No and changes nothing, the second gets Yes
    // and empties both registry and view.
    gui.answers = { QMessageBox::No, QMessageBox::Yes };
    button(&widget, "removeAllButton")->click();
    QCOMPARE(gui.questions.size(), 1);
    QCOMPARE(gui.questions.front().title, QStringLiteral("Remove Fonts"));
    QCOMPARE(gui.questions.front().text, QStringLiteral("Would you like to remove all fonts?"));
    QCOMPARE(gui.questions.front().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(gui.questions.front().defaultButton, QMessageBox::No);
    QCOMPARE(registeredPaths().size(), 2);
    button(&widget, "removeAllButton")->click();
    QVERIFY(registeredPaths().isEmpty());
    QCOMPARE(view(&widget)->model()->rowCount(), 0);
}

void tst_ShellPartsFonts::widgetRemovalFailureKeepsRow()
{
    FontFolder folder;
    QString error;
    QVERIFY(AppFontManager::instance().addFontFile(folder.good, &error) >= 0);
    const int serifId = AppFontManager::instance().addFontFile(folder.serif, &error);
    QVERIFY(serifId >= 0);
    shellparts::ScriptedDialogGui gui;
    // Yes confirms the removal, Ok closes the error box that follows it.
    gui.answers = { QMessageBox::Yes, QMessageBox::Ok };
    // Built while both fonts are loaded, so its model has two rows before the registry changes.
    AppFontWidget widget(nullptr, &gui);
    // The registry loses the second font behind the widget's back.
    QVERIFY(AppFontManager::instance().removeFontById(serifId, &error));
    button(&widget, "removeAllButton")->click();
    QCOMPARE(gui.questions.size(), 2);
    QCOMPARE(gui.questions.at(1).title, QStringLiteral("Error Removing Fonts"));
    // The id in the text shows that the widget removes by id. Good.ttf's row goes, while serif's
    // id is refused and its row stays although the registry is empty by then.
    QCOMPARE(gui.questions.at(1).text, QStringLiteral("'%1' is not a valid font id.").arg(serifId));
    QCOMPARE(view(&widget)->model()->rowCount(), 1);
    QCOMPARE(view(&widget)->model()->index(0, 0).data().toString(), QStringLiteral("serif"));
    QVERIFY(registeredPaths().isEmpty());
}

void tst_ShellPartsFonts::dialogFrame()
{
    shellparts::ScriptedDialogGui gui;
    // QPointer turns null when the dialog is deleted, which is how the end of the test can observe
    // it without touching freed memory.
    QPointer<AppFontDialog> dialog = new AppFontDialog(nullptr, &gui);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Additional Fonts"));
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->findChild<AppFontWidget *>());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    // Deletion may wait for the event loop, so the check is repeated while events are processed.
    QTRY_VERIFY(dialog.isNull()); // it deletes itself when closed
}

QTEST_MAIN(tst_ShellPartsFonts)
#include "tst_shellparts_fonts.moc"
