/*
 * Tests the undo commands of a form window: inserting, deleting, reparenting, stacking, resizing
 * and keeping label buddies. A case makes a Screen, creates a command, calls init and pushes it;
 * the push runs the command at once, and undo and redo then step over it. Results are read from
 * the order lists kept as widget properties, the real child order, and the log of manage and
 * unmanage calls in the fixture's form. Several cases delete a widget between steps, because a
 * command in the history can outlive the widgets it refers to.
 */
#include "editorfixture.h"
#include "qdesigner_command.h"
#include "widgetorder.h"

#include <QtTest>
#include <QLabel>

#include <memory>

using namespace screentest;
using namespace qdesigner_internal;

namespace {

QStringList names(const QWidgetList &list)
{
    QStringList result;
    for (const QWidget *w : list)
        result << w->objectName();
    return result;
}

QStringList widgetOrder(const QWidget *w)
{
    return names(widgetListProperty(w, "_q_widgetOrder"));
}

// The recorded order, not the real one: a child may be missing here, and stacking gives the order
// Qt draws in.
QStringList zOrder(const QWidget *w)
{
    return names(widgetListProperty(w, "_q_zOrder"));
}

// The stacking of a parent's children, bottom-most first.
QStringList stacking(const QWidget *parent)
{
    QStringList result;
    for (const QObject *child : parent->children()) {
        if (child->isWidgetType())
            result << child->objectName();
    }
    return result;
}

// A widget made under a parent that is already shown stays invisible until something shows it,
// which is how the tests see that a command did.
QWidget *namedWidget(const QString &name, QWidget *parent, const QRect &geometry = QRect(0, 0, 20, 20))
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

// Label sheets that count, by label name, the times the "buddy" is set;
// registered after the fixture's factory, so asked first.
class BuddySheetFactory : public QDesignerAbstractPropertySheetFactory
{
public:
    explicit BuddySheetFactory(QExtensionManager *manager)
        : QDesignerAbstractPropertySheetFactory(manager), m_manager(manager)
    {
        // The last factory registered is asked first. This object has to be destroyed before the
        // manager, since its destructor calls the manager once more.
        m_manager->registerExtensions(this, QStringLiteral(PF_IID_PROPERTYSHEET));
    }
    ~BuddySheetFactory() override { m_manager->unregisterExtensions(this, QStringLiteral(PF_IID_PROPERTYSHEET)); }

    // The sheets hold a pointer to this map, so the factory must outlive their use.
    QMap<QString, int> counts;

protected:
    QObject *createPropertySheet(QObject *object, QObject *parent) const override
    {
        // With null the manager goes on to the next factory, so objects other than labels keep the
        // fixture's sheets.
        if (!qobject_cast<QLabel *>(object))
            return nullptr;
        return new Sheet(object, parent, const_cast<QMap<QString, int> *>(&counts));
    }

private:
    QExtensionManager *m_manager;

    class Sheet : public QDesignerPropertySheet
    {
    public:
        Sheet(QObject *object, QObject *parent, QMap<QString, int> *counts)
            : QDesignerPropertySheet(object, parent), m_counts(counts)
        {
        }
        void setProperty(int index, const QVariant &value) override
        {
            // Counts the calls and not the changes: setting the same name again also adds one.
            // Labels with equal object names would share a count.
            if (propertyName(index) == QLatin1String("buddy"))
                ++(*m_counts)[object()->objectName()];
            QDesignerPropertySheet::setProperty(index, value);
        }

    private:
        QMap<QString, int> *m_counts;
    };
};

// Counts enter events by object name.
class Entries : public QObject
{
public:
    void watch(QObject *o) { o->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            counts << watched->objectName();
        // False lets the event go on to the widget; the filter only looks.
        return false;
    }

    // One name for each event in the order of arrival, so a widget entered twice is listed twice.
    QStringList counts;
};

// The buddy is kept as a name in a dynamic property. QLabel::setBuddy is not called, so the name
// may be empty or belong to a widget made later.
QLabel *buddyLabel(const QString &name, const QByteArray &buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("buddy", buddy);
    return label;
}

// A widget whose preferred size is fixed.
class HintedWidget : public QWidget
{
public:
    using QWidget::QWidget;
    // The size AdjustWidgetSizeCommand is expected to give the widget: 30 by 10.
    QSize sizeHint() const override { return QSize(30, 10); }
};

// A screen: the main container of the fixture's form with the children
// a, b, c (b holding b1), all managed and listed in both order lists.
struct Screen
{
    Screen()
    {
        editor.form.resize(400, 300);
        main = namedWidget(QStringLiteral("main"), &editor.form, QRect(0, 0, 400, 300));
        editor.form.setMainContainer(main);
        a = namedWidget(QStringLiteral("a"), main, QRect(30, 40, 20, 20));
        b = namedWidget(QStringLiteral("b"), main, QRect(60, 40, 50, 50));
        b1 = namedWidget(QStringLiteral("b1"), b);
        c = namedWidget(QStringLiteral("c"), main, QRect(90, 40, 20, 20));
        for (QWidget *w : { main, a, b, b1, c })
            editor.form.manageWidget(w);
        // Drops the entries of the setup, so a test sees in the log only what its own commands
        // did.
        editor.form.log.clear();
        // The lists have to be set by hand here, because creating and managing the widgets does
        // not fill them.
        setWidgetListProperty(main, "_q_widgetOrder", { a, b, c });
        setWidgetListProperty(main, "_q_zOrder", { a, b, c });
        // Comes after the children are made, so that they become visible together with the form.
        editor.form.show();
    }

    // Hands the command over to the history, which runs its redo before push returns.
    void push(QUndoCommand *command) { editor.form.commandHistory()->push(command); }
    void undo() { editor.form.commandHistory()->undo(); }
    void redo() { editor.form.commandHistory()->redo(); }

    EditorFixture editor;
    // The widgets belong to the form. A test may delete one, and its pointer here is then no
    // longer valid.
    QWidget *main;
    QWidget *a;
    QWidget *b;
    QWidget *b1;
    QWidget *c;
};

} // namespace

class tst_FormWindowCommands : public QObject
{
    Q_OBJECT
private slots:
    void insert_data();
    void insert();
    void deleteAndUndelete_data();
    void deleteAndUndelete();
    void deleteWithoutOrderLists();
    void reparentKeepsScreenPosition();
    void reparentForgetsDestroyedWidgets();
    void raiseAndLower_data();
    void raiseAndLower();
    void zOrderSurvivesADestroyedNeighbour();
    void adjustSize();
    void adjustSizeOfTheMainContainer();
    void adjustSizeOfAWidgetThatGoes();
    void buddiesFollowRenames();
    void insertSetsTheBuddiesNamingTheWidget_data();
    void insertSetsTheBuddiesNamingTheWidget();
    void groupInsert();
    void insertedWidgetUnderThePointerIsEntered_data();
    void insertedWidgetUnderThePointerIsEntered();
    void insertWhileAButtonIsDownKeepsThePressedWidget();
};

void tst_FormWindowCommands::insert_data()
{
    QTest::addColumn<bool>("alreadyInForm");
    // The flag tells the command that the form manages the widget already: it then leaves the
    // management and, on undo, the visibility as they are.
    QTest::newRow("new widget") << false;
    QTest::newRow("already in the form") << true;
}

void tst_FormWindowCommands::insert()
{
    QFETCH(bool, alreadyInForm);
    Screen s;
    QWidget *d = namedWidget(QStringLiteral("d"), s.main);
    // Hidden explicitly, so that being visible after the push can only come from the command.
    d->hide();

    auto *command = new InsertWidgetCommand(&s.editor.form);
    command->init(d, alreadyInForm);
    QCOMPARE(command->text(), QStringLiteral("Insert 'd'"));
    s.push(command);

    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b", "c", "d" }));
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c", "d" }));
    QVERIFY(d->isVisible());
    QCOMPARE(s.editor.form.selectionSignals, 1);
    QCOMPARE(s.editor.form.log, alreadyInForm ? QStringList() : QStringList{ "manage d" });

    s.undo();
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b", "c" }));
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c" }));
    // Undo hides a widget that the command brought in; one that was in the form before stays on
    // view.
    QCOMPARE(d->isVisible(), alreadyInForm);
    // Holds in both rows: either undo has unmanaged the widget, or it was never managed at all, as
    // the empty log shows.
    QCOMPARE(s.editor.form.isManaged(d), false);
    QCOMPARE(s.editor.form.log, alreadyInForm ? QStringList() : QStringList({ "manage d", "unmanage d" }));

    s.redo();
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c", "d" }));
}

void tst_FormWindowCommands::deleteAndUndelete_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::newRow("unmanaged with its children") << 0u;
    QTest::newRow("management left alone") << unsigned(DeleteWidgetCommand::DoNotUnmanage);
}

// The deleted widget waits hidden under the form window; undo puts it back
// in its place in both lists, descendants managed after it.
void tst_FormWindowCommands::deleteAndUndelete()
{
    QFETCH(unsigned, flags);
    const bool manages = flags == 0;
    Screen s;
    const QRect geometry = s.b->geometry();

    auto *command = new DeleteWidgetCommand(&s.editor.form);
    command->init(s.b, flags);
    QCOMPARE(command->text(), QStringLiteral("Delete 'b'"));
    s.push(command);

    // The command reparents the widget to the form window and does not destroy it, so s.b stays
    // valid and undo can bring back the same object.
    QCOMPARE(s.b->parentWidget(), &s.editor.form);
    QVERIFY(!s.b->isVisible());
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "c" }));
    QCOMPARE(zOrder(s.main), QStringList({ "a", "c" }));
    // The child b1 is taken out before b; undo goes the other way, with the parent first. With
    // DoNotUnmanage the log stays empty both ways.
    QCOMPARE(s.editor.form.log, manages ? QStringList({ "unmanage b1", "unmanage b" }) : QStringList());
    QCOMPARE(s.editor.form.selectionClears, 1);

    // Moves the hidden widget to show that undo uses the geometry recorded before the deletion and
    // not the current one.
    s.b->move(0, 0);
    s.undo();
    QCOMPARE(s.b->parentWidget(), s.main);
    QVERIFY(s.b->isVisible());
    QCOMPARE(s.b->geometry(), geometry);
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b", "c" }));
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c" }));
    QCOMPARE(s.editor.form.log, manages ? QStringList({ "unmanage b1", "unmanage b", "manage b", "manage b1" })
                                        : QStringList());

    s.redo();
    QCOMPARE(zOrder(s.main), QStringList({ "a", "c" }));
    QVERIFY(s.b); // never destroyed
}

void tst_FormWindowCommands::deleteWithoutOrderLists()
{
    Screen s;
    QWidget *holder = namedWidget(QStringLiteral("holder"), s.main);
    QWidget *x = namedWidget(QStringLiteral("x"), holder);
    auto *command = new DeleteWidgetCommand(&s.editor.form);
    command->init(x);
    s.push(command);
    // Deleting from a parent without lists must not make an empty one; the property stays unset.
    QVERIFY(!holder->property("_q_zOrder").isValid());

    // Undo appends the widget, making the lists.
    s.undo();
    QCOMPARE(widgetOrder(holder), QStringList{ "x" });
    QCOMPARE(zOrder(holder), QStringList{ "x" });
}

// The widget gets a new parent but stays where it is on the screen, and both parents' order lists
// follow.
void tst_FormWindowCommands::reparentKeepsScreenPosition()
{
    Screen s;
    QWidget *panel = namedWidget(QStringLiteral("panel"), s.main, QRect(100, 50, 200, 200));
    // The panel starts with an empty stacking list and no widget order list, so the command has to
    // handle both cases.
    setWidgetListProperty(panel, "_q_zOrder", { });

    auto *command = new ReparentWidgetCommand(&s.editor.form);
    command->init(s.a, panel);
    QCOMPARE(command->text(), QStringLiteral("Reparent 'a'"));
    s.push(command);

    QCOMPARE(s.a->parentWidget(), panel);
    // The old place less the panel's corner: 30 - 100 = -70 and 40 - 50 = -10. Measured from main
    // it is still 30, 40, as the next check shows.
    QCOMPARE(s.a->pos(), QPoint(-70, -10));
    QCOMPARE(s.a->mapTo(s.main, QPoint(0, 0)), QPoint(30, 40));
    QCOMPARE(widgetOrder(s.main), QStringList({ "b", "c" }));
    QCOMPARE(zOrder(s.main), QStringList({ "b", "c" }));
    QCOMPARE(widgetOrder(panel), QStringList{ "a" });
    QCOMPARE(zOrder(panel), QStringList{ "a" });
    QVERIFY(s.editor.objectInspector.formWindowSets > 0);

    // Changes made to the old parent's lists meanwhile are undone too.
    setWidgetListProperty(s.main, "_q_zOrder", { s.c });
    s.undo();
    QCOMPARE(s.a->parentWidget(), s.main);
    QCOMPARE(s.a->pos(), QPoint(30, 40));
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b", "c" }));
    // Undo writes back the whole list as it was before the move. Putting a into the changed list
    // would give only a and c.
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c" }));
    QCOMPARE(zOrder(panel), QStringList());
}

// Lists written back hold no widget that has been destroyed since.
void tst_FormWindowCommands::reparentForgetsDestroyedWidgets()
{
    Screen s;
    QWidget *panel = namedWidget(QStringLiteral("panel"), s.main);
    auto *command = new ReparentWidgetCommand(&s.editor.form);
    command->init(s.a, panel);
    s.push(command);

    // The lists recorded by the command still include c at this point; undo has to leave it out
    // and not write back a dead pointer.
    delete s.c;
    s.undo();
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b" }));
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b" }));
    s.redo();
    QCOMPARE(zOrder(s.main), QStringList{ "b" });
}

void tst_FormWindowCommands::raiseAndLower_data()
{
    QTest::addColumn<bool>("raise");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QStringList>("listAfter");
    QTest::addColumn<QStringList>("stackedAfter");
    QTest::addColumn<QStringList>("stackedAfterUndo");

    // x is a child at the bottom that the list does not hold.
    const QStringList start{ "x", "a", "b", "c" };
    // The list has its last entry on top, so raising moves a to the end of it. In the stacking, x
    // stays at the bottom because it was not touched.
    QTest::newRow("raise the bottom one") << true << "a" << QStringList({ "b", "c", "a" })
                                          << QStringList({ "x", "b", "c", "a" }) << start;
    QTest::newRow("raise the top one") << true << "c" << QStringList({ "a", "b", "c" }) << start << start;
    // Lowering goes beneath every sibling, also beneath x, which the list does not mention.
    QTest::newRow("lower the top one") << false << "c" << QStringList({ "c", "a", "b" })
                                       << QStringList({ "c", "x", "a", "b" }) << start;
    // Lowering puts x into the list at the front. Undo takes it out again, but the list had no
    // neighbour recorded for x, so x ends on top and not at the bottom where it began.
    QTest::newRow("lower one not listed") << false << "x" << QStringList({ "x", "a", "b", "c" }) << start
                                          << QStringList({ "a", "b", "c", "x" });
}

// Undo restores the list and stacks the widget under the one that stood
// directly above it, or on top when there was none.
void tst_FormWindowCommands::raiseAndLower()
{
    QFETCH(bool, raise);
    QFETCH(QString, widget);
    QFETCH(QStringList, listAfter);
    QFETCH(QStringList, stackedAfter);
    QFETCH(QStringList, stackedAfterUndo);

    Screen s;
    QWidget *x = namedWidget(QStringLiteral("x"), s.main);
    // As the newest child x would be on top; this brings it to the bottom, where the table expects
    // it.
    x->lower();
    QWidget *target = s.main->findChild<QWidget *>(widget, Qt::FindDirectChildrenOnly);
    QVERIFY(target);

    QDesignerFormWindowCommand *command = nullptr;
    // The init methods belong to the two classes, so each command is set up through its own type
    // and then used through the common base.
    if (raise) {
        auto *r = new RaiseWidgetCommand(&s.editor.form);
        r->init(target);
        command = r;
    } else {
        auto *l = new LowerWidgetCommand(&s.editor.form);
        l->init(target);
        command = l;
    }
    QCOMPARE(command->text(), (raise ? QStringLiteral("Raise '%1'") : QStringLiteral("Lower '%1'")).arg(widget));
    s.push(command);
    QCOMPARE(zOrder(s.main), listAfter);
    QCOMPARE(stacking(s.main), stackedAfter);

    s.undo();
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c" }));
    QCOMPARE(stacking(s.main), stackedAfterUndo);
}

void tst_FormWindowCommands::zOrderSurvivesADestroyedNeighbour()
{
    Screen s;
    auto *command = new RaiseWidgetCommand(&s.editor.form);
    command->init(s.a);
    s.push(command);
    QCOMPARE(zOrder(s.main), QStringList({ "b", "c", "a" }));

    // The widget that stood above a is gone: undo raises a and drops b.
    delete s.b;
    s.undo();
    // The list and the stacking differ here: a is first in the list, under c, yet it is stacked on
    // top for want of the neighbour it should go beneath.
    QCOMPARE(zOrder(s.main), QStringList({ "a", "c" }));
    QCOMPARE(stacking(s.main).last(), QStringLiteral("a"));
}

void tst_FormWindowCommands::adjustSize()
{
    Screen s;
    auto *w = new HintedWidget(s.main);
    w->setObjectName(QStringLiteral("w"));
    w->setGeometry(20, 30, 80, 60);
    // The property editor has to show this widget for the command's update to be seen in its
    // values.
    s.editor.propertyEditor.setObject(w);

    auto *command = new AdjustWidgetSizeCommand(&s.editor.form);
    command->init(w);
    QCOMPARE(command->text(), QStringLiteral("Adjust Size of 'w'"));
    s.push(command);
    // Only the size follows the hint; the corner stays at 20, 30.
    QCOMPARE(w->geometry(), QRect(20, 30, 30, 10));
    QCOMPARE(s.editor.propertyEditor.values.last().first, QStringLiteral("geometry"));
    QCOMPARE(s.editor.propertyEditor.values.last().second, QVariant(QRect(20, 30, 30, 10)));

    s.undo();
    QCOMPARE(w->geometry(), QRect(20, 30, 80, 60));

    // A widget that would shrink out of sight above or left of its parent
    // is brought back to the edge.
    w->setGeometry(-50, -40, 80, 60);
    auto *again = new AdjustWidgetSizeCommand(&s.editor.form);
    again->init(w);
    s.push(again);
    // At -50, -40 a widget of 30 by 10 would end at -20 and -30, wholly outside the parent, so
    // both coordinates become 0. Undo brings back the negative ones.
    QCOMPARE(w->geometry(), QRect(0, 0, 30, 10));
    s.undo();
    QCOMPARE(w->geometry(), QRect(-50, -40, 80, 60));
}

void tst_FormWindowCommands::adjustSizeOfTheMainContainer()
{
    Screen s;
    // Declared before the integration that points to it, so it is destroyed after it.
    HintedWidget outer;
    outer.resize(500, 400);
    ContainerIntegration integration(&s.editor.core);
    integration.container = &outer;

    auto *command = new AdjustWidgetSizeCommand(&s.editor.form);
    command->init(s.main);
    s.push(command);
    // For the main container the size goes to the container the integration names, and main itself
    // keeps its 400 by 300.
    QCOMPARE(outer.size(), QSize(30, 10));
    QCOMPARE(s.main->size(), QSize(400, 300));
    s.undo();
    QCOMPARE(outer.size(), QSize(500, 400));
}

// Pending events may destroy the widget while the command runs.
void tst_FormWindowCommands::adjustSizeOfAWidgetThatGoes()
{
    Screen s;
    QPointer<QWidget> w = new HintedWidget(s.main);
    auto *command = new AdjustWidgetSizeCommand(&s.editor.form);
    command->init(w);
    // The queued call waits until events are handled, which happens inside the push. The lambda
    // holds a guarded pointer, so running it after the widget is gone would do nothing.
    QMetaObject::invokeMethod(
        qApp, [w]() { delete w.data(); }, Qt::QueuedConnection);
    s.push(command);
    // Makes sure the widget did go during the push; undo and redo below then run without it and
    // must not touch it.
    QVERIFY(!w);
    s.undo();
    s.redo();
}

// Whole names are compared: renaming "a" to "z" changes the buddy "a" and leaves "ab", which only
// begins with it.
void tst_FormWindowCommands::buddiesFollowRenames()
{
    Screen s;
    auto *label = new QLabel(s.main);
    label->setProperty("buddy", QByteArray("a"));
    auto *other = new QLabel(s.main);
    other->setProperty("buddy", QByteArray("ab"));

    QDesignerFormWindowCommand::updateBuddies(&s.editor.form, QStringLiteral("a"), QStringLiteral("z"));
    QCOMPARE(label->property("buddy").toByteArray(), QByteArray("z"));
    QCOMPARE(other->property("buddy").toByteArray(), QByteArray("ab"));
}

void tst_FormWindowCommands::insertSetsTheBuddiesNamingTheWidget_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::newRow("an insert each") << false;
    QTest::newRow("one group") << true;
}

// The labels whose buddy names an inserted widget have it set again on
// every run, also a label made after the first run and one that came with
// the inserted widgets; the others are left alone.
void tst_FormWindowCommands::insertSetsTheBuddiesNamingTheWidget()
{
    QFETCH(bool, grouped);
    Screen s;
    QWidget *x = namedWidget(QStringLiteral("x"), s.main);
    QWidget *y = namedWidget(QStringLiteral("y"), s.main);
    // Declared after the Screen and so destroyed before it, while the manager still exists. It is
    // made before the labels, so that their sheets come from it.
    BuddySheetFactory sets(s.editor.manager);
    buddyLabel(QStringLiteral("toX"), "x", s.main);
    buddyLabel(QStringLiteral("toA"), "a", s.main);
    buddyLabel(QStringLiteral("toNothing"), "", s.main);
    // This label is a child of x and comes into the form with it, yet its buddy is y, which is
    // inserted after x.
    buddyLabel(QStringLiteral("pastedToY"), "y", x);

    if (grouped) {
        auto *group = new InsertWidgetsCommand(&s.editor.form);
        group->init({ x, y });
        QCOMPARE(group->childCount(), 2);
        s.push(group);
    } else {
        // The bracket joins the single inserts into one step of the history, so one undo takes
        // both off, just as with the group.
        s.editor.form.beginCommand(QStringLiteral("two"));
        for (QWidget *w : { x, y }) {
            auto *insert = new InsertWidgetCommand(&s.editor.form);
            insert->init(w);
            s.push(insert);
        }
        s.editor.form.endCommand();
    }
    using Counts = QMap<QString, int>;
    // One set for each label that names an inserted widget, in both rows. The labels toA and
    // toNothing are missing from the map because they were not set.
    QCOMPARE(sets.counts, Counts({ { "toX", 1 }, { "pastedToY", 1 } }));
    QCOMPARE(s.editor.form.log, QStringList({ "manage x", "manage y" }));
    QCOMPARE(s.editor.form.commandHistory()->count(), 1);

    QLabel *later = buddyLabel(QStringLiteral("laterToY"), "y", s.main);
    s.undo();
    // Undo sets the buddies as well, and it looks for the labels afresh: laterToY did not exist
    // when the command first ran.
    QCOMPARE(sets.counts, Counts({ { "toX", 2 }, { "pastedToY", 2 }, { "laterToY", 1 } }));
    QCOMPARE(s.editor.form.log, QStringList({ "manage x", "manage y", "unmanage y", "unmanage x" }));
    QVERIFY(!x->isVisible());
    QVERIFY(!y->isVisible());

    delete later;
    s.redo();
    // The deleted label keeps its old count of 1, so redo did not hold on to the labels found by
    // undo.
    QCOMPARE(sets.counts, Counts({ { "toX", 3 }, { "pastedToY", 3 }, { "laterToY", 1 } }));
    QVERIFY(x->isVisible());
    QVERIFY(y->isVisible());
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c", "x", "y" }));
}

// A group inserts in its order and takes off in the reverse order, with the
// order lists of each parent as inserting the widgets one by one leaves
// them (one already listed included); widgets gone meanwhile are
// skipped.
void tst_FormWindowCommands::groupInsert()
{
    Screen s;
    QWidget *x = namedWidget(QStringLiteral("x"), s.main);
    QPointer<QWidget> y = namedWidget(QStringLiteral("y"), s.main);
    QWidget *inB = namedWidget(QStringLiteral("inB"), s.b);
    QWidget *z = namedWidget(QStringLiteral("z"), s.main);
    // Here z is already in the stacking list, between a and b, but not in the widget order list.
    setWidgetListProperty(s.main, "_q_zOrder", { s.a, z, s.b, s.c });
    for (QWidget *w : { x, y.data(), inB, z })
        w->hide();
    auto *group = new InsertWidgetsCommand(&s.editor.form);
    group->init({ x, y, inB, z });
    s.push(group);
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b", "c", "x", "y", "z" }));
    // Inserting moves z from its old place to the end and does not list it twice.
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c", "x", "y", "z" }));
    QCOMPARE(widgetOrder(s.b), QStringList({ "inB" }));
    QCOMPARE(s.editor.form.log, QStringList({ "manage x", "manage y", "manage inB", "manage z" }));
    QVERIFY(x->isVisible() && y->isVisible() && z->isVisible() && inB->isVisible());

    s.undo();
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b", "c" }));
    // Undo takes z out altogether; its earlier place between a and b is not restored.
    QCOMPARE(zOrder(s.main), QStringList({ "a", "b", "c" }));
    QCOMPARE(widgetOrder(s.b), QStringList());
    // The first four entries are those of the insert, so the rest is what undo logged.
    QCOMPARE(s.editor.form.log.mid(4), QStringList({ "unmanage z", "unmanage inB", "unmanage y", "unmanage x" }));
    QVERIFY(!x->isVisible() && !y->isVisible() && !z->isVisible());

    // Removes a widget while the group is undone, so redo has to skip it and keep the order of the
    // others.
    delete y.data();
    s.editor.form.log.clear();
    s.redo();
    QCOMPARE(widgetOrder(s.main), QStringList({ "a", "b", "c", "x", "z" }));
    QCOMPARE(s.editor.form.log, QStringList({ "manage x", "manage inB", "manage z" }));
    s.undo();
    // The log was cleared before the redo, which added three entries, hence 3 here and not 4.
    QCOMPARE(s.editor.form.log.mid(3), QStringList({ "unmanage z", "unmanage inB", "unmanage x" }));
}

void tst_FormWindowCommands::insertedWidgetUnderThePointerIsEntered_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QStringList>("entered");
    // The point 225, 125 lies on y alone: x covers 100 to 149 across, y 100 to 249 and z 300 to
    // 319.
    QTest::newRow("an insert each, on y") << false << QPoint(225, 125) << QStringList({ "y" });
    QTest::newRow("one group, on y") << true << QPoint(225, 125) << QStringList({ "y" });
    // The point 105, 105 is on both x and y. The later y lies above x, and the expected order is x
    // first, then y.
    QTest::newRow("one group, on y inside x") << true << QPoint(105, 105) << QStringList({ "x", "y" });
    QTest::newRow("one group, on the last one") << true << QPoint(305, 105) << QStringList({ "z" });
    QTest::newRow("one group, on none") << true << QPoint(380, 280) << QStringList();
}

// Widgets put on the screen under a still pointer get the enter event a
// widget shown there gets, however many are shown together, and no mouse
// grab is left behind.
void tst_FormWindowCommands::insertedWidgetUnderThePointerIsEntered()
{
    QFETCH(bool, grouped);
    QFETCH(QPoint, pointer);
    QFETCH(QStringList, entered);
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.editor.form));
    QWidget *x = namedWidget(QStringLiteral("x"), s.main, QRect(100, 100, 50, 50));
    QWidget *y = namedWidget(QStringLiteral("y"), s.main, QRect(100, 100, 150, 50));
    QWidget *z = namedWidget(QStringLiteral("z"), s.main, QRect(300, 100, 20, 20));
    const QWidgetList inserted = { x, y, z };
    for (QWidget *w : inserted)
        w->hide();
    QCursor::setPos(s.main->mapToGlobal(pointer));
    // Waits until the pointer has arrived on main. Otherwise an enter event could come from the
    // pointer's own move and not from the insert.
    QTRY_VERIFY(s.main->underMouse());

    // Starts to watch only now, so nothing from the setup is counted.
    Entries entries;
    for (QWidget *w : inserted)
        entries.watch(w);
    if (grouped) {
        auto *group = new InsertWidgetsCommand(&s.editor.form);
        group->init(inserted);
        s.push(group);
    } else {
        s.editor.form.beginCommand(QStringLiteral("three"));
        for (QWidget *w : inserted) {
            auto *insert = new InsertWidgetCommand(&s.editor.form);
            insert->init(w);
            s.push(insert);
        }
        s.editor.form.endCommand();
    }
    // Compared at once without waiting for events, so the enter events have to arrive while the
    // command runs.
    QCOMPARE(entries.counts, entered);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    for (QWidget *w : inserted)
        QVERIFY(w->isVisible());
    // The named children begin at 30, 40 or further in, so any widget found in this corner would
    // be a leftover of the command.
    QCOMPARE(s.main->childAt(QPoint(1, 1)), nullptr);
}

// A mouse button held down on a widget while widgets are put on the screen:
// the release still goes to the pressed widget.
void tst_FormWindowCommands::insertWhileAButtonIsDownKeepsThePressedWidget()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.editor.form));
    QWidget *x = namedWidget(QStringLiteral("x"), s.main, QRect(200, 200, 20, 20));
    QWidget *y = namedWidget(QStringLiteral("y"), s.main, QRect(250, 200, 20, 20));
    for (QWidget *w : { x, y })
        w->hide();
    // The mouse events go to the window and not straight to a widget, so that Qt itself picks the
    // receiver and remembers the pressed one.
    QWindow *window = s.editor.form.windowHandle();
    const QPoint onA = s.a->mapTo(&s.editor.form, QPoint(5, 5));
    QTest::mouseMove(window, onA);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, onA);
    // The insert must run while the application knows the button is down, so the test waits for
    // that state.
    QTRY_COMPARE(QGuiApplication::mouseButtons(), Qt::MouseButtons(Qt::LeftButton));

    auto *group = new InsertWidgetsCommand(&s.editor.form);
    group->init({ x, y });
    s.push(group);
    QVERIFY(x->isVisible() && y->isVisible());

    struct Releases : QObject
    {
        QStringList names;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonRelease)
                names << o->objectName();
            // The release is only noted and goes on, which lets it pass from a to its parent.
            return false;
        }
    } filter;
    // x is watched too, so a release delivered to the widget under the pointer would show up by
    // name.
    for (QWidget *w : { s.a, s.main, x })
        w->installEventFilter(&filter);
    // Let go over x, away from a. The release still belongs to a, where the button went down,
    // unless the insert has upset that link.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, x->mapTo(&s.editor.form, QPoint(5, 5)));
    // Not taken by the pressed widget, the release goes on to its parent.
    QTRY_COMPARE(filter.names, QStringList({ "a", "main" }));
}

QTEST_MAIN(tst_FormWindowCommands)
#include "tst_formwindowcommands.moc"
