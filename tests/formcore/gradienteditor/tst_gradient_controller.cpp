/*
 * Tests the gradient editor's controller together with its real form, stop model and stop bar. An
 * edit goes from a control or a controller slot into the model, and gradientStopsChanged reports
 * the result; changes made in the model come back to the controls. The current stop supplies the
 * values shown, and edits reach the other selected stops too. Tests therefore set the stops first,
 * which makes one of them current, and then select more.
 */
#include "qtcolorbutton.h"
#include "qtcolorline.h"
#include "qtgradienteditorform.h"
#include "qtgradientstopscontroller.h"
#include "qtgradientstopsmodel.h"
#include "qtgradientstopswidget.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

using qdesigner_internal::QtGradientStopsController;

// The editor's form on a plain widget, with a controller attached to it.
struct Fixture
{
    Fixture() : controller(&host)
    {
        // setupUi() creates the widgets that ui points to, so it must run before attachForm()
        // hands them to the controller.
        ui.setupUi(&host);
        controller.attachForm(&ui);
        model = controller.model();
    }
    // Declared before the controller, which is given its address. Members are destroyed in reverse
    // order, so the host outlives the controller.
    QWidget host;
    Ui_QtGradientEditor ui;
    QtGradientStopsController controller;
    QtGradientStopsModel *model = nullptr;
};

class tst_GradientController : public QObject
{
    Q_OBJECT
private slots:
    void formDefaults();
    void setGradientStopsKeepsFirstAndEnables();
    void emptyStopsDisableControls();
    void controlsFollowCurrentStop();
    void hueLineChangesSelection();
    void rgbModeChangesRedOnly();
    void saturationOnGreyGivesHueZero();
    void spinBoxEditsStop();
    void noCurrentStopIgnoresEdits();
    void zoom();
    void positionRange_data();
    void positionRange();
    void moveReportsNewPosition();
    void colorSpecOnce();
};

void tst_GradientController::formDefaults()
{
    QWidget named;
    named.setObjectName("keep");
    Ui_QtGradientEditor ui;
    ui.setupUi(&named);
    // setupUi() names the widget only if it has no name yet, as the second widget shows.
    QCOMPARE(named.objectName(), QStringLiteral("keep"));
    QWidget plain;
    Ui_QtGradientEditor ui2;
    ui2.setupUi(&plain);
    QCOMPARE(plain.objectName(), QStringLiteral("QtGradientEditor"));
    QVERIFY(ui2.hsvRadioButton->isChecked());
    QCOMPARE(ui2.positionSpinBox->decimals(), 3);
    QCOMPARE(ui2.zoomSpinBox->value(), 100);
    QCOMPARE(ui2.zoomSpinBox->suffix(), QStringLiteral("%"));
    QCOMPARE(ui2.zoomSpinBox->singleStep(), 100);
    QCOMPARE(ui2.zoomSpinBox->maximum(), 10000);
    QCOMPARE(ui2.hueSpinBox->maximum(), 359);
    QCOMPARE(ui2.alphaSpinBox->maximum(), 255);
    // With keyboard tracking off, typing a number reports the finished value and not one value per
    // key.
    QVERIFY(!ui2.spinBox1->keyboardTracking());
    QVERIFY(!ui2.hueSpinBox->keyboardTracking());
    QCOMPARE(ui2.detailsButton->text(), QStringLiteral(">"));
    QCOMPARE(plain.findChild<QtGradientStopsWidget *>("gradientStopsWidget"), ui2.gradientStopsWidget);
}

void tst_GradientController::setGradientStopsKeepsFirstAndEnables()
{
    Fixture f;
    QSignalSpy spy(&f.controller, &QtGradientStopsController::gradientStopsChanged);
    // The second stop repeats position 0.3 and is dropped, and 1.5 is limited to 1.0. Two stops
    // are added, so two signals arrive.
    f.controller.setGradientStops({ { 0.3, Qt::red }, { 0.3, Qt::blue }, { 1.5, Qt::green } });
    QCOMPARE(spy.count(), 2);
    const QGradientStops stops = f.controller.gradientStops();
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.at(0), QGradientStop(0.3, QColor(Qt::red)));
    QCOMPARE(stops.at(1).first, 1.0);
    // The first stop of the list becomes current, but it is not selected.
    QCOMPARE(f.model->currentStop(), f.model->stopAt(0.3));
    QVERIFY(f.model->selectedStops().isEmpty());
    QVERIFY(f.ui.colorButton->isEnabled());
    QVERIFY(f.ui.hueSpinBox->isEnabled());
    // Replacing the stops reports every removal and addition.
    spy.clear();
    f.controller.setGradientStops({ { 0.5, Qt::white } });
    // Two removals and one addition make three signals. The last one carries the final list.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last().at(0).value<QGradientStops>(), QGradientStops({ { 0.5, QColor(Qt::white) } }));
}

void tst_GradientController::emptyStopsDisableControls()
{
    Fixture f;
    QVERIFY(!f.ui.positionSpinBox->isEnabled());
    f.controller.setGradientStops({ { 0.5, Qt::white } });
    QVERIFY(f.ui.positionSpinBox->isEnabled());
    f.controller.setGradientStops({});
    QVERIFY(f.model->stops().isEmpty());
    QVERIFY(!f.ui.positionSpinBox->isEnabled());
    QVERIFY(!f.ui.alphaColorLine->isEnabled());
    // Zoom and colour mode do not depend on a stop, so they stay usable while the gradient is
    // empty.
    QVERIFY(f.ui.zoomSpinBox->isEnabled());
    QVERIFY(f.ui.hsvRadioButton->isEnabled());
}

void tst_GradientController::controlsFollowCurrentStop()
{
    Fixture f;
    const QColor c = QColor::fromHsv(200, 100, 150, 90);
    f.controller.setGradientStops({ { 0.2, c }, { 0.8, Qt::red } });
    QCOMPARE(f.ui.colorButton->color(), c);
    QCOMPARE(f.ui.hueSpinBox->value(), 200);
    QCOMPARE(f.ui.saturationSpinBox->value(), 100);
    QCOMPARE(f.ui.valueSpinBox->value(), 150);
    QCOMPARE(f.ui.alphaSpinBox->value(), 90);
    QCOMPARE(f.ui.hueColorLine->color().hue(), 200);
    // Changing the current stop in the model is enough to refresh the controls; the controller is
    // not called.
    f.model->setCurrentStop(f.model->stopAt(0.8));
    QCOMPARE(f.ui.colorButton->color(), QColor(Qt::red));
    QCOMPARE(f.ui.hueSpinBox->value(), 0);
    QCOMPARE(f.ui.valueSpinBox->value(), 255);
    // A colour change on the current stop from elsewhere reaches the controls.
    f.model->setStopColor(f.model->stopAt(0.8), QColor(0, 0, 128));
    QCOMPARE(f.ui.valueSpinBox->value(), 128);
    QCOMPARE(f.ui.colorButton->color(), QColor(0, 0, 128));
}

void tst_GradientController::hueLineChangesSelection()
{
    Fixture f;
    f.controller.setGradientStops({ { 0.1, QColor::fromHsv(0, 255, 255) },
                                    { 0.5, QColor::fromHsv(60, 100, 200, 128) },
                                    { 0.9, QColor::fromHsv(120, 50, 80) },
                                    { 1.0, Qt::white } });
    // Selects three of the four stops. The one at 1.0 stays out and must keep its white.
    f.model->selectStop(f.model->stopAt(0.1), true);
    f.model->selectStop(f.model->stopAt(0.5), true);
    f.model->selectStop(f.model->stopAt(0.9), true);
    QSignalSpy spy(&f.controller, &QtGradientStopsController::gradientStopsChanged);
    const QColor edited = QColor::fromHsv(240, 255, 255);
    // Calls the slot by name through the meta-object, with the full colour that a colour line
    // would deliver.
    QMetaObject::invokeMethod(&f.controller, "slotChangeHue", Q_ARG(QColor, edited));
    QCOMPARE(spy.count(), 3);
    // The current stop takes the edited colour as a whole. The other selected stops take just the
    // hue, so fromHsv(60, 100, 200, 128) becomes (240, 100, 200, 128).
    QCOMPARE(f.model->stopAt(0.1)->color(), edited);
    const QColor second = f.model->stopAt(0.5)->color();
    QCOMPARE(second.hue(), 240);
    QCOMPARE(second.saturation(), 100);
    QCOMPARE(second.value(), 200);
    QCOMPARE(second.alpha(), 128);
    QCOMPARE(f.model->stopAt(0.9)->color().hue(), 240);
    QCOMPARE(f.model->stopAt(0.9)->color().value(), 80);
    QCOMPARE(f.model->stopAt(1.0)->color(), QColor(Qt::white));
}

void tst_GradientController::rgbModeChangesRedOnly()
{
    Fixture f;
    f.controller.setGradientStops({ { 0.1, QColor(10, 20, 30) }, { 0.5, QColor(40, 50, 60) } });
    f.model->selectStop(f.model->stopAt(0.5), true);
    f.ui.rgbRadioButton->click();
    // The same three rows of controls serve both modes. In RGB mode the hue box holds red: its
    // maximum goes from 359 to 255 and it shows the current stop's 10.
    QCOMPARE(f.ui.hueSpinBox->maximum(), 255);
    QCOMPARE(f.ui.hueSpinBox->value(), 10);
    QCOMPARE(f.ui.hLabel->text(), QStringLiteral("R"));
    QCOMPARE(f.ui.hueColorLine->colorComponent(), QtColorLine::Red);
    QMetaObject::invokeMethod(&f.controller, "slotChangeHue", Q_ARG(QColor, QColor(200, 20, 30)));
    // Only red is carried over: (40, 50, 60) becomes (200, 50, 60), although the edited colour has
    // green 20 and blue 30.
    QCOMPARE(f.model->stopAt(0.5)->color(), QColor(200, 50, 60));
    f.ui.hsvRadioButton->click();
    QCOMPARE(f.ui.hueSpinBox->maximum(), 359);
    QCOMPARE(f.ui.hLabel->text(), QStringLiteral("H"));
    QCOMPARE(f.ui.hueColorLine->colorComponent(), QtColorLine::Hue);
}

void tst_GradientController::saturationOnGreyGivesHueZero()
{
    Fixture f;
    f.controller.setGradientStops({ { 0.1, QColor::fromHsv(120, 100, 200) }, { 0.5, QColor(128, 128, 128) } });
    f.model->selectStop(f.model->stopAt(0.5), true);
    QMetaObject::invokeMethod(&f.controller, "slotChangeSaturation",
                              Q_ARG(QColor, QColor::fromHsv(120, 200, 200)));
    const QColor grey = f.model->stopAt(0.5)->color();
    // A grey has no hue, and QColor reports -1 for it. The new colour gets hue 0 and does not
    // borrow 120 from the edited colour.
    QCOMPARE(grey.hue(), 0);
    QCOMPARE(grey.saturation(), 200);
}

void tst_GradientController::spinBoxEditsStop()
{
    Fixture f;
    f.controller.setGradientStops({ { 0.1, QColor::fromHsv(100, 100, 100) } });
    // setValue() emits the spin box's change signal, so this takes the same way as an edit by the
    // user.
    f.ui.valueSpinBox->setValue(255);
    QCOMPARE(f.model->stopAt(0.1)->color().value(), 255);
    QCOMPARE(f.model->stopAt(0.1)->color().hue(), 100);
    f.ui.alphaSpinBox->setValue(51);
    QCOMPARE(f.model->stopAt(0.1)->color().alpha(), 51);
    QCOMPARE(f.ui.colorButton->color().alpha(), 51);
}

void tst_GradientController::noCurrentStopIgnoresEdits()
{
    Fixture f;
    f.controller.setGradientStops({ { 0.2, Qt::red }, { 0.6, Qt::blue } });
    f.model->selectStop(f.model->stopAt(0.6), true);
    // The stop at 0.6 is still selected. Without a current stop, however, the edits below must
    // neither change it nor emit a signal.
    f.model->setCurrentStop(nullptr);
    QSignalSpy spy(&f.controller, &QtGradientStopsController::gradientStopsChanged);
    f.ui.positionSpinBox->setValue(0.9);
    QMetaObject::invokeMethod(&f.controller, "slotChangeColor", Q_ARG(QColor, QColor(Qt::green)));
    f.ui.hueSpinBox->setValue(33);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.model->stopAt(0.6)->color(), QColor(Qt::blue));
}

void tst_GradientController::zoom()
{
    Fixture f;
    QCOMPARE(f.ui.gradientStopsWidget->zoom(), 1.0);
    QVERIFY(!f.ui.zoomOutButton->isEnabled());
    QVERIFY(!f.ui.zoomAllButton->isEnabled());
    f.ui.zoomSpinBox->setValue(250);
    // The spin box counts in percent and the bar in factors, so 250 becomes 2.5.
    QCOMPARE(f.ui.gradientStopsWidget->zoom(), 2.5);
    QVERIFY(f.ui.zoomAllButton->isEnabled());
    f.ui.gradientStopsWidget->setZoom(64);
    f.ui.zoomInButton->click();
    // Zooming in doubles the factor: 64 would become 128 and is limited to 100, which is 10000
    // percent.
    QCOMPARE(f.ui.gradientStopsWidget->zoom(), 100.0);
    QVERIFY(!f.ui.zoomInButton->isEnabled());
    QCOMPARE(f.ui.zoomSpinBox->value(), 10000);
    f.ui.gradientStopsWidget->setZoom(1.5);
    f.ui.zoomOutButton->click();
    // Zooming out halves the factor: 1.5 would become 0.75 and is limited to 1.0.
    QCOMPARE(f.ui.gradientStopsWidget->zoom(), 1.0);
    QVERIFY(!f.ui.zoomOutButton->isEnabled());
    QVERIFY(!f.ui.zoomAllButton->isEnabled());
    // The bar's own zoom changes reach the spin box.
    QMetaObject::invokeMethod(f.ui.gradientStopsWidget, "slotZoomIn");
    QCOMPARE(f.ui.zoomSpinBox->value(), 200);
}

void tst_GradientController::positionRange_data()
{
    QTest::addColumn<QList<qreal>>("selected");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::newRow("inner selection") << QList<qreal>{ 0.125, 0.75 } << 0.125 << 0.5;
    QTest::newRow("first at zero") << QList<qreal>{ 0.0, 0.75 } << 0.25 << 0.5;
    QTest::newRow("last at one") << QList<qreal>{ 0.125, 1.0 } << 0.125 << 0.25;
    QTest::newRow("no selection") << QList<qreal>{} << 0.0 << 1.0;
}

void tst_GradientController::positionRange()
{
    QFETCH(QList<qreal>, selected);
    QFETCH(double, min);
    QFETCH(double, max);
    Fixture f;
    // The stop at 0.25 comes first in the list, out of order, because the first one given becomes
    // current.
    f.controller.setGradientStops({ { 0.25, Qt::red }, { 0.0, Qt::black }, { 0.125, Qt::green },
                                    { 0.75, Qt::blue }, { 1.0, Qt::white } });
    for (qreal p : selected)
        f.model->selectStop(f.model->stopAt(p), true);
    // The checks wait because the range may be updated only after a return to the event loop. The
    // positions have at most three decimals, as many as the spin box keeps, so they are not
    // rounded.
    QTRY_COMPARE(f.ui.positionSpinBox->value(), 0.25);
    QTRY_COMPARE(f.ui.positionSpinBox->minimum(), min);
    QTRY_COMPARE(f.ui.positionSpinBox->maximum(), max);
}

void tst_GradientController::moveReportsNewPosition()
{
    Fixture f;
    f.controller.setGradientStops({ { 0.25, Qt::red }, { 1.0, Qt::blue } });
    QSignalSpy spy(&f.controller, &QtGradientStopsController::gradientStopsChanged);
    f.ui.positionSpinBox->setValue(0.5);
    // A move is reported as one change, not as a removal followed by an addition. The stop keeps
    // its colour and stays current.
    QCOMPARE(spy.count(), 1);
    const QGradientStops stops = spy.last().at(0).value<QGradientStops>();
    QCOMPARE(stops, QGradientStops({ { 0.5, QColor(Qt::red) }, { 1.0, QColor(Qt::blue) } }));
    QCOMPARE(f.model->currentStop()->position(), 0.5);
}

void tst_GradientController::colorSpecOnce()
{
    Fixture f;
    QCOMPARE(f.controller.colorSpec(), QColor::Hsv);
    f.controller.setColorSpec(QColor::Rgb);
    QVERIFY(f.ui.rgbRadioButton->isChecked());
    QCOMPARE(f.ui.sLabel->text(), QStringLiteral("G"));
    // A marker text: if setting the same mode again refreshed the labels, it would be overwritten
    // with "G".
    f.ui.sLabel->setText("custom");
    f.controller.setColorSpec(QColor::Rgb);
    QCOMPARE(f.ui.sLabel->text(), QStringLiteral("custom"));
    f.controller.setColorSpec(QColor::Cmyk);
    // Cmyk is not one of the two modes offered, and the controller falls back to HSV.
    QVERIFY(f.ui.hsvRadioButton->isChecked());
    QCOMPARE(f.ui.sLabel->text(), QStringLiteral("S"));
}

QTEST_MAIN(tst_GradientController)
#include "tst_gradient_controller.moc"
