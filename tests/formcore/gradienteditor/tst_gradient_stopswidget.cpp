/*
 * Sends mouse, wheel, key and drag events to the bar that edits gradient stops, and checks the
 * model behind it, the zoom and the painted pixels. Fixture joins a model and a bar of fixed size,
 * so positions turn into pixels by simple sums. Mouse and drag events go to the viewport, which is
 * the surface the bar is drawn on, while keys go to the bar itself. Many tests depend on the state
 * left by the event before, above all the drags, which need press, moves and release in that
 * order.
 */
#include "qtgradientstopsmodel.h"
#include "qtgradientstopswidget.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

// A bar of 200 x 75 viewport pixels over a model, with the handle row
// 25 pixels high: position p has its handle centre at (200 p, 12.5).
class Fixture
{
public:
    Fixture()
    {
        // Without a frame the viewport is as wide as the bar, so 200 pixels stand for the
        // positions 0 to 1.
        bar.setFrameShape(QFrame::NoFrame);
        bar.setBackgroundCheckered(false);
        bar.setGradientStopsModel(&model);
        bar.resize(200, 75 + bar.horizontalScrollBar()->sizeHint().height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The scroll bar shows only when zoomed; keep the viewport fixed.
        bar.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With the scroll bar switched off for good, no room has to be kept for it and the height
        // is that of the viewport alone.
        bar.resize(200, 75);
    }
    QWidget *vp() { return bar.viewport(); }
    // Position 0.3 becomes x = 60. The default y lies in the handle row; tests pass y = 50 to
    // reach the strip below it.
    QPoint at(qreal pos, int y = 12) const { return QPoint(qRound(pos * 200), y); }

    // Declared before the bar, so it is destroyed after it and the bar never outlives its model
    // here. modelDestroyedFirst() covers the opposite order.
    QtGradientStopsModel model;
    QtGradientStopsWidget bar;
};

class tst_GradientStopsWidget : public QObject
{
    Q_OBJECT
private slots:
    void zoomSteps();
    void wheelZoom();
    void hitTestEdgeAndFront();
    void clickSelection();
    void shiftClickSelectsRange();
    void dragGroupStaysInside();
    void dragAcrossRestingStop();
    void doubleClickCreatesInterpolatedStop();
    void keyboard();
    void contextMenuDeleteDisabled();
    void colourDrops_data();
    void colourDrops();
    void colourDragPreview();
    void paintsStripAndHandles();
    void rubberBandSelects();
    void modelDestroyedFirst();
};

void tst_GradientStopsWidget::zoomSteps()
{
    Fixture f;
    QSignalSpy spy(&f.bar, &QtGradientStopsWidget::zoomChanged);
    QCOMPARE(f.bar.horizontalScrollBar()->maximum(), 0);
    f.bar.setZoom(2);
    // The scroll range is not counted in pixels: at zoom 2 the content is 400 pixels wide and just
    // 200 of them lie outside the viewport.
    QCOMPARE(f.bar.horizontalScrollBar()->maximum(), 1000);
    // setZoom() does not emit zoomChanged. The signal is left to zooming through the slots and the
    // wheel.
    QCOMPARE(spy.count(), 0);
    f.bar.setZoom(64);
    // Calling by name through the meta-object works for a slot whatever its access. Starting at
    // 64, one step ends at the upper limit of 100, and another step from there changes nothing and
    // stays silent.
    QMetaObject::invokeMethod(&f.bar, "slotZoomIn");
    QCOMPARE(f.bar.zoom(), 100.0);
    QCOMPARE(spy.count(), 1);
    QMetaObject::invokeMethod(&f.bar, "slotZoomIn");
    QCOMPARE(spy.count(), 1);
    f.bar.setZoom(1.5);
    // A step out from 1.5 ends at the lower limit of 1. The reset that follows finds the zoom
    // there already and emits nothing.
    QMetaObject::invokeMethod(&f.bar, "slotZoomOut");
    QCOMPARE(f.bar.zoom(), 1.0);
    QCOMPARE(spy.count(), 2);
    QMetaObject::invokeMethod(&f.bar, "slotResetZoom");
    QCOMPARE(spy.count(), 2);
    f.bar.setZoom(500);
    QCOMPARE(f.bar.zoom(), 100.0);
}

void tst_GradientStopsWidget::wheelZoom()
{
    Fixture f;
    QSignalSpy spy(&f.bar, &QtGradientStopsWidget::zoomChanged);
    // An angle delta of 120 is one notch of a common mouse wheel. The event is built by hand and
    // sent to the viewport directly.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(100, 40), f.vp()->mapToGlobal(QPointF(100, 40)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.vp(), &event);
    };
    // The bar starts at the lowest zoom, so turning the wheel back must have no effect.
    wheel(-120);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.bar.zoom(), 1.0);
    wheel(120);
    QCOMPARE(spy.count(), 1);
    // One notch multiplies the zoom by the fourth root of 2, about 1.189207, so four notches
    // double it.
    QVERIFY(qAbs(f.bar.zoom() - 1.189207) < 1e-6);
}

void tst_GradientStopsWidget::hitTestEdgeAndFront()
{
    Fixture f;
    QtGradientStop *a = f.model.addStop(0.5, Qt::red);
    QtGradientStop *b = f.model.addStop(0.52, Qt::blue);
    // The handle reaches 12.5 pixels from its centre, and a point exactly on that edge no longer
    // hits it.
    QTest::mouseClick(f.vp(), Qt::LeftButton, {}, QPoint(100, 25)); // 12.5 below the centre
    QCOMPARE(f.model.currentStop(), nullptr);
    // The handles are centred at x = 100 and x = 104, so the click at 102 falls on both. Having
    // been made current last decides which one gets it.
    f.model.setCurrentStop(b);
    f.model.setCurrentStop(a); // the current stop is in front
    QTest::mouseClick(f.vp(), Qt::LeftButton, {}, QPoint(102, 12));
    QCOMPARE(f.model.currentStop(), a);
    QVERIFY(f.model.isSelected(a));
    QVERIFY(!f.model.isSelected(b));
}

void tst_GradientStopsWidget::clickSelection()
{
    Fixture f;
    QtGradientStop *a = f.model.addStop(0.2, Qt::red);
    QtGradientStop *b = f.model.addStop(0.6, Qt::blue);
    QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.at(0.2));
    // A plain click leaves one stop selected. Control adds the clicked stop to the selection or
    // takes it out again.
    QTest::mouseClick(f.vp(), Qt::LeftButton, Qt::ControlModifier, f.at(0.6));
    QCOMPARE(f.model.selectedStops().size(), 2);
    QTest::mouseClick(f.vp(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, f.at(0.6));
    QVERIFY(!f.model.isSelected(b)); // Control wins over Shift
    // The point is on the strip, away from the handles, so a plain click there clears the
    // selection but keeps the stops.
    QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.at(0.9, 50));
    QVERIFY(f.model.selectedStops().isEmpty());
    QVERIFY(f.model.stopAt(0.2) == a);
}

void tst_GradientStopsWidget::shiftClickSelectsRange()
{
    Fixture f;
    QtGradientStop *early = f.model.addStop(0.05, Qt::black);
    QtGradientStop *cur = f.model.addStop(0.2, Qt::red);
    QtGradientStop *mid = f.model.addStop(0.5, Qt::green);
    QtGradientStop *end = f.model.addStop(0.8, Qt::blue);
    QtGradientStop *after = f.model.addStop(0.95, Qt::white);
    // Selected, but outside the coming range, to show that a Shift click adds to the selection and
    // does not replace it.
    f.model.selectStop(early, true);
    f.model.setCurrentStop(cur);
    // The range runs from the current stop at 0.2 to the clicked one at 0.8, with both ends
    // included. The clicked stop then becomes the current one.
    QTest::mouseClick(f.vp(), Qt::LeftButton, Qt::ShiftModifier, f.at(0.8));
    QVERIFY(f.model.isSelected(early));
    QVERIFY(f.model.isSelected(cur));
    QVERIFY(f.model.isSelected(mid));
    QVERIFY(f.model.isSelected(end));
    QVERIFY(!f.model.isSelected(after));
    QCOMPARE(f.model.currentStop(), end);
}

void tst_GradientStopsWidget::dragGroupStaysInside()
{
    Fixture f;
    QtGradientStop *low = f.model.addStop(0.2, Qt::red);
    QtGradientStop *grab = f.model.addStop(0.3, Qt::blue);
    f.model.selectStop(low, true);
    f.model.selectStop(grab, true);
    // Pressing on a stop that is already selected must keep the selection, or the drag would move
    // a single stop.
    QTest::mousePress(f.vp(), Qt::LeftButton, {}, f.at(0.3));
    QTest::mouseMove(f.vp(), QPoint(-100, 12));
    // The pointer asks for -0.5, but the lower stop can go down by no more than 0.2. The whole
    // group is held at that offset, so the grabbed stop ends at 0.3 - 0.2 = 0.1 and the gap is
    // kept.
    QCOMPARE(grab->position(), 0.1);
    QCOMPARE(low->position(), 0.0);
    QTest::mouseMove(f.vp(), QPoint(150, 12));
    // x = 150 is position 0.75, and the lower stop follows at 0.65. Offsets are taken from the
    // start of the drag, so having been held at the edge leaves no trace.
    QCOMPARE(grab->position(), 0.75);
    QVERIFY(qAbs(low->position() - 0.65) < 1e-9);
    QTest::mouseRelease(f.vp(), Qt::LeftButton, {}, QPoint(150, 12));
}

// A stop dragged onto a resting one hides it from the model for as long as it is there. Once the
// drag goes on, the resting stop returns with its old colour, so passing over stops loses none of
// them.
void tst_GradientStopsWidget::dragAcrossRestingStop()
{
    Fixture f;
    QtGradientStop *moving = f.model.addStop(0.2, Qt::red);
    f.model.addStop(0.5, Qt::green);
    QTest::mousePress(f.vp(), Qt::LeftButton, {}, f.at(0.2));
    QTest::mouseMove(f.vp(), f.at(0.5));
    QCOMPARE(f.model.stopAt(0.5), moving);
    QCOMPARE(f.model.stops().size(), 1);
    QTest::mouseMove(f.vp(), f.at(0.7));
    QCOMPARE(f.model.stops().size(), 2);
    QTest::mouseRelease(f.vp(), Qt::LeftButton, {}, f.at(0.7));
    QVERIFY(f.model.stopAt(0.5));
    QCOMPARE(f.model.stopAt(0.5)->color(), QColor(Qt::green));
    QCOMPARE(f.model.stopAt(0.7), moving);
}

void tst_GradientStopsWidget::doubleClickCreatesInterpolatedStop()
{
    Fixture f;
    f.model.addStop(0.0, Qt::red);
    f.model.addStop(1.0, Qt::blue);
    const QPoint p(50, 50);
    // A real double-click begins with a full press and release. The second press is built by hand
    // and gets no release, so the button still counts as held for the move below.
    QTest::mousePress(f.vp(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(f.vp(), Qt::LeftButton, {}, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, f.vp()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(f.vp(), &dbl);
    QtGradientStop *created = f.model.stopAt(0.25);
    QVERIFY(created);
    // x = 50 is position 0.25 between red and blue, which leaves 0.75 red and 0.25 blue. The new
    // stop thus keeps the look of the gradient as it was.
    QVERIFY(qAbs(created->color().redF() - 0.75) < 0.01);
    QVERIFY(qAbs(created->color().blueF() - 0.25) < 0.01);
    QCOMPARE(f.model.currentStop(), created);
    QVERIFY(f.model.isSelected(created));
    // The drag has started at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), f.vp()->mapToGlobal(QPointF(100, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vp(), &move);
    QCOMPARE(created->position(), 0.5);
}

void tst_GradientStopsWidget::keyboard()
{
    Fixture f;
    QtGradientStop *a = f.model.addStop(0.1, Qt::red);
    QtGradientStop *b = f.model.addStop(0.5, Qt::green);
    QtGradientStop *c = f.model.addStop(0.9, Qt::blue);
    // Without a current stop, Right goes to the last stop. Pressed again there it stays, as the
    // keys do not wrap around.
    QTest::keyClick(&f.bar, Qt::Key_Right);
    QCOMPARE(f.model.currentStop(), c);
    QTest::keyClick(&f.bar, Qt::Key_Right);
    QCOMPARE(f.model.currentStop(), c);
    QTest::keyClick(&f.bar, Qt::Key_Left);
    QCOMPARE(f.model.currentStop(), b);
    // Moving with the keys also makes the new current stop the only selected one.
    QCOMPARE(f.model.selectedStops(), QList<QtGradientStop *>({ b }));
    QTest::keyClick(&f.bar, Qt::Key_Home);
    QCOMPARE(f.model.currentStop(), a);
    QTest::keyClick(&f.bar, Qt::Key_Up);
    QCOMPARE(f.model.currentStop(), a);
    QTest::keyClick(&f.bar, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.model.selectedStops().size(), 3);
    QTest::keyClick(&f.bar, Qt::Key_Delete);
    QVERIFY(f.model.stops().isEmpty());
}

void tst_GradientStopsWidget::contextMenuDeleteDisabled()
{
    Fixture f;
    f.model.addStop(0.3, Qt::red);
    QStringList disabled;
    bool seen = false;
    // The menu runs its own event loop inside sendEvent(), so the code after that call has to wait
    // until the menu closes. The timer fires within that loop, reads the menu and closes it.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (!action->isSeparator() && !action->isEnabled())
                disabled << action->text();
        }
        menu->close();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(60, 50), f.vp()->mapToGlobal(QPoint(60, 50)));
    QCoreApplication::sendEvent(f.vp(), &event);
    poll.stop();
    QVERIFY(seen);
    // The click at x = 60 is level with the stop at 0.3 but on the strip, not on its handle.
    // Nothing is selected or current, so there is nothing to delete, and the zoom is already at
    // its lowest.
    QCOMPARE(disabled, QStringList({ "Delete", "Zoom Out", "Reset Zoom" }));
}

// A drop on a handle recolours that stop, and one on the strip creates a stop at x = 150, which is
// 150 / 200 = 0.75. In the handle row away from a handle, a drop changes nothing.
void tst_GradientStopsWidget::colourDrops_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QList<qreal>>("positions");
    QTest::addColumn<QColor>("colorAtHalf");
    QTest::newRow("on a handle") << QPoint(100, 12) << QList<qreal>{ 0.0, 0.5, 1.0 } << QColor(Qt::yellow);
    QTest::newRow("on the strip") << QPoint(150, 50) << QList<qreal>{ 0.0, 0.5, 0.75, 1.0 } << QColor(Qt::green);
    QTest::newRow("above the strip") << QPoint(150, 5) << QList<qreal>{ 0.0, 0.5, 1.0 } << QColor(Qt::green);
}

void tst_GradientStopsWidget::colourDrops()
{
    QFETCH(QPoint, point);
    QFETCH(QList<qreal>, positions);
    QFETCH(QColor, colorAtHalf);
    Fixture f;
    f.model.addStop(0.0, Qt::red);
    f.model.addStop(0.5, Qt::green);
    f.model.addStop(1.0, Qt::blue);
    // The events keep just a pointer to the mime data, so it must outlive all three of them.
    QMimeData mime;
    mime.setColorData(QColor(Qt::yellow));
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vp(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vp(), &move);
    QCOMPARE(f.model.stops().size(), 3); // the preview leaves the model alone
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vp(), &drop);
    QCOMPARE(f.model.stops().keys(), positions);
    QCOMPARE(f.model.stopAt(0.5)->color(), colorAtHalf);
    if (positions.contains(0.75))
        QCOMPARE(f.model.stopAt(0.75)->color(), QColor(Qt::yellow));
}

void tst_GradientStopsWidget::colourDragPreview()
{
    Fixture f;
    f.model.addStop(0.0, Qt::red);
    f.model.addStop(0.5, Qt::green);
    f.model.addStop(1.0, Qt::blue);
    QMimeData mime;
    mime.setColorData(QColor(Qt::yellow));
    auto moveTo = [&](const QPoint &point) {
        QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.vp(), &move);
    };
    QDragEnterEvent enter(QPoint(100, 12), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vp(), &enter);
    moveTo(QPoint(100, 12));
    // The pixel is on the strip below the handle at 0.5. Yellow shows there as high red and high
    // green, although the model still holds green.
    QColor strip = f.vp()->grab().toImage().pixelColor(100, 60);
    QVERIFY2(strip.red() > 200 && strip.green() > 200, qPrintable(strip.name()));
    // The last handle is centred at x = 200, so 198 hits it. The preview must move over to that
    // stop and give the one at 0.5 its own green back, which has no red.
    moveTo(QPoint(198, 12)); // on to the next handle
    strip = f.vp()->grab().toImage().pixelColor(100, 60);
    QVERIFY2(strip.red() < 60 && strip.green() > 100, qPrintable(strip.name()));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(f.vp(), &leave);
    QCOMPARE(f.model.stopAt(0.5)->color(), QColor(Qt::green));
    QCOMPARE(f.model.stopAt(1.0)->color(), QColor(Qt::blue));
}

void tst_GradientStopsWidget::paintsStripAndHandles()
{
    Fixture f;
    f.model.addStop(0.0, Qt::red);
    f.model.addStop(1.0, Qt::blue);
    QtGradientStop *mid = f.model.addStop(0.5, Qt::green);
    QImage img = f.vp()->grab().toImage();
    QVERIFY(img.pixelColor(2, 60).red() > 200);
    QVERIFY(img.pixelColor(197, 60).blue() > 200);
    QVERIFY(img.pixelColor(100, 12).green() > 100); // handle filled with its colour
    // The change is made in the model alone. The next grab shows whether the bar follows it in
    // both handle and strip.
    f.model.setStopColor(mid, Qt::white);
    img = f.vp()->grab().toImage();
    QVERIFY(img.pixelColor(100, 12).red() > 200);
    QVERIFY(img.pixelColor(100, 60).red() > 200);
    // Checkered background behind a transparent strip.
    f.model.setStopColor(f.model.stopAt(0.0), Qt::transparent);
    f.bar.setBackgroundCheckered(true);
    img = f.vp()->grab().toImage();
    QSet<QRgb> colours;
    // Eight samples, 5 pixels apart from x = 0 to 35, are enough to meet both white and black
    // squares of the pattern.
    for (int x = 0; x < 40; x += 5)
        colours.insert(img.pixel(x, 22));
    QVERIFY(colours.contains(qRgb(255, 255, 255)));
    QVERIFY(colours.contains(qRgb(0, 0, 0)));
}

void tst_GradientStopsWidget::rubberBandSelects()
{
    Fixture f;
    QtGradientStop *a = f.model.addStop(0.2, Qt::red);
    QtGradientStop *b = f.model.addStop(0.4, Qt::green);
    QtGradientStop *c = f.model.addStop(0.8, Qt::blue);
    // The band begins on the strip and never touches the handle row, so a stop is chosen by the
    // horizontal extent of its handle alone.
    QTest::mousePress(f.vp(), Qt::LeftButton, {}, QPoint(30, 50));
    QTest::mouseMove(f.vp(), QPoint(90, 60));
    QVERIFY(f.model.isSelected(a));
    QVERIFY(f.model.isSelected(b)); // its handle reaches to x 92.5 at the band's end
    QVERIFY(!f.model.isSelected(c));
    // The selection is worked out anew with each move. The second handle starts at x = 80 - 12.5 =
    // 67.5, outside a band that now ends at 50.
    QTest::mouseMove(f.vp(), QPoint(50, 60));
    QVERIFY(!f.model.isSelected(b));
    QTest::mouseRelease(f.vp(), Qt::LeftButton, {}, QPoint(50, 60));
}

void tst_GradientStopsWidget::modelDestroyedFirst()
{
    QtGradientStopsWidget bar;
    bar.resize(200, 75);
    auto *model = new QtGradientStopsModel;
    bar.setGradientStopsModel(model);
    model->addStop(0.5, Qt::red);
    delete model;
    // With its model gone the bar must take clicks and keys without using the old pointer or
    // stops.
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, QPoint(100, 12));
    QTest::keyClick(&bar, Qt::Key_Home);
    // Grabbing forces a paint even though the bar was never shown, so painting without a model is
    // covered too.
    const QImage img = bar.viewport()->grab().toImage();
    QCOMPARE(img.size(), bar.viewport()->size());
}

QTEST_MAIN(tst_GradientStopsWidget)
#include "tst_gradient_stopswidget.moc"
