/*
 * Checks how items dragged between forms are held, drawn, dropped and taken out of their source
 * forms. Each test builds items over red, parentless decorations at chosen screen positions, then
 * passes them to the static functions of QDesignerMimeData or through a real drag. Geometry links
 * the checks: the mouse point less a decoration's corner gives the hot spot, and the union of the
 * decorations gives the drag picture. Tests that never start a drag delete their items themselves.
 */
#include "domui.h"
#include "editorcore.h"
#include "editorwindows.h"
#include "qdesigner_dnditem.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

using namespace qdesigner_internal;

namespace {

// Makes init and setDomUi callable from the tests, which need to fill an item step by step instead
// of through a subclass of their own.
class TestItem : public QDesignerDnDItem
{
public:
    using QDesignerDnDItem::QDesignerDnDItem;
    using QDesignerDnDItem::init;
    using QDesignerDnDItem::setDomUi;
};

// A decoration of one colour at a place on the screen.
QWidget *decoration(const QRect &geometry, const QColor &color)
{
    // Without a parent the geometry counts in screen coordinates, the same system as the mouse
    // points given to init.
    auto *w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setGeometry(geometry);
    return w;
}

// Builds an item with no document. If no mouse point is given, the decoration's top left corner
// stands in, which makes the hot spot (0, 0). An explicit (0, 0) is also null for QPoint and is
// replaced in the same way.
TestItem *item(QDesignerDnDItemInterface::DropType type, QWidget *source, QWidget *widget, const QRect &geometry,
               const QPoint &mouse = QPoint())
{
    auto *i = new TestItem(type, source);
    i->init(nullptr, widget, decoration(geometry, Qt::red), mouse.isNull() ? geometry.topLeft() : mouse);
    return i;
}

QDropEvent dropEvent(Qt::DropActions actions, const QMimeData *data)
{
    return QDropEvent(QPointF(1, 1), actions, data, Qt::LeftButton, Qt::NoModifier);
}

} // namespace

class TestDnDItem : public QObject
{
    Q_OBJECT

private slots:
    void itemsOwnTheirDocumentAndDecoration();
    void onePicture();
    void severalPictures();
    void acceptWithAction();
    void emptyDragDoesNotStart();
    void cancelledMoveShowsTheWidgetsAgain();
    void movedWidgetsLeaveTheirForms();
};

void TestDnDItem::itemsOwnTheirDocumentAndDecoration()
{
    QWidget widget, source;
    // The QPointer turns null when the widget is destroyed, which lets the test tell a pending
    // deletion from a finished one.
    QPointer<QWidget> deco = decoration(QRect(10, 20, 30, 30), Qt::red);
    auto *i = new TestItem(QDesignerDnDItemInterface::CopyDrop, &source);
    QVERIFY(!i->domUi() && !i->widget() && !i->decoration());
    QCOMPARE(i->source(), &source);
    QCOMPARE(i->type(), QDesignerDnDItemInterface::CopyDrop);
    auto *ui = new DomUI;
    i->init(ui, &widget, deco, QPoint(15, 27));
    // (15, 27) less the decoration's corner (10, 20).
    QCOMPARE(i->hotSpot(), QPoint(5, 7));
    QCOMPARE(i->domUi(), ui);
    i->setDomUi(new DomUI); // the first one goes
    delete i;
    QVERIFY(deco); // deleted later
    // No event loop runs inside the test function, so the deferred deletion has to be delivered by
    // hand before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!deco);

    delete new TestItem(QDesignerDnDItemInterface::MoveDrop); // nothing to release
}

void TestDnDItem::onePicture()
{
    QDesignerDnDItems items{ item(QDesignerDnDItemInterface::MoveDrop, nullptr, nullptr, QRect(40, 30, 20, 10)) };
    QPoint topLeft;
    const QImage image = QDesignerMimeData::dragPixmap(items, &topLeft).toImage();
    QCOMPARE(topLeft, QPoint(40, 30));
    QCOMPARE(image.size(), QSize(20, 10));
    // Two opposite corners and a middle point: the decoration must fill the whole picture, at
    // alpha 200 and with its colour unchanged.
    for (const QPoint &p : { QPoint(0, 0), QPoint(19, 9), QPoint(10, 5) }) {
        const QColor c = image.pixelColor(p);
        QCOMPARE(c.alpha(), 200);
        QCOMPARE(c.red(), 255);
        QCOMPARE(c.green(), 0);
    }
    qDeleteAll(items);
}

void TestDnDItem::severalPictures()
{
    QDesignerDnDItems items{ item(QDesignerDnDItemInterface::MoveDrop, nullptr, nullptr, QRect(10, 10, 10, 10)),
                             item(QDesignerDnDItemInterface::MoveDrop, nullptr, nullptr, QRect(30, 15, 10, 10)) };
    QPoint topLeft;
    const QPixmap pixmap = QDesignerMimeData::dragPixmap(items, &topLeft);
    QCOMPARE(topLeft, QPoint(10, 10));
    // The union spans x from 10 to 40 and y from 10 to 25, hence 30 by 15. The second decoration
    // starts at (20, 5) inside it, so (25, 10) lies on it.
    QCOMPARE(pixmap.size(), QSize(30, 15));
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixelColor(5, 5).alpha(), 200);
    QCOMPARE(image.pixelColor(25, 10).alpha(), 200);
    QCOMPARE(image.pixelColor(25, 10).red(), 255);
    // Between and beside the decorations nothing shows.
    QCOMPARE(image.pixelColor(15, 5).alpha(), 0);
    // Below the first decoration, which ends at y 10 in the picture, yet still inside the union.
    QCOMPARE(image.pixelColor(5, 12).alpha(), 0);
    qDeleteAll(items);

    // An item that was never given a decoration adds nothing to draw, and the result is a null
    // pixmap.
    QDesignerDnDItems bare{ new TestItem(QDesignerDnDItemInterface::CopyDrop) };
    QVERIFY(QDesignerMimeData::dragPixmap(bare, &topLeft).isNull());
    qDeleteAll(bare);
}

void TestDnDItem::acceptWithAction()
{
    QMimeData data;
    QDropEvent event = dropEvent(Qt::CopyAction | Qt::MoveAction, &data);
    const Qt::DropAction proposed = event.proposedAction();
    event.ignore();
    QDesignerMimeData::acceptEventWithAction(proposed, &event);
    QVERIFY(event.isAccepted());
    QCOMPARE(event.dropAction(), proposed);

    // Takes whichever action was not proposed, so the second half covers accepting with an action
    // that differs from the proposal.
    const Qt::DropAction other = proposed == Qt::CopyAction ? Qt::MoveAction : Qt::CopyAction;
    QDropEvent second = dropEvent(Qt::CopyAction | Qt::MoveAction, &data);
    second.ignore();
    QDesignerMimeData::acceptEventWithAction(other, &second);
    QVERIFY(second.isAccepted());
    QCOMPARE(second.dropAction(), other);
}

void TestDnDItem::emptyDragDoesNotStart()
{
    QWidget source;
    QCOMPARE(QDesignerMimeData::execDrag(QDesignerDnDItems(), &source), Qt::IgnoreAction);
    // The drag object is looked for as a child of the source, where the next test finds one after
    // a drag that did start.
    QVERIFY(!source.findChild<QDrag *>());
}

void TestDnDItem::cancelledMoveShowsTheWidgetsAgain()
{
    QWidget source;
    source.resize(200, 200);
    source.show();
    // A child counts as visible only while its parents are, so the source must be on screen for
    // the later isVisible checks to mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&source));
    auto *moved = new QWidget(&source);
    auto *copied = new QWidget(&source);
    moved->hide();
    copied->hide();

    // The first item is a copy: the drag proposes copying.
    QDesignerDnDItems items{ item(QDesignerDnDItemInterface::CopyDrop, &source, copied, QRect(10, 10, 20, 20),
                                  QPoint(15, 12)),
                             item(QDesignerDnDItemInterface::MoveDrop, &source, moved, QRect(40, 10, 20, 20)) };
    QWidget *firstDecoration = items.first()->decoration();

    // Under the test platform the drag ends at once, refused.
    QCOMPARE(QDesignerMimeData::execDrag(items, &source), Qt::IgnoreAction);
    // Only the widget of the move item is shown again; the copy item's widget stays as hidden as
    // it was.
    QVERIFY(moved->isVisible());
    QVERIFY(!copied->isVisible());

    QDrag *drag = source.findChild<QDrag *>();
    QVERIFY(drag);
    auto *data = qobject_cast<QDesignerMimeData *>(drag->mimeData());
    QVERIFY(data);
    QCOMPARE(data->items(), items);
    // No MIME format is offered: the items are reached by casting back to QDesignerMimeData.
    QVERIFY(data->formats().isEmpty());
    // The first item's mouse point (15, 12) less the union's corner (10, 10). The union runs from
    // x 10 to 60 and y 10 to 30, hence 50 by 20.
    QCOMPARE(drag->hotSpot(), QPoint(5, 2));
    QCOMPARE(drag->pixmap().size(), QSize(50, 20));

    QDropEvent event = dropEvent(Qt::CopyAction | Qt::MoveAction, data);
    data->acceptEvent(&event);
    QCOMPARE(event.dropAction(), Qt::CopyAction);

    // The decorations move by the distance from the start, each time.
    data->moveDecoration(QPoint(25, 22));
    // (25, 22) less the start point (15, 12) is (10, 10), added to the current position. The same
    // call again therefore moves the decoration on to (30, 30).
    QCOMPARE(firstDecoration->pos(), QPoint(20, 20));
    data->moveDecoration(QPoint(25, 22));
    QCOMPARE(firstDecoration->pos(), QPoint(30, 30));
}

void TestDnDItem::movedWidgetsLeaveTheirForms()
{
    editortest::EditorCore e;
    e.extensionManager->registerExtensions(new editortest::SheetFactory(e.extensionManager),
                                           QStringLiteral("com.orvane.Qt.StaVio.PropertySheet"));
    editortest::EditorFormWindow first(e.core), second(e.core);
    QWidget elsewhere;
    QList<QWidget *> widgets;
    for (int i = 0; i < 5; ++i) {
        // w0 to w2 belong to the first form, w3 and w4 to the second.
        auto *w = new QWidget(i < 3 ? &first : &second);
        w->setObjectName(QStringLiteral("w%1").arg(i));
        (i < 3 ? first : second).manageWidget(w);
        widgets.append(w);
    }
    QStringList firstRemoved;
    connect(&first, &QDesignerFormWindowInterface::widgetRemoved, this,
            [&](QWidget *w) { firstRemoved.append(w->objectName()); });

    using T = QDesignerDnDItemInterface;
    // Two moves from the first form with one from the second between them, then three items that
    // must remove nothing: a copy, a move without a widget, and a move whose source is not a form
    // window.
    QDesignerDnDItems items{ item(T::MoveDrop, &first, widgets[0], QRect(0, 0, 5, 5)),
                             item(T::MoveDrop, &second, widgets[3], QRect(0, 0, 5, 5)),
                             item(T::MoveDrop, &first, widgets[1], QRect(0, 0, 5, 5)),
                             item(T::CopyDrop, &first, widgets[2], QRect(0, 0, 5, 5)),
                             item(T::MoveDrop, &first, nullptr, QRect(0, 0, 5, 5)),
                             item(T::MoveDrop, &elsewhere, widgets[4], QRect(0, 0, 5, 5)) };
    QDesignerMimeData::removeMovedWidgetsFromSourceForm(items);

    // Removals are grouped by form into one undo entry each. Two widgets give a plain "Delete"
    // with two child commands; a single one is named in the text.
    QCOMPARE(first.commandHistory()->count(), 1);
    QCOMPARE(first.commandHistory()->text(0), QStringLiteral("Delete"));
    QCOMPARE(first.commandHistory()->command(0)->childCount(), 2);
    // Widgets leave in the reverse of their order in the item list.
    QCOMPARE(firstRemoved, QStringList({ "w1", "w0" }));
    QCOMPARE(second.commandHistory()->count(), 1);
    QCOMPARE(second.commandHistory()->text(0), QStringLiteral("Delete 'w3'"));
    QVERIFY(first.isManaged(widgets[2]));
    QVERIFY(second.isManaged(widgets[4]));
    qDeleteAll(items);

    QDesignerMimeData::removeMovedWidgetsFromSourceForm(QDesignerDnDItems());
    QCOMPARE(first.commandHistory()->count(), 1);
}

// Creates the application object that widgets need before the tests run.
QTEST_MAIN(TestDnDItem)
#include "tst_dnditem.moc"
