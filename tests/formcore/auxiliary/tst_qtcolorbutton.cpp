/*
 * Exercises a button that holds a colour, by clicking it, sending it drag and mouse events, and
 * rendering it into an image. A click opens a modal colour dialog and blocks until that dialog
 * closes, so a test queues the answer first and the dialog's own event loop runs it. Drag and move
 * events are built by hand and sent synchronously, which lets the next line check their effect. A
 * spy on colorChanged beside a check of color() separates user edits, which emit, from calls to
 * setColor, which do not.
 */
#include <QtTest>
#include <QColorDialog>
#include <QMimeData>

#include "qtcolorbutton.h"

namespace {

// Answers the next colour dialog: picks the colour, or cancels when invalid.
void answerColorDialog(const QColor &answer)
{
    // The zero timer waits for the next running event loop, which is the dialog's own, so this has
    // to be called before the step that opens the dialog. The colour is captured by value because
    // the reference may have ended by the time the lambda runs.
    QTimer::singleShot(0, qApp, [answer] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QColorDialog::ShowAlphaChannel));
        if (answer.isValid()) {
            // The order matters: accept() reports whatever colour is current at that moment.
            dialog->setCurrentColor(answer);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

QImage rendered(QtColorButton &button)
{
    // A new QImage holds undefined pixels. The even gray fill makes two renderings comparable,
    // even where the button paints nothing or paints translucently.
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::gray);
    button.render(&image);
    return image;
}

// Sends a drag carrying mime data over the button, then leaves or drops.
bool dragEnter(QtColorButton &button, QMimeData *mime)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so a true return means that handling it accepted it.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&button, &enter);
    return enter.isAccepted();
}

// Qt delivers a drop only after an accepted enter, so callers run dragEnter with the same data
// first.
void drop(QtColorButton &button, QMimeData *mime)
{
    QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &dropEvent);
}

} // namespace

class tst_QtColorButton : public QObject
{
    Q_OBJECT
private slots:
    void setColorNeverEmits();
    void dialog_data();
    void dialog();
    void dragPreviewAndDrop();
    void foreignDataRefused();
    void swatchPainting();
    void dragPixmapHasOpaqueCentre();
    void clickBelowDragDistance();
    void dragBeyondDistanceStartsDrag();
};

void tst_QtColorButton::setColorNeverEmits()
{
    QtColorButton button;
    QVERIFY(!button.color().isValid());
    QVERIFY(button.isBackgroundCheckered());
    QSignalSpy changed(&button, &QtColorButton::colorChanged);
    // The first call is a real change and the second a repeat. Both stay silent, so a listener
    // that writes the colour back into the button does not start a loop.
    button.setColor(Qt::red);
    button.setColor(Qt::red);
    QCOMPARE(button.color(), QColor(Qt::red));
    button.setBackgroundCheckered(false);
    QVERIFY(!button.property("backgroundCheckered").toBool());
    QCOMPARE(changed.size(), 0);
}

void tst_QtColorButton::dialog_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<bool>("emitted");

    // The alpha of 40 has to survive as well, since QColor comparison includes alpha.
    QTest::newRow("new colour") << QColor(10, 20, 30, 40) << true;
    // dialog() starts the button at blue, so accepting blue confirms the dialog without changing
    // anything.
    QTest::newRow("same colour") << QColor(Qt::blue) << false;
    // The invalid colour makes answerColorDialog reject the dialog.
    QTest::newRow("cancelled") << QColor() << false;
}

void tst_QtColorButton::dialog()
{
    QFETCH(QColor, answer);
    QFETCH(bool, emitted);

    QtColorButton button;
    button.setColor(Qt::blue);
    QSignalSpy changed(&button, &QtColorButton::colorChanged);
    answerColorDialog(answer);
    button.click();
    QCOMPARE(changed.size(), emitted ? 1 : 0);
    QCOMPARE(button.color(), emitted ? answer : QColor(Qt::blue));
    if (emitted)
        QCOMPARE(changed.at(0).at(0).value<QColor>(), answer);
}

void tst_QtColorButton::dragPreviewAndDrop()
{
    QtColorButton button;
    button.resize(40, 30);
    button.setBackgroundCheckered(false);
    button.setColor(Qt::red);
    QSignalSpy changed(&button, &QtColorButton::colorChanged);
    const QPoint centre(20, 15);

    QMimeData mime;
    mime.setColorData(QColor(Qt::green));
    QVERIFY(dragEnter(button, &mime));
    // While the drag hovers, the swatch shows the carried green but color() still returns red. The
    // preview is kept apart from the real value, so leaving can undo it without a signal.
    QCOMPARE(rendered(button).pixelColor(centre), QColor(Qt::green));
    QCOMPARE(button.color(), QColor(Qt::red));

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&button, &leave);
    QCOMPARE(rendered(button).pixelColor(centre), QColor(Qt::red));
    QCOMPARE(changed.size(), 0);

    // Dropping the current colour changes nothing.
    QMimeData same;
    same.setColorData(QColor(Qt::red));
    QVERIFY(dragEnter(button, &same));
    drop(button, &same);
    QCOMPARE(changed.size(), 0);

    // The drop before this ended its drag, so a new enter is needed before the next drop.
    QVERIFY(dragEnter(button, &mime));
    drop(button, &mime);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(button.color(), QColor(Qt::green));
    QCOMPARE(rendered(button).pixelColor(centre), QColor(Qt::green));
}

void tst_QtColorButton::foreignDataRefused()
{
    QtColorButton button;
    button.setColor(Qt::red);
    QMimeData text;
    // The text names a colour but is not colour data, so the enter event has to stay refused.
    text.setText("red");
    QVERIFY(!dragEnter(button, &text));
}

void tst_QtColorButton::swatchPainting()
{
    QtColorButton button;
    button.resize(44, 44);
    button.setColor(QColor(255, 0, 0, 128));

    // Checkered: black and white squares show through the translucent red.
    const QImage checkered = rendered(button);
    QSet<QRgb> seen;
    // Row 22 is the middle of the 44 pixel button, and x from 6 to 37 keeps clear of the border.
    // Half transparent red over black and over white gives two different values, hence at least
    // two entries in the set.
    for (int x = 6; x < 38; ++x)
        seen.insert(checkered.pixel(x, 22));
    QVERIFY(seen.size() >= 2);

    button.setBackgroundCheckered(false);
    const QImage plain = rendered(button);
    // Without the squares the translucent red lies on an even ground, so two columns 20 pixels
    // apart match.
    QCOMPARE(plain.pixel(10, 22), plain.pixel(30, 22));

    // An opaque colour paints the same either way.
    button.setColor(Qt::blue);
    const QImage opaquePlain = rendered(button);
    button.setBackgroundCheckered(true);
    QCOMPARE(rendered(button).pixelColor(22, 22), opaquePlain.pixelColor(22, 22));

    // Disabled: the plain tool button, no swatch.
    QToolButton reference;
    // The reference has the same size, state and gray backdrop as the button, which allows a
    // comparison of the whole images.
    reference.resize(44, 44);
    reference.setEnabled(false);
    button.setEnabled(false);
    QImage ref(reference.size(), QImage::Format_ARGB32);
    ref.fill(Qt::gray);
    reference.render(&ref);
    QCOMPARE(rendered(button), ref);
}

void tst_QtColorButton::dragPixmapHasOpaqueCentre()
{
    QtColorButton button;
    // With alpha 0 the plain colour would be invisible. The centre still has to show it as opaque
    // blue, so that a dragged colour can be recognised.
    button.setColor(QColor(0, 0, 255, 0));
    const QImage image = button.dragPixmap().toImage();
    QCOMPARE(image.size(), QSize(24, 24));
    QCOMPARE(image.pixelColor(12, 12), QColor(0, 0, 255));
    // Building a QColor from a QRgb drops the alpha, so the two corner checks cover only red,
    // green and blue.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::black)); // outline
    QCOMPARE(QColor(image.pixel(23, 23)), QColor(Qt::black));
    QVERIFY(image.pixelColor(2, 2) != QColor(0, 0, 255)); // checkers around it
}

void tst_QtColorButton::clickBelowDragDistance()
{
    QtColorButton button;
    button.resize(60, 60);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.setColor(Qt::red);
    QSignalSpy changed(&button, &QtColorButton::colorChanged);

    // A move of exactly the start-drag distance is still a click.
    const int distance = QApplication::startDragDistance();
    // With a start distance of 10, the pointer goes from x 5 to x 15. That is a length of exactly
    // 10, which does not exceed the limit.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(5 + distance, 5), button.mapToGlobal(QPointF(5 + distance, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &move);
    QVERIFY(button.isDown());
    // Queued just before the release, because the release completes the click and opens the
    // dialog.
    answerColorDialog(QColor(Qt::yellow));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5 + distance, 5));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(button.color(), QColor(Qt::yellow));
}

void tst_QtColorButton::dragBeyondDistanceStartsDrag()
{
    QtColorButton button;
    button.resize(60, 60);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.setColor(QColor(1, 2, 3));
    QSignalSpy changed(&button, &QtColorButton::colorChanged);

    const int distance = QApplication::startDragDistance();
    // One pixel further than in clickBelowDragDistance: from x 5 to 6 + distance is distance + 1,
    // so 11 for a distance of 10.
    const QPoint end(6 + distance, 5);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button.isDown());
    QMouseEvent move(QEvent::MouseMove, QPointF(end), button.mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &move);
    // The drag took over: the button is released without a click.
    QVERIFY(!button.isDown());
    // No answer is queued here. If the release still counted as a click, the dialog would open
    // with nothing to close it.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, end);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_QtColorButton)
#include "tst_qtcolorbutton.moc"
