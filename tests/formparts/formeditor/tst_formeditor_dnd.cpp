// Drag and drop on form windows: widget-box entries dropped on a screen,
// widgets moved and copied within a screen, into a container and to another
// screen, the grid offset of a drop, the highlight of the container under a
// drag, and drops refused by a locked screen.
//
// The drags run through the real drag service. Under the offscreen platform
// a drag ends at once, so the test's drag runner then plays the drop: it
// sends the drag-enter, drag-move and drop events to a widget while the
// drag's data is still alive, as the platform would.

#include "formeditortest.h"

#include "domui.h"
#include "formwindow_dnditem.h"
#include "qdesigner_widgetbox.h"
#include "widgetselection.h"

#include <QtGui/QDrag>
#include <QtWidgets/QLabel>

using namespace fetest;
using namespace qdesigner_internal;

namespace {

// A widget-box entry on its way to a screen.
class BoxItem : public QDesignerDnDItem
{
public:
    // The decoration stands at `decorationPos` (global); the pointer holds
    // it at `hotSpot`.
    BoxItem(const QString &className, const QSize &size, const QPoint &decorationPos, const QPoint &hotSpot)
        : QDesignerDnDItem(CopyDrop)
    {
        const QString xml = QStringLiteral("<widget class=\"%1\" name=\"%2\"/>").arg(className, className.toLower());
        DomUI *ui = QDesignerWidgetBox::xmlToUi(className, xml, true);
        auto *decoration = new QLabel(nullptr, Qt::ToolTip);
        decoration->resize(size);
        decoration->move(decorationPos);
        init(ui, nullptr, decoration, decorationPos + hotSpot);
    }
};

struct DropEvents
{
    bool enterAccepted = false;
    bool moveAccepted = false;
    bool dropAccepted = false;
};

// Sends the events of a drag that ends over `target` at `pos`.
DropEvents playDrop(const QMimeData *data, QWidget *target, const QPoint &pos, bool drop = true)
{
    DropEvents result;
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    result.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    result.moveAccepted = move.isAccepted();
    if (drop) {
        QDropEvent dropEvent(QPointF(pos), actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        result.dropAccepted = dropEvent.isAccepted();
    }
    return result;
}

// The data of the drag the service has just run from `source`.
const QMimeData *lastDragData(QWidget *source)
{
    const QList<QDrag *> drags = source->findChildren<QDrag *>();
    return drags.isEmpty() ? nullptr : drags.last()->mimeData();
}

// Runs a drag of the items and plays its drop over `target` at `pos`.
DropEvents dragAndDrop(Editor &e, const QDesignerDnDItems &items, QWidget *target, const QPoint &pos)
{
    QDesignerMimeData::execDrag(items, &e.topLevel);
    return playDrop(lastDragData(&e.topLevel), target, pos);
}

// The drags the form windows start are played over `target` at `pos`; the
// items of the last one are kept for a look.
struct DropPlayer
{
    explicit DropPlayer(Editor &e) : editor(e)
    {
        FormEditorHooks::setDragRunner([this](const QDesignerDnDItems &items, QWidget *source) {
            QList<QPointer<QWidget>> moved;
            for (QDesignerDnDItemInterface *item : items) {
                if (item->type() == QDesignerDnDItemInterface::MoveDrop && item->widget())
                    moved.append(item->widget());
            }
            dragged.clear();
            for (QDesignerDnDItemInterface *item : items)
                dragged.append(item->widget());
            QDesignerMimeData::execDrag(items, source);
            // Meanwhile the moved widgets are hidden, as in a real drag.
            for (const QPointer<QWidget> &w : moved)
                w->hide();
            if (!target)
                return Qt::IgnoreAction;
            events = playDrop(lastDragData(source), target, pos);
            if (events.dropAccepted)
                return Qt::MoveAction;
            for (const QPointer<QWidget> &w : moved) {
                if (w)
                    w->show();
            }
            return Qt::IgnoreAction;
        });
    }

    Editor &editor;
    QPointer<QWidget> target;
    QPoint pos;
    DropEvents events;
    QList<QWidget *> dragged;
};

// A drag of `w` by the mouse, with the modifiers held.
void mouseDrag(QWidget *w, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(w, QPoint(5, 5), modifiers);
    move(w, QPoint(5, 5) + QPoint(QApplication::startDragDistance() + 5, 0), modifiers);
}

Grid gridOf(int step)
{
    Grid grid;
    grid.deltaX = grid.deltaY = step;
    return grid;
}

// Drag services delete their data and decorations later.
void flushDeletes()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QList<WidgetSpec> screen = {
    { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(20, 30, 60, 40) },
    { QStringLiteral("TestPanel"), QStringLiteral("panel"), QRect(200, 100, 150, 150) },
};

} // namespace

class DragAndDropTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void dropFromTheWidgetBox();
    void dropOffsetPutsTheReferenceOnTheGrid_data();
    void dropOffsetPutsTheReferenceOnTheGrid();
    void moveWithinTheScreen();
    void moveOfManyWidgets();
    void moveIntoAContainer();
    void widgetUnderTheDragAsTheToolkitFindsIt();
    void controlCopies();
    void moveToAnotherScreen();
    void aSelectedParentTakesItsChildAlong();
    void refusedDropShowsTheWidgetAgain();
    void highlightFollowsTheDrag();
    void highlightRestoresWhatWasThere();
    void lockedScreensRefuseDrops();
};

void DragAndDropTest::cleanup()
{
    flushDeletes();
}

void DragAndDropTest::dropFromTheWidgetBox()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    fw->setDesignerGrid(gridOf(10));
    QWidget *window = fw->mainContainer();
    const QPoint dropAt(73, 54);
    // The decoration's corner will stand 10 pixels up and left of the pointer.
    auto *item = new BoxItem(QStringLiteral("rectangle"), QSize(60, 40), QPoint(0, 0), QPoint(10, 10));
    const DropEvents events = dragAndDrop(e, { item }, window, dropAt);
    QVERIFY(events.enterAccepted);
    QVERIFY(events.dropAccepted);

    QWidget *dropped = widgetNamed(fw, QStringLiteral("rectangle"));
    QVERIFY(dropped);
    QCOMPARE(dropped->parentWidget(), window);
    QCOMPARE(dropped->geometry(), QRect(60, 40, 60, 40));
    QCOMPARE(hmiRect(dropped), QRect(60, 40, 60, 40));
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << dropped);
    QCOMPARE(fw->commandHistory()->count(), 1);
    QCOMPARE(fw->commandHistory()->text(0), QStringLiteral("Drop widget"));
    fw->commandHistory()->undo();
    QVERIFY(!fw->isManaged(dropped));
}

void DragAndDropTest::dropOffsetPutsTheReferenceOnTheGrid_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("expected");
    QTest::newRow("3 past a line: back by 3") << 43 << 40;
    QTest::newRow("6 past a line: on by 4") << 46 << 50;
}

void DragAndDropTest::dropOffsetPutsTheReferenceOnTheGrid()
{
    QFETCH(int, corner);
    QFETCH(int, expected);
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    fw->setDesignerGrid(gridOf(10));
    QWidget *window = fw->mainContainer();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    // Three entries 25 pixels apart; the first one is the reference.
    QDesignerDnDItems items;
    for (int i = 0; i < 3; ++i)
        items.append(new BoxItem(QStringLiteral("rectangle"), QSize(20, 20), origin + QPoint(corner + 25 * i, 100),
                                 QPoint(2, 2)));
    QVERIFY(fw->dropWidgets(items, window, origin + QPoint(corner + 2, 102)));
    qDeleteAll(items);
    const QStringList names{ QStringLiteral("rectangle"), QStringLiteral("rectangle_2"), QStringLiteral("rectangle_3") };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(widgetNamed(fw, names.at(i))->geometry().topLeft(), QPoint(expected + 25 * i, 100));
    // Each insertion selects its widget alone.
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << widgetNamed(fw, names.last()));
    QCOMPARE(fw->commandHistory()->count(), 1);
}

void DragAndDropTest::moveWithinTheScreen()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    fw->setDesignerGrid(gridOf(10));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    DropPlayer player(e);
    player.target = fw->mainContainer();
    player.pos = QPoint(45, 155);
    click(a, QPoint(5, 5));
    mouseDrag(a);
    QVERIFY(player.events.dropAccepted);
    // The pointer went 20, 120 pixels from the press.
    QCOMPARE(a->geometry(), QRect(40, 150, 60, 40));
    QCOMPARE(hmiRect(a), QRect(40, 150, 60, 40));
    QVERIFY(a->isVisible());
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << a);
    QCOMPARE(fw->commandHistory()->count(), 1);
    QCOMPARE(fw->commandHistory()->command(0)->childCount(), 1);
    fw->commandHistory()->undo();
    QCOMPARE(a->geometry(), QRect(20, 30, 60, 40));
}

// A selection of many widgets goes as one: every widget moves by the same
// distance in one undo step and stays selected; a refused drag shows them
// all again where they were.
void DragAndDropTest::moveOfManyWidgets()
{
    QList<WidgetSpec> grid;
    for (int i = 0; i < 30; ++i)
        grid.append({ QStringLiteral("rectangle"), QStringLiteral("m%1").arg(i),
                      QRect((i % 10) * 30 + 10, (i / 10) * 30 + 10, 20, 20) });
    Editor e;
    FormWindow *fw = e.newForm(screenXml(grid));
    fw->setDesignerGrid(gridOf(10));
    QList<QWidget *> widgets;
    for (const WidgetSpec &spec : std::as_const(grid))
        widgets.append(widgetNamed(fw, spec.name));
    QList<QRect> before;
    for (QWidget *w : std::as_const(widgets))
        before.append(w->geometry());
    fw->selectAll();
    QCOMPARE(fw->selectedWidgetList().size(), widgets.size());

    // Refused: nothing moves, all are shown and selected again.
    {
        DropPlayer refused(e);
        // Outside the screen, on the form window itself: nowhere to go.
        refused.target = fw;
        refused.pos = QPoint(450, 350);
        QWidget *first = widgets.first();
        press(first, QPoint(5, 5));
        move(first, QPoint(5, 5) + QPoint(QApplication::startDragDistance() + 5, 0));
        release(first, QPoint(5, 5));
        QCOMPARE(refused.dragged.size(), widgets.size());
        QVERIFY(!refused.events.dropAccepted);
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            QVERIFY(widgets.at(i)->isVisible());
            QCOMPARE(widgets.at(i)->geometry(), before.at(i));
        }
        QCOMPARE(fw->selectedWidgetList().size(), widgets.size());
        QCOMPARE(fw->commandHistory()->count(), 0);
    }

    DropPlayer player(e);
    player.target = fw->mainContainer();
    // The press lands 5, 5 into the first widget at 10, 10; the drop 40, 120
    // further.
    player.pos = QPoint(55, 135);
    QWidget *first = widgets.first();
    press(first, QPoint(5, 5));
    move(first, QPoint(5, 5) + QPoint(QApplication::startDragDistance() + 5, 0));
    release(first, QPoint(5, 5));
    QVERIFY(player.events.dropAccepted);
    QCOMPARE(player.dragged.size(), widgets.size());
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        QVERIFY(widgets.at(i)->isVisible());
        QCOMPARE(widgets.at(i)->geometry(), before.at(i).translated(40, 120));
        QCOMPARE(hmiRect(widgets.at(i)), before.at(i).translated(40, 120));
        QVERIFY(fw->isWidgetSelected(widgets.at(i)));
    }
    QCOMPARE(fw->commandHistory()->count(), 1);
    fw->commandHistory()->undo();
    for (qsizetype i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets.at(i)->geometry(), before.at(i));
    fw->commandHistory()->redo();
    QCOMPARE(widgets.last()->geometry(), before.last().translated(40, 120));
}

void DragAndDropTest::moveIntoAContainer()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    fw->setDesignerGrid(gridOf(10));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *panel = widgetNamed(fw, QStringLiteral("panel"));
    DropPlayer player(e);
    player.target = panel;
    player.pos = QPoint(30, 40);
    click(a, QPoint(5, 5));
    mouseDrag(a);
    QVERIFY(player.events.dropAccepted);
    QCOMPARE(a->parentWidget(), panel);
    QCOMPARE(fw->commandHistory()->command(0)->childCount(), 2);
    fw->commandHistory()->undo();
    QCOMPARE(a->parentWidget(), fw->mainContainer());
    QCOMPARE(a->geometry(), QRect(20, 30, 60, 40));
    // The position values followed through the reparenting and back.
    QCOMPARE(hmiRect(a), QRect(20, 30, 60, 40));
    fw->commandHistory()->redo();
    QCOMPARE(hmiRect(a), a->geometry());
}

// While a drag runs over the screen the widget under the pointer is looked up
// in an index of the main container's children: at every point it is the
// widget the toolkit's own look finds, over stacked, hidden, masked and
// mouse-transparent widgets, a container's children and selection handles,
// and again after a widget is added.
void DragAndDropTest::widgetUnderTheDragAsTheToolkitFindsIt()
{
    Editor e;
    QList<WidgetSpec> specs = screen;
    for (int i = 0; i < 40; ++i)
        specs.append({ QStringLiteral("rectangle"), QStringLiteral("r%1").arg(i),
                       QRect((i * 37) % 380, (i * 53) % 260, 30 + i % 25, 20 + i % 30) });
    FormWindow *fw = e.newForm(screenXml(specs), QSize(420, 300));
    QWidget *panel = widgetNamed(fw, QStringLiteral("panel"));
    QWidget *inner = e.core->widgetFactory()->createWidget(QStringLiteral("rectangle"), panel);
    QVERIFY(inner);
    inner->setGeometry(20, 20, 40, 30);
    fw->manageWidget(inner);
    inner->show();
    widgetNamed(fw, QStringLiteral("r3"))->hide();
    widgetNamed(fw, QStringLiteral("r5"))->setAttribute(Qt::WA_TransparentForMouseEvents);
    widgetNamed(fw, QStringLiteral("r7"))->setMask(QRegion(0, 0, 10, 10));
    widgetNamed(fw, QStringLiteral("r9"))->raise();
    fw->selectWidget(widgetNamed(fw, QStringLiteral("a")));

    auto sample = [fw]() {
        QList<QWidget *> found;
        for (int y = -4; y < fw->height() + 4; y += 3) {
            for (int x = -4; x < fw->width() + 4; x += 3)
                found.append(fw->widgetAt(QPoint(x, y)));
        }
        return found;
    };
    const QList<QWidget *> plain = sample();
    QVERIFY(plain.contains(inner));
    QVERIFY(plain.contains(widgetNamed(fw, QStringLiteral("r9"))));
    fw->useHitIndex(true);
    QCOMPARE(sample(), plain);

    // The index in use sees the new child.
    QWidget *added = e.core->widgetFactory()->createWidget(QStringLiteral("rectangle"), fw->mainContainer());
    added->setGeometry(0, 0, 200, 120);
    fw->manageWidget(added);
    added->show();
    const QList<QWidget *> indexedAfter = sample();
    fw->useHitIndex(false);
    const QList<QWidget *> plainAfter = sample();
    QVERIFY(plainAfter != plain);
    QCOMPARE(indexedAfter, plainAfter);
}

void DragAndDropTest::controlCopies()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    DropPlayer player(e);
    player.target = fw->mainContainer();
    player.pos = QPoint(150, 250);
    click(a, QPoint(5, 5));
    mouseDrag(a, Qt::ControlModifier);
    QVERIFY(player.events.dropAccepted);
    QCOMPARE(a->geometry(), QRect(20, 30, 60, 40));
    QVERIFY(a->isVisible());
    QWidget *copy = widgetNamed(fw, QStringLiteral("a_2"));
    QVERIFY(copy);
    QCOMPARE(copy->size(), QSize(60, 40));
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << copy);
}

void DragAndDropTest::moveToAnotherScreen()
{
    Editor e;
    FormWindow *source = e.newForm(screenXml(screen));
    FormWindow *target = e.newForm(screenXml({}));
    e.manager->setActiveFormWindow(source);
    QWidget *a = widgetNamed(source, QStringLiteral("a"));
    DropPlayer player(e);
    player.target = target->mainContainer();
    player.pos = QPoint(100, 100);
    click(a, QPoint(5, 5));
    mouseDrag(a);
    QVERIFY(player.events.dropAccepted);

    QWidget *moved = widgetNamed(target, QStringLiteral("a"));
    QVERIFY(moved);
    QVERIFY(moved != a);
    QVERIFY(!source->isManaged(a));
    QCOMPARE(e.manager->activeFormWindow(), target);
    // Undone on the source screen, the widget is back there.
    QCOMPARE(source->commandHistory()->count(), 1);
    source->commandHistory()->undo();
    QVERIFY(source->isManaged(a));
}

void DragAndDropTest::aSelectedParentTakesItsChildAlong()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *panel = widgetNamed(fw, QStringLiteral("panel"));
    moveInto(e, a, panel, QRect(10, 10, 60, 40));
    DropPlayer player(e);
    fw->selectWidget(a);
    fw->selectWidget(panel);
    mouseDrag(a);
    QCOMPARE(player.dragged, QList<QWidget *>() << panel);
}

void DragAndDropTest::refusedDropShowsTheWidgetAgain()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen), QSize(500, 400));
    fw->mainContainer()->setFixedSize(400, 300);
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    DropPlayer player(e);
    // Outside the screen, on the form window itself: nowhere to go.
    player.target = fw;
    player.pos = QPoint(450, 350);
    click(a, QPoint(5, 5));
    mouseDrag(a);
    QVERIFY(!player.events.dropAccepted);
    QVERIFY(a->isVisible());
    QCOMPARE(a->geometry(), QRect(20, 30, 60, 40));
    QCOMPARE(fw->commandHistory()->count(), 0);
    const QList<WidgetHandle *> handles = fw->mainContainer()->findChildren<WidgetHandle *>();
    int shown = 0;
    for (WidgetHandle *h : handles)
        shown += h->widget() == a && h->isVisible();
    QCOMPARE(shown, int(WidgetHandle::TypeCount));
}

void DragAndDropTest::highlightFollowsTheDrag()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *panel = widgetNamed(fw, QStringLiteral("panel"));
    QWidget *window = fw->mainContainer();
    const QPalette before = panel->palette();
    const bool autoFill = panel->autoFillBackground();

    auto *item = new BoxItem(QStringLiteral("rectangle"), QSize(20, 20), QPoint(0, 0), QPoint(1, 1));
    QDesignerMimeData::execDrag({ item }, &e.topLevel);
    const QMimeData *data = lastDragData(&e.topLevel);

    playDrop(data, panel, QPoint(20, 20), false);
    QVERIFY(panel->autoFillBackground());
    QCOMPARE(panel->palette().color(fw->backgroundRole()), before.midlight().color());
    // Over the screen itself nothing is highlighted, and the panel goes back.
    playDrop(data, window, QPoint(10, 250), false);
    QCOMPARE(panel->autoFillBackground(), autoFill);
    QCOMPARE(panel->palette(), before);
    QCOMPARE(window->autoFillBackground(), false);
    // Leaving the form takes the highlight away.
    playDrop(data, panel, QPoint(20, 20), false);
    QDragLeaveEvent leave;
    QApplication::sendEvent(panel, &leave);
    QCOMPARE(panel->palette(), before);
}

void DragAndDropTest::highlightRestoresWhatWasThere()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    QWidget *panel = widgetNamed(fw, QStringLiteral("panel"));
    QPalette own = panel->palette();
    own.setColor(QPalette::Window, Qt::darkCyan);
    panel->setPalette(own);
    fw->highlightWidget(panel, QPoint(), FormWindowBase::Highlight);
    fw->highlightWidget(panel, QPoint(), FormWindowBase::Highlight);
    fw->highlightWidget(panel, QPoint(), FormWindowBase::Restore);
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::darkCyan));
    QVERIFY(!panel->autoFillBackground());
    // The screen background is never highlighted.
    fw->highlightWidget(fw->mainContainer(), QPoint(), FormWindowBase::Highlight);
    QVERIFY(!fw->mainContainer()->autoFillBackground());
}

void DragAndDropTest::lockedScreensRefuseDrops()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(screen));
    fw->lockAllWidgets(true);
    auto *item = new BoxItem(QStringLiteral("rectangle"), QSize(20, 20), QPoint(0, 0), QPoint(1, 1));
    const DropEvents events = dragAndDrop(e, { item }, fw->mainContainer(), QPoint(50, 50));
    QVERIFY(!events.enterAccepted);
    QVERIFY(!events.dropAccepted);
    QCOMPARE(fw->commandHistory()->count(), 0);
    QCOMPARE(fw->widgetCount(), 3);
}

QTEST_MAIN(DragAndDropTest)
#include "tst_formeditor_dnd.moc"
