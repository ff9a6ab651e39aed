// The form window manager: its list of screens and the active one, the
// enabling of the editing actions, and the layout commands (align, same
// size, even spacing, adjust size, zoom) as single undo steps of
// "geometry" changes that reach the widgets' HMI position values.

#include "formeditortest.h"

#include "qdesignerwidgetboxinterface.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QUndoGroup>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace fetest;
using namespace qdesigner_internal;

namespace {

// The name goes through QLatin1String, so it must be Latin-1 text. It becomes the object name that
// widgetNamed() looks up later, and it has to be unique within a screen.
WidgetSpec rect(const char *name, const QRect &geometry)
{
    return { QStringLiteral("rectangle"), QLatin1String(name), geometry };
}

// Selects the named widgets in that order; the last one becomes current.
void selectInOrder(FormWindow *fw, const QStringList &names)
{
    // The old selection is dropped first, so the names given are the whole selection afterwards
    // and an empty list leaves nothing selected.
    fw->clearSelection(false);
    for (const QString &name : names)
        fw->selectWidget(widgetNamed(fw, name), true);
}

// Answers the zoom dialog with a text and the button given.
void answerZoom(const QString &text, QDialogButtonBox::StandardButton button)
{
    // The runner is called later, when the zoom action opens its dialog, so text and button are
    // captured by value; references would dangle once this function has returned. setText() does
    // not apply a line edit's validator, so texts such as "abc" reach the dialog's own handling.
    // The click closes the dialog, which is why result() can be read straight afterwards.
    FormEditorHooks::setDialogRunner([text, button](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("zoomEdit"))->setText(text);
        dialog->findChild<QDialogButtonBox *>()->button(button)->click();
        return dialog->result();
    });
}

} // namespace

// Each test builds its own Editor and its own screens, so no undo stack, selection or active
// screen carries over from one test to the next. The system clipboard is shared, so the paste test
// clears it before relying on it.
class FormWindowManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void actionsFollowTheSelection_data();
    void actionsFollowTheSelection();
    void lockNeedsAPlacedWidget();
    void pasteFollowsTheClipboard();
    void activeFormAndList();
    void removingTheLastFormEnablesTheWidgetBox();
    void eventFilterWithAndWithoutAnActiveForm();

    void align_data();
    void align();
    void spaceDown();
    void spaceAcrossTakesTheLaterOfEqualEdgesFirst();
    void zoom_data();
    void zoom();
    void adjustSize();
};

void FormWindowManagerTest::actionsFollowTheSelection_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("align");
    QTest::addColumn<bool>("space");
    // The rows step through the thresholds: one widget is enough for cut, raise or zoom, aligning
    // needs a second one to act as reference, and spacing needs a third to lie between two outer
    // ones.
    QTest::newRow("none") << QStringList() << false << false << false;
    QTest::newRow("one") << QStringList{ QStringLiteral("a") } << true << false << false;
    QTest::newRow("two") << QStringList{ QStringLiteral("a"), QStringLiteral("b") } << true << true << false;
    QTest::newRow("three") << QStringList{ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } << true
                           << true << true;
}

void FormWindowManagerTest::actionsFollowTheSelection()
{
    QFETCH(QStringList, selection);
    QFETCH(bool, single);
    QFETCH(bool, align);
    QFETCH(bool, space);

    Editor e;
    FormWindow *fw = e.newForm(screenXml({ rect("a", QRect(10, 10, 20, 20)), rect("b", QRect(50, 10, 20, 20)),
                                           rect("c", QRect(90, 10, 20, 20)) }));
    selectInOrder(fw, selection);
    // wait() succeeds only if the signal arrives while it runs. The test therefore also requires
    // that emitSelectionChanged() defers the signal to the event loop; a signal sent directly
    // inside the call would make the wait time out.
    QSignalSpy changed(fw, &QDesignerFormWindowInterface::selectionChanged);
    fw->emitSelectionChanged();
    QVERIFY(changed.wait(2000));

    FormWindowManager *m = e.manager;
    for (QAction *action : { m->actionCut(), m->actionCopy(), m->actionDelete(), m->actionRaise(), m->actionLower(),
                             m->actionZoomWidgets() }) {
        QCOMPARE(action->isEnabled(), single);
    }
    for (QAction *action : { m->actionAlignLeft(), m->actionAlignRight(), m->actionAlignTop(), m->actionAlignBottom(),
                             m->actionAlignHCenter(), m->actionAlignVCenter(), m->actionSameWidth(),
                             m->actionSameHeight(), m->actionSameWidthHeight() }) {
        QCOMPARE(action->isEnabled(), align);
    }
    QCOMPARE(m->actionSpaceAcross()->isEnabled(), space);
    QCOMPARE(m->actionSpaceDown()->isEnabled(), space);
    // These three do not depend on the row: adjusting the size stays disabled even with widgets
    // selected, while select all and the settings dialog need just an active screen.
    QVERIFY(!m->actionAdjustSize()->isEnabled());
    QVERIFY(m->actionSelectAll()->isEnabled());
    QVERIFY(m->actionShowFormWindowSettingsDialog()->isEnabled());

    // Without an active screen nothing but the undo group's own actions
    // is left.
    m->setActiveFormWindow(nullptr);
    // No wait here: setActiveFormWindow() has to update the actions before it returns, unlike a
    // change of selection.
    for (QAction *action : { m->actionCut(), m->actionSelectAll(), m->actionLock(), m->actionAlignLeft(),
                             m->actionShowFormWindowSettingsDialog() }) {
        QVERIFY(!action->isEnabled());
    }
}

// Lock depends on the content of the active screen, not on the selection. Nothing is selected
// here, and the action goes on and off as the active screen changes between an empty one and one
// with a widget.
void FormWindowManagerTest::lockNeedsAPlacedWidget()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    QVERIFY(!e.manager->actionLock()->isEnabled());
    FormWindow *other = e.newForm(screenXml({ rect("a", QRect(10, 10, 20, 20)) }));
    QVERIFY(e.manager->actionLock()->isEnabled());
    e.manager->setActiveFormWindow(fw);
    QVERIFY(!e.manager->actionLock()->isEnabled());

    // The action locks the active screen only.
    e.manager->setActiveFormWindow(other);
    // The action works as a toggle: the first trigger takes EditFeature away from the active
    // screen, the second gives it back. It must stay enabled while the screen is locked, since a
    // disabled action ignores trigger().
    e.manager->actionLock()->trigger();
    QVERIFY(!other->hasFeature(QDesignerFormWindowInterface::EditFeature));
    QVERIFY(fw->hasFeature(QDesignerFormWindowInterface::EditFeature));
    e.manager->actionLock()->trigger();
    QVERIFY(other->hasFeature(QDesignerFormWindowInterface::EditFeature));
}

void FormWindowManagerTest::pasteFollowsTheClipboard()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ rect("a", QRect(10, 10, 20, 20)) }));
    // Without this, content left by another test or program could already enable paste and spoil
    // the check that it starts disabled.
    QApplication::clipboard()->clear();
    fw->selectWidget(widgetNamed(fw, QStringLiteral("a")));
    // The actions follow a selection with a delay, so the check polls. Once copy is enabled the
    // update has happened, and the paste check after it sees a settled state.
    QTRY_VERIFY(e.manager->actionCopy()->isEnabled());
    QVERIFY(!e.manager->actionPaste()->isEnabled());

    e.manager->actionCopy()->trigger();
    QVERIFY(e.manager->actionPaste()->isEnabled());
    // Clearing the selection turns copy off but must leave paste on, because paste depends on what
    // the clipboard holds.
    fw->clearSelection(true);
    QTRY_VERIFY(!e.manager->actionCopy()->isEnabled());
    QVERIFY(e.manager->actionPaste()->isEnabled());
}

void FormWindowManagerTest::activeFormAndList()
{
    Editor e;
    QSignalSpy added(e.manager, &QDesignerFormWindowManagerInterface::formWindowAdded);
    QSignalSpy active(e.manager, &QDesignerFormWindowManagerInterface::activeFormWindowChanged);

    // createFormWindow() already puts the screen in the manager's list, so the later
    // addFormWindow() with the same screen must neither list it twice nor signal again.
    QDesignerFormWindowInterface *fw = e.manager->createFormWindow(nullptr);
    QCOMPARE(e.manager->formWindowCount(), 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(fw->property("_q_custom_style_disabled").toBool(), true);
    e.manager->addFormWindow(fw);
    QCOMPARE(e.manager->formWindowCount(), 1);
    QCOMPARE(added.count(), 1);

    e.manager->setActiveFormWindow(fw);
    // Activating the screen that is already active must not signal, so two calls give a count of
    // one. The undo group follows the active screen, which makes undo and redo act on that
    // screen's history.
    e.manager->setActiveFormWindow(fw);
    QCOMPARE(active.count(), 1);
    QCOMPARE(e.manager->activeFormWindow(), fw);
    QCOMPARE(e.manager->undoGroup()->activeStack(), fw->commandHistory());

    // Closing the active screen leaves none active.
    QSignalSpy removed(e.manager, &QDesignerFormWindowManagerInterface::formWindowRemoved);
    // Deleting the screen is enough to unregister it. The active count goes from 1 to 2 because
    // the change to no active screen is signalled as well.
    delete fw;
    QCOMPARE(removed.count(), 1);
    QCOMPARE(e.manager->formWindowCount(), 0);
    QCOMPARE(active.count(), 2);
    QCOMPARE(e.manager->activeFormWindow(), nullptr);
}

void FormWindowManagerTest::removingTheLastFormEnablesTheWidgetBox()
{
    Editor e;
    QWidget box;
    QDesignerWidgetBoxInterface *widgetBox = QDesignerComponents::createWidgetBox(e.core, &box);
    e.core->setWidgetBox(widgetBox);
    FormWindow *first = e.newForm(screenXml({}));
    FormWindow *second = e.newForm(screenXml({}));
    // The box is disabled by hand so that enabling it can be seen. Deleting the first screen
    // leaves one in the list and must not touch the box; only the deletion that empties the list
    // enables it.
    widgetBox->setEnabled(false);
    delete first;
    QVERIFY(!widgetBox->isEnabled());
    delete second;
    QVERIFY(widgetBox->isEnabled());
}

// Counts the events of one type that reach the object itself.
class EventCounter : public QObject
{
public:
    // Filters on the application run before filters on an object, so an event stopped at
    // application level never gets here and is not counted.
    EventCounter(QObject *o, QEvent::Type type) : m_type(type) { o->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The comparison adds 1 for a match and 0 otherwise. Returning false lets the event go on
        // to the object, so counting does not change what happens to it.
        count += e->type() == m_type;
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

void FormWindowManagerTest::eventFilterWithAndWithoutAnActiveForm()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ rect("a", QRect(10, 10, 60, 60)) }));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    // A part of a widget that the screen does not manage may not close.
    QWidget inner(a);
    // inner lives on the stack although a is its parent. It is declared after the editor and so
    // destroyed before it, which takes it out of a's children before a could try to delete it.
    EventCounter closes(&inner, QEvent::Close);
    QCloseEvent close;
    // sendEvent() delivers at once, so the result can be read on the next line. A close event
    // starts out accepted, so finding it not accepted proves that it was actively refused and not
    // just dropped.
    QApplication::sendEvent(&inner, &close);
    QCOMPARE(closes.count, 0);
    QVERIFY(!close.isAccepted());

    // A wheel over a screen widget is swallowed while a screen is active and
    // reaches the widget once none is.
    EventCounter wheels(a, QEvent::Wheel);
    auto wheel = [a] {
        // A fresh event is built for each call, so no accepted flag is left over from the one
        // before. The point (5, 5) lies inside the 60 by 60 widget, and an angle delta of 120 is
        // one notch of a common mouse wheel.
        QWheelEvent e(QPointF(5, 5), QPointF(a->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(a, &e);
    };
    wheel();
    QCOMPARE(wheels.count, 0);
    e.manager->setActiveFormWindow(nullptr);
    wheel();
    QCOMPARE(wheels.count, 1);
}

// A reference widget r (left 40, top 10, right 90, bottom 29) made current
// last, and two others x and y.
void FormWindowManagerTest::align_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("x");
    QTest::addColumn<QRect>("y");
    // QRect edges are inclusive, so right is left + width - 1. Aligning x to right edge 90 gives
    // left 90 - 30 + 1 = 61, and y gives 71.
    QTest::newRow("left") << 0 << QStringLiteral("Align left") << QRect(40, 60, 30, 10) << QRect(40, 120, 20, 40);
    QTest::newRow("right") << 1 << QStringLiteral("Align right") << QRect(61, 60, 30, 10) << QRect(71, 120, 20, 40);
    QTest::newRow("top") << 2 << QStringLiteral("Align top") << QRect(100, 10, 30, 10) << QRect(200, 10, 20, 40);
    // The bottom edge of r is 29, so y with height 40 gets top 29 - 40 + 1 = -10. Positions above
    // the screen's origin are kept and not clamped to 0.
    QTest::newRow("bottom") << 3 << QStringLiteral("Align bottom") << QRect(100, 20, 30, 10) << QRect(200, -10, 20, 40);
    QTest::newRow("vertical centre") << 4 << QStringLiteral("Align vertical center") << QRect(100, 15, 30, 10)
                                     << QRect(200, 0, 20, 40);
    // The centres are matched, not the differences in width halved. The centre of r is (40 + 90) /
    // 2 = 65; x at 51 spans 51 to 80, whose centre is also 65 in integer division. Computing 40 +
    // (51 - 30) / 2 would give 50, one pixel off.
    QTest::newRow("horizontal centre") << 5 << QStringLiteral("Align horizontal center") << QRect(51, 60, 30, 10)
                                       << QRect(56, 120, 20, 40);
    // The size modes keep the top left corner and replace only the dimension concerned, so x and y
    // stay at their old positions.
    QTest::newRow("same width") << 6 << QStringLiteral("Make same width") << QRect(100, 60, 51, 10) << QRect(200, 120, 51, 40);
    QTest::newRow("same height") << 7 << QStringLiteral("Make same height") << QRect(100, 60, 30, 20) << QRect(200, 120, 20, 20);
    QTest::newRow("same size") << 8 << QStringLiteral("Make same width and height") << QRect(100, 60, 51, 20)
                               << QRect(200, 120, 51, 20);
}

void FormWindowManagerTest::align()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QRect, x);
    QFETCH(QRect, y);

    Editor e;
    const QRect reference(40, 10, 51, 20);
    const QRect xBefore(100, 60, 30, 10);
    const QRect yBefore(200, 120, 20, 40);
    FormWindow *fw = e.newForm(screenXml({ rect("r", reference), rect("x", xBefore), rect("y", yBefore) }));
    selectInOrder(fw, { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("r") });
    QWidget *wr = widgetNamed(fw, QStringLiteral("r"));
    QWidget *wx = widgetNamed(fw, QStringLiteral("x"));
    QWidget *wy = widgetNamed(fw, QStringLiteral("y"));
    QCOMPARE(fw->currentEditWidget(), wr);
    QTRY_VERIFY(e.manager->actionAlignLeft()->isEnabled());

    // The array is indexed by mode, so its order must match the numbers stored in the actions'
    // data. The vertical centre is 4 and the horizontal one 5, so VCenter comes first here.
    QAction *actions[] = { e.manager->actionAlignLeft(),   e.manager->actionAlignRight(),
                           e.manager->actionAlignTop(),    e.manager->actionAlignBottom(),
                           e.manager->actionAlignVCenter(), e.manager->actionAlignHCenter(),
                           e.manager->actionSameWidth(),   e.manager->actionSameHeight(),
                           e.manager->actionSameWidthHeight() };
    QCOMPARE(actions[mode]->data().toInt(), mode);
    QUndoStack *stack = fw->commandHistory();
    const int before = stack->count();
    actions[mode]->trigger();

    // Two widgets change but the stack grows by one, so both changes must sit in one group. The
    // count taken before is also the index of the new entry, which is how its text is read.
    QCOMPARE(stack->count(), before + 1);
    QCOMPARE(stack->text(before), text);
    QCOMPARE(wr->geometry(), reference);
    QCOMPARE(wx->geometry(), x);
    QCOMPARE(wy->geometry(), y);
    // The widget's geometry and the HMI position values are stored apart, so both are compared; a
    // command that moved only the widget on screen would fail here.
    QCOMPARE(hmiRect(wx), x);
    QCOMPARE(hmiRect(wy), y);

    // One undo of the group brings everything back.
    e.manager->actionUndo()->trigger();
    QCOMPARE(wx->geometry(), xBefore);
    QCOMPARE(wy->geometry(), yBefore);
    QCOMPARE(hmiRect(wy), yBefore);
}

void FormWindowManagerTest::spaceDown()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ rect("p", QRect(10, 0, 20, 10)), rect("q", QRect(40, 15, 20, 10)),
                                           rect("s", QRect(70, 60, 20, 10)) }));
    // Two widgets are not enough.
    selectInOrder(fw, { QStringLiteral("s"), QStringLiteral("q") });
    const int before = fw->commandHistory()->count();
    // The action is meant to be off with two widgets and would ignore trigger(), so the slot is
    // called by name to test its own check on the number of widgets.
    QMetaObject::invokeMethod(e.manager, "slotActionSpaceDown");
    QCOMPARE(fw->commandHistory()->count(), before);

    // The selection runs from bottom to top, the reverse of the positions, so the result shows
    // that widgets are ordered by position and not by selection.
    selectInOrder(fw, { QStringLiteral("s"), QStringLiteral("q"), QStringLiteral("p") });
    QTRY_VERIFY(e.manager->actionSpaceDown()->isEnabled());
    e.manager->actionSpaceDown()->trigger();
    QCOMPARE(fw->commandHistory()->count(), before + 1);
    QCOMPARE(fw->commandHistory()->text(before), QStringLiteral("Space Down"));
    QCOMPARE(widgetNamed(fw, QStringLiteral("p"))->geometry(), QRect(10, 0, 20, 10));
    // The outer widgets stay and q moves. The gap is (69 - 0 - 27) / 2 = 21, where 27 is three
    // times bottom minus top, 9 each. From p's bottom edge 9 this gives top 30, and from q's new
    // bottom 39 it leads to 60, where s already is.
    QCOMPARE(widgetNamed(fw, QStringLiteral("q"))->geometry(), QRect(40, 30, 20, 10));
    QCOMPARE(hmiRect(widgetNamed(fw, QStringLiteral("q"))), QRect(40, 30, 20, 10));
    QCOMPARE(widgetNamed(fw, QStringLiteral("s"))->geometry(), QRect(70, 60, 20, 10));
}

void FormWindowManagerTest::spaceAcrossTakesTheLaterOfEqualEdgesFirst()
{
    Editor e;
    // a and b share left edge 0, so position alone cannot order them. Their different widths make
    // the order visible: with a first, b would be the one to move.
    FormWindow *fw = e.newForm(screenXml({ rect("a", QRect(0, 100, 10, 10)), rect("b", QRect(0, 130, 20, 10)),
                                           rect("c", QRect(100, 160, 10, 10)) }));
    selectInOrder(fw, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QTRY_VERIFY(e.manager->actionSpaceAcross()->isEnabled());
    e.manager->actionSpaceAcross()->trigger();
    QCOMPARE(fw->commandHistory()->text(fw->commandHistory()->count() - 1), QStringLiteral("Space Across"));
    // b, taken later, comes first and stays; the gap is (109 - 0 - 37) / 2.
    QCOMPARE(widgetNamed(fw, QStringLiteral("b"))->geometry(), QRect(0, 130, 20, 10));
    // The 37 is the sum of right minus left: 19 + 9 + 9. With a gap of 36, a starts at b's right
    // edge 19 + 36 = 55 and ends at 64, and 64 + 36 = 100 is where c already stands.
    QCOMPARE(widgetNamed(fw, QStringLiteral("a"))->geometry(), QRect(55, 100, 10, 10));
    QCOMPARE(widgetNamed(fw, QStringLiteral("c"))->geometry(), QRect(100, 160, 10, 10));
}

void FormWindowManagerTest::zoom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("zoomed");
    // The text is a percentage. The cancelled row repeats the valid 50, so only the button can
    // explain that nothing changes; the last two rows press Ok, so only the text can.
    QTest::newRow("half") << QStringLiteral("50") << true << true;
    QTest::newRow("cancelled") << QStringLiteral("50") << false << false;
    QTest::newRow("zero") << QStringLiteral("0") << true << false;
    QTest::newRow("letters") << QStringLiteral("abc") << true << false;
}

void FormWindowManagerTest::zoom()
{
    QFETCH(QString, text);
    QFETCH(bool, accept);
    QFETCH(bool, zoomed);

    Editor e;
    const QRect z1(100, 10, 20, 20);
    const QRect z2(200, 50, 20, 20);
    const QRect z3(301, 100, 50, 20);
    FormWindow *fw = e.newForm(screenXml({ rect("z1", z1), rect("z2", z2), rect("z3", z3) }));
    selectInOrder(fw, { QStringLiteral("z2"), QStringLiteral("z1"), QStringLiteral("z3") });
    QTRY_VERIFY(e.manager->actionZoomWidgets()->isEnabled());

    // The answer has to be installed before the trigger, because the dialog is run from within it.
    answerZoom(text, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    const int before = fw->commandHistory()->count();
    e.manager->actionZoomWidgets()->trigger();

    if (!zoomed) {
        // A cancelled or unusable factor must not leave even an empty undo step behind.
        QCOMPARE(fw->commandHistory()->count(), before);
        QCOMPARE(widgetNamed(fw, QStringLiteral("z3"))->geometry(), z3);
        return;
    }
    // The origin is the smallest left and top of the selection (100, 10).
    QCOMPARE(fw->commandHistory()->count(), before + 1);
    QCOMPARE(fw->commandHistory()->text(before), QStringLiteral("Zoom Widget"));
    QCOMPARE(widgetNamed(fw, QStringLiteral("z1"))->geometry(), QRect(QPoint(100, 10), QPoint(109, 19)));
    QCOMPARE(widgetNamed(fw, QStringLiteral("z2"))->geometry(), QRect(QPoint(150, 30), QPoint(159, 39)));
    // Both corners are scaled about the origin and truncated, not the size. Left is 100 + 201 *
    // 0.5 = 200.5, cut to 200, and right is 100 + 250 * 0.5 = 225, so the width becomes 26
    // although half of 50 is 25.
    QCOMPARE(widgetNamed(fw, QStringLiteral("z3"))->geometry(), QRect(QPoint(200, 55), QPoint(225, 64)));
    QCOMPARE(hmiRect(widgetNamed(fw, QStringLiteral("z3"))), QRect(QPoint(200, 55), QPoint(225, 64)));
}

void FormWindowManagerTest::adjustSize()
{
    Editor e;
    const QRect place(30, 40, 7, 3);
    FormWindow *fw = e.newForm(screenXml({ rect("a", place) }));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);
    // Cut becoming enabled shows that the delayed update for the selection has run; without this
    // wait the next check could pass merely because nothing had been updated yet.
    QTRY_VERIFY(e.manager->actionCut()->isEnabled());
    QVERIFY(!e.manager->actionAdjustSize()->isEnabled());

    // The action stays off, but its command is complete.
    const int before = fw->commandHistory()->count();
    // A disabled action ignores trigger(), so the slot is invoked by name.
    QMetaObject::invokeMethod(e.manager, "slotActionAdjustSizeActivated");
    QCOMPARE(fw->commandHistory()->count(), before + 1);
    QCOMPARE(fw->commandHistory()->text(before), QStringLiteral("Adjust Size"));
    // A widget without a layout or a hint of its own reports an invalid size hint. Then there is
    // no size to compare, and the undo entry and its reversal are what is checked.
    if (a->sizeHint().isValid())
        QCOMPARE(a->size(), a->sizeHint());
    fw->commandHistory()->undo();
    QCOMPARE(a->geometry(), place);
}

// Supplies main() with the application object that widgets need, and runs the private slots as
// tests. The test class is declared in a source file, so the generated moc code has to be included
// after it.
QTEST_MAIN(FormWindowManagerTest)
#include "tst_formeditor_manager.moc"
