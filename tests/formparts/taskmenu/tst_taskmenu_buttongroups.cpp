// The task-menu extensions and their order, and the button-group task
// menus with their four commands: the assign and group menus for each kind
// of selection, creating, extending, shrinking, breaking and selecting
// groups, all undoable.
#include "taskmenutest.h"

#include "button_taskmenu.h"
#include "qdesigner_taskmenu.h"
#include "qdesignermetadatabaseinterface.h"
#include "textedit_taskmenu.h"

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCommandLinkButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

using qdesigner_internal::ButtonGroupTaskMenu;
using qdesigner_internal::ButtonTaskMenu;
using tmtest::actionTexts;
using tmtest::Screen;

namespace {

// The number gives both the name and the place: n = 1 yields "b1" at x = 70, n = 2 yields "b2" at
// x = 130, so buttons 50 wide never overlap. The names turn up again in the expected undo texts.
QPushButton *button(Screen &s, int n)
{
    return s.add<QPushButton>(QStringLiteral("b%1").arg(n), QRect(10 + 60 * n, 10, 50, 24));
}

// A group of the screen, as the create command makes it.
QButtonGroup *group(Screen &s, const QString &name, const QList<QAbstractButton *> &buttons)
{
    // Parented to the main container, like a group made by the create command, whose parent
    // createGroupAndUndo() checks.
    auto *g = new QButtonGroup(s.fw->mainContainer());
    g->setObjectName(name);
    for (QAbstractButton *b : buttons)
        g->addButton(b);
    // Without this entry registered() would report the group as missing from the start, and the
    // checks around breaking and undoing would mean nothing.
    s.e.core->metaDataBase()->add(g);
    return g;
}

// Matches the whole text, ellipsis included, and returns the first hit or null. Callers trigger
// the result at once, so the wanted entry has to be in the menu for the current selection.
QAction *actionNamed(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *a : actions) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Tells whether a group counts as part of the form. The pointer alone can't: a broken or undone
// group is dropped from the meta database while its object lives on for undo and redo.
bool registered(Screen &s, QObject *o)
{
    return s.e.core->metaDataBase()->item(o) != nullptr;
}

} // namespace

// Every slot builds its own Screen, so widgets, groups and undo history don't carry over and the
// slots don't depend on their order. Within a slot the pattern is select(), then taskActions(),
// which brings the actions and submenus in line with the selection, and only then a look at the
// menus or a trigger.
class tst_TaskMenuButtonGroups : public QObject
{
    Q_OBJECT

private slots:
    void factories();
    void extensionGoesWithObject();
    void menusBySelection();
    void createGroupAndUndo();
    void uniqueGroupName();
    void noneRemovesOrBreaks();
    void newGroupFromPair();
    void addToOtherGroup();
    void selectMembers();
    void groupTaskMenu();
    void breakShownGroup();
    void commandLinkButton();
};

void tst_TaskMenuButtonGroups::factories()
{
    Screen s;
    // Held as QObject pointers because the last entry is a button group, not a widget. The order
    // has to match the expected class names below, and later checks pick entries by index: 1 is
    // the push button, 3 the text edit, 4 the plain text edit.
    QObject *widgets[] = { s.add<QCommandLinkButton>(QStringLiteral("link"), QRect(0, 0, 80, 40)),
                           button(s, 1), s.add<QFrame>(QStringLiteral("frame"), QRect(0, 50, 40, 40)),
                           s.add<QTextEdit>(QStringLiteral("te"), QRect(0, 100, 80, 40)),
                           s.add<QPlainTextEdit>(QStringLiteral("pte"), QRect(0, 150, 80, 40)),
                           group(s, QStringLiteral("g"), {}) };
    // A command link button is also a push button, so its own class name here shows that the more
    // specific menu wins. The frame gets the general widget menu, and both kinds of text edit
    // share one class.
    const char *expected[] = { "qdesigner_internal::CommandLinkButtonTaskMenu", "qdesigner_internal::ButtonTaskMenu",
                               "qdesigner_internal::QDesignerTaskMenu", "qdesigner_internal::TextEditTaskMenu",
                               "qdesigner_internal::TextEditTaskMenu", "qdesigner_internal::ButtonGroupTaskMenu" };
    QExtensionManager *manager = s.e.core->extensionManager();
    // The bound is the length of both arrays; a new kind of object needs an entry in each and a
    // higher bound.
    for (int i = 0; i < 6; ++i) {
        QObject *ext = manager->extension(widgets[i], QStringLiteral(PF_IID_INTERNAL_TASKMENU));
        QVERIFY2(ext, expected[i]);
        QCOMPARE(ext->metaObject()->className(), expected[i]);
        // A second request gives the same object, so a menu fetched once can be kept while the
        // selection changes, as the other tests do.
        QCOMPARE(manager->extension(widgets[i], QStringLiteral(PF_IID_INTERNAL_TASKMENU)), ext);
        // None of them answers under the public identifier.
        QVERIFY(!manager->extension(widgets[i], QStringLiteral(PF_IID_TASKMENU)));
        // The typed helper looks the extension up by the identifier declared for the interface,
        // which is the public one, so it comes back empty too.
        QVERIFY(qt_extension<QDesignerTaskMenuExtension *>(manager, widgets[i]) == nullptr);
    }
    // A button group is no widget: the widget factory never answers for it.
    QObject plain;
    QVERIFY(!manager->extension(&plain, QStringLiteral(PF_IID_INTERNAL_TASKMENU)));
    // The push button does have a menu, so a null result here comes from the unknown identifier
    // alone.
    QVERIFY(!manager->extension(widgets[1], QStringLiteral("another.identifier")));

    // The preferred action of a text edit opens its text, of a button its
    // text in place.
    auto *plainMenu = s.taskMenu<qdesigner_internal::TextEditTaskMenu>(widgets[4]);
    // Both edits have the same menu class; the wording of the action follows the kind of edit,
    // plain text here and HTML for the rich one.
    QCOMPARE(plainMenu->preferredEditAction()->text(), QStringLiteral("Change Plain Text..."));
    QCOMPARE(s.taskMenu<qdesigner_internal::TextEditTaskMenu>(widgets[3])->preferredEditAction()->text(),
             QStringLiteral("Change HTML..."));
    QCOMPARE(s.taskMenu<ButtonTaskMenu>(widgets[1])->preferredEditAction()->text(), QStringLiteral("Change text..."));
}

void tst_TaskMenuButtonGroups::extensionGoesWithObject()
{
    Screen s;
    QPushButton *b = button(s, 1);
    // A QPointer turns null when its object is destroyed, which makes the end of the extension
    // visible without touching freed memory.
    QPointer<ButtonTaskMenu> menu = s.taskMenu<ButtonTaskMenu>(b);
    QVERIFY(menu);
    // The form gives the button up before it is deleted, so it isn't left managing a dead widget.
    s.fw->unmanageWidget(b);
    delete b;
    // Retries while events are processed, so a deferred deletion of the menu passes as well.
    QTRY_VERIFY(!menu);
}

void tst_TaskMenuButtonGroups::menusBySelection()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2), *b3 = button(s, 3), *b4 = button(s, 4), *b5 = button(s, 5);
    ButtonTaskMenu *menu = s.taskMenu<ButtonTaskMenu>(b1);

    // One ungrouped button, no groups: nothing to offer.
    s.select({ b1 });
    // Hidden actions are skipped by actionTexts(), so the separator directly after "Change
    // text..." already shows that the two group actions between them are not on offer.
    QCOMPARE(actionTexts(menu->taskActions()).mid(0, 2), QStringList({ "Change text...", "-" }));
    QVERIFY(!menu->assignGroupAction()->isVisible());
    QVERIFY(!menu->currentGroupAction()->isVisible());

    // Two ungrouped buttons and a group on the screen.
    QButtonGroup *a = group(s, QStringLiteral("groupA"), { b3, b4 });
    s.select({ b1, b2 });
    // Called for its effect on the actions; the returned list isn't needed.
    menu->taskActions();
    QVERIFY(menu->assignGroupAction()->isVisible());
    // "None" is absent because neither button has a group to leave.
    QCOMPARE(actionTexts(menu->assignGroupMenu()->actions()), QStringList({ "New button group", "-", "groupA" }));

    // One button of A while A and B exist.
    group(s, QStringLiteral("groupB"), { b5 });
    ButtonTaskMenu *menu3 = s.taskMenu<ButtonTaskMenu>(b3);
    s.select({ b3 });
    menu3->taskActions();
    // For a single grouped button its own groupA is left out, "None" appears, and "New button
    // group" is not offered.
    QCOMPARE(actionTexts(menu3->assignGroupMenu()->actions()), QStringList({ "groupB", "-", "None" }));
    QVERIFY(menu3->currentGroupAction()->isVisible());
    QCOMPARE(menu3->currentGroupAction()->text(), QStringLiteral("Button group 'groupA'"));
    QCOMPARE(actionTexts(menu3->currentGroupMenu()->actions()), QStringList({ "Break", "Select members" }));

    // Grouped with ungrouped, or two groups: mixed.
    for (const QList<QWidget *> &mixed : { QList<QWidget *>{ b3, b1 }, QList<QWidget *>{ b3, b5 } }) {
        // First b3 of groupA with the ungrouped b1, then b3 with b5 of groupB. The selection has
        // no common group in either case, so both actions hide.
        s.select(mixed);
        menu3->taskActions();
        QVERIFY(!menu3->assignGroupAction()->isVisible());
        QVERIFY(!menu3->currentGroupAction()->isVisible());
    }
    Q_UNUSED(a);
}

void tst_TaskMenuButtonGroups::createGroupAndUndo()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2);
    ButtonTaskMenu *menu = s.taskMenu<ButtonTaskMenu>(b1);
    s.select({ b1, b2 });
    menu->taskActions();
    QUndoStack *stack = s.fw->commandHistory();
    // Taken after the set-up, so that only what the trigger pushes is counted.
    const int commands = stack->count();
    actionNamed(menu->assignGroupMenu()->actions(), QStringLiteral("New button group"))->trigger();

    QButtonGroup *g = b1->group();
    QVERIFY(g);
    QCOMPARE(b2->group(), g);
    QCOMPARE(g->objectName(), QStringLiteral("buttonGroup"));
    QCOMPARE(g->parent(), s.fw->mainContainer());
    QVERIFY(registered(s, g));
    // Creating the group, registering it and adding both buttons make up one command, hence a
    // single undo step.
    QCOMPARE(stack->count(), commands + 1);
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Create button group"));
    QCOMPARE(ButtonTaskMenu::formButtonGroups(s.fw), QList<QButtonGroup *>({ g }));

    stack->undo();
    QVERIFY(!b1->group() && !b2->group());
    QVERIFY(!registered(s, g));
    QVERIFY(ButtonTaskMenu::formButtonGroups(s.fw).isEmpty());
    stack->redo();
    // Redo brings back the very same object, so pointers to the group held elsewhere stay good
    // across undo and redo.
    QCOMPARE(b1->group(), g);
    QVERIFY(registered(s, g));
}

void tst_TaskMenuButtonGroups::uniqueGroupName()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2), *b3 = button(s, 3), *b4 = button(s, 4);
    // Occupies "buttonGroup", the name a first new group would get.
    group(s, QStringLiteral("buttonGroup"), { b3, b4 });
    ButtonTaskMenu *menu = s.taskMenu<ButtonTaskMenu>(b1);
    s.select({ b1, b2 });
    menu->taskActions();
    actionNamed(menu->assignGroupMenu()->actions(), QStringLiteral("New button group"))->trigger();
    QVERIFY(b1->group());
    // Only the difference from the taken name is required; the form of the new name is left open.
    QVERIFY(b1->group()->objectName() != QLatin1String("buttonGroup"));
}

void tst_TaskMenuButtonGroups::noneRemovesOrBreaks()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2), *b3 = button(s, 3);
    QButtonGroup *g = group(s, QStringLiteral("three"), { b1, b2, b3 });
    ButtonTaskMenu *menu = s.taskMenu<ButtonTaskMenu>(b1);
    QUndoStack *stack = s.fw->commandHistory();

    // Taking one of three leaves two, enough for a group, so this is a plain removal.
    s.select({ b1 });
    menu->taskActions();
    actionNamed(menu->assignGroupMenu()->actions(), QStringLiteral("None"))->trigger();
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Remove 'b1' from 'three'"));
    QVERIFY(!b1->group());
    QCOMPARE(g->buttons().size(), 2);
    stack->undo();
    QCOMPARE(g->buttons().size(), 3);

    // Two of three would leave one: the group goes.
    s.select({ b1, b2 });
    menu->taskActions();
    actionNamed(menu->assignGroupMenu()->actions(), QStringLiteral("None"))->trigger();
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Break button group 'three'"));
    QVERIFY(!registered(s, g));
    // b3 was not selected but is released as well, since 3 - 2 = 1 button is too few to keep the
    // group.
    QVERIFY(g->buttons().isEmpty());
    stack->undo();
    QVERIFY(registered(s, g));
    QCOMPARE(g->buttons().size(), 3);
    QCOMPARE(b3->group(), g);
}

void tst_TaskMenuButtonGroups::newGroupFromPair()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2);
    // Moving both members empties the old group, so it has to go in the same step that makes the
    // new one.
    QButtonGroup *old = group(s, QStringLiteral("pair"), { b1, b2 });
    ButtonTaskMenu *menu = s.taskMenu<ButtonTaskMenu>(b1);
    QUndoStack *stack = s.fw->commandHistory();
    const int commands = stack->count();

    s.select({ b1, b2 });
    menu->taskActions();
    actionNamed(menu->assignGroupMenu()->actions(), QStringLiteral("New button group"))->trigger();
    // Breaking the old group and creating the new one count as one command, so the single undo
    // below restores the pair.
    QCOMPARE(stack->count(), commands + 1);
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Create button group"));
    QVERIFY(!registered(s, old));
    QVERIFY(b1->group() && b1->group() != old);
    stack->undo();
    QVERIFY(registered(s, old));
    QCOMPARE(b1->group(), old);
    QCOMPARE(b2->group(), old);
}

void tst_TaskMenuButtonGroups::addToOtherGroup()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2), *b3 = button(s, 3);
    QButtonGroup *target = group(s, QStringLiteral("target"), { b2, b3 });
    ButtonTaskMenu *menu = s.taskMenu<ButtonTaskMenu>(b1);
    QUndoStack *stack = s.fw->commandHistory();
    s.select({ b1 });
    menu->taskActions();
    // Existing groups are listed under their object names, so the entry to pick is the name
    // itself.
    actionNamed(menu->assignGroupMenu()->actions(), QStringLiteral("target"))->trigger();
    QCOMPARE(b1->group(), target);
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Add 'b1' to 'target'"));
    stack->undo();
    QVERIFY(!b1->group());
}

void tst_TaskMenuButtonGroups::selectMembers()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2), *b3 = button(s, 3), *b4 = button(s, 4);
    group(s, QStringLiteral("g"), { b1, b2, b3 });
    ButtonTaskMenu *menu = s.taskMenu<ButtonTaskMenu>(b2);
    s.select({ b2 });
    menu->taskActions();
    actionNamed(menu->currentGroupMenu()->actions(), QStringLiteral("Select members"))->trigger();
    QDesignerFormWindowCursorInterface *cursor = s.fw->cursor();
    QCOMPARE(cursor->selectedWidgetCount(), 3);
    // The button whose menu was used stays the current widget while the other members join the
    // selection.
    QCOMPARE(cursor->current(), b2);
    QVERIFY(!s.fw->isWidgetSelected(b4));
}

void tst_TaskMenuButtonGroups::groupTaskMenu()
{
    Screen s;
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2);
    QButtonGroup *g = group(s, QStringLiteral("g"), { b1, b2 });
    auto *menu = s.taskMenu<ButtonGroupTaskMenu>(g);
    QVERIFY(menu);
    const QList<QAction *> actions = menu->taskActions();
    QCOMPARE(actionTexts(actions), QStringList({ "Break", "Select members" }));
    // The preferred action is "Select members", the one that leaves the group intact.
    QCOMPARE(menu->preferredEditAction(), actions.at(1));
    QVERIFY(actions.at(0)->isEnabled());

    // Runs before the break, while the group still has members to select. Nothing was selected
    // beforehand: this menu works from its group, not from the selection.
    actions.at(1)->trigger();
    QCOMPARE(s.fw->cursor()->selectedWidgetCount(), 2);
    QUndoStack *stack = s.fw->commandHistory();
    actions.at(0)->trigger();
    QVERIFY(!registered(s, g));
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Break button group 'g'"));
    stack->undo();
    QVERIFY(registered(s, g));
    QCOMPARE(g->buttons().size(), 2);
}

void tst_TaskMenuButtonGroups::breakShownGroup()
{
    Screen s;
    tmtest::RecordingPropertyEditor editor;
    s.e.core->setPropertyEditor(&editor);
    QPushButton *b1 = button(s, 1), *b2 = button(s, 2), *b3 = button(s, 3);
    QButtonGroup *g = group(s, QStringLiteral("g"), { b1, b2 });
    // An outsider is selected first, so the checks at the end prove that the selection was
    // replaced rather than extended.
    s.select({ b3 });
    // Set after the selection, so that the group is what the editor holds when the break runs.
    editor.setObject(g);
    // The group shown in the property editor goes: its buttons are selected.
    s.taskMenu<ButtonGroupTaskMenu>(g)->taskActions().at(0)->trigger();
    QVERIFY(!registered(s, g));
    QDesignerFormWindowCursorInterface *cursor = s.fw->cursor();
    QCOMPARE(cursor->selectedWidgetCount(), 2);
    QVERIFY(s.fw->isWidgetSelected(b1) && s.fw->isWidgetSelected(b2) && !s.fw->isWidgetSelected(b3));
    // The editor is declared after the screen and so destroyed before it; the core must let go of
    // it first.
    s.e.core->setPropertyEditor(nullptr);
}

void tst_TaskMenuButtonGroups::commandLinkButton()
{
    Screen s;
    auto *link = s.add<QCommandLinkButton>(QStringLiteral("link"), QRect(0, 0, 120, 50));
    auto *menu = s.taskMenu<qdesigner_internal::CommandLinkButtonTaskMenu>(link);
    QVERIFY(menu);
    s.select({ link });
    // Hidden actions are included here, unlike in the other tests: a lone ungrouped button would
    // not show the two group actions, and their place in the list is what is checked.
    const QStringList texts = actionTexts(menu->taskActions(), false);
    QCOMPARE(texts.mid(0, 5), QStringList({ "Change text...", "Change description...", "Assign to button group",
                                            "Button group", "-" }));
}

// Widgets need an application object, which this macro sets up before running the slots.
QTEST_MAIN(tst_TaskMenuButtonGroups)
#include "tst_taskmenu_buttongroups.moc"
