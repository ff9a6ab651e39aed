/*
 * Tests tool bar customisation at three levels: the model behind the manager, the byte state it
 * saves and restores, and the dialog that edits layouts. Tests start from a small window with
 * known tool bars and actions, change it through the model, a saved state or the dialog's buttons,
 * then compare the resulting layout. Many check two things: the model's own list, where a null
 * pointer stands for a separator, and the actions the tool bar widget really carries. Dialog tests
 * also check that edits stay pending until Apply or Ok is clicked.
 */
#include "toolbars/qttoolbardialog.h"
#include "toolbars/qttoolbarmanager.h"

#include <QtTest/QtTest>
#include <QtGui/QAction>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QWidgetAction>

// The manager treats actions of this class name as widget actions, which
// sit on one tool bar at a time.
class QToolBarWidgetAction : public QWidgetAction
{
    Q_OBJECT
public:
    using QWidgetAction::QWidgetAction;
};

namespace {

using Layout = QList<QAction *>;

// A main window with two default tool bars: "file" (a, separator, b) and
// "edit" (c, the widget action w), actions registered in "File" and "Edit",
// and a spare action d in "Edit".
struct Fixture {
    // The window is declared before the manager, so it is destroyed after it. The tool bars and
    // actions are its children and therefore stay alive while the manager is torn down.
    QMainWindow window;
    QtToolBarManager manager;
    QToolBar *file;
    QToolBar *edit;
    QAction *a, *b, *c, *d;
    QToolBarWidgetAction *w;

    // The tool bars are filled before they are registered, because registration takes their
    // current contents as the default layout and puts those actions in the given category. Filling
    // them later would leave the defaults empty.
    Fixture()
    {
        file = window.addToolBar(QStringLiteral("File"));
        file->setObjectName(QStringLiteral("file"));
        edit = window.addToolBar(QStringLiteral("Edit"));
        edit->setObjectName(QStringLiteral("edit"));
        a = makeAction("a");
        b = makeAction("b");
        c = makeAction("c");
        d = makeAction("d");
        w = new QToolBarWidgetAction(&window);
        w->setObjectName(QStringLiteral("w"));
        w->setText(QStringLiteral("W"));
        file->addAction(a);
        file->addSeparator();
        file->addAction(b);
        edit->addAction(c);
        edit->addAction(w);
        // The host window becomes the parent of custom tool bars. Without one, createCustomToolBar
        // returns null, as customToolBarNames shows.
        manager.setHostWindow(&window);
        manager.registerToolBar(file, QStringLiteral("File"));
        manager.registerToolBar(edit, QStringLiteral("Edit"));
        // This action is on no tool bar, so it has to be registered by itself before a layout may
        // use it.
        manager.registerAction(d, QStringLiteral("Edit"));
    }

    // Text and object name differ in case, "A" against "a", so a test can tell which of the two
    // was used to find or show an action. The window owns the action.
    QAction *makeAction(const char *name)
    {
        auto *action = new QAction(QString::fromLatin1(name).toUpper(), &window);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    }

    QtFullToolBarManager *model() const { return manager.fullManager(); }
    // The model's view of a tool bar, with nullptr for each separator. Compare it with shown() to
    // find out whether the model and the widget agree.
    Layout layout(QToolBar *toolBar) const { return model()->toolBarActions(toolBar); }

    // What the tool bar widget carries: object names, "|" for separators.
    static QStringList shown(QToolBar *toolBar)
    {
        QStringList names;
        const QList<QAction *> actions = toolBar->actions();
        for (QAction *action : actions)
            names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
        return names;
    }

    // A custom tool bar is recognised here by having no default layout in the model.
    QList<QToolBar *> customToolBars() const
    {
        QList<QToolBar *> result;
        const QList<QToolBar *> toolBars = model()->toolBars();
        for (QToolBar *toolBar : toolBars) {
            if (!model()->hasDefaultToolBar(toolBar))
                result.append(toolBar);
        }
        return result;
    }
};

// Spaces only group the digits for reading: a pair is one byte and eight digits are one big-endian
// 32-bit number, so "FE 00000001" gives five bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

// The class has no data members. The slots build what they need as locals, so no layout carries
// over from one test to the next.
class tst_ShellPartsToolBars : public QObject
{
    Q_OBJECT
private slots:
    // Registers the "designer" resources explicitly, since a linker may drop their automatic
    // registration when they come from a static library.
    void initTestCase() { Q_INIT_RESOURCE(designer); }

    // model
    void registration();
    void applyDropsDuplicatesKeepsSeparators();
    void applyCurrentLayoutTouchesNothing();
    void customToolBarNames();
    void deleteAndResetRules();
    void widgetActionMovesBetweenToolBars();
    void unregisterDefaultToolBar();
    void unregisterAction();

    // saved state
    void workedExampleBytes();
    void workedExampleRead();
    void stateRoundTrip();
    void stateRefused_data();
    void stateRefused();
    void wrongCustomMarkerKeepsDefaults();
    void titleUsedWhenObjectNameMissing();
    void customRecordNamingDefaultToolBar();

    // dialog
    void dialogShowsModel();
    void dialogAddRemoveMove();
    void dialogSeparatorsAndWidgetActions();
    void dialogNewRenameApply();
    void dialogRemoveCustom();
    void dialogRestoreDefaults();
    void dialogCancelDropsPending();
    void dialogDefaultRowsLocked();
};

// Category names come back sorted, "Edit" before "File", although "File" was registered first.
// Actions inside a category keep registration order, so d follows c and w.
void tst_ShellPartsToolBars::registration()
{
    Fixture f;
    QCOMPARE(f.model()->categoryNames(), (QStringList{ "Edit", "File" }));
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr, f.b }));
    // A second registration under another category changes nothing.
    f.manager.registerAction(f.a, QStringLiteral("Edit"));
    // Null and separator actions are ignored by registration, which is why the total below remains
    // 5: a, b, c, d and w.
    f.manager.registerAction(nullptr, QStringLiteral("Edit"));
    QAction separator;
    separator.setSeparator(true);
    f.manager.registerAction(&separator, QStringLiteral("Edit"));
    QCOMPARE(f.model()->categoryOfAction(f.a), QStringLiteral("File"));
    QCOMPARE(f.model()->actionsInCategory(QStringLiteral("File")), (Layout{ f.a, f.b }));
    QCOMPARE(f.model()->actionsInCategory(QStringLiteral("Edit")), (Layout{ f.c, f.w, f.d }));
    QCOMPARE(f.model()->registeredActions().size(), 5);
    QVERIFY(f.model()->isToolBarWidgetAction(f.w));
    QVERIFY(!f.model()->isToolBarWidgetAction(f.c));
    // A declared category exists even with no action in it, unlike one that appears through
    // registering an action.
    f.model()->declareCategory(QStringLiteral("Empty"));
    QVERIFY(f.model()->isCategory(QStringLiteral("Empty")));
    QVERIFY(f.model()->actionsInCategory(QStringLiteral("Empty")).isEmpty());
}

void tst_ShellPartsToolBars::applyDropsDuplicatesKeepsSeparators()
{
    Fixture f;
    QAction stranger;
    // The first b is kept and its two repeats go, and stranger goes because it was never
    // registered. Null entries are not treated as duplicates, so seven entries become b,
    // separator, separator, d.
    f.model()->applyToolBarActions(f.file, { f.b, nullptr, nullptr, f.b, &stranger, f.d, f.b });
    QCOMPARE(f.layout(f.file), (Layout{ f.b, nullptr, nullptr, f.d }));
    QCOMPARE(Fixture::shown(f.file), (QStringList{ "b", "|", "|", "d" }));
}

void tst_ShellPartsToolBars::applyCurrentLayoutTouchesNothing()
{
    Fixture f;
    f.model()->applyToolBarActions(f.file, { f.a, nullptr, f.b });
    // These are pointers, not names. If applying the same layout rebuilt the tool bar with a new
    // separator object, the comparison would fail even though the tool bar looked the same.
    QList<QAction *> before = f.file->actions();
    f.model()->applyToolBarActions(f.file, f.layout(f.file));
    QCOMPARE(f.file->actions(), before);
    QPointer<QAction> separator = before.at(1);
    // Dropping the separator from the layout must also delete its object. The guard is read with
    // no event loop in between, so a deferred deletion would not pass.
    f.model()->applyToolBarActions(f.file, { f.a });
    QVERIFY(separator.isNull()); // the manager's own separators go
}

// Object names end in the lowest free number, since saved states identify custom tool bars by
// these names and two must not share one.
void tst_ShellPartsToolBars::customToolBarNames()
{
    Fixture f;
    QToolBar *one = f.model()->createCustomToolBar(QStringLiteral("One"));
    QToolBar *two = f.model()->createCustomToolBar(QStringLiteral("Two"));
    QToolBar *three = f.model()->createCustomToolBar(QStringLiteral("Three"));
    QCOMPARE(one->objectName(), QStringLiteral("_Custom_Toolbar_1"));
    QCOMPARE(two->objectName(), QStringLiteral("_Custom_Toolbar_2"));
    QCOMPARE(three->objectName(), QStringLiteral("_Custom_Toolbar_3"));
    QCOMPARE(three->windowTitle(), QStringLiteral("Three"));
    QCOMPARE(three->parent(), &f.window);
    QPointer<QToolBar> gone = one;
    f.model()->deleteCustomToolBar(one);
    QVERIFY(gone.isNull());
    // With 2 and 3 still in use and 1 just freed, the next tool bar gets 1, not 4.
    QCOMPARE(f.model()->createCustomToolBar(QStringLiteral("Again"))->objectName(),
             QStringLiteral("_Custom_Toolbar_1"));

    QtFullToolBarManager hostless;
    QVERIFY(!hostless.createCustomToolBar(QStringLiteral("None")));
}

// Deleting applies to custom tool bars and resetting one tool bar applies to default ones; the
// opposite calls are silently ignored. Resetting everything does both: it deletes the custom tool
// bars and restores the defaults.
void tst_ShellPartsToolBars::deleteAndResetRules()
{
    Fixture f;
    QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
    f.model()->applyToolBarActions(custom, { f.d });
    f.model()->deleteCustomToolBar(f.file); // a default tool bar stays
    QVERIFY(f.model()->toolBars().contains(f.file));
    f.model()->resetToolBar(custom); // a custom one has no default
    QCOMPARE(f.layout(custom), (Layout{ f.d }));

    f.model()->applyToolBarActions(f.file, { f.b });
    f.model()->resetToolBar(f.file);
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr, f.b }));

    // An empty layout is valid and clears the tool bar, which gives the reset below something to
    // restore.
    f.model()->applyToolBarActions(f.edit, {});
    QPointer<QToolBar> guard = custom;
    f.model()->resetAllToolBars();
    QVERIFY(guard.isNull());
    QCOMPARE(f.layout(f.edit), (Layout{ f.c, f.w }));
    QCOMPARE(Fixture::shown(f.edit), (QStringList{ "c", "w" }));
}

// A widget action has one place at a time, so giving w to "file" must also change "edit", a tool
// bar the call does not name.
void tst_ShellPartsToolBars::widgetActionMovesBetweenToolBars()
{
    Fixture f;
    f.model()->applyToolBarActions(f.file, { f.a, f.w });
    QCOMPARE(f.layout(f.file), (Layout{ f.a, f.w }));
    QCOMPARE(f.layout(f.edit), (Layout{ f.c })); // taken from its owner
}

// A tool bar that leaves the manager gets its default contents back, so the custom b, d turns into
// a, separator, b again. Its default actions are unregistered with it, and the "File" category
// disappears because nothing is left in it.
void tst_ShellPartsToolBars::unregisterDefaultToolBar()
{
    Fixture f;
    f.model()->applyToolBarActions(f.file, { f.b, f.d });
    f.manager.unregisterToolBar(f.file);
    QVERIFY(!f.model()->toolBars().contains(f.file));
    QCOMPARE(Fixture::shown(f.file), (QStringList{ "a", "|", "b" }));
    QVERIFY(!f.model()->registeredActions().contains(f.a));
    QVERIFY(!f.model()->registeredActions().contains(f.b));
    QVERIFY(!f.model()->isCategory(QStringLiteral("File")));
    // The tool bar was showing d at the time, but d is not among its defaults and has its own
    // registration, so it survives.
    QVERIFY(f.model()->registeredActions().contains(f.d));
}

// Unregistering an action takes it out of the default layout, the custom layout, the stored
// defaults and its category. If the stored defaults kept it, a later reset would bring back an
// action the manager no longer knows.
void tst_ShellPartsToolBars::unregisterAction()
{
    Fixture f;
    QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
    f.model()->applyToolBarActions(custom, { f.b, f.d });
    f.manager.unregisterAction(f.b);
    // The separator before b stays, although it now ends the layout; removal does not tidy
    // separators.
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr }));
    QCOMPARE(f.layout(custom), (Layout{ f.d }));
    QCOMPARE(Fixture::shown(custom), (QStringList{ "d" }));
    QCOMPARE(f.model()->defaultToolBarActions().value(f.file), (Layout{ f.a, nullptr }));
    QCOMPARE(f.model()->actionsInCategory(QStringLiteral("File")), (Layout{ f.a }));
}

// Fixes the saved format byte for byte, so a change in the writer that would make stored layouts
// unreadable is noticed even if writing and reading still agree with each other.
void tst_ShellPartsToolBars::workedExampleBytes()
{
    QMainWindow window;
    QtToolBarManager manager;
    manager.setHostWindow(&window);
    QToolBar *file = window.addToolBar(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("file"));
    QAction a(QStringLiteral("A"));
    a.setObjectName(QStringLiteral("a"));
    file->addAction(&a);
    file->addSeparator();
    manager.registerToolBar(file, QStringLiteral("File"));
    // Reading the bytes in order: marker, the version passed in, FE, one default tool bar, its
    // name, two actions, then FD and no custom tool bars. A string is its length in bytes followed
    // by two-byte characters, so "file" has length 8. A separator is written as the null string,
    // length FFFFFFFF with no data.
    QCOMPARE(manager.saveState(6), hex("000000FF 00000006 FE 00000001 00000008 0066 0069 006C 0065 00000002 "
                                       "00000002 0061 FFFFFFFF FD 00000000"));

    // A custom record: object name, title, layout.
    QToolBar *custom = manager.fullManager()->createCustomToolBar(QStringLiteral("T"));
    manager.fullManager()->applyToolBarActions(custom, { &a });
    const QByteArray state = manager.saveState(6);
    // Builds the two-byte form of the name by putting a zero byte before each character. The name
    // has 17 characters, hence the length 00000022, which is 34 bytes.
    QByteArray name;
    for (char c : QByteArray("_Custom_Toolbar_1"))
        name.append('\0').append(c);
    // Comparing from the first FD byte onwards skips the default part checked above. That works
    // because no earlier byte in this state has the value FD.
    QCOMPARE(state.mid(state.indexOf(char(0xFD))),
             hex("FD 00000001 00000022") + name + hex("00000002 0054 00000001 00000002 0061"));
}

// The same bytes as in the writing test, read into a window that has more than they describe. A
// default tool bar missing from the state ends up with its default layout, and a custom one
// missing from it is deleted.
void tst_ShellPartsToolBars::workedExampleRead()
{
    Fixture f;
    QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
    QPointer<QToolBar> guard = custom;
    QVERIFY(f.manager.restoreState(hex("000000FF 00000006 FE 00000001 00000008 0066 0069 006C 0065 00000002 "
                                       "00000002 0061 FFFFFFFF FD 00000000"),
                                   6));
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr }));
    QCOMPARE(f.layout(f.edit), (Layout{ f.c, f.w }));
    QVERIFY(guard.isNull());
}

// Saves in one fixture and restores in another, so objects can be matched only by the names in the
// state, never by pointer.
void tst_ShellPartsToolBars::stateRoundTrip()
{
    QByteArray state;
    {
        Fixture f;
        f.model()->applyToolBarActions(f.file, { f.b, nullptr, f.d });
        QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
        // The widget action is put on the custom tool bar, so the restored "edit" has to come back
        // without it.
        f.model()->applyToolBarActions(custom, { f.w, nullptr, f.a });
        state = f.manager.saveState(6);
    }
    Fixture f;
    QVERIFY(f.manager.restoreState(state, 6));
    QCOMPARE(f.layout(f.file), (Layout{ f.b, nullptr, f.d }));
    QCOMPARE(f.layout(f.edit), (Layout{ f.c }));
    const QList<QToolBar *> customs = f.customToolBars();
    QCOMPARE(customs.size(), 1);
    QCOMPARE(customs.front()->objectName(), QStringLiteral("_Custom_Toolbar_1"));
    QCOMPARE(customs.front()->windowTitle(), QStringLiteral("Mine"));
    QCOMPARE(f.layout(customs.front()), (Layout{ f.w, nullptr, f.a }));
    // Saving again must give identical bytes, which also requires a stable order of tool bars in
    // the output.
    QCOMPARE(f.manager.saveState(6), state);
}

// Each row must be rejected as a whole. The rows cover wrong markers and versions, counts and
// lengths larger than the data, and valid states cut short.
void tst_ShellPartsToolBars::stateRefused_data()
{
    QTest::addColumn<QByteArray>("state");
    QByteArray good;
    {
        Fixture f;
        // This layout differs from the default, so if a truncated copy were applied in part, the
        // comparison with the earlier state would show it.
        f.model()->applyToolBarActions(f.file, { f.b });
        f.model()->applyToolBarActions(f.model()->createCustomToolBar(QStringLiteral("Mine")), { f.a });
        good = f.manager.saveState(6);
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other version") << hex("000000FF 00000005 FE 00000000 FD 00000000");
    QTest::newRow("no version marker") << hex("000000FE 00000006 FE 00000000 FD 00000000");
    QTest::newRow("no default marker") << hex("000000FF 00000006 FD 00000000 FD 00000000");
    // The count promises far more records than follow, so the reader has to stop at the end of the
    // data instead of relying on the number.
    QTest::newRow("huge default count") << hex("000000FF 00000006 FE 7FFFFFFF");
    QTest::newRow("huge action count") << hex("000000FF 00000006 FE 00000001 00000002 0066 7FFFFFFF 00000000");
    QTest::newRow("huge string") << hex("000000FF 00000006 FE 00000001 7FFFFFF0 0066");
    // Characters take two bytes each, so a string length of 3 cannot be valid.
    QTest::newRow("odd string length") << hex("000000FF 00000006 FE 00000001 00000003 006600 00000000 FD 00000000");
    // The cuts fall in different fields: 12 in the default tool bar count, which ends at byte 13,
    // 20 in the first tool bar's name, 30 in an action's length. The last two fall in the custom
    // record, one in the title "Mine" and one in the final action name, so even a late break must
    // leave the default tool bars alone.
    for (int cut : { 12, 20, 30, int(good.size()) - 12, int(good.size()) - 1 })
        QTest::addRow("truncated to %d", cut) << good.left(cut);
}

// A refused state must leave no trace. The saved bytes before and after cover the model, and the
// two shown() checks cover the widgets.
void tst_ShellPartsToolBars::stateRefused()
{
    QFETCH(QByteArray, state);
    Fixture f;
    QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
    f.model()->applyToolBarActions(custom, { f.d });
    const QByteArray before = f.manager.saveState(6);
    QVERIFY(!f.manager.restoreState(state, 6));
    QCOMPARE(f.manager.saveState(6), before);
    QCOMPARE(Fixture::shown(f.file), (QStringList{ "a", "|", "b" }));
    QCOMPARE(Fixture::shown(custom), (QStringList{ "d" }));
}

// The exception to refusing a state as a whole: the default part is complete, but FC stands where
// FD belongs. The call returns false, yet the default layout has been applied, and the custom tool
// bars are left as they were.
void tst_ShellPartsToolBars::wrongCustomMarkerKeepsDefaults()
{
    Fixture f;
    QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
    QVERIFY(!f.manager.restoreState(
        hex("000000FF 00000006 FE 00000001 00000008 0066 0069 006C 0065 00000001 00000002 0062 FC 00000000"), 6));
    QCOMPARE(f.layout(f.file), (Layout{ f.b }));
    QVERIFY(f.model()->toolBars().contains(custom));
}

// With empty object names the writer falls back to the tool bar's title and the action's text,
// "File" and "B". The reading fixture has its names set, to "file" and "b", so the lookup by name
// fails and the reader falls back in the same way.
void tst_ShellPartsToolBars::titleUsedWhenObjectNameMissing()
{
    QByteArray state;
    {
        Fixture f;
        f.file->setObjectName(QString());
        f.b->setObjectName(QString());
        f.model()->applyToolBarActions(f.file, { f.b });
        // The expected messages are part of the test: one that never arrives makes it fail. The
        // pointer value changes between runs, so a pattern is needed here.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "'objectName' not set for QToolBar 0x[0-9a-f]+ 'File', using "
                                             "'windowTitle' instead")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "'objectName' not set for QAction 0x[0-9a-f]+ 'B', using 'text'")));
        state = f.manager.saveState(6);
    }
    Fixture f;
    QTest::ignoreMessage(QtDebugMsg, "QtToolBarManager::restoreState(): cannot find a QAction named 'B', trying "
                                     "to match using 'text' instead.");
    QTest::ignoreMessage(QtDebugMsg, "QtToolBarManager::restoreState(): cannot find a QToolBar named 'File', "
                                     "trying to match using 'windowTitle' instead.");
    QVERIFY(f.manager.restoreState(state, 6));
    QCOMPARE(f.layout(f.file), (Layout{ f.b }));
}

// A custom record may name a tool bar that already exists. It then sets that tool bar's title and
// layout, and no second tool bar with the same object name is created.
void tst_ShellPartsToolBars::customRecordNamingDefaultToolBar()
{
    Fixture f;
    // A custom record that carries the object name of the default "edit".
    const QByteArray state = hex("000000FF 00000006 FE 00000000 FD 00000001 00000008 0065 0064 0069 0074 "
                                 "00000006 0045 0064 0021 00000001 00000002 0064");
    QVERIFY(f.manager.restoreState(state, 6));
    QCOMPARE(f.edit->windowTitle(), QStringLiteral("Ed!"));
    QCOMPARE(f.layout(f.edit), (Layout{ f.d }));
    QVERIFY(f.customToolBars().isEmpty());
}

// --- dialog ---------------------------------------------------------------

namespace {

// The dialog is a member of the derived struct, so it is destroyed before the manager and window
// in the base that it works on.
struct DialogFixture : Fixture {
    QtToolBarDialog dialog;
    QTreeWidget *tree;
    QListWidget *toolBarList;
    QListWidget *rows;

    DialogFixture()
    {
        // The manager is set before the dialog is shown, because showing it is what fills the
        // lists from the model.
        dialog.setManager(&manager);
        tree = dialog.findChild<QTreeWidget *>(QStringLiteral("actionTree"));
        toolBarList = dialog.findChild<QListWidget *>(QStringLiteral("toolBarList"));
        rows = dialog.findChild<QListWidget *>(QStringLiteral("currentToolBarList"));
        dialog.show();
    }

    QToolButton *button(const char *name) { return dialog.findChild<QToolButton *>(QLatin1String(name)); }
    void click(const char *name)
    {
        QToolButton *b = button(name);
        // A click on a disabled button would do nothing, and the test would fail later for no
        // clear reason, so the state is checked first. A failed check returns from this helper
        // only, not from the calling test.
        QVERIFY2(b && b->isEnabled(), name);
        b->click();
    }
    void clickBox(QDialogButtonBox::StandardButton which)
    {
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which)->click();
    }
    void selectToolBar(const QString &title)
    {
        const QList<QListWidgetItem *> items = toolBarList->findItems(title, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(title));
        toolBarList->setCurrentItem(items.front());
    }
    void selectAction(const QString &text)
    {
        // Actions sit below their category items, so the search has to be recursive. It finds
        // category items too, which the last test uses to select "Edit".
        const QList<QTreeWidgetItem *> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!items.isEmpty(), qPrintable(text));
        tree->setCurrentItem(items.front());
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < rows->count(); ++i)
            texts.append(rows->item(i)->text());
        return texts;
    }
    // The in-place editor of the tool-bar list, when one is open.
    QLineEdit *openEditor() const
    {
        // A closed editor can stay in the list as a hidden child until the event loop deletes it,
        // so only a visible one counts as open.
        const QList<QLineEdit *> editors = toolBarList->findChildren<QLineEdit *>();
        for (QLineEdit *editor : editors) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    QStringList toolBarTitles() const
    {
        QStringList texts;
        for (int i = 0; i < toolBarList->count(); ++i)
            texts.append(toolBarList->item(i)->text());
        return texts;
    }
};

// Must equal the text the dialog gives its separator items, both in the action tree and in the
// rows of a tool bar.
const QString sep = QStringLiteral("< S E P A R A T O R >");

} // namespace

// The tree holds the separator item first and then the categories in sorted order. Actions keep
// registration order within a category, so the blue child 1 of "Edit" is the widget action W,
// between C and D.
void tst_ShellPartsToolBars::dialogShowsModel()
{
    DialogFixture f;
    QCOMPARE(f.tree->topLevelItemCount(), 3);
    QCOMPARE(f.tree->topLevelItem(0)->text(0), sep);
    QCOMPARE(f.tree->topLevelItem(1)->text(0), QStringLiteral("Edit"));
    QCOMPARE(f.tree->topLevelItem(1)->childCount(), 3);
    QCOMPARE(f.tree->topLevelItem(1)->child(1)->foreground(0).color(), QColor(Qt::blue));
    QCOMPARE(f.toolBarTitles(), (QStringList{ "Edit", "File" }));
    QVERIFY(f.rows->currentItem()); // the first tool bar is shown
    f.selectToolBar(QStringLiteral("File"));
    QCOMPARE(f.rowTexts(), (QStringList{ "A", sep, "B" }));
    QCOMPARE(f.rows->currentRow(), 0);
}

// One long sequence in which each step starts from the rows and current row left by the one
// before, so steps cannot be reordered or removed independently.
void tst_ShellPartsToolBars::dialogAddRemoveMove()
{
    DialogFixture f;
    f.selectToolBar(QStringLiteral("File"));
    // Adding goes after the current row.
    f.selectAction(QStringLiteral("D"));
    f.click("rightButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "A", "D", sep, "B" }));
    QCOMPARE(f.rows->currentRow(), 1);
    // Adding the current row changes nothing; an action already there moves.
    f.click("rightButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "A", "D", sep, "B" }));
    // B is already in the list, so it is moved to just after the current row D instead of being
    // added twice.
    f.selectAction(QStringLiteral("B"));
    f.click("rightButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "A", "D", "B", sep }));
    // Up and down.
    f.click("upButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "A", "B", "D", sep }));
    f.rows->setCurrentRow(0);
    QVERIFY(!f.button("upButton")->isEnabled());
    f.click("downButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "B", "A", "D", sep }));
    // Removing the last row selects the new last one.
    f.rows->setCurrentRow(3);
    QVERIFY(!f.button("downButton")->isEnabled());
    f.click("leftButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "B", "A", "D" }));
    QCOMPARE(f.rows->currentRow(), 2);
    // Double clicks do the same as the arrows.
    f.rows->setCurrentRow(0);
    // The signal is emitted directly, which exercises the dialog's handler without needing the
    // position of the row on screen.
    emit f.rows->itemDoubleClicked(f.rows->item(0));
    QCOMPARE(f.rowTexts(), (QStringList{ "A", "D" }));
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr, f.b })); // nothing applied yet
    f.clickBox(QDialogButtonBox::Apply);
    QCOMPARE(f.layout(f.file), (Layout{ f.a, f.d }));
    QCOMPARE(Fixture::shown(f.file), (QStringList{ "a", "d" }));
    // Apply writes the pending layouts and keeps the dialog open, while Ok further down writes
    // them and closes it.
    QVERIFY(f.dialog.isVisible());

    // Emptying a tool bar leaves no current row.
    f.click("leftButton");
    f.click("leftButton");
    QVERIFY(!f.rows->currentItem());
    QVERIFY(!f.button("leftButton")->isEnabled());
    QVERIFY(!f.button("upButton")->isEnabled());
    QVERIFY(!f.button("downButton")->isEnabled());
    f.selectAction(QStringLiteral("C"));
    emit f.tree->itemDoubleClicked(f.tree->currentItem(), 0);
    QCOMPARE(f.rowTexts(), (QStringList{ "C" }));
    f.clickBox(QDialogButtonBox::Ok);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.layout(f.file), (Layout{ f.c }));
    // C is now on both tool bars: an ordinary action may be shared, unlike the widget action.
    QCOMPARE(f.layout(f.edit), (Layout{ f.c, f.w }) );
}

void tst_ShellPartsToolBars::dialogSeparatorsAndWidgetActions()
{
    DialogFixture f;
    f.selectToolBar(QStringLiteral("File"));
    f.selectAction(sep);
    f.click("rightButton");
    // Unlike an ordinary action, a separator can be added again and again. The new row becomes
    // current each time, so W goes in after the second one added, giving a, two separators, w,
    // separator, b.
    f.click("rightButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "A", sep, sep, sep, "B" }));
    // The widget action leaves the pending layout of "Edit".
    f.selectAction(QStringLiteral("W"));
    f.click("rightButton");
    QCOMPARE(f.rows->currentItem()->foreground().color(), QColor(Qt::blue));
    f.selectToolBar(QStringLiteral("Edit"));
    QCOMPARE(f.rowTexts(), (QStringList{ "C" }));
    f.clickBox(QDialogButtonBox::Ok);
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr, nullptr, f.w, nullptr, f.b }));
    QCOMPARE(f.layout(f.edit), (Layout{ f.c }));
    QCOMPARE(Fixture::shown(f.file), (QStringList{ "a", "|", "|", "w", "|", "b" }));
}

// Follows custom tool bars from creation in the dialog to real tool bars. Until Apply they exist
// only as rows in the dialog.
void tst_ShellPartsToolBars::dialogNewRenameApply()
{
    DialogFixture f;
    f.click("newButton");
    // The new row opens in the in-place editor.
    QLineEdit *editor = f.openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Custom Toolbar"));
    editor->setText(QStringLiteral("Mine"));
    QTest::keyClick(editor, Qt::Key_Return); // the view takes the text from the event loop
    QTRY_COMPARE(f.toolBarList->currentItem()->text(), QStringLiteral("Mine"));
    QVERIFY(f.rows->count() == 0);
    QVERIFY(f.button("removeButton")->isEnabled());
    QVERIFY(f.button("renameButton")->isEnabled());
    f.selectAction(QStringLiteral("D"));
    f.click("rightButton");
    QCOMPARE(f.rowTexts(), (QStringList{ "D" }));
    f.click("newButton");
    // The list stays sorted by title, so the second new tool bar comes first and the renamed
    // "Mine" last.
    QCOMPARE(f.toolBarTitles(), (QStringList{ "Custom Toolbar", "Edit", "File", "Mine" }));
    f.clickBox(QDialogButtonBox::Apply);

    QToolBar *mine = nullptr;
    QToolBar *other = nullptr;
    const QList<QToolBar *> customs = f.customToolBars();
    QCOMPARE(customs.size(), 2);
    // The title decides which pointer is set. With exactly two tool bars, both pointers are
    // non-null only if one of them is called "Mine" and the other is not.
    for (QToolBar *toolBar : customs)
        (toolBar->windowTitle() == QStringLiteral("Mine") ? mine : other) = toolBar;
    QVERIFY(mine && other);
    // Numbers follow the order of creation in the dialog, not the sorted order of the list, where
    // "Mine" is last.
    QCOMPARE(mine->objectName(), QStringLiteral("_Custom_Toolbar_1"));
    QCOMPARE(other->objectName(), QStringLiteral("_Custom_Toolbar_2"));
    QCOMPARE(other->windowTitle(), QStringLiteral("Custom Toolbar"));
    QCOMPARE(f.layout(mine), (Layout{ f.d }));
    QCOMPARE(Fixture::shown(mine), (QStringList{ "d" }));

    // An existing custom tool bar renamed to nothing is applied as such.
    f.selectToolBar(QStringLiteral("Mine"));
    f.click("renameButton");
    editor = f.openEditor();
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.toolBarList->currentItem()->text(), QString());
    f.clickBox(QDialogButtonBox::Ok);
    // The pointer obtained after the first Apply is still used here: renaming changes the existing
    // tool bar and does not replace it.
    QCOMPARE(mine->windowTitle(), QString());
}

void tst_ShellPartsToolBars::dialogRemoveCustom()
{
    DialogFixture f;
    QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
    QPointer<QToolBar> guard = custom;
    // The custom tool bar was created after the fixture had shown the dialog, so the dialog must
    // be hidden and shown again to list it.
    f.dialog.hide();
    f.dialog.show(); // filled afresh
    // A new tool bar removed before Apply leaves nothing behind.
    f.click("newButton");
    f.click("removeButton");
    QCOMPARE(f.toolBarTitles(), (QStringList{ "Edit", "File", "Mine" }));
    f.selectToolBar(QStringLiteral("Mine"));
    f.click("removeButton");
    QCOMPARE(f.toolBarTitles(), (QStringList{ "Edit", "File" }));
    QVERIFY(f.toolBarList->currentItem());
    QVERIFY(!guard.isNull()); // only Apply deletes it
    f.clickBox(QDialogButtonBox::Apply);
    QVERIFY(guard.isNull());
    QVERIFY(f.customToolBars().isEmpty());
}

// Restoring defaults in the dialog is itself a pending edit. It changes the lists at once,
// dropping new and custom tool bars, but the model keeps its layouts until Ok.
void tst_ShellPartsToolBars::dialogRestoreDefaults()
{
    DialogFixture f;
    f.model()->applyToolBarActions(f.file, { f.d });
    QToolBar *custom = f.model()->createCustomToolBar(QStringLiteral("Mine"));
    f.model()->applyToolBarActions(custom, { f.w });
    QPointer<QToolBar> guard = custom;
    f.dialog.hide();
    f.dialog.show();
    f.click("newButton");
    f.selectToolBar(QStringLiteral("File"));
    f.clickBox(QDialogButtonBox::RestoreDefaults);
    QCOMPARE(f.toolBarTitles(), (QStringList{ "Edit", "File" }));
    QCOMPARE(f.rowTexts(), (QStringList{ "A", sep, "B" }));
    // Nothing has reached the model yet.
    QCOMPARE(f.layout(f.file), (Layout{ f.d }));
    QVERIFY(!guard.isNull());
    f.clickBox(QDialogButtonBox::Ok);
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr, f.b }));
    // W was on the custom tool bar, so deleting that one has to give W back to its default place
    // on "edit".
    QCOMPARE(f.layout(f.edit), (Layout{ f.c, f.w }));
    QVERIFY(guard.isNull());
    QVERIFY(f.customToolBars().isEmpty());
}

// Stacks three kinds of pending edit, a removed row, a new tool bar and restored defaults, to
// check that Cancel discards them all.
void tst_ShellPartsToolBars::dialogCancelDropsPending()
{
    DialogFixture f;
    f.selectToolBar(QStringLiteral("File"));
    f.click("leftButton");
    f.click("newButton");
    f.clickBox(QDialogButtonBox::RestoreDefaults);
    f.clickBox(QDialogButtonBox::Cancel);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.layout(f.file), (Layout{ f.a, nullptr, f.b }));
    QVERIFY(f.customToolBars().isEmpty());
    QCOMPARE(f.tree->topLevelItemCount(), 0); // emptied when hidden
    QCOMPARE(f.toolBarList->count(), 0);
}

// Default tool bars can have their contents changed but cannot be renamed or removed. Dark green
// text marks them, and the missing editable flag blocks in-place renaming as well as the button.
void tst_ShellPartsToolBars::dialogDefaultRowsLocked()
{
    DialogFixture f;
    f.selectToolBar(QStringLiteral("File"));
    QListWidgetItem *item = f.toolBarList->currentItem();
    QCOMPARE(item->foreground().color(), QColor(Qt::darkGreen));
    QVERIFY(!(item->flags() & Qt::ItemIsEditable));
    QVERIFY(!f.button("removeButton")->isEnabled());
    QVERIFY(!f.button("renameButton")->isEnabled());
    // Selecting a category item leaves nothing to add.
    f.selectAction(QStringLiteral("Edit"));
    QVERIFY(!f.button("rightButton")->isEnabled());
}

// Provides a main function with a QApplication, which the widgets need. The moc output is included
// after it because the Q_OBJECT classes are declared in this source file and not in a header.
QTEST_MAIN(tst_ShellPartsToolBars)
#include "tst_shellparts_toolbars.moc"
