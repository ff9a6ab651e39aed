// Selection by mouse (clicks, modifiers, rubber band), the selection
// handles and their resizing, and the routing of events through the
// widget-editing tool.

#include "formeditortest.h"

#include "qdesigner_propertycommand.h"
#include "qdesigner_resource.h"
#include "qdesignerformwindowtoolinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "widgetselection.h"

#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QRubberBand>

using namespace fetest;
using namespace qdesigner_internal;

namespace {

// The expected values of many tests follow from these rectangles: a covers x 20 to 119 and y 30 to
// 79, b x 150 to 209 and y 30 to 89, c x 20 to 79 and y 150 to 209. The area to the right of 209
// is empty. The order counts too, since selectAll() leaves the last one, c, current.
const QList<WidgetSpec> screen = {
    { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(20, 30, 100, 50) },
    { QStringLiteral("rectangle"), QStringLiteral("b"), QRect(150, 30, 60, 60) },
    { QStringLiteral("rectangle"), QStringLiteral("c"), QRect(20, 150, 60, 60) },
};

// Counts the events of one type that reach the widget itself.
class EventCounter : public QObject
{
public:
    // Qt asks filters on the application before those on the widget and stops at the first that
    // returns true, so an event swallowed there is not counted here. The counter lives on the
    // test's stack; a destroyed QObject takes itself off the widgets it filters.
    EventCounter(QWidget *w, QEvent::Type type) : m_type(type) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            ++count;
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

// A second tool with an editor widget of its own.
class OtherTool : public QDesignerFormWindowToolInterface
{
public:
    // The editor is a child of the form window, which deletes it; the action belongs to the tool.
    // The counters start at zero and tell the test how often the form window switched to this tool
    // and away from it.
    explicit OtherTool(FormWindow *fw)
        : QDesignerFormWindowToolInterface(fw), m_fw(fw), m_action(new QAction(this)), m_editor(new QWidget(fw))
    {
    }
    QDesignerFormEditorInterface *core() const override { return m_fw->core(); }
    QDesignerFormWindowInterface *formWindow() const override { return m_fw; }
    QWidget *editor() const override { return m_editor; }
    QAction *action() const override { return m_action; }
    void activated() override { ++activations; }
    void deactivated() override { ++deactivations; }
    bool handleEvent(QWidget *, QWidget *, QEvent *) override { return false; }
    int activations = 0;
    int deactivations = 0;

private:
    FormWindow *m_fw;
    QAction *m_action;
    QWidget *m_editor;
};

// A step whose undo hides a widget without taking it off the form.
class HideOnUndoCommand : public QUndoCommand
{
public:
    // QUndoStack::push() calls redo() at once, so pushing shows a widget that is visible already.
    // The undo then hides it while the form still manages it.
    explicit HideOnUndoCommand(QWidget *w) : m_widget(w) { }
    void redo() override { m_widget->show(); }
    void undo() override { m_widget->hide(); }

private:
    QWidget *m_widget;
};

} // namespace

// Each test builds an Editor and a form of its own, so no selection or undo history carries over
// and the tests can run singly. They mostly check the result through selectedWidgetList(),
// currentEditWidget() and the handle widgets that handleOf() finds.
class SelectionTest : public QObject
{
    Q_OBJECT
private slots:
    void pressOnEmptyAreaClearsTheSelection();
    void clickRules();
    void shiftClickClimbsTheContainers();
    void rubberBand();
    void pressAndReleaseInPlaceSelectsNothing();
    void simplifySelection();
    void deselectingTheCurrentWidget();
    void selectAll();
    void hiddenByUndoIsDeselected();
    void largeSelectionNotifiesOnce();
    void largeSelectionPaintsTheRest();
    void manyChangesRepaintTheScreen();
    void handlesStayAboveNewWidgets();

    void handlePositions();
    void resizeWithHandles_data();
    void resizeWithHandles();
    void handleMovesWithoutChangeRecordNothing();
    void lockedFormsKeepTheirSize();
    void currentWidgetOutline();

    void wheelAndFocusAreSwallowed();
    void toolSwitching();
};

void SelectionTest::pressOnEmptyAreaClearsTheSelection()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);
    // The spy is set up after selectWidget() and still sees the signal, so selectionChanged comes
    // later from the event loop rather than from within the call. That signal is cleared away
    // before the click is counted.
    QSignalSpy spy(fw, &QDesignerFormWindowInterface::selectionChanged);
    QTRY_COMPARE(spy.count(), 1);
    spy.clear();

    click(fw->mainContainer(), QPoint(300, 250));
    QTRY_COMPARE(spy.count(), 1);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);
    QVERIFY(fw->selectedWidgetList().isEmpty());
    QCOMPARE(fw->currentEditWidget(), fw->mainContainer());
}

void SelectionTest::clickRules()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));

    click(a, QPoint(5, 5));
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << a);
    QCOMPARE(fw->currentEditWidget(), a);

    // Control adds an unselected widget at the press...
    press(b, QPoint(5, 5), Qt::ControlModifier);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << a << b);
    release(b, QPoint(5, 5), Qt::ControlModifier);
    QCOMPARE(fw->selectedWidgetList().size(), 2);

    // ...and takes a selected one away at the release.
    press(a, QPoint(5, 5), Qt::ControlModifier);
    // The press alone must leave both selected; a widget that was already in the selection goes at
    // the release.
    QCOMPARE(fw->selectedWidgetList().size(), 2);
    release(a, QPoint(5, 5), Qt::ControlModifier);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << b);
    QCOMPARE(fw->currentEditWidget(), b);

    // A plain click on a selected widget changes nothing.
    fw->selectWidget(a);
    click(b, QPoint(5, 5));
    QCOMPARE(fw->selectedWidgetList().size(), 2);
    // Shift with Control is no modifier at all: an unselected widget is
    // selected alone.
    QWidget *c = widgetNamed(fw, QStringLiteral("c"));
    click(c, QPoint(5, 5), Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << c);
}

void SelectionTest::shiftClickClimbsTheContainers()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *outer = addFrame(e, fw, fw->mainContainer(), QStringLiteral("outer"), QRect(100, 100, 250, 180));
    QWidget *inner = addFrame(e, fw, outer, QStringLiteral("inner"), QRect(10, 10, 200, 150));
    QWidget *c = widgetNamed(fw, QStringLiteral("c"));
    // c ends up three levels below the window: outer, inner, c. The clicks that follow all land on
    // c, so a change of the selection comes from the climbing and not from the place of the click.
    moveInto(e, c, inner, QRect(10, 10, 60, 60));

    click(c, QPoint(5, 5));
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << c);
    click(c, QPoint(5, 5), Qt::ShiftModifier);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << inner);
    click(c, QPoint(5, 5), Qt::ShiftModifier);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << outer);
    // Above outer there is just the main container, which cannot be selected, so the climb starts
    // over at c.
    click(c, QPoint(5, 5), Qt::ShiftModifier);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << c);
}

void SelectionTest::rubberBand()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    QWidget *window = fw->mainContainer();

    // A band that covers a only partly still selects it; b is not reached.
    press(window, QPoint(10, 10));
    move(window, QPoint(40, 40));
    // The band spans (10, 10) to (60, 60): it overlaps a, which begins at (20, 30), and ends short
    // of b at x 150. The band widget exists during the drag and must be gone straight after the
    // release.
    move(window, QPoint(60, 60));
    QVERIFY(fw->findChild<QRubberBand *>());
    release(window, QPoint(60, 60));
    QVERIFY(!fw->findChild<QRubberBand *>());
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << a);

    // A band drawn inside a widget does not select that widget; the
    // middle button starts a band anywhere.
    press(b, QPoint(10, 10), Qt::NoModifier, Qt::MiddleButton);
    // sendMouse() states the held button explicitly, because a move carries no button of its own.
    // In window coordinates the band runs from (160, 40) to (180, 60), wholly within b, and a,
    // selected before, is dropped from the selection.
    sendMouse(b, QEvent::MouseMove, QPoint(30, 30), Qt::NoButton, Qt::MiddleButton);
    release(b, QPoint(30, 30), Qt::NoModifier, Qt::MiddleButton);
    QVERIFY(fw->selectedWidgetList().isEmpty());

    // Inside a frame: what it crosses inside, not the frame.
    QWidget *frame = addFrame(e, fw, window, QStringLiteral("frame"), QRect(150, 120, 200, 150));
    QWidget *c = widgetNamed(fw, QStringLiteral("c"));
    moveInto(e, c, frame, QRect(20, 20, 60, 60));
    press(frame, QPoint(5, 5), Qt::NoModifier, Qt::MiddleButton);
    sendMouse(frame, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::MiddleButton);
    release(frame, QPoint(50, 50), Qt::NoModifier, Qt::MiddleButton);
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << c);
}

void SelectionTest::pressAndReleaseInPlaceSelectsNothing()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *window = fw->mainContainer();
    // The point (21, 31) lies over a, yet a band without extent selects nothing, not even the
    // widget beneath.
    press(window, QPoint(21, 31));
    move(window, QPoint(21, 31));
    release(window, QPoint(21, 31));
    QVERIFY(fw->selectedWidgetList().isEmpty());
    // Two by two pixels already make a band.
    press(window, QPoint(19, 29));
    // Counting both corner pixels, (19, 29) to (20, 30) is 2 by 2, and its last pixel is the first
    // one of a at (20, 30).
    move(window, QPoint(20, 30));
    release(window, QPoint(20, 30));
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << widgetNamed(fw, QStringLiteral("a")));
}

void SelectionTest::simplifySelection()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *frame = addFrame(e, fw, fw->mainContainer(), QStringLiteral("frame"), QRect(150, 120, 200, 150));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    moveInto(e, a, frame, QRect(10, 10, 50, 50));

    // Widgets with an ancestor in the list are dropped: a sits in frame and goes, b stays, and the
    // order of the rest is kept. With the main container in the list everything else goes, as it
    // is the ancestor of them all.
    QList<QWidget *> list{ frame, a, b };
    fw->simplifySelection(&list);
    QCOMPARE(list, QList<QWidget *>() << frame << b);
    list = { a, fw->mainContainer(), b };
    fw->simplifySelection(&list);
    QCOMPARE(list, QList<QWidget *>() << fw->mainContainer());
    list = { a };
    fw->simplifySelection(&list);
    QCOMPARE(list, QList<QWidget *>() << a);
}

void SelectionTest::deselectingTheCurrentWidget()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    fw->selectWidget(a);
    fw->selectWidget(b);
    QCOMPARE(fw->currentEditWidget(), b);
    // Taking away the current widget makes one that is still selected current; when none is left,
    // the main container takes that place.
    fw->selectWidget(b, false);
    QCOMPARE(fw->currentEditWidget(), a);
    fw->selectWidget(a, false);
    QCOMPARE(fw->currentEditWidget(), fw->mainContainer());
    // The main container is never selected, only made current.
    fw->selectWidget(fw->mainContainer());
    QVERIFY(fw->selectedWidgetList().isEmpty());
}

void SelectionTest::selectAll()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *hidden = widgetNamed(fw, QStringLiteral("b"));
    hidden->hide();
    fw->selectAll();
    QCOMPARE(fw->selectedWidgetList().size(), 2);
    QVERIFY(!fw->isWidgetSelected(hidden));
    QVERIFY(!fw->isWidgetSelected(fw->mainContainer()));
    QCOMPARE(fw->currentEditWidget(), widgetNamed(fw, QStringLiteral("c")));
    // Handle objects are recycled.
    fw->clearSelection();
    fw->selectAll();
    // findChildren() counts hidden handles as well. Two widgets with eight handles each give 16;
    // handles made afresh by the second selectAll() would raise the number to 32.
    QCOMPARE(fw->mainContainer()->findChildren<WidgetHandle *>().size(), 2 * WidgetHandle::TypeCount);
}

// A screen of many small rectangles, 12 to a row.
QList<WidgetSpec> gridOfRectangles(int count)
{
    // A cell is 32 by 24 pixels with a rectangle of 20 by 14 in it, so the rectangles do not
    // touch. Number 13 is in column 1 of row 1, at (40, 32). With 120 the last one stands at (360,
    // 224) and ends at (379, 237), inside the 420 by 280 forms used below.
    QList<WidgetSpec> grid;
    for (int i = 0; i < count; ++i)
        grid.append({ QStringLiteral("rectangle"), QStringLiteral("g%1").arg(i),
                      QRect((i % 12) * 32 + 8, (i / 12) * 24 + 8, 20, 14) });
    return grid;
}

// The form window counts its main container among widgets(); it is removed here because it is no
// part of a selection. The order stays as it was, and the tests compare it with the order of
// selection.
QList<QWidget *> screenWidgets(FormWindow *fw)
{
    QList<QWidget *> widgets = fw->widgets();
    widgets.removeAll(fw->mainContainer());
    return widgets;
}

int widgetsWithHandles(FormWindow *fw)
{
    // A selected widget can have eight handles, so a set counts it once. Handles that are hidden
    // or have no widget mark no selection and are passed over.
    QSet<QWidget *> owners;
    const QList<WidgetHandle *> handles = fw->mainContainer()->findChildren<WidgetHandle *>();
    for (WidgetHandle *h : handles) {
        if (h->isVisible() && h->widget())
            owners.insert(h->widget());
    }
    return int(owners.size());
}

// Selecting all of a large screen, by the command or by a rubber band over
// it, tells the tools once.
void SelectionTest::largeSelectionNotifiesOnce()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(gridOfRectangles(120)), QSize(420, 280));
    QSignalSpy changed(fw, &QDesignerFormWindowInterface::selectionChanged);

    fw->selectAll();
    QTRY_COMPARE(changed.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fw->selectedWidgetList(), screenWidgets(fw));

    fw->clearSelection(false);
    changed.clear();
    QWidget *screenWindow = fw->mainContainer();
    // The band is drawn backwards, from an empty spot right of and below the last rectangle, which
    // ends at (379, 237), up to (1, 1), before the first at (8, 8). It therefore crosses all 120.
    press(screenWindow, QPoint(415, 275));
    move(screenWindow, QPoint(1, 1));
    release(screenWindow, QPoint(1, 1));
    QTRY_COMPARE(changed.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fw->selectedWidgetList().size(), 120);
}

// Beyond the first widgets of a selection the handles are painted, not made
// as widgets; a widget leaving the selection hands its handles on.
void SelectionTest::largeSelectionPaintsTheRest()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(gridOfRectangles(120)), QSize(420, 280));
    QWidget *screenWindow = fw->mainContainer();
    const QList<QWidget *> widgets = screenWidgets(fw);
    const int limit = WidgetSelectionPool::InteractiveLimit;
    // Guards the rest of the test: at least eleven widgets must lie beyond the limit, so that the
    // last has painted handles and there is still one to take over when the first leaves. Raising
    // InteractiveLimit may call for a larger grid.
    QVERIFY(widgets.size() > limit + 10);

    for (QWidget *w : widgets)
        fw->selectWidget(w, true);
    QCOMPARE(fw->selectedWidgetList(), widgets);
    QCOMPARE(widgetsWithHandles(fw), limit);
    QCOMPARE(screenWindow->findChildren<WidgetHandle *>().size(), limit * int(WidgetHandle::TypeCount));
    for (QWidget *w : widgets)
        QVERIFY(fw->isWidgetSelected(w));

    // The last one has painted handles: its top-left square shows in the
    // handles' colour, and goes with the selection.
    QWidget *painted = widgets.last();
    QVERIFY(!handleOf(fw, painted, WidgetHandle::HandleTopLeft));
    // handlePosition() gives the top-left corner of the square in the coordinates of the widget's
    // parent; one pixel further in each direction lies inside it.
    const QPoint corner = WidgetSelection::handlePosition(WidgetHandle::HandleTopLeft, painted->pos(), painted->size())
        + QPoint(1, 1);
    const QColor handleColor = screenWindow->palette().color(QPalette::Text);
    QCOMPARE(screenWindow->grab().toImage().pixelColor(corner), handleColor);
    // The painted squares do not take clicks: a click there reaches the
    // screen below them.
    QVERIFY(!qobject_cast<WidgetHandle *>(fw->childAt(screenWindow->mapTo(fw, corner))));

    // One with handles leaves: a painted one takes them over.
    QWidget *first = widgets.first();
    fw->selectWidget(first, false);
    QCOMPARE(widgetsWithHandles(fw), limit);
    QVERIFY(!fw->isWidgetSelected(first));
    QCOMPARE(fw->selectedWidgetList().size(), widgets.size() - 1);
    QCOMPARE(fw->selectedWidgetList().first(), widgets.at(1));

    fw->clearSelection();
    QCOMPARE(widgetsWithHandles(fw), 0);
    // The same pixel no longer has the handle colour, so the earlier match came from the painted
    // square and not from the screen's background.
    QVERIFY(screenWindow->grab().toImage().pixelColor(corner) != handleColor);
    QVERIFY(fw->selectedWidgetList().isEmpty());
}

// A move of many widgets at once is painted as one repaint of the screen:
// what the window shows afterwards is what a fresh paint of the screen
// gives, after the move, its undo and its redo; and the widgets did move.
void SelectionTest::manyChangesRepaintTheScreen()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(gridOfRectangles(120)), QSize(420, 280));
    QWidget *screenWindow = fw->mainContainer();
    QWidget *window = fw->window();
    // Reads what the display shows of the window, including areas that were not repainted.
    // painted() draws the screen anew into an image, so a lasting difference between the two is a
    // region left stale. Both are converted to RGB32 so that the comparison is one of colours and
    // not of pixel formats.
    auto shown = [&]() {
        const QRect area(screenWindow->mapTo(window, QPoint(0, 0)), screenWindow->size());
        return window->screen()
            ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    auto painted = [&]() { return screenWindow->grab().toImage().convertToFormat(QImage::Format_RGB32); };

    fw->selectAll();
    QTRY_COMPARE(shown(), painted());
    const QImage start = shown();
    QWidget *first = screenWidgets(fw).first();
    const QPoint startPos = first->pos();

    key(screenWindow, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(first->pos(), startPos + QPoint(0, 1));
    QTRY_COMPARE(shown(), painted());
    QVERIFY(shown() != start);

    fw->commandHistory()->undo();
    QCOMPARE(first->pos(), startPos);
    QTRY_COMPARE(shown(), painted());
    QCOMPARE(shown(), start);

    fw->commandHistory()->redo();
    QCOMPARE(first->pos(), startPos + QPoint(0, 1));
    QTRY_COMPARE(shown(), painted());
    QVERIFY(shown() != start);
    // The squares painted for the widgets beyond those with handles still
    // show, at their widgets' new places.
    QWidget *last = screenWidgets(fw).last();
    QVERIFY(!handleOf(fw, last, WidgetHandle::HandleTopLeft));
    const QPoint corner =
        WidgetSelection::handlePosition(WidgetHandle::HandleTopLeft, last->pos(), last->size()) + QPoint(1, 1);
    QCOMPARE(shown().pixelColor(corner), screenWindow->palette().color(QPalette::Text));
}

// A widget put above a selected one's handles does not hide them once the
// widget is selected again.
void SelectionTest::handlesStayAboveNewWidgets()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(gridOfRectangles(4)), QSize(420, 280));
    QWidget *target = screenWidgets(fw).first();
    fw->selectWidget(target);
    fw->clearSelection();
    QWidget *cover = e.core->widgetFactory()->createWidget(QStringLiteral("rectangle"), fw->mainContainer());
    QVERIFY(cover);
    // Grown by 6 pixels on each side the cover hides the handles completely, as they reach out 3
    // pixels beyond the widget.
    cover->setGeometry(target->geometry().adjusted(-6, -6, 6, 6));
    fw->manageWidget(cover);
    cover->show();
    // The list of children is also the stacking order of sibling widgets, with the topmost last,
    // so the cover is above the handles left from the first selection.
    QCOMPARE(fw->mainContainer()->children().constLast(), cover);

    fw->selectWidget(target);
    WidgetHandle *corner = handleOf(fw, target, WidgetHandle::HandleTopLeft);
    QVERIFY(corner);
    const QPoint centre = corner->geometry().center();
    // childAt() gives the topmost visible child at a point; getting the handle there means that
    // selecting the widget raised it above the cover.
    QCOMPARE(fw->mainContainer()->childAt(centre), corner);
}

void SelectionTest::hiddenByUndoIsDeselected()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->commandHistory()->push(new HideOnUndoCommand(a));
    fw->selectWidget(a);
    fw->commandHistory()->undo();
    QVERIFY(!a->isVisible());
    // The deselection may follow the undo through the event loop, hence the retry. The widget is
    // still managed, so its being hidden, not its removal, took it out of the selection.
    QTRY_VERIFY(!fw->isWidgetSelected(a));
    QVERIFY(fw->isManaged(a));
}

// ---------------------------------------------------------------- handles

void SelectionTest::handlePositions()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);
    // The handle types run clockwise from the top-left one. Each 6 by 6 square is centred on a
    // corner or on the middle of an edge: for a at (20, 30), 100 by 50, the left x is 20 - 3 = 17,
    // the middle 20 + 50 - 3 = 67, the right 20 + 100 - 3 = 117, and the y values are 27, 52 and
    // 77.
    const QPoint expected[] = { { 17, 27 }, { 67, 27 }, { 117, 27 }, { 117, 52 },
                                { 117, 77 }, { 67, 77 }, { 17, 77 }, { 17, 52 } };
    for (int type = 0; type < WidgetHandle::TypeCount; ++type) {
        WidgetHandle *h = handleOf(fw, a, type);
        QVERIFY(h);
        QCOMPARE(h->mapTo(fw, QPoint(0, 0)), expected[type]);
        QCOMPARE(h->size(), QSize(6, 6));
    }
    QCOMPARE(handleOf(fw, a, WidgetHandle::HandleBottomRight)->cursor().shape(), Qt::SizeFDiagCursor);
    QCOMPARE(handleOf(fw, a, WidgetHandle::HandleTop)->cursor().shape(), Qt::SizeVerCursor);

    // The handles follow the widget, whatever moves it.
    fw->cursor()->setWidgetProperty(a, QStringLiteral("geometry"), QRect(40, 60, 100, 50));
    QCOMPARE(handleOf(fw, a, WidgetHandle::HandleTopLeft)->mapTo(fw, QPoint(0, 0)), QPoint(37, 57));
}

void SelectionTest::resizeWithHandles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("snap");
    // In the first row the free size would be 113 by 57. Snapped, each measure falls to the lower
    // multiple of 10 and gains one, 111 by 51, which puts the last pixels at x 130 and y 80, on
    // the grid.
    QTest::addColumn<QRect>("result");
    // The widget "a" stands at (20, 30), 100 by 50; the grid step is 10.
    QTest::newRow("bottom-right, snapped") << int(WidgetHandle::HandleBottomRight) << QPoint(13, 7) << true
                                           << QRect(20, 30, 111, 51);
    QTest::newRow("bottom-right, free") << int(WidgetHandle::HandleBottomRight) << QPoint(13, 7) << false
                                        << QRect(20, 30, 113, 57);
    QTest::newRow("left keeps the right edge") << int(WidgetHandle::HandleLeft) << QPoint(-10, 0) << false
                                               << QRect(10, 30, 110, 50);
    // The right edge stays at pixel 119 while the pointer goes 150 to the right, past it. The
    // width stops at 1, so x is 119 and not 170.
    QTest::newRow("left past the minimum") << int(WidgetHandle::HandleLeft) << QPoint(150, 0) << false
                                           << QRect(119, 30, 1, 50);
    QTest::newRow("top-left") << int(WidgetHandle::HandleTopLeft) << QPoint(5, 5) << false
                              << QRect(25, 35, 95, 45);
    QTest::newRow("bottom, snapped") << int(WidgetHandle::HandleBottom) << QPoint(0, 12) << true
                                     << QRect(20, 30, 100, 61);
}

void SelectionTest::resizeWithHandles()
{
    QFETCH(int, type);
    QFETCH(QPoint, delta);
    QFETCH(bool, snap);
    QFETCH(QRect, result);
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    Grid grid;
    grid.deltaX = grid.deltaY = 10;
    grid.snapX = grid.snapY = snap;
    fw->setDesignerGrid(grid);
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);
    WidgetHandle *h = handleOf(fw, a, type);
    QVERIFY(h);

    const int before = fw->commandHistory()->count();
    dragHandle(h, delta);
    // The drag as a whole must come to one undo step, or the single undo below would not bring the
    // old geometry back. hmiRect() is compared along with geometry() so that the two agree after
    // both the drag and the undo.
    QCOMPARE(a->geometry(), result);
    QCOMPARE(fw->commandHistory()->count(), before + 1);
    QCOMPARE(hmiRect(a), result);
    // The handles went with the widget.
    QCOMPARE(handleOf(fw, a, WidgetHandle::HandleTopLeft)->mapTo(fw, QPoint(0, 0)),
             a->mapTo(fw, QPoint(0, 0)) - QPoint(3, 3));

    fw->commandHistory()->undo();
    QCOMPARE(a->geometry(), QRect(20, 30, 100, 50));
    QCOMPARE(hmiRect(a), QRect(20, 30, 100, 50));
}

void SelectionTest::handleMovesWithoutChangeRecordNothing()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);
    const int before = fw->commandHistory()->count();
    WidgetHandle *h = handleOf(fw, a, WidgetHandle::HandleRight);
    press(h, QPoint(3, 3));
    release(h, QPoint(3, 3));
    QCOMPARE(fw->commandHistory()->count(), before);

    // A left-side handle with the pointer closer than 12 pixels to the
    // parent's right border changes nothing.
    WidgetHandle *left = handleOf(fw, a, WidgetHandle::HandleLeft);
    const QPoint start = left->mapToGlobal(QPoint(3, 3));
    // Five pixels short of the right border, well inside the 12. The points are global because a
    // handle can move under the pointer during a drag, which would shift local coordinates.
    const QPoint nearRight = fw->mainContainer()->mapToGlobal(QPoint(fw->mainContainer()->width() - 5, 50));
    sendHandleEvent(left, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    sendHandleEvent(left, QEvent::MouseMove, nearRight, Qt::NoButton, Qt::LeftButton);
    sendHandleEvent(left, QEvent::MouseButtonRelease, nearRight, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(a->geometry(), QRect(20, 30, 100, 50));
    QCOMPARE(fw->commandHistory()->count(), before);
}

void SelectionTest::lockedFormsKeepTheirSize()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);
    fw->lockAllWidgets(true);
    QVERIFY(!fw->hasFeature(QDesignerFormWindowInterface::EditFeature));
    WidgetHandle *h = handleOf(fw, a, WidgetHandle::HandleBottomRight);
    QVERIFY(h);
    dragHandle(h, QPoint(30, 30));
    QCOMPARE(a->geometry(), QRect(20, 30, 100, 50));
    fw->lockAllWidgets(false);
    // The same drag on the same handle now does resize, which shows that the lock and not the way
    // of dragging kept the size before. The exact size is left open, because this test sets no
    // grid.
    dragHandle(h, QPoint(30, 30));
    QVERIFY(a->geometry() != QRect(20, 30, 100, 50));
}

void SelectionTest::currentWidgetOutline()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    fw->selectWidget(b);
    fw->selectWidget(a);
    // Renders the handle into an image filled with green and reads its corner pixel, where the
    // outline runs. A handle that painted nothing there would come out green and fail the two
    // equality checks for a.
    auto outline = [&](QWidget *w) {
        WidgetHandle *h = handleOf(fw, w, WidgetHandle::HandleTopLeft);
        QImage image(h->size(), QImage::Format_RGB32);
        image.fill(Qt::green);
        h->render(&image);
        return QColor(image.pixel(0, 0));
    };
    QCOMPARE(outline(a), QColor(Qt::blue));
    QVERIFY(outline(b) != QColor(Qt::blue) && outline(b) != QColor(Qt::red));
    // Opening a second form makes it the active one. The widget a stays selected in its own form,
    // but its outline turns from blue to red.
    FormWindow *other = e.newForm(screenXml({}));
    QCOMPARE(e.manager->activeFormWindow(), other);
    QCOMPARE(outline(a), QColor(Qt::red));
}

// ---------------------------------------------------------------- event routing

void SelectionTest::wheelAndFocusAreSwallowed()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    // With this prefix in its name b receives the wheel event itself, whereas a, which keeps its
    // plain name, does not.
    b->setObjectName(QStringLiteral("__qt__passive_b"));

    EventCounter wheelA(a, QEvent::Wheel);
    EventCounter wheelB(b, QEvent::Wheel);
    for (QWidget *w : { a, b }) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    }
    QCOMPARE(wheelA.count, 0);
    QCOMPARE(wheelB.count, 1);

    EventCounter focusA(a, QEvent::FocusIn);
    EventCounter focusWindow(fw->mainContainer(), QEvent::FocusIn);
    for (QWidget *w : { a, fw->mainContainer() }) {
        QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(w, &focus);
    }
    QCOMPARE(focusA.count, 0);
    QCOMPARE(focusWindow.count, 1);

    // Escape is swallowed anywhere inside a form.
    EventCounter keys(a, QEvent::KeyPress);
    key(a, Qt::Key_Escape);
    QCOMPARE(keys.count, 0);
}

void SelectionTest::toolSwitching()
{
    Editor e;
    QWidget box;
    QDesignerWidgetBoxInterface *widgetBox = QDesignerComponents::createWidgetBox(e.core, &box);
    e.core->setWidgetBox(widgetBox);
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    fw->selectWidget(a);

    auto *other = new OtherTool(fw);
    fw->registerTool(other);
    QSignalSpy toolChanged(fw, &QDesignerFormWindowInterface::toolChanged);
    // Tool 0 is the widget-editing tool, as editWidgets() shows below, so the tool registered here
    // has the number 1. Switching to it also clears the selection and disables the widget box.
    fw->setCurrentTool(1);
    QCOMPARE(toolChanged.count(), 1);
    QCOMPARE(other->activations, 1);
    QVERIFY(!widgetBox->isEnabled());
    QVERIFY(fw->selectedWidgetList().isEmpty());
    // Only select all and the settings stay available meanwhile.
    fw->selectWidget(a);
    // This first check is retried, as the actions may be updated from the event loop. The widget a
    // was selected again beforehand, so Cut is not disabled merely for want of a selection.
    QTRY_VERIFY(e.manager->actionSelectAll()->isEnabled());
    QVERIFY(e.manager->actionShowFormWindowSettingsDialog()->isEnabled());
    QVERIFY(!e.manager->actionCut()->isEnabled());
    QVERIFY(!e.manager->actionZoomWidgets()->isEnabled());

    fw->setCurrentTool(1);
    QCOMPARE(toolChanged.count(), 1);

    fw->editWidgets();
    QCOMPARE(fw->currentTool(), 0);
    QCOMPARE(other->deactivations, 1);
    QVERIFY(widgetBox->isEnabled());
}

QTEST_MAIN(SelectionTest)
#include "tst_formeditor_selection.moc"
