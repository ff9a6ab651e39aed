// Editing commands of the form window: copy, cut and paste through the
// clipboard text, delete, raise and lower, lock, the keys that move and
// resize the selection, the context menu, and undo through the undo group.

#include "formeditortest.h"

#include "widgetorder.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QUndoGroup>
#include <QtWidgets/QMenu>

using namespace fetest;
using namespace qdesigner_internal;

namespace {

// Both axes get the same step and the same snap flag, so a test can work out expected places from
// one number.
Grid gridOf(int step, bool snap = true)
{
    Grid grid;
    grid.deltaX = grid.deltaY = step;
    grid.snapX = grid.snapY = snap;
    return grid;
}

// A shown screen whose one rectangle "r1", at (13, 27), 100 by 50, on a
// snapping grid of 10, is selected.
QWidget *selectedRectangle(Editor &e, FormWindow **fw)
{
    *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(13, 27, 100, 50) } }));
    (*fw)->setDesignerGrid(gridOf(10));
    // The place (13, 27) lies off the grid in both directions. A move to the next grid line (13 to
    // 20) therefore gives a different result from a move by one whole step (13 to 23).
    QWidget *r1 = widgetNamed(*fw, QStringLiteral("r1"));
    (*fw)->selectWidget(r1);
    // The form window goes out through `fw`, which must not be null, and the rectangle comes back
    // as the result; a caller needs both to send keys and to check the outcome.
    return r1;
}

// The event is delivered within the call, so a menu runner has to be installed before this is
// called. When it returns, the runner has done its work and its results can be checked.
void contextMenu(QWidget *w, const QPoint &pos)
{
    // The global position is derived from the local one, so both name the same point whichever
    // widget is clicked.
    QContextMenuEvent e(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Takes the first action whose object name or text matches, because some entries are looked up by
// object name and others, such as "Lay out", by what they show. Gives null when nothing matches,
// which the tests use to learn that an entry is absent.
QAction *actionNamed(const QList<QAction *> &actions, const QString &name)
{
    for (QAction *a : actions) {
        if (a->objectName() == name || a->text() == name)
            return a;
    }
    return nullptr;
}

// The place a screen text gives the widget of that name (left, top, right
// and bottom inclusive), or a null rectangle.
QRect writtenPlace(const QString &xml, const QString &name)
{
    // Reads the text once from start to end. A widget's start tag decides whether the properties
    // after it belong to the named widget, and its four sides are picked from the collected values
    // at the end.
    QXmlStreamReader reader(xml);
    QHash<QString, int> values;
    bool inWidget = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A closing widget tag ends the collecting, so properties that come after it are not taken
        // for the named widget's.
        if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("widget"))
            inWidget = false;
        // Text, comments and closing tags carry no attributes of interest; from here on the token
        // is a start tag.
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("widget"))
            inWidget = attributes.value(QLatin1String("name")) == name;
        else if (inWidget && reader.name() == QLatin1String("property"))
            values.insert(attributes.value(QLatin1String("name")).toString(),
                          attributes.value(QLatin1String("value")).toInt());
    }
    const QStringList sides = { QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                                QStringLiteral("bottom") };
    // A missing side would otherwise read as 0 and could pass for a real place. The null rectangle
    // differs from every place the tests expect, so the comparison fails instead.
    for (const QString &side : sides) {
        if (!values.contains(side))
            return QRect();
    }
    // The two-point constructor of QRect counts both corners as inside. Left 40, top 30, right 99
    // and bottom 49 give a rectangle at (40, 30), 60 by 20.
    return QRect(QPoint(values.value(sides.at(0)), values.value(sides.at(1))),
                 QPoint(values.value(sides.at(2)), values.value(sides.at(3))));
}

// Separators become "-" and unnamed actions are listed by their text, so an expected list can
// check order, grouping and entries in one comparison.
QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName().isEmpty() ? a->text() : a->objectName());
    return names;
}

} // namespace

// Each test builds its own Editor, so forms, selections and undo stacks are not shared between
// tests. The clipboard and the pointer belong to the whole application, so a test that pastes puts
// its own content on the clipboard first.
class EditingTest : public QObject
{
    Q_OBJECT
private slots:
    void copyAndPasteCascade();
    void pasteOfAGroupIsOneStep();
    void pastesNearAnEdgeStayInsideEachInAPlaceOfItsOwn_data();
    void pastesNearAnEdgeStayInsideEachInAPlaceOfItsOwn();
    void pastesOnAFullScreenStayInside();
    void pasteFromTheContextMenuLandsAtTheClick();
    void contextMenuEntries();
    void pasteRefusals();
    void cutAndUndoThroughTheUndoGroup();
    void raiseAndLower();

    void arrowKeys_data();
    void arrowKeys();
    void keySeriesIsOneUndoStep();
    void undoOfAKeyMoveOfAnUnknownWidget();
    void shiftWidensTheWholeSelection();
    void lockStopsArrowsButNotDelete();
    void otherKeys();
    void aSaveEndsAChangeInPlace_data();
    void aSaveEndsAChangeInPlace();
    void aChangeOutsideTheUndoStackStaysUnsaved_data();
    void aChangeOutsideTheUndoStackStaysUnsaved();
};

void EditingTest::copyAndPasteCascade()
{
    Editor e;
    // The original stands at (200, 200), clear of the three places expected below, so it does not
    // push the copies on.
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(200, 200, 100, 50) } }));
    fw->setDesignerGrid(gridOf(10));
    QWidget *r1 = widgetNamed(fw, QStringLiteral("r1"));
    fw->selectWidget(r1);
    fw->copy();
    // Copy and paste exchange plain text, so the clipboard can be checked here and filled by hand
    // in pasteRefusals().
    const QString text = QApplication::clipboard()->text();
    QVERIFY(text.contains(QStringLiteral("<hmiwidget")));
    QVERIFY(text.contains(QStringLiteral("__qt_fake_top_level")));

    // The pointer is outside the screen: the copies go to its origin and
    // step down and to the right while the place is taken.
    QCursor::setPos(fw->mapToGlobal(QPoint(-500, -500)));
    // The first copy takes the free origin. The second finds (0, 0) taken and steps by 10 to (10,
    // 10); the third finds both taken and ends at (20, 20).
    const QRect expected[] = { QRect(0, 0, 100, 50), QRect(10, 10, 100, 50), QRect(20, 20, 100, 50) };
    for (const QRect &place : expected) {
        // The count before the paste is also the index of the step the paste pushes, which is why
        // text() is asked for `before`.
        const int before = fw->commandHistory()->count();
        fw->paste();
        QCOMPARE(fw->commandHistory()->count(), before + 1);
        QCOMPARE(fw->commandHistory()->text(before), QStringLiteral("Paste 1 widget(s)"));
        // A paste replaces the selection, so the only selected widget is the new copy and not the
        // one from the round before.
        const QList<QWidget *> selection = fw->selectedWidgetList();
        QCOMPARE(selection.size(), 1);
        QCOMPARE(selection.first()->geometry(), place);
        QCOMPARE(hmiRect(selection.first()), place);
        QVERIFY(selection.first()->isVisible());
    }
    // The original holds the name r1, so the three copies are called r1_2, r1_3 and r1_4.
    QCOMPARE(widgetNamed(fw, QStringLiteral("r1_4"))->geometry(), QRect(20, 20, 100, 50));

    // Undo takes the last copy off the screen.
    fw->commandHistory()->undo();
    QVERIFY(!widgetNamed(fw, QStringLiteral("r1_4")));
}

// Several widgets pasted at once come up shown, managed and selected as one
// step; undo takes them all off the screen, redo puts them back as they
// were, and the screen's file lists them again.
void EditingTest::pasteOfAGroupIsOneStep()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(200, 200, 20, 20) },
                                           { QStringLiteral("rectangle"), QStringLiteral("r2"), QRect(230, 200, 20, 20) },
                                           { QStringLiteral("ellipse"), QStringLiteral("e1"), QRect(260, 200, 20, 20) } }));
    fw->setDesignerGrid(gridOf(10));
    // selectWidget() adds to the selection, so after the loop the three widgets are copied
    // together.
    for (const QString &name : { QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("e1") })
        fw->selectWidget(widgetNamed(fw, name));
    fw->copy();
    QCursor::setPos(fw->mapToGlobal(QPoint(-500, -500)));

    const QList<QWidget *> before = fw->widgets();
    const int steps = fw->commandHistory()->count();
    fw->paste();
    QCOMPARE(fw->commandHistory()->count(), steps + 1);
    QCOMPARE(fw->commandHistory()->text(steps), QStringLiteral("Paste 3 widget(s)"));

    // The new widgets are what is left of the list after the paste once those known before it are
    // taken out.
    QList<QWidget *> pasted = fw->widgets();
    for (QWidget *w : before)
        pasted.removeAll(w);
    QStringList names;
    for (QWidget *w : std::as_const(pasted))
        names << w->objectName();
    names.sort();
    QCOMPARE(names, QStringList({ "e1_2", "r1_2", "r2_2" }));
    QList<QWidget *> selection = fw->selectedWidgetList();
    // The selection and the widget list may come in different orders. Sorting both by pointer
    // compares them as sets.
    std::sort(selection.begin(), selection.end());
    std::sort(pasted.begin(), pasted.end());
    QCOMPARE(selection, pasted);
    // A QPointer turns null when its object is deleted. The checks after undo and redo thus show
    // that the same widgets are kept alive while off the screen, rather than destroyed and built
    // anew.
    const QList<QPointer<QWidget>> guarded(pasted.cbegin(), pasted.cend());
    // Starts null; uniting a null rectangle with the first widget's geometry gives that geometry.
    QRect area;
    for (QWidget *w : std::as_const(pasted)) {
        QVERIFY(w->isVisible());
        area = area.united(w->geometry());
    }
    // The originals reach from x 200 to 260 + 20 = 280, so the group is 80 by 20. It goes to the
    // origin as a whole, and the gaps between its widgets are kept.
    QCOMPARE(area, QRect(0, 0, 80, 20));
    // Taken while the copies are on the screen; the text after the redo has to equal it character
    // for character.
    const QString written = fw->contents();

    fw->commandHistory()->undo();
    // The comparison covers the order too, so undo has to leave the remaining widgets in the
    // sequence they had.
    QCOMPARE(fw->widgets(), before);
    for (const QPointer<QWidget> &w : guarded) {
        // Has to come before the two checks below, which would use a null pointer if the undo had
        // deleted the widget.
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QVERIFY(!fw->isManaged(w));
    }
    QVERIFY(!fw->contents().contains(QStringLiteral("r1_2")));

    fw->commandHistory()->redo();
    for (const QPointer<QWidget> &w : guarded) {
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(fw->isManaged(w));
    }
    QCOMPARE(fw->contents(), written);
}

void EditingTest::pastesNearAnEdgeStayInsideEachInAPlaceOfItsOwn_data()
{
    QTest::addColumn<QPoint>("pointer");   // in the screen
    QTest::addColumn<QPoint>("first");     // the first copy's place
    // The first copy goes to the pointer on the grid, held inside.
    QTest::newRow("near the bottom") << QPoint(300, 470) << QPoint(300, 400);
    // A copy 80 wide fits no further right than 800 - 80 = 720, so 790 is held at 720. The 150 is
    // on the grid already and stays.
    QTest::newRow("near the right edge") << QPoint(790, 150) << QPoint(720, 150);
    // Both coordinates lie off the grid, but the limits decide: 794 gives 790 or 800 when put on
    // the grid, both beyond 720, and 474 gives 470 or 480, both beyond 400.
    QTest::newRow("in the bottom-right corner") << QPoint(794, 474) << QPoint(720, 400);
}

// Pasting a switch again and again near an edge of an 800 x 480 screen:
// each copy lands wholly inside the screen, and no two share a place
// while the screen has free places left.
void EditingTest::pastesNearAnEdgeStayInsideEachInAPlaceOfItsOwn()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, first);
    Editor e;
    const QSize screen(800, 480);
    FormWindow *fw = e.newForm(
        screenXml({ { QStringLiteral("Switch1"), QStringLiteral("s1"), QRect(100, 100, 80, 80) } }, screen), screen);
    fw->setDesignerGrid(gridOf(10));
    QWidget *s1 = widgetNamed(fw, QStringLiteral("s1"));
    QVERIFY(s1);
    // The expected places are worked out from an 800 by 480 screen, so a container of another size
    // would make the checks below meaningless.
    QCOMPARE(fw->mainContainer()->size(), screen);
    fw->selectWidget(s1);
    fw->copy();
    QCursor::setPos(fw->mainContainer()->mapToGlobal(pointer));

    // The original's place opens the list, so a copy that lands on top of the original fails as
    // well.
    QList<QRect> places{ s1->geometry() };
    // On a grid of 10 a copy of 80 by 80 has 73 columns (0 to 720) and 41 rows (0 to 400) to stand
    // in, 2993 places in all. Fifty pastes cannot use them up, so a repeated place is a failure
    // and not a shortage.
    for (int i = 0; i < 50; ++i) {
        fw->paste();
        const QList<QWidget *> selection = fw->selectedWidgetList();
        QCOMPARE(selection.size(), 1);
        const QRect place = selection.first()->geometry();
        // The whole rectangle has to lie within the screen, not just its corner; the message names
        // the paste and the place, as the loop alone would not tell.
        QVERIFY2(QRect(QPoint(0, 0), screen).contains(place),
                 qPrintable(QStringLiteral("paste %1 at %2,%3").arg(i + 1).arg(place.x()).arg(place.y())));
        QVERIFY2(!places.contains(place),
                 qPrintable(QStringLiteral("paste %1 again at %2,%3").arg(i + 1).arg(place.x()).arg(place.y())));
        places << place;
    }
    // Index 0 is the original, so the first copy is at index 1.
    QCOMPARE(places.at(1).topLeft(), first);
}

// With no free place left, a paste still lands inside the screen.
void EditingTest::pastesOnAFullScreenStayInside()
{
    Editor e;
    // A switch of 80 by 80 can stand at x 0 to 40 and y 0 to 20 here. On a grid of 10 that makes 5
    // by 3 = 15 places, one of which the original holds.
    const QSize screen(120, 100);
    FormWindow *fw = e.newForm(
        screenXml({ { QStringLiteral("Switch1"), QStringLiteral("s1"), QRect(0, 0, 80, 80) } }, screen), screen);
    QCOMPARE(fw->mainContainer()->size(), screen);
    fw->setDesignerGrid(gridOf(10));
    fw->selectWidget(widgetNamed(fw, QStringLiteral("s1")));
    fw->copy();
    QCursor::setPos(fw->mainContainer()->mapToGlobal(QPoint(110, 90)));
    QList<QPoint> places;
    // Twenty pastes are more than the 14 free places, so the later ones have to share a place.
    // Only staying inside is asked of them.
    for (int i = 0; i < 20; ++i) {
        fw->paste();
        const QList<QWidget *> selection = fw->selectedWidgetList();
        QCOMPARE(selection.size(), 1);
        QVERIFY(QRect(QPoint(0, 0), screen).contains(selection.first()->geometry()));
        places << selection.first()->geometry().topLeft();
    }
    // The first paste goes to the pointer, held inside: the bottom-right
    // place, which was free.
    QCOMPARE(places.first(), QPoint(40, 20));
}

void EditingTest::pasteFromTheContextMenuLandsAtTheClick()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(20, 20, 60, 40) } }));
    fw->setDesignerGrid(gridOf(10));
    fw->selectWidget(widgetNamed(fw, QStringLiteral("r1")));
    // The copy action may become enabled only after events have run, so the test waits for it.
    // Triggering a disabled action does nothing, and the paste below would then have nothing of
    // this test to work on.
    QTRY_VERIFY(e.manager->actionCopy()->isEnabled());
    e.manager->actionCopy()->trigger();
    QVERIFY(e.manager->actionPaste()->isEnabled());

    // The runner stands in for the user: it is handed the menu, picks the paste entry and returns
    // it as the choice. It must be set before the context menu event is sent.
    FormEditorHooks::setMenuRunner([&](QMenu *menu, const QPoint &) {
        QAction *paste = actionNamed(menu->actions(), QStringLiteral("__qt_paste_action"));
        paste->trigger();
        return paste;
    });
    contextMenu(fw->mainContainer(), QPoint(153, 122));
    const QList<QWidget *> selection = fw->selectedWidgetList();
    QCOMPARE(selection.size(), 1);
    // The click at (153, 122) goes to the grid at (150, 120), and the size is the copied widget's.
    // The pointer is not moved in this test, so the place has to come from the click.
    QCOMPARE(selection.first()->geometry(), QRect(150, 120, 60, 40));
}

void EditingTest::contextMenuEntries()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(20, 20, 60, 40) } }));
    QWidget *frame = addFrame(e, fw, fw->mainContainer(), QStringLiteral("panel"), QRect(150, 100, 200, 150));
    QWidget *r1 = widgetNamed(fw, QStringLiteral("r1"));
    // With r1 inside the frame there is one container between it and the screen, which is what the
    // "Select Ancestor" submenu is expected to list.
    moveInto(e, r1, frame, QRect(10, 10, 60, 40));

    QStringList entries;
    QStringList layoutEntries;
    QStringList ancestors;
    QWidget *contextWidget = nullptr;
    // Records which widget the form window reports for the menu, so the test can tell a click on a
    // widget from one on the screen.
    connect(fw, &FormWindow::contextMenuRequested, this, [&](QMenu *, QWidget *w) { contextWidget = w; });
    // The runner is called for both menus of this test. It overwrites `entries` each time and
    // returns early when there is no ancestor entry, leaving `ancestors` from the first menu
    // untouched.
    FormEditorHooks::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
        entries = actionNames(menu->actions());
        if (QAction *layout = actionNamed(menu->actions(), QStringLiteral("Lay out")))
            layoutEntries = actionNames(layout->menu()->actions());
        QAction *ancestor = actionNamed(menu->actions(), QStringLiteral("Select Ancestor"));
        if (!ancestor)
            return nullptr;
        // The names are taken before the trigger, since choosing an ancestor changes the selection
        // the menu was made for.
        ancestors = actionNames(ancestor->menu()->actions());
        ancestor->menu()->actions().first()->trigger();
        return ancestor;
    });
    contextMenu(r1, QPoint(5, 5));
    QCOMPARE(contextWidget, r1);
    // The widget task menu's separators come first.
    while (!entries.isEmpty() && entries.first() == QStringLiteral("-"))
        entries.removeFirst();
    QCOMPARE(entries, QStringList() << QStringLiteral("__qt_cut_action") << QStringLiteral("__qt_copy_action")
                                    << QStringLiteral("__qt_paste_action") << QStringLiteral("Select Ancestor")
                                    << QStringLiteral("__qt_select_all_action")
                                    << QStringLiteral("__qt_delete_action") << QStringLiteral("-")
                                    << QStringLiteral("Lay out"));
    // Separators are counted too, as actionNames() lists them as "-".
    QCOMPARE(layoutEntries.size(), 12);
    QCOMPARE(layoutEntries.first(), QStringLiteral("__qt_align_left_action"));
    QCOMPARE(layoutEntries.last(), QStringLiteral("__qt_zoom_action"));
    // The list has the frame alone: the main container, though it is the frame's parent, is not
    // offered.
    QCOMPARE(ancestors, QStringList() << QStringLiteral("panel"));
    // Choosing the ancestor selects it alone.
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << frame);

    // On the screen itself: the menu of the main container, no ancestors.
    contextMenu(fw->mainContainer(), QPoint(390, 290));
    // The point (390, 290) lies outside the frame, which ends at x 349 and y 249, so the click
    // reaches the main container itself.
    QCOMPARE(contextWidget, fw->mainContainer());
    QVERIFY(!entries.contains(QStringLiteral("Select Ancestor")));
}

void EditingTest::pasteRefusals()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    // Taken before the bad texts go in. The screen has no widgets of its own here, yet the number
    // need not be 0, so it is compared and not assumed.
    const int before = fw->widgetCount();

    QApplication::clipboard()->setText(QStringLiteral("no markup here"));
    fw->paste();
    QApplication::clipboard()->setText(QStringLiteral("<?xml version=\"1.0\"?>\n<ui><widget class=\"rectangle\"/></ui>"));
    QTest::ignoreMessage(QtWarningMsg, "Designer: Error while pasting clipboard contents at line 2, column 4: "
                                       "Unexpected element <ui>");
    fw->paste();
    QCOMPARE(fw->widgetCount(), before);
    QCOMPARE(fw->commandHistory()->count(), 0);
    // Neither unusable text opens a message box; the one counted further down therefore comes from
    // the form without a screen.
    QVERIFY(e.gui->messages.isEmpty());

    // A form without a screen has nowhere to paste into.
    auto *empty = static_cast<FormWindow *>(e.manager->createFormWindow(nullptr));
    // This text is a valid screen, so the refusal that follows is due to the form and not to the
    // clipboard.
    QApplication::clipboard()->setText(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r"), QRect(0, 0, 5, 5) } }));
    empty->paste();
    QCOMPARE(e.gui->messages.size(), 1);
    QCOMPARE(e.gui->messages.first().title, QStringLiteral("Paste error"));
    QCOMPARE(e.gui->messages.first().icon, QMessageBox::Information);
    QVERIFY(e.gui->messages.first().informativeText.startsWith(QStringLiteral("Break the layout")));
}

void EditingTest::cutAndUndoThroughTheUndoGroup()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(20, 20, 60, 40) },
                                           { QStringLiteral("ellipse"), QStringLiteral("e1"), QRect(120, 20, 60, 40) } }));
    QWidget *r1 = widgetNamed(fw, QStringLiteral("r1"));
    fw->selectWidget(r1);
    // The undo and redo actions used below work on the group's active stack; if it were another
    // one, they would not touch this form.
    QCOMPARE(e.manager->undoGroup()->activeStack(), fw->commandHistory());
    fw->cut();
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("name=\"r1\"")));
    // The pointer is still valid after the cut: the widget is hidden and taken out of the form but
    // not deleted, because the undo has to bring the same object back.
    QVERIFY(!fw->isManaged(r1));
    QVERIFY(!r1->isVisible());
    QCOMPARE(fw->commandHistory()->text(0), QStringLiteral("Delete 'r1'"));

    e.manager->actionUndo()->trigger();
    QVERIFY(fw->isManaged(r1));
    QVERIFY(r1->isVisible());
    e.manager->actionRedo()->trigger();
    QVERIFY(!fw->isManaged(r1));

    // Several widgets are one step called "Delete".
    e.manager->actionUndo()->trigger();
    // Both widgets are on the screen again after the undo, so this deletion covers two. Pushing it
    // discards the redo of the single one.
    fw->selectAll();
    fw->deleteWidgets();
    QCOMPARE(fw->commandHistory()->text(fw->commandHistory()->count() - 1), QStringLiteral("Delete"));
    // The one widget still counted is the screen's main container, which a deletion of everything
    // selected leaves in place.
    QCOMPARE(fw->widgetCount(), 1);
}

void EditingTest::raiseAndLower()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(20, 20, 60, 40) },
                                           { QStringLiteral("rectangle"), QStringLiteral("b"), QRect(40, 30, 60, 40) } }));
    QWidget *window = fw->mainContainer();
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    // The point lies in the overlap of the two rectangles, at least 10 pixels in from their edges,
    // so childAt() tells which is on top. At first that is b, the later one in the file.
    QCOMPARE(window->childAt(50, 40), b);
    fw->raiseWidgets();
    // With nothing selected, raising pushes no empty step onto the stack.
    QCOMPARE(fw->commandHistory()->count(), 0);

    fw->selectWidget(a);
    fw->raiseWidgets();
    QCOMPARE(fw->commandHistory()->text(0), QStringLiteral("Raise widgets"));
    QCOMPARE(window->childAt(50, 40), a);
    // The stacking order is kept in a property of the container as well, with the top-most widget
    // last.
    QCOMPARE(widgetListProperty(window, "_q_zOrder").last(), a);
    // The saved file writes the top-most widget first.
    QVERIFY(fw->contents().indexOf(QStringLiteral("name=\"a\"")) < fw->contents().indexOf(QStringLiteral("name=\"b\"")));
    fw->lowerWidgets();
    QCOMPARE(fw->commandHistory()->text(1), QStringLiteral("Lower widgets"));
    QCOMPARE(window->childAt(50, 40), b);
    // Undoing the lowering has to bring back the order before it, with a on top, and not the order
    // the file was read in.
    fw->commandHistory()->undo();
    QCOMPARE(window->childAt(50, 40), a);
}

// ---------------------------------------------------------------- keys

void EditingTest::arrowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRect>("result");
    // The widget stands at (13, 27), 100 by 50, on a snapping grid of 10.
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << QRect(20, 27, 100, 50);
    // Without Control the widget goes to the neighbouring grid line and not a full step: 13 goes
    // to 20 or back to 10, and 27 to 30 or 20 in the rows for down and up.
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << QRect(10, 27, 100, 50);
    // Control moves by a single pixel and leaves the grid aside, so 13 becomes 14 or 12.
    QTest::newRow("control right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << QRect(14, 27, 100, 50);
    QTest::newRow("control left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << QRect(12, 27, 100, 50);
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << QRect(13, 30, 100, 50);
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << QRect(13, 20, 100, 50);
    // Shift changes the size and keeps the top left corner. It is the width that lands on a
    // multiple of 10 (100 to 110); the right edge, 13 + 110 = 123, does not.
    QTest::newRow("shift right widens") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QRect(13, 27, 110, 50);
    QTest::newRow("shift up lowers the height") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QRect(13, 27, 100, 40);
    QTest::newRow("shift control down") << int(Qt::Key_Down) << int(Qt::ShiftModifier | Qt::ControlModifier)
                                        << QRect(13, 27, 100, 51);
}

void EditingTest::arrowKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRect, result);
    Editor e;
    FormWindow *fw = nullptr;
    QWidget *r1 = selectedRectangle(e, &fw);
    // Qualified because the fetched `key` hides the helper of the same name. The event goes to the
    // main container; the selection decides what moves.
    fetest::key(fw->mainContainer(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(r1->geometry(), result);
    // The position values stored for the widget have to follow its geometry.
    QCOMPARE(hmiRect(r1), result);
    QCOMPARE(fw->commandHistory()->text(0), QStringLiteral("Key Move"));
}

void EditingTest::keySeriesIsOneUndoStep()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(13, 27, 100, 50) },
                                           { QStringLiteral("rectangle"), QStringLiteral("b"), QRect(200, 100, 40, 40) } }));
    fw->setDesignerGrid(gridOf(10));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    // The widget selected last is the current one, so b goes first and a second. The distance is
    // taken from a and applied to both.
    fw->selectWidget(b);
    fw->selectWidget(a);
    for (int i = 0; i < 5; ++i)
        key(fw->mainContainer(), Qt::Key_Right);
    // Offsets computed on the current widget: 13 -> 20 -> ... -> 60.
    QCOMPARE(a->geometry().left(), 60);
    // a went 7 pixels to reach 20 and then four times 10, 47 in all. b takes the same 47 from 200
    // and so does not end on a grid line.
    QCOMPARE(b->geometry().left(), 247);
    QCOMPARE(fw->commandHistory()->count(), 1);
    fw->commandHistory()->undo();
    QCOMPARE(a->geometry(), QRect(13, 27, 100, 50));
    QCOMPARE(b->geometry(), QRect(200, 100, 40, 40));

    // Another command between two presses ends the series.
    fw->commandHistory()->redo();
    // A step of another kind on top of the stack. The next key press must not be folded into the
    // key move beneath it.
    fw->pushGeometryChange(b, QRect(0, 0, 40, 40));
    key(fw->mainContainer(), Qt::Key_Right);
    // The steps are the first key series, the geometry change and a new key series.
    QCOMPARE(fw->commandHistory()->count(), 3);
    QCOMPARE(a->x(), 70);
    QCOMPARE(b->x(), 10);
    // An undo and a new command in its place: the series starts anew
    // instead of touching the commands that went.
    fw->commandHistory()->undo();
    // The undo put a back at 60 and b at 0. This push discards the undone key move and sets b to
    // 5, so the next press gives 70 and 15.
    fw->pushGeometryChange(b, QRect(5, 5, 40, 40));
    key(fw->mainContainer(), Qt::Key_Right);
    QCOMPARE(fw->commandHistory()->text(fw->commandHistory()->count() - 1), QStringLiteral("Key Move"));
    QCOMPARE(a->x(), 70);
    QCOMPARE(b->x(), 15);
    // Takes back the last key press alone: a returns to 60 and b to the 5 it was pushed to.
    fw->commandHistory()->undo();
    QCOMPARE(a->x(), 60);
    QCOMPARE(b->x(), 5);
}

// A widget of a class no plug-in provides stands in a placeholder; a key
// move of it comes back to the place it was read at.
void EditingTest::undoOfAKeyMoveOfAnUnknownWidget()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("nosuchwidget"), QStringLiteral("u"), QRect(40, 30, 60, 20) } }));
    QWidget *u = widgetNamed(fw, QStringLiteral("u"));
    QVERIFY(u);
    QCOMPARE(u->geometry(), QRect(40, 30, 60, 20));
    fw->selectWidget(u);
    // Control moves by one pixel, so the expected place does not depend on the grid, which this
    // test leaves unset.
    key(fw->mainContainer(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(u->geometry(), QRect(41, 30, 60, 20));
    fw->commandHistory()->undo();
    QCOMPARE(u->geometry(), QRect(40, 30, 60, 20));
    // The written file has to agree with what is shown: the stored sides must be back at 40, 30,
    // 99 and 49.
    QCOMPARE(writtenPlace(fw->contents(), QStringLiteral("u")), QRect(40, 30, 60, 20));
}

void EditingTest::shiftWidensTheWholeSelection()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(10, 10, 103, 50) },
                                           { QStringLiteral("rectangle"), QStringLiteral("b"), QRect(10, 100, 60, 50) } }));
    fw->setDesignerGrid(gridOf(10));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    fw->selectWidget(b);
    // Selected last, a is the widget the growth is worked out on: 103 to the next multiple of 10
    // is 7.
    fw->selectWidget(a);
    key(fw->mainContainer(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(a->width(), 110);
    // b grows by the same 7 pixels, 60 to 67, instead of going to a multiple of 10 of its own.
    QCOMPARE(b->width(), 67);
}

void EditingTest::lockStopsArrowsButNotDelete()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(13, 27, 100, 50) } }));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);
    // Set up before the lock so that its signal is caught; locking has to announce itself exactly
    // once.
    QSignalSpy featureChanged(fw, &QDesignerFormWindowInterface::featureChanged);
    fw->lockAllWidgets(true);
    QCOMPARE(featureChanged.count(), 1);
    key(fw->mainContainer(), Qt::Key_Right);
    QCOMPARE(a->geometry(), QRect(13, 27, 100, 50));
    // Deleting works on a locked form, while moving does not.
    key(fw->mainContainer(), Qt::Key_Delete);
    QVERIFY(!fw->isManaged(a));
    fw->lockAllWidgets(false);
    QVERIFY(fw->hasFeature(QDesignerFormWindowInterface::EditFeature));
}

void EditingTest::otherKeys()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(10, 10, 50, 50) },
                                           { QStringLiteral("rectangle"), QStringLiteral("b"), QRect(100, 10, 50, 50) } }));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    fw->selectWidget(a);
    // Delete with Shift held is not taken as the delete key.
    key(fw->mainContainer(), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(fw->isManaged(a));
    key(fw->mainContainer(), Qt::Key_Tab);
    // Tab moves the selection to the next widget and drops the old one; Backtab goes the other
    // way.
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << b);
    key(fw->mainContainer(), Qt::Key_Backtab);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << a);
    // With Control held, Tab leaves the selection alone.
    key(fw->mainContainer(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << a);
    // Backspace deletes the selection just as the plain Delete key does.
    key(fw->mainContainer(), Qt::Key_Backspace);
    QVERIFY(!fw->isManaged(a));
    // Keys that reach the form window itself are not the tool's.
    QVERIFY(!fw->onKeyPress(fw, fw, nullptr));
}

// ---------------------------------------------------------------- the saved state

// The changes that may alter the last step on the undo stack instead of
// pushing one of their own.
enum class InPlaceChange { KeyMove, KeyResize, HandleDrag, PropertyChange };

void EditingTest::aSaveEndsAChangeInPlace_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("undoPastTheSave");
    // Each change gives two rows, with and without an undo past the save, so eight in all. The
    // kind travels through the table as an int and is cast back in the test.
    const QList<QPair<const char *, InPlaceChange>> changes = {
        { "arrow key", InPlaceChange::KeyMove },
        { "shift arrow key", InPlaceChange::KeyResize },
        { "handle drag", InPlaceChange::HandleDrag },
        { "property change", InPlaceChange::PropertyChange },
    };
    for (const auto &change : changes) {
        QTest::addRow("%s after a save", change.first) << int(change.second) << false;
        QTest::addRow("%s after an undo past the save", change.first) << int(change.second) << true;
    }
}

// A change, the save, then two more changes of the same kind (which would
// carry on the change from before the save): each leaves the screen
// unsaved and the screen text, which the next save writes, holds the new
// place; one undo comes back to the saved place, marked saved again - or,
// after an undo past the save, to a state that no save wrote.
void EditingTest::aSaveEndsAChangeInPlace()
{
    QFETCH(int, change);
    QFETCH(bool, undoPastTheSave);
    Editor e;
    FormWindow *fw = nullptr;
    QWidget *r1 = selectedRectangle(e, &fw);
    QUndoStack *stack = fw->commandHistory();
    QVERIFY(stack->isClean());

    // Makes one change of the row's kind. Each works from the widget's current geometry, so a
    // repeated call changes it again instead of setting the same value.
    const auto apply = [&] {
        switch (InPlaceChange(change)) {
        case InPlaceChange::KeyMove:
            key(fw->mainContainer(), Qt::Key_Right);
            break;
        case InPlaceChange::KeyResize:
            key(fw->mainContainer(), Qt::Key_Down, Qt::ShiftModifier);
            break;
        case InPlaceChange::HandleDrag:
            // A failed check returns from the lambda, so the drag is not tried on a missing
            // handle.
            QVERIFY(handleOf(fw, r1, WidgetHandle::HandleRight));
            dragHandle(handleOf(fw, r1, WidgetHandle::HandleRight), QPoint(10, 0));
            break;
        case InPlaceChange::PropertyChange:
            fw->cursor()->setWidgetProperty(r1, QStringLiteral("geometry"), r1->geometry().translated(0, 10));
            break;
        }
    };

    apply();
    QVERIFY(fw->isDirty());
    // What a save does once the file is written.
    fw->setDirty(false);
    // Marking the form saved also marks the current place on the undo stack as the clean one; the
    // two have to agree.
    QVERIFY(stack->isClean());
    QVERIFY(!fw->isDirty());
    // One change has been pushed, so this is 1. Without the undo the later changes end at index 2.
    // With it they start from 0 and end at 1 again: the same index as the save but another state,
    // so the index alone cannot tell whether the screen is saved.
    const int savedIndex = stack->index();
    if (undoPastTheSave) {
        stack->undo();
        QVERIFY(!stack->isClean());
        QVERIFY(fw->isDirty());
    }
    // Where one undo has to lead after the two changes: the saved place, or, after the undo, the
    // place the screen was read with.
    const QRect before = r1->geometry();

    for (int i = 0; i < 2; ++i) {
        const QRect previous = r1->geometry();
        apply();
        // A change that had no effect would let the checks below pass without testing anything.
        QVERIFY2(r1->geometry() != previous, qPrintable(QStringLiteral("change %1 did nothing").arg(i)));
        QVERIFY2(!stack->isClean(), qPrintable(QStringLiteral("change %1 left the stack clean").arg(i)));
        QVERIFY(fw->isDirty());
        // Compares the written sides with the widget, since a change made in place could reach the
        // screen and miss the text.
        QCOMPARE(writtenPlace(fw->contents(), QStringLiteral("r1")), r1->geometry());
    }
    // The two changes are one step, pushed after the saved one.
    QCOMPARE(stack->index(), undoPastTheSave ? savedIndex : savedIndex + 1);
    stack->undo();
    QCOMPARE(r1->geometry(), before);
    // Back at the saved step the stack is clean again. In the other case pushing a new step
    // discarded the saved one, so no index on the stack counts as clean any more.
    QCOMPARE(stack->isClean(), !undoPastTheSave);
    QCOMPARE(fw->isDirty(), undoPastTheSave);
}

void EditingTest::aChangeOutsideTheUndoStackStaysUnsaved_data()
{
    QTest::addColumn<bool>("removal");
    QTest::newRow("resource file added") << false;
    QTest::newRow("resource file removed") << true;
}

// A change that is no step of the undo stack (the screen's resource files,
// its settings, a value written straight into a widget) has no state to
// come back to: undo and redo around it leave the screen unsaved until the
// next save.
void EditingTest::aChangeOutsideTheUndoStackStaysUnsaved()
{
    QFETCH(bool, removal);
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(10, 10, 50, 50) } }));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    const QString resource = QStringLiteral("images.qrc");
    // For the removal row the file is added before the save, so the saved state contains it and
    // taking it out is a real change.
    if (removal)
        fw->addResourceFile(resource);
    // Gives the stack one step, so that there is something to undo and redo around the change that
    // is not on it.
    fw->pushGeometryChange(a, QRect(20, 10, 50, 50));
    fw->setDirty(false);
    QUndoStack *stack = fw->commandHistory();

    if (removal)
        fw->removeResourceFile(resource);
    else
        fw->addResourceFile(resource);
    QVERIFY(fw->isDirty());
    stack->undo();
    QVERIFY(fw->isDirty());
    // The redo returns to the very step that was current at the save. By its index alone the stack
    // would count as clean, yet the resource change is still unsaved.
    stack->redo();
    QVERIFY(fw->isDirty());
    QVERIFY(!stack->isClean());
    // The next save covers the change outside the stack too, so both the form and the stack report
    // the saved state again.
    fw->setDirty(false);
    QVERIFY(!fw->isDirty());
    QVERIFY(stack->isClean());
}

// The macro supplies main() and runs the private slots. The class with Q_OBJECT is defined in a
// .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(EditingTest)
#include "tst_formeditor_editing.moc"
