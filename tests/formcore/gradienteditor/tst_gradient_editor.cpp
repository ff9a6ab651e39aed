/*
 * Drives a gradient editor widget, and the modal dialog around it, through their own controls and
 * checks the gradient that comes out. Most tests build a fresh editor, look controls up by object
 * name with child(), act on them and compare gradient() with what a QSignalSpy caught. Tests with
 * a table get their rows from the _data slot of the same name. The two static editGradient()
 * overloads block until the dialog closes, so those tests set up a ModalAnswer before the call and
 * look at its fields afterwards.
 */
#include "qtgradientdialog.h"
#include "qtgradienteditor.h"
#include "qtgradientstopswidget.h"
#include "qtgradientwidget.h"
#include "modalanswer.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

// A control of the editor; hidden details live in a container of their own
// without parent, so they are looked for among the top-level widgets too.
template <class T>
static T *child(QObject *parent, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    // The search is recursive, so controls nested in group boxes or frames of the parent are found
    // as well.
    T *found = parent->findChild<T *>(objectName);
    if (!found) {
        // A widget without parent counts as top-level even when it has never been shown, so the
        // container of the hidden details is in this list. The name alone decides the match, which
        // is why a test keeps one editor alive at a time.
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget *top : tops) {
            // The assignment inside the condition keeps the match in found while the break ends
            // the search. Windows that do have a parent are skipped.
            if (!top->parent() && (found = top->findChild<T *>(objectName)))
                break;
        }
    }
    // Callers dereference the result at once, so a wrong name ends the whole run here with the
    // name in the message instead of crashing later on a null pointer.
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Joins the texts of the rows in use, from label1 to label5, so that one string comparison checks
// both which rows show and what they say.
static QString labels(QtGradientEditor &e)
{
    QStringList texts;
    for (const char *name : { "label1", "label2", "label3", "label4", "label5" }) {
        QLabel *label = child<QLabel>(&e, name);
        // isHidden() reports an explicit hide, so it works for an editor that was never shown.
        // isVisible() would be false for every label there and the result would be empty.
        if (!label->isHidden())
            texts << label->text();
    }
    return texts.join(QLatin1Char(','));
}

// QTestLib runs the private slots in the order of their declaration and calls a _data slot just
// before the test it belongs to.
class tst_GradientEditor : public QObject
{
    Q_OBJECT
private slots:
    void newEditorState();
    void toolTips_data();
    void toolTips();
    void setGradientIgnoresEqualAndNone();
    void setGradientLoadsInStretchMode_data();
    void setGradientLoadsInStretchMode();
    void spreadMapping_data();
    void spreadMapping();
    void typeChoiceRebindsRows();
    void dragUpdatesBoxesAndEmits();
    void detailsToggle();
    void backgroundCheckeredPassesOn();
    void dialogCancelReturnsInitial();
    void dialogOkReturnsEdited();
    void dialogOkUnchangedDefault();
    void dialogResizesByHint();
};

void tst_GradientEditor::newEditorState()
{
    QtGradientEditor e;
    const QGradient g = e.gradient();
    QCOMPARE(g.type(), QGradient::LinearGradient);
    // QCOMPARE leaves the function when the type differs, so the cast is reached for a linear
    // gradient alone. The gradient subclasses add no data of their own, which is why a plain
    // QGradient copy still holds the coordinates.
    const QLinearGradient &lin = static_cast<const QLinearGradient &>(g);
    QCOMPARE(lin.start(), QPointF(0, 0));
    QCOMPARE(lin.finalStop(), QPointF(1, 1));
    QCOMPARE(g.stops(), QGradientStops({ { 0.0, QColor(Qt::black) }, { 1.0, QColor(Qt::white) } }));
    QCOMPARE(g.spread(), QGradient::PadSpread);
    QCOMPARE(g.coordinateMode(), QGradient::StretchToDeviceMode);
    QCOMPARE(child<QComboBox>(&e, "typeComboBox")->currentIndex(), 0);
    // The type is chosen with tool buttons in a new editor. The combo box exists and keeps its
    // index, but is hidden.
    QVERIFY(child<QComboBox>(&e, "typeComboBox")->isHidden());
    QVERIFY(!child<QToolButton>(&e, "linearButton")->isHidden());
    // No button is checked at the start, although the type is linear and the spread is pad.
    // Loading a gradient is what checks the button of its type, see
    // setGradientLoadsInStretchMode().
    for (const char *name : { "linearButton", "radialButton", "conicalButton", "padButton", "repeatButton",
                              "reflectButton" })
        QVERIFY(!child<QToolButton>(&e, name)->isChecked());
    // A linear gradient has two points and so uses four rows; the fifth label must be hidden to
    // stay out of this string.
    QCOMPARE(labels(e), QStringLiteral("Start X,Start Y,Final X,Final Y"));
    QVERIFY(!e.detailsVisible());
    QVERIFY(e.isBackgroundCheckered());
    QVERIFY(e.isDetailsButtonVisible());
    QCOMPARE(e.objectName(), QStringLiteral("QtGradientEditor"));
    QCOMPARE(e.colorSpec(), QColor::Hsv);
}

void tst_GradientEditor::toolTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");
    // Each pair is an object name and its expected tool tip. The object name also becomes the row
    // name, so a failure tells which control is wrong.
    const char *const rows[][2] = {
        { "gradientWidget", "Gradient Editor" },
        { "gradientStopsWidget", "Gradient Stops Editor" },
        { "typeComboBox", "Type" },
        { "spreadComboBox", "Spread" },
        { "linearButton", "Linear Type" },
        { "radialButton", "Radial Type" },
        { "conicalButton", "Conical Type" },
        { "padButton", "Pad Spread" },
        { "repeatButton", "Repeat Spread" },
        { "reflectButton", "Reflect Spread" },
        { "detailsButton", "Toggle details extension" },
        { "colorButton", "Current stop's color" },
        { "hsvRadioButton", "Show HSV specification" },
        { "rgbRadioButton", "Show RGB specification" },
        { "hLabel", "Hue" },
        { "hueColorLine", "Hue" },
        { "sLabel", "Saturation" },
        { "saturationColorLine", "Saturation" },
        { "vLabel", "Value" },
        { "valueColorLine", "Value" },
        { "aLabel", "Alpha" },
        { "alphaColorLine", "Alpha" },
        { "positionSpinBox", "Current stop's position" },
        { "zoomInButton", "Zoom In" },
        { "zoomOutButton", "Zoom Out" },
        { "zoomAllButton", "Reset Zoom" },
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

// The controls' own tool tips, word for word (they are what translators and
// users know the controls by).
void tst_GradientEditor::toolTips()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    QtGradientEditor e;
    // QWidget is the common base of the labels, buttons, boxes and colour lines in the table. The
    // temporary byte array lives until the end of the full expression, so the pointer stays valid
    // during the lookup.
    QCOMPARE(child<QWidget>(&e, name.toLatin1().constData())->toolTip(), toolTip);
}

// Both calls must leave the gradient as it was and emit nothing: the first passes the value the
// editor already has, the second a default QGradient, whose type is NoGradient.
void tst_GradientEditor::setGradientIgnoresEqualAndNone()
{
    QtGradientEditor e;
    QSignalSpy spy(&e, &QtGradientEditor::gradientChanged);
    const QGradient before = e.gradient();
    e.setGradient(before);
    e.setGradient(QGradient());
    QCOMPARE(e.gradient(), before);
    QCOMPARE(spy.count(), 0);
}

void tst_GradientEditor::setGradientLoadsInStretchMode_data()
{
    QTest::addColumn<QGradient>("gradient");
    QTest::addColumn<QString>("rows");
    // The radius lies above 1 on purpose: the test reads it back from its spin box, which has to
    // allow values up to 2.
    QRadialGradient radial(QPointF(0.3, 0.4), 1.5, QPointF(0.2, 0.1));
    radial.setStops({ { 0.0, Qt::red }, { 0.6, Qt::green } });
    radial.setSpread(QGradient::ReflectSpread);
    // A mode other than StretchToDeviceMode gives the load something to replace; the conical row
    // does the same with ObjectBoundingMode.
    radial.setCoordinateMode(QGradient::LogicalMode);
    QTest::newRow("radial") << QGradient(radial) << "Central X,Central Y,Focal X,Focal Y,Radius";
    QConicalGradient conical(QPointF(0.5, 0.25), 90);
    conical.setStops({ { 0.2, Qt::blue }, { 1.0, Qt::yellow } });
    conical.setCoordinateMode(QGradient::ObjectBoundingMode);
    QTest::newRow("conical") << QGradient(conical) << "Central X,Central Y,Angle";
    // No stops are set here, so this row relies on the black to white pair that QGradient uses
    // when it has none.
    QLinearGradient linear(QPointF(0.1, 0.2), QPointF(0.9, 0.7));
    linear.setSpread(QGradient::RepeatSpread);
    QTest::newRow("linear") << QGradient(linear) << "Start X,Start Y,Final X,Final Y";
}

void tst_GradientEditor::setGradientLoadsInStretchMode()
{
    QFETCH(QGradient, gradient);
    QFETCH(QString, rows);
    QtGradientEditor e;
    e.setGradient(gradient);
    // The coordinate mode is the one permitted difference. The coordinates must come back with the
    // same numbers, not rescaled from the old mode.
    QGradient expected = gradient;
    expected.setCoordinateMode(QGradient::StretchToDeviceMode);
    QCOMPARE(e.gradient(), expected);
    QCOMPARE(labels(e), rows);
    // A conical gradient already covers the full circle, so a spread has no effect on it and the
    // spread controls are expected to be disabled.
    const bool conical = gradient.type() == QGradient::ConicalGradient;
    QCOMPARE(child<QToolButton>(&e, "padButton")->isEnabled(), !conical);
    QCOMPARE(child<QComboBox>(&e, "spreadComboBox")->isEnabled(), !conical);
    QVERIFY(child<QToolButton>(&e, gradient.type() == QGradient::RadialGradient ? "radialButton"
                                   : conical                                    ? "conicalButton"
                                                                                : "linearButton")
                    ->isChecked());
    if (gradient.type() == QGradient::RadialGradient) {
        // A QDoubleSpinBox clamps its value to its range, so with a maximum of 1 the radius 1.5
        // would be read back as 1.
        QCOMPARE(child<QDoubleSpinBox>(&e, "spinBox5")->maximum(), 2.0);
        QCOMPARE(child<QDoubleSpinBox>(&e, "spinBox5")->value(), 1.5);
    }
    if (conical) {
        // The third row serves as Final X or Focal X for the other types. For a conical gradient
        // it holds the angle in degrees, so range, decimals and step must have been changed as
        // well.
        QDoubleSpinBox *angle = child<QDoubleSpinBox>(&e, "spinBox3");
        QCOMPARE(angle->maximum(), 360.0);
        QCOMPARE(angle->decimals(), 1);
        QCOMPARE(angle->singleStep(), 1.0);
        QCOMPARE(angle->minimum(), 0.0);
    }
}

// The combo box order is pad, repeat, reflect, while QGradient numbers them pad 0, reflect 1,
// repeat 2. Casting the index to the enum would therefore swap reflect and repeat, and the rows
// pin down the mapping.
void tst_GradientEditor::spreadMapping_data()
{
    QTest::addColumn<int>("spread");
    QTest::addColumn<int>("index");
    QTest::newRow("pad") << int(QGradient::PadSpread) << 0;
    QTest::newRow("reflect") << int(QGradient::ReflectSpread) << 2;
    QTest::newRow("repeat") << int(QGradient::RepeatSpread) << 1;
}

// Checks the mapping in both directions: first from a loaded spread to the combo box index, then
// from the button at that index back to the spread.
void tst_GradientEditor::spreadMapping()
{
    QFETCH(int, spread);
    QFETCH(int, index);
    QtGradientEditor e;
    QLinearGradient g(QPointF(0.2, 0.2), QPointF(0.8, 0.8));
    g.setSpread(QGradient::Spread(spread));
    e.setGradient(g);
    QCOMPARE(child<QComboBox>(&e, "spreadComboBox")->currentIndex(), index);
    // Choosing the index again through its button gives the same spread.
    e.setGradient(QLinearGradient(QPointF(0.5, 0.5), QPointF(1, 0)));
    // The spy is created after the second load, which put the spread back to pad, so it counts the
    // click alone.
    QSignalSpy spy(&e, &QtGradientEditor::gradientChanged);
    // The buttons are listed in combo box order, so the row's index picks the matching one.
    const char *buttons[] = { "padButton", "repeatButton", "reflectButton" };
    child<QToolButton>(&e, buttons[index])->click();
    QCOMPARE(e.gradient().spread(), QGradient::Spread(spread));
    // The editor is on pad already, so clicking the pad button changes nothing and emits nothing.
    // The other two buttons cause exactly one signal.
    QCOMPARE(spy.count(), spread == QGradient::PadSpread ? 0 : 1);
}

// Checks that choosing a type relabels the rows, connects the boxes to the new geometry and
// switches the spread buttons off for conical and on again for radial.
void tst_GradientEditor::typeChoiceRebindsRows()
{
    QtGradientEditor e;
    QSignalSpy spy(&e, &QtGradientEditor::gradientChanged);
    child<QToolButton>(&e, "conicalButton")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).value<QGradient>().type(), QGradient::ConicalGradient);
    QCOMPARE(labels(e), QStringLiteral("Central X,Central Y,Angle"));
    QVERIFY(!child<QToolButton>(&e, "reflectButton")->isEnabled());
    // The spin boxes now drive the conical geometry only.
    child<QDoubleSpinBox>(&e, "spinBox3")->setValue(45);
    // The copy must be a named local, because the cast below makes a reference into it.
    const QGradient g = e.gradient();
    QCOMPARE(static_cast<const QConicalGradient &>(g).angle(), 45.0);
    // One signal came from the type click and one from the angle box. A higher count would mean
    // that a box still drives the geometry of the former type too.
    QCOMPARE(spy.count(), 2);
    child<QToolButton>(&e, "radialButton")->click();
    QCOMPARE(labels(e), QStringLiteral("Central X,Central Y,Focal X,Focal Y,Radius"));
    QVERIFY(child<QToolButton>(&e, "reflectButton")->isEnabled());
}

void tst_GradientEditor::dragUpdatesBoxesAndEmits()
{
    QtGradientEditor e;
    QtGradientWidget *w = child<QtGradientWidget>(&e, "gradientWidget");
    // In a 200 x 200 widget the press at (1, 1) takes the start point, which lies at (0, 0). The
    // move by (100, 50) pixels then carries it to 100 / 200 = 0.5 and 50 / 200 = 0.25; the pixel
    // between press and point does not count.
    w->resize(200, 200);
    QSignalSpy spy(&e, &QtGradientEditor::gradientChanged);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(w, QPoint(101, 51));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(101, 51));
    // How many signals a drag gives depends on the mouse events, so just a lower bound is checked.
    // The last one has to carry the final gradient.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(child<QDoubleSpinBox>(&e, "spinBox1")->value(), 0.5);
    QCOMPARE(child<QDoubleSpinBox>(&e, "spinBox2")->value(), 0.25);
    const QGradient g = e.gradient();
    QCOMPARE(static_cast<const QLinearGradient &>(g).start(), QPointF(0.5, 0.25));
    QCOMPARE(spy.last().at(0).value<QGradient>(), g);
}

void tst_GradientEditor::detailsToggle()
{
    QtGradientEditor e;
    e.resize(364, 518);
    // The editor is shown because the width hint comes from real widget widths, which need an
    // active layout.
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QtGradientStopsWidget *stops = child<QtGradientStopsWidget>(&e, "gradientStopsWidget");
    QList<int> hints;
    QList<bool> states;
    QList<int> expected;
    // The lambda runs inside the emit, so it sees the editor in the middle of the switch. A
    // failing check returns from the lambda only, but still marks the test as failed.
    connect(&e, &QtGradientEditor::aboutToShowDetails, this, [&](bool details, int hint) {
        states << details;
        hints << hint;
        // The old layout is gone and the flag still tells the old state.
        QVERIFY(!e.findChild<QLayout *>(QStringLiteral("gridLayout"), Qt::FindDirectChildrenOnly));
        QCOMPARE(e.detailsVisible(), !details);
        // When the details close, the hint must equal the width that the stops bar does not take.
        // When they open, no exact value is known beforehand; -1 fills the slot and the test asks
        // just for a positive hint.
        expected << (details ? -1 : e.width() - stops->width());
    });
    QToolButton *button = child<QToolButton>(&e, "detailsButton");
    button->click();
    QVERIFY(e.detailsVisible());
    QVERIFY(button->isChecked());
    // Open details belong to the editor's own window, closed ones to a separate container. child()
    // finds the box in both places, so window() has to tell them apart.
    QVERIFY(child<QDoubleSpinBox>(&e, "spinBox1")->window() == &e);
    QTRY_VERIFY(child<QDoubleSpinBox>(&e, "spinBox1")->isVisible());
    QVERIFY(e.findChild<QLayout *>(QStringLiteral("gridLayout")));
    e.setDetailsVisible(true); // no change, no signal
    QCOMPARE(states.size(), 1);
    QVERIFY(hints.at(0) > 0);
    e.setDetailsVisible(false);
    QCOMPARE(states, QList<bool>({ true, false }));
    QCOMPARE(hints.at(1), expected.at(1));
    QVERIFY(!button->isChecked());
    QVERIFY(child<QDoubleSpinBox>(&e, "spinBox1")->window() != &e);
    e.setDetailsButtonVisible(false);
    QVERIFY(button->isHidden());
}

void tst_GradientEditor::backgroundCheckeredPassesOn()
{
    QtGradientEditor e;
    QtGradientWidget *w = child<QtGradientWidget>(&e, "gradientWidget");
    QVERIFY(w->isBackgroundCheckered());
    // The child is put out of step with the editor on purpose. It shows whether the editor's next
    // call reaches it.
    w->setBackgroundCheckered(false);
    e.setBackgroundCheckered(true); // unchanged: nothing passed on
    QVERIFY(!w->isBackgroundCheckered());
    // The editor's flag has to change before it can be set to true again, and that second change
    // is the one passed on to both children.
    e.setBackgroundCheckered(false);
    e.setBackgroundCheckered(true);
    QVERIFY(w->isBackgroundCheckered());
    QVERIFY(child<QtGradientStopsWidget>(&e, "gradientStopsWidget")->isBackgroundCheckered());
}

void tst_GradientEditor::dialogCancelReturnsInitial()
{
    QLinearGradient initial(QPointF(0.1, 0.1), QPointF(0.4, 0.9));
    initial.setCoordinateMode(QGradient::LogicalMode);
    initial.setStops({ { 0.0, Qt::red }, { 1.0, Qt::blue } });
    // The callback edits the type in the open dialog, so that Cancel has a change to throw away.
    ModalAnswer answer(QDialogButtonBox::Cancel, [](QDialog *dialog) {
        dialog->findChild<QToolButton *>(QStringLiteral("radialButton"))->click();
    });
    // Starts with the value opposite to the expected one, so the check fails if editGradient()
    // never writes to it. The next test does the same with false.
    bool ok = true;
    const QGradient result = QtGradientDialog::editGradient(&ok, initial, nullptr, QString());
    QVERIFY(answer.answered);
    QVERIFY(!ok);
    QCOMPARE(result, QGradient(initial));
    // Cancel hands back the gradient in its original mode, while Ok returns what the editor made
    // of it, in StretchToDeviceMode.
    QCOMPARE(result.coordinateMode(), QGradient::LogicalMode);
    QCOMPARE(answer.title, QStringLiteral("Edit Gradient"));
}

void tst_GradientEditor::dialogOkReturnsEdited()
{
    QLinearGradient initial(QPointF(0.1, 0.1), QPointF(0.4, 0.9));
    initial.setCoordinateMode(QGradient::LogicalMode);
    ModalAnswer answer(QDialogButtonBox::Ok, [](QDialog *dialog) {
        dialog->findChild<QToolButton *>(QStringLiteral("radialButton"))->click();
    });
    bool ok = false;
    const QGradient result = QtGradientDialog::editGradient(&ok, initial, nullptr, QStringLiteral("Pick"));
    QVERIFY(ok);
    QCOMPARE(answer.title, QStringLiteral("Pick"));
    QCOMPARE(result.type(), QGradient::RadialGradient);
    QCOMPARE(result.coordinateMode(), QGradient::StretchToDeviceMode);
}

void tst_GradientEditor::dialogOkUnchangedDefault()
{
    ModalAnswer answer(QDialogButtonBox::Ok);
    // This overload takes no initial gradient, and the null pointer shows that the ok result is
    // optional. The answer is then the editor's own starting gradient.
    const QGradient result = QtGradientDialog::editGradient(nullptr, nullptr, QString());
    QVERIFY(answer.answered);
    QLinearGradient expected(QPointF(0, 0), QPointF(1, 1));
    expected.setStops({ { 0.0, Qt::black }, { 1.0, Qt::white } });
    expected.setCoordinateMode(QGradient::StretchToDeviceMode);
    QCOMPARE(result, QGradient(expected));
}

void tst_GradientEditor::dialogResizesByHint()
{
    QtGradientDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QtGradientEditor *editor = child<QtGradientEditor>(&dialog, "gradientEditor");
    int hint = 0;
    connect(editor, &QtGradientEditor::aboutToShowDetails, this, [&](bool, int h) { hint = h; });
    // Waits until the dialog has grown to its laid-out width, since that width is the base of the
    // sums below.
    QTRY_VERIFY(dialog.width() > 178);
    const int before = dialog.width();
    dialog.setDetailsVisible(true);
    // The signal is emitted inside setDetailsVisible(), so hint is filled before this line reads
    // it. Each call sets it anew, and the second comparison subtracts the hint of the closing
    // step.
    QCOMPARE(dialog.width(), before + hint);
    const int wide = dialog.width();
    dialog.setDetailsVisible(false);
    QCOMPARE(dialog.width(), wide - hint);
    // A minimum size left over from the resizing would keep the user from making the dialog
    // smaller.
    QCOMPARE(dialog.minimumSize(), QSize(0, 0));
    QCOMPARE(dialog.gradient(), editor->gradient());
}

// Widgets need a QApplication, which this macro creates. The moc file is included because the
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_GradientEditor)
#include "tst_gradient_editor.moc"
