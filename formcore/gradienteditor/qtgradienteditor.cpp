/*
 * Edits a linear, radial or conical gradient through five shared spin boxes, a drawing widget and
 * a stops controller. A change in a control runs a slot that writes the gradient widget;
 * updateGradient then builds a QGradient from that widget, compares it with the cached one and
 * announces a difference. Changes made in the gradient widget come back through its signals into
 * the spin boxes. applyType ties the boxes to the coordinates of the current type and must run
 * before coordinates are loaded. switchDetails rebuilds the main grid and moves the detail
 * controls between it and a separate hidden widget.
 */
#include "qtgradienteditor.h"
#include "qtcolorbutton.h"
#include "qtcolorline.h"
#include "qtgradienteditorform.h"
#include "qtgradientstopscontroller.h"
#include "qtgradientstopswidget.h"
#include "qtgradientwidget.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

using qdesigner_internal::QtGradientStopsController;

// Holds the form, the cached result and the layout work for the editor. The gradient widget is the
// source for coordinates, spread, stops and type; m_gradient is the last gradient built from it,
// and it is this cache that gradient() returns.
class QtGradientEditorPrivate
{
public:
    // Lets applyType hand each spin box its handler as a value; the handlers share the one double
    // argument that valueChanged delivers.
    typedef void (QtGradientEditor::*Slot)(double);

    explicit QtGradientEditorPrivate(QtGradientEditor *q) : q_ptr(q) {}

    void applyType(QGradient::Type type);
    void prepareSpinBox(QDoubleSpinBox *box, Slot slot, double max, double step, int decimals);
    QGradient buildGradient() const;
    void updateGradient(bool emitSignal);
    void switchDetails(bool details);
    void arrangeMainGrid(bool details);
    void placeDetails(bool shown);
    void useComboBoxes(bool use);
    int detailsWidthHint() const;
    void clearSpinBoxReferences();
    // The null check lets callers set a coordinate without asking which type is active, since the
    // references of other types are null. setValue emits valueChanged when the rounded value
    // differs, so this can also run the box's slot.
    static void setSpinBox(QDoubleSpinBox *box, double value)
    {
        if (box)
            box->setValue(value);
    }
    void setCoordinates(const QGradient &gradient);
    void setBoxVisibility();

    QtGradientEditor *q_ptr;
    Ui_QtGradientEditor m_ui;
    QtGradientStopsController *m_controller = nullptr;
    QButtonGroup *m_typeGroup = nullptr;
    QButtonGroup *m_spreadGroup = nullptr;

    // These twelve are aliases for the form's five spin boxes, and only those of the current type
    // are set. The third box, for example, is the final X of a linear gradient, the focal X of a
    // radial one and the angle of a conical one.
    QDoubleSpinBox *m_startLinearXSpinBox = nullptr;
    QDoubleSpinBox *m_startLinearYSpinBox = nullptr;
    QDoubleSpinBox *m_endLinearXSpinBox = nullptr;
    QDoubleSpinBox *m_endLinearYSpinBox = nullptr;
    QDoubleSpinBox *m_centralRadialXSpinBox = nullptr;
    QDoubleSpinBox *m_centralRadialYSpinBox = nullptr;
    QDoubleSpinBox *m_focalRadialXSpinBox = nullptr;
    QDoubleSpinBox *m_focalRadialYSpinBox = nullptr;
    QDoubleSpinBox *m_radiusRadialSpinBox = nullptr;
    QDoubleSpinBox *m_centralConicalXSpinBox = nullptr;
    QDoubleSpinBox *m_centralConicalYSpinBox = nullptr;
    QDoubleSpinBox *m_angleConicalSpinBox = nullptr;

    // Starts as radial so that the constructor's applyType for linear is not dismissed as no
    // change.
    QGradient::Type m_type = QGradient::RadialGradient;
    // Null until the first switchDetails; each switch deletes the grid and builds a new one.
    QGridLayout *m_gridLayout = nullptr;
    // A widget without a parent that holds the detail controls while they are not shown. It and
    // its layout exist only during that time.
    QWidget *m_hiddenWidget = nullptr;
    QGridLayout *m_hiddenLayout = nullptr;
    // True at first, although the editor opens without details, so that the constructor's
    // switchDetails(false) really builds the grid. The same holds for m_combos and
    // useComboBoxes(false).
    bool m_details = true;
    bool m_detailsButtonVisible = true;
    bool m_backgroundCheckered = false;
    bool m_combos = true;
    QGradient m_gradient = QLinearGradient();
};

// Must run before a new type is bound. A reference left from the old type would let setSpinBox
// write, say, a linear end point into a box that now shows a focal point.
void QtGradientEditorPrivate::clearSpinBoxReferences()
{
    m_startLinearXSpinBox = m_startLinearYSpinBox = nullptr;
    m_endLinearXSpinBox = m_endLinearYSpinBox = nullptr;
    m_centralRadialXSpinBox = m_centralRadialYSpinBox = nullptr;
    m_focalRadialXSpinBox = m_focalRadialYSpinBox = nullptr;
    m_radiusRadialSpinBox = nullptr;
    m_centralConicalXSpinBox = m_centralConicalYSpinBox = nullptr;
    m_angleConicalSpinBox = nullptr;
}

// The box still holds a value from the previous type, and lowering the maximum clamps it: an angle
// of 90 becomes 1 when the box turns into a linear coordinate. Signals are blocked and the slot is
// connected last, so that leftover never reaches the gradient widget. Decimals come first because
// the maximum is rounded to them.
void QtGradientEditorPrivate::prepareSpinBox(QDoubleSpinBox *box, Slot slot, double max, double step,
                                             int decimals)
{
    const bool blocked = box->signalsBlocked();
    box->blockSignals(true);
    box->setDecimals(decimals);
    box->setMaximum(max);
    box->setSingleStep(step);
    box->blockSignals(blocked);
    QObject::connect(box, &QDoubleSpinBox::valueChanged, q_ptr, slot);
}

// Conical gradients need three boxes, linear ones four and radial ones five, so only the fourth
// and fifth pairs ever change visibility.
void QtGradientEditorPrivate::setBoxVisibility()
{
    m_ui.label4->setVisible(m_type != QGradient::ConicalGradient);
    m_ui.spinBox4->setVisible(m_type != QGradient::ConicalGradient);
    m_ui.label5->setVisible(m_type == QGradient::RadialGradient);
    m_ui.spinBox5->setVisible(m_type == QGradient::RadialGradient);
}

// Rebinds the shared boxes in a fixed order: cut the old connections, clear the references, bind
// the boxes for the new type, then load its values. It does not touch the type stored in the
// gradient widget; callers set that themselves afterwards.
void QtGradientEditorPrivate::applyType(QGradient::Type type)
{
    if (type == m_type)
        return;
    m_type = type;
    // This drops every receiver of valueChanged, not just the editor's slots. Without it a box
    // would go on driving the coordinate of the old type as well as the new one.
    QDoubleSpinBox *boxes[] = { m_ui.spinBox1, m_ui.spinBox2, m_ui.spinBox3, m_ui.spinBox4, m_ui.spinBox5 };
    for (QDoubleSpinBox *box : boxes)
        QObject::disconnect(box, &QDoubleSpinBox::valueChanged, nullptr, nullptr);
    clearSpinBoxReferences();

    bool layoutEnabled = true;
    // Keeps the grid from laying out again for each label and visibility change. There is no grid
    // yet on the constructor's call, and the earlier enabled state is put back at the end.
    if (m_gridLayout) {
        layoutEnabled = m_gridLayout->isEnabled();
        m_gridLayout->setEnabled(false);
    }

    QtGradientWidget *w = m_ui.gradientWidget;
    // Takes the address of the reference so that one call can store the alias, set up the box and
    // name its label.
    auto bind = [this](QDoubleSpinBox **ref, QDoubleSpinBox *box, QLabel *label, const QString &text, Slot slot,
                       double max, double step, int decimals) {
        *ref = box;
        prepareSpinBox(box, slot, max, step, decimals);
        label->setText(text);
    };
    bool spreadEnabled = true;
    switch (type) {
    case QGradient::LinearGradient:
        bind(&m_startLinearXSpinBox, m_ui.spinBox1, m_ui.label1, QtGradientEditor::tr("Start X"),
             &QtGradientEditor::slotStartLinearXChanged, 1, 0.01, 3);
        bind(&m_startLinearYSpinBox, m_ui.spinBox2, m_ui.label2, QtGradientEditor::tr("Start Y"),
             &QtGradientEditor::slotStartLinearYChanged, 1, 0.01, 3);
        bind(&m_endLinearXSpinBox, m_ui.spinBox3, m_ui.label3, QtGradientEditor::tr("Final X"),
             &QtGradientEditor::slotEndLinearXChanged, 1, 0.01, 3);
        bind(&m_endLinearYSpinBox, m_ui.spinBox4, m_ui.label4, QtGradientEditor::tr("Final Y"),
             &QtGradientEditor::slotEndLinearYChanged, 1, 0.01, 3);
        // The values come from the gradient widget once all four boxes are bound. The boxes are
        // connected by now, so a changed value runs its slot, which writes the coordinate back and
        // calls updateGradient.
        setSpinBox(m_startLinearXSpinBox, w->startLinear().x());
        setSpinBox(m_startLinearYSpinBox, w->startLinear().y());
        setSpinBox(m_endLinearXSpinBox, w->endLinear().x());
        setSpinBox(m_endLinearYSpinBox, w->endLinear().y());
        break;
    case QGradient::RadialGradient:
        bind(&m_centralRadialXSpinBox, m_ui.spinBox1, m_ui.label1, QtGradientEditor::tr("Central X"),
             &QtGradientEditor::slotCentralRadialXChanged, 1, 0.01, 3);
        bind(&m_centralRadialYSpinBox, m_ui.spinBox2, m_ui.label2, QtGradientEditor::tr("Central Y"),
             &QtGradientEditor::slotCentralRadialYChanged, 1, 0.01, 3);
        bind(&m_focalRadialXSpinBox, m_ui.spinBox3, m_ui.label3, QtGradientEditor::tr("Focal X"),
             &QtGradientEditor::slotFocalRadialXChanged, 1, 0.01, 3);
        bind(&m_focalRadialYSpinBox, m_ui.spinBox4, m_ui.label4, QtGradientEditor::tr("Focal Y"),
             &QtGradientEditor::slotFocalRadialYChanged, 1, 0.01, 3);
        // The radius may go up to 2, while the point coordinates stop at 1.
        bind(&m_radiusRadialSpinBox, m_ui.spinBox5, m_ui.label5, QtGradientEditor::tr("Radius"),
             &QtGradientEditor::slotRadiusRadialChanged, 2, 0.01, 3);
        setSpinBox(m_centralRadialXSpinBox, w->centralRadial().x());
        setSpinBox(m_centralRadialYSpinBox, w->centralRadial().y());
        setSpinBox(m_focalRadialXSpinBox, w->focalRadial().x());
        setSpinBox(m_focalRadialYSpinBox, w->focalRadial().y());
        setSpinBox(m_radiusRadialSpinBox, w->radiusRadial());
        break;
    case QGradient::ConicalGradient:
        bind(&m_centralConicalXSpinBox, m_ui.spinBox1, m_ui.label1, QtGradientEditor::tr("Central X"),
             &QtGradientEditor::slotCentralConicalXChanged, 1, 0.01, 3);
        bind(&m_centralConicalYSpinBox, m_ui.spinBox2, m_ui.label2, QtGradientEditor::tr("Central Y"),
             &QtGradientEditor::slotCentralConicalYChanged, 1, 0.01, 3);
        // The box changes its scale here: up to 360 in steps of 1 with one decimal, where the
        // other types use it for a coordinate up to 1 in steps of 0.01.
        bind(&m_angleConicalSpinBox, m_ui.spinBox3, m_ui.label3, QtGradientEditor::tr("Angle"),
             &QtGradientEditor::slotAngleConicalChanged, 360, 1, 1);
        setSpinBox(m_centralConicalXSpinBox, w->centralConical().x());
        setSpinBox(m_centralConicalYSpinBox, w->centralConical().y());
        setSpinBox(m_angleConicalSpinBox, w->angleConical());
        // Qt applies a spread only to linear and radial gradients, so the spread controls are
        // greyed out for conical ones.
        spreadEnabled = false;
        break;
    // Any other type binds nothing: the boxes stay disconnected and all references stay null.
    default:
        break;
    }
    m_ui.spreadComboBox->setEnabled(spreadEnabled);
    m_ui.padButton->setEnabled(spreadEnabled);
    m_ui.repeatButton->setEnabled(spreadEnabled);
    m_ui.reflectButton->setEnabled(spreadEnabled);
    setBoxVisibility();

    if (m_gridLayout)
        m_gridLayout->setEnabled(layoutEnabled);
}

// Builds from the type the gradient widget holds, not from m_type. Assigning a subclass to a plain
// QGradient loses nothing, because the subclasses add no data of their own. An unknown type gives
// an empty NoGradient without stops or spread.
QGradient QtGradientEditorPrivate::buildGradient() const
{
    const QtGradientWidget *w = m_ui.gradientWidget;
    QGradient gradient;
    switch (w->gradientType()) {
    case QGradient::LinearGradient:
        gradient = QLinearGradient(w->startLinear(), w->endLinear());
        break;
    case QGradient::RadialGradient:
        gradient = QRadialGradient(w->centralRadial(), w->radiusRadial(), w->focalRadial());
        break;
    case QGradient::ConicalGradient:
        gradient = QConicalGradient(w->centralConical(), w->angleConical());
        break;
    default:
        return gradient;
    }
    gradient.setStops(w->gradientStops());
    gradient.setSpread(w->gradientSpread());
    // Coordinates are fractions of the painted area, which fits the boxes' range: (0.5, 0.5) is
    // the middle at any size.
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    return gradient;
}

// One user action can lead here several times, because a box, its slot and the gradient widget may
// each pass the change on. The comparison makes the repeats harmless: the first call that sees a
// difference stores and emits, and later ones find nothing new. The cache is set before the
// signal, so a receiver that calls gradient() gets the new value.
void QtGradientEditorPrivate::updateGradient(bool emitSignal)
{
    const QGradient gradient = buildGradient();
    if (m_gradient == gradient)
        return;
    m_gradient = gradient;
    if (emitSignal)
        emit q_ptr->gradientChanged(m_gradient);
}

// Estimates the width the details add, judged by the state before a switch, so m_details must not
// have changed yet. With details shown it is the part of the editor not covered by the stops
// widget: 520 minus 340 gives 180.
int QtGradientEditorPrivate::detailsWidthHint() const
{
    if (m_details)
        return q_ptr->width() - m_ui.gradientStopsWidget->width();
    if (!m_hiddenLayout)
        return 0;
    // With details hidden, the hidden grid's minimum width is taken, plus the gap between the
    // first label and its box as an allowance for column spacing. A minimum of 160, a label ending
    // at 59 and a box starting at 66 give 167.
    return m_hiddenLayout->minimumSize().width() + m_ui.spinBox1->geometry().left()
            - m_ui.label1->geometry().right();
}

void QtGradientEditorPrivate::switchDetails(bool details)
{
    if (details == m_details)
        return;
    // Brings the button into line when the switch came from setDetailsVisible; blocking keeps the
    // button from signalling that change.
    m_ui.detailsButton->blockSignals(true);
    m_ui.detailsButton->setChecked(details);
    m_ui.detailsButton->blockSignals(false);

    const bool updates = q_ptr->updatesEnabled();
    q_ptr->setUpdatesEnabled(false);
    // A widget can have only one layout, so the old grid has to go before a new one is created on
    // the editor. Deleting it also removes its nested rows and spacers but leaves the widgets
    // alive as children of the editor.
    if (m_gridLayout) {
        m_gridLayout->setEnabled(false);
        delete m_gridLayout;
        m_gridLayout = nullptr;
    }
    // When closing, the controls leave for the hidden grid first. When opening, they can move only
    // after the new main grid exists, so arrangeMainGrid does that.
    if (!details)
        placeDetails(false);

    // Sent before m_details changes, because the hint depends on the old state. A receiver can
    // resize its window now, while the editor has no layout; if it asks detailsVisible() it still
    // gets the old answer.
    emit q_ptr->aboutToShowDetails(details, detailsWidthHint());
    m_details = details;

    m_gridLayout = new QGridLayout(q_ptr);
    // The grid stays disabled until it is complete, so half-filled rows are never laid out.
    m_gridLayout->setEnabled(false);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    setBoxVisibility();
    arrangeMainGrid(details);
    m_gridLayout->setEnabled(true);
    q_ptr->setUpdatesEnabled(updates);
    q_ptr->update();
}

// Fills the new grid. Without details the frame, stops, colour row and sliders take rows 1, 2, 3
// and 4 to 7. With details they take rows 1 to 7, 8 to 11, 12 and 13 to 16, which lines them up
// with the detail columns: coordinates beside the frame, zoom beside the stops, and the hue,
// saturation, value and alpha fields beside their sliders.
void QtGradientEditorPrivate::arrangeMainGrid(bool d)
{
    QHBoxLayout *top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("hboxLayout"));
    // Combo boxes and buttons are both placed; useComboBoxes decides which are visible, and hidden
    // widgets take no space in the row.
    top->addWidget(m_ui.typeComboBox);
    top->addWidget(m_ui.spreadComboBox);
    QHBoxLayout *typeBox = new QHBoxLayout();
    typeBox->setSpacing(0);
    typeBox->addWidget(m_ui.linearButton);
    typeBox->addWidget(m_ui.radialButton);
    typeBox->addWidget(m_ui.conicalButton);
    top->addLayout(typeBox);
    QHBoxLayout *spreadBox = new QHBoxLayout();
    spreadBox->setSpacing(0);
    spreadBox->addWidget(m_ui.padButton);
    spreadBox->addWidget(m_ui.repeatButton);
    spreadBox->addWidget(m_ui.reflectButton);
    top->addLayout(spreadBox);
    top->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_ui.detailsButton);
    m_gridLayout->addLayout(top, 0, 0, 1, 2);

    m_gridLayout->addWidget(m_ui.frame, 1, 0, d ? 7 : 1, 2);
    m_gridLayout->addWidget(m_ui.gradientStopsWidget, d ? 8 : 2, 0, d ? 4 : 1, 2);

    QHBoxLayout *colorBox = new QHBoxLayout();
    colorBox->setObjectName(QStringLiteral("hboxLayout1"));
    colorBox->addWidget(m_ui.colorLabel);
    colorBox->addWidget(m_ui.colorButton);
    colorBox->addWidget(m_ui.hsvRadioButton);
    colorBox->addWidget(m_ui.rgbRadioButton);
    colorBox->addItem(new QSpacerItem(16, 23, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_gridLayout->addLayout(colorBox, d ? 12 : 3, 0, 1, 2);

    // Must match the rows that placeDetails uses: its position field is in row 12 and the four
    // component fields follow from row 13.
    const int base = d ? 13 : 4;
    m_gridLayout->addWidget(m_ui.hLabel, base, 0);
    m_gridLayout->addWidget(m_ui.frame_2, base, 1);
    m_gridLayout->addWidget(m_ui.sLabel, base + 1, 0);
    m_gridLayout->addWidget(m_ui.frame_5, base + 1, 1);
    m_gridLayout->addWidget(m_ui.vLabel, base + 2, 0);
    m_gridLayout->addWidget(m_ui.frame_3, base + 2, 1);
    m_gridLayout->addWidget(m_ui.aLabel, base + 3, 0);
    m_gridLayout->addWidget(m_ui.frame_4, base + 3, 1);

    if (d)
        placeDetails(true);
}

// Puts the detail controls into columns 2 and 3 of the main grid, or columns 0 and 1 of the hidden
// one, with the same rows in both. Adding a widget to a layout also gives it that layout's parent
// widget, and this is what really hides or shows the controls.
void QtGradientEditorPrivate::placeDetails(bool shown)
{
    QGridLayout *grid;
    int labelColumn;
    if (shown) {
        grid = m_gridLayout;
        labelColumn = 2;
    } else {
        // Created on demand and kept at the size its layout asks for; detailsWidthHint later
        // measures this layout.
        if (!m_hiddenWidget) {
            m_hiddenWidget = new QWidget();
            m_hiddenLayout = new QGridLayout(m_hiddenWidget);
            m_hiddenLayout->setContentsMargins(0, 0, 0, 0);
            m_hiddenLayout->setSizeConstraint(QLayout::SetFixedSize);
        }
        grid = m_hiddenLayout;
        labelColumn = 0;
    }
    const int fieldColumn = labelColumn + 1;
    QLabel *labels[] = { m_ui.label1, m_ui.label2, m_ui.label3, m_ui.label4, m_ui.label5 };
    QDoubleSpinBox *boxes[] = { m_ui.spinBox1, m_ui.spinBox2, m_ui.spinBox3, m_ui.spinBox4, m_ui.spinBox5 };
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(labels[i], i + 1, labelColumn);
        grid->addWidget(boxes[i], i + 1, fieldColumn);
    }
    // The expanding spacer takes the spare height, so the coordinate boxes stay together at the
    // top of their block.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, labelColumn);
    grid->addWidget(m_ui.line1Widget, 7, labelColumn, 1, 2);
    grid->addWidget(m_ui.zoomLabel, 8, labelColumn);
    grid->addWidget(m_ui.zoomWidget, 8, fieldColumn);
    grid->addWidget(m_ui.zoomButtonsWidget, 9, labelColumn);
    grid->addWidget(m_ui.zoomAllButton, 9, fieldColumn);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Preferred), 10, labelColumn);
    grid->addWidget(m_ui.line2Widget, 11, labelColumn, 1, 2);
    QWidget *stopLabels[] = { m_ui.positionLabel, m_ui.hueLabel, m_ui.saturationLabel, m_ui.valueLabel,
                              m_ui.alphaLabel };
    QWidget *stopFields[] = { m_ui.positionWidget, m_ui.hueWidget, m_ui.saturationWidget, m_ui.valueWidget,
                              m_ui.alphaWidget };
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(stopLabels[i], 12 + i, labelColumn);
        grid->addWidget(stopFields[i], 12 + i, fieldColumn);
    }
    // Only now is the hidden widget empty. Deleting it before the controls had moved would destroy
    // them along with their parent.
    if (shown && m_hiddenWidget) {
        delete m_hiddenLayout;
        m_hiddenLayout = nullptr;
        delete m_hiddenWidget;
        m_hiddenWidget = nullptr;
    }
}

// Swaps between the combo boxes and the button groups for type and spread. Both kinds stay
// connected to the same slots, whichever is visible.
void QtGradientEditorPrivate::useComboBoxes(bool use)
{
    if (m_combos == use)
        return;
    m_combos = use;
    m_ui.linearButton->setVisible(!use);
    m_ui.radialButton->setVisible(!use);
    m_ui.conicalButton->setVisible(!use);
    m_ui.padButton->setVisible(!use);
    m_ui.repeatButton->setVisible(!use);
    m_ui.reflectButton->setVisible(!use);
    m_ui.typeComboBox->setVisible(use);
    m_ui.spreadComboBox->setVisible(use);
}

// Needs applyType to have run for this gradient's type, or the box references are null. Boxes are
// set first and the gradient widget last, because a box rounds and clamps and its slot writes that
// back: for a start X of 0.33333 the box passes on 0.333, then setStartLinear hands over the exact
// value. The casts are valid because type() has been checked.
void QtGradientEditorPrivate::setCoordinates(const QGradient &gradient)
{
    QtGradientWidget *w = m_ui.gradientWidget;
    switch (gradient.type()) {
    case QGradient::LinearGradient: {
        const QLinearGradient &g = static_cast<const QLinearGradient &>(gradient);
        setSpinBox(m_startLinearXSpinBox, g.start().x());
        setSpinBox(m_startLinearYSpinBox, g.start().y());
        setSpinBox(m_endLinearXSpinBox, g.finalStop().x());
        setSpinBox(m_endLinearYSpinBox, g.finalStop().y());
        w->setStartLinear(g.start());
        w->setEndLinear(g.finalStop());
        break;
    }
    case QGradient::RadialGradient: {
        const QRadialGradient &g = static_cast<const QRadialGradient &>(gradient);
        setSpinBox(m_centralRadialXSpinBox, g.center().x());
        setSpinBox(m_centralRadialYSpinBox, g.center().y());
        setSpinBox(m_focalRadialXSpinBox, g.focalPoint().x());
        setSpinBox(m_focalRadialYSpinBox, g.focalPoint().y());
        setSpinBox(m_radiusRadialSpinBox, g.radius());
        w->setCentralRadial(g.center());
        w->setFocalRadial(g.focalPoint());
        w->setRadiusRadial(g.radius());
        break;
    }
    case QGradient::ConicalGradient: {
        const QConicalGradient &g = static_cast<const QConicalGradient &>(gradient);
        setSpinBox(m_centralConicalXSpinBox, g.center().x());
        setSpinBox(m_centralConicalYSpinBox, g.center().y());
        setSpinBox(m_angleConicalSpinBox, g.angle());
        w->setCentralConical(g.center());
        w->setAngleConical(g.angle());
        break;
    }
    default:
        break;
    }
}

QtGradientEditor::QtGradientEditor(QWidget *parent)
    : QWidget(parent), d_ptr(new QtGradientEditorPrivate(this))
{
    QtGradientEditorPrivate *d = d_ptr;
    d->m_ui.setupUi(this);
    d->m_details = true;
    d->m_detailsButtonVisible = true;
    d->m_backgroundCheckered = false;

    d->m_controller = new QtGradientStopsController(this);
    d->m_controller->attachForm(&d->m_ui);

    d->clearSpinBoxReferences();
    d->applyType(QGradient::LinearGradient);

    d->m_combos = true;
    d->useComboBoxes(false);
    d->switchDetails(false);
    // The field is false at this point, so the call is not skipped and the setting reaches all the
    // child widgets.
    setBackgroundCheckered(true);

    // The gradient starts in the top left corner and ends in the bottom right. The boxes are
    // already connected, so changed values reach the gradient widget as well.
    d->setSpinBox(d->m_startLinearXSpinBox, 0);
    d->setSpinBox(d->m_startLinearYSpinBox, 0);
    d->setSpinBox(d->m_endLinearXSpinBox, 1);
    d->setSpinBox(d->m_endLinearYSpinBox, 1);
    d->setSpinBox(d->m_centralRadialXSpinBox, 0.5);
    d->setSpinBox(d->m_centralRadialYSpinBox, 0.5);
    d->setSpinBox(d->m_focalRadialXSpinBox, 0.5);
    d->setSpinBox(d->m_focalRadialYSpinBox, 0.5);
    d->setSpinBox(d->m_radiusRadialSpinBox, 0.5);
    d->setSpinBox(d->m_centralConicalXSpinBox, 0.5);
    d->setSpinBox(d->m_centralConicalYSpinBox, 0.5);
    d->setSpinBox(d->m_angleConicalSpinBox, 0);

    // The arrow follows the button's checked state: right while the details are closed, left while
    // they are open.
    QIcon detailsIcon;
    detailsIcon.addPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16), QIcon::Normal, QIcon::Off);
    detailsIcon.addPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(16), QIcon::Normal, QIcon::On);
    d->m_ui.detailsButton->setIcon(detailsIcon);
    // clicked comes only from user action, so the setChecked call in switchDetails does not lead
    // back here.
    connect(d->m_ui.detailsButton, &QToolButton::clicked, this, &QtGradientEditor::slotDetailsChanged);
    connect(d->m_controller, &QtGradientStopsController::gradientStopsChanged, this,
            &QtGradientEditor::slotGradientStopsChanged);

    const QString images = QStringLiteral(":/quillsoft/qtgradienteditor/images/");
    const QIcon typeLinear(images + QStringLiteral("typelinear.png"));
    const QIcon typeRadial(images + QStringLiteral("typeradial.png"));
    const QIcon typeConical(images + QStringLiteral("typeconical.png"));
    // The order of the entries and the button ids below have to agree: 0 linear, 1 radial, 2
    // conical. slotTypeChanged and setGradient both rely on these numbers.
    d->m_ui.typeComboBox->addItem(typeLinear, tr("Linear"));
    d->m_ui.typeComboBox->addItem(typeRadial, tr("Radial"));
    d->m_ui.typeComboBox->addItem(typeConical, tr("Conical"));
    d->m_ui.linearButton->setIcon(typeLinear);
    d->m_ui.radialButton->setIcon(typeRadial);
    d->m_ui.conicalButton->setIcon(typeConical);
    d->m_typeGroup = new QButtonGroup(this);
    d->m_typeGroup->addButton(d->m_ui.linearButton, 0);
    d->m_typeGroup->addButton(d->m_ui.radialButton, 1);
    d->m_typeGroup->addButton(d->m_ui.conicalButton, 2);
    // idClicked and activated report only what the user does. The slots can therefore set the
    // combo box and check a button without calling themselves again.
    connect(d->m_typeGroup, &QButtonGroup::idClicked, this, &QtGradientEditor::slotTypeChanged);
    connect(d->m_ui.typeComboBox, &QComboBox::activated, this, &QtGradientEditor::slotTypeChanged);

    const QIcon spreadPad(images + QStringLiteral("spreadpad.png"));
    const QIcon spreadRepeat(images + QStringLiteral("spreadrepeat.png"));
    const QIcon spreadReflect(images + QStringLiteral("spreadreflect.png"));
    // The order here is 0 pad, 1 repeat, 2 reflect. It differs from QGradient::Spread, where
    // reflect comes before repeat, so an index must be translated and not cast.
    d->m_ui.spreadComboBox->addItem(spreadPad, tr("Pad"));
    d->m_ui.spreadComboBox->addItem(spreadRepeat, tr("Repeat"));
    d->m_ui.spreadComboBox->addItem(spreadReflect, tr("Reflect"));
    d->m_ui.padButton->setIcon(spreadPad);
    d->m_ui.repeatButton->setIcon(spreadRepeat);
    d->m_ui.reflectButton->setIcon(spreadReflect);
    d->m_spreadGroup = new QButtonGroup(this);
    d->m_spreadGroup->addButton(d->m_ui.padButton, 0);
    d->m_spreadGroup->addButton(d->m_ui.repeatButton, 1);
    d->m_spreadGroup->addButton(d->m_ui.reflectButton, 2);
    connect(d->m_spreadGroup, &QButtonGroup::idClicked, this, &QtGradientEditor::slotSpreadChanged);
    connect(d->m_ui.spreadComboBox, &QComboBox::activated, this, &QtGradientEditor::slotSpreadChanged);

    // Connected after the starting coordinates are in place, so the setup above is not sent back
    // through these handlers.
    QtGradientWidget *w = d->m_ui.gradientWidget;
    connect(w, &QtGradientWidget::startLinearChanged, this, &QtGradientEditor::startLinearChanged);
    connect(w, &QtGradientWidget::endLinearChanged, this, &QtGradientEditor::endLinearChanged);
    connect(w, &QtGradientWidget::centralRadialChanged, this, &QtGradientEditor::centralRadialChanged);
    connect(w, &QtGradientWidget::focalRadialChanged, this, &QtGradientEditor::focalRadialChanged);
    connect(w, &QtGradientWidget::radiusRadialChanged, this, &QtGradientEditor::radiusRadialChanged);
    connect(w, &QtGradientWidget::centralConicalChanged, this, &QtGradientEditor::centralConicalChanged);
    connect(w, &QtGradientWidget::angleConicalChanged, this, &QtGradientEditor::angleConicalChanged);

    // The controller and the gradient widget each get the stops, so both start from the same list.
    // It is not empty: QGradient::stops() gives black at 0 and white at 1 when none were set.
    const QGradientStops stops = d->m_gradient.stops();
    d->m_controller->setGradientStops(stops);
    w->setGradientStops(stops);
}

QtGradientEditor::~QtGradientEditor()
{
    // The hidden widget has no parent, so nothing else would delete it and the detail controls
    // inside it. It is null while the details are shown, and deleting null does nothing.
    delete d_ptr->m_hiddenWidget;
    delete d_ptr;
}

// Loads a gradient from outside. Types other than the three known ones are turned away before
// anything changes. The stored result is rebuilt by buildGradient, so gradient() reports
// StretchToDeviceMode even if the argument used another mode.
void QtGradientEditor::setGradient(const QGradient &gradient)
{
    QtGradientEditorPrivate *d = d_ptr;
    if (gradient == d->m_gradient)
        return;
    const QGradient::Type type = gradient.type();
    int typeIndex;
    switch (type) {
    case QGradient::LinearGradient: typeIndex = 0; break;
    case QGradient::RadialGradient: typeIndex = 1; break;
    case QGradient::ConicalGradient: typeIndex = 2; break;
    default: return;
    }
    // The boxes are bound to the new type here, which setCoordinates below depends on. The
    // widget's type must also be set before updateGradient, since buildGradient reads it from
    // there.
    d->applyType(type);
    d->m_ui.typeComboBox->setCurrentIndex(typeIndex);
    d->m_ui.gradientWidget->setGradientType(type);
    d->m_typeGroup->button(typeIndex)->setChecked(true);

    const QGradient::Spread spread = gradient.spread();
    // Pad keeps index 0; the numbers follow the combo box entries and not the enum values.
    int spreadIndex = 0;
    if (spread == QGradient::ReflectSpread)
        spreadIndex = 2;
    else if (spread == QGradient::RepeatSpread)
        spreadIndex = 1;
    d->m_ui.spreadComboBox->setCurrentIndex(spreadIndex);
    d->m_ui.gradientWidget->setGradientSpread(spread);
    d->m_spreadGroup->button(spreadIndex)->setChecked(true);

    d->setCoordinates(gradient);

    const QGradientStops stops = gradient.stops();
    // buildGradient takes the stops from the gradient widget, so setting the controller alone
    // would leave the old ones in the result.
    d->m_controller->setGradientStops(stops);
    d->m_ui.gradientWidget->setGradientStops(stops);
    d->updateGradient(false);
}

QGradient QtGradientEditor::gradient() const { return d_ptr->m_gradient; }

bool QtGradientEditor::isBackgroundCheckered() const { return d_ptr->m_backgroundCheckered; }

void QtGradientEditor::setBackgroundCheckered(bool checkered)
{
    QtGradientEditorPrivate *d = d_ptr;
    if (d->m_backgroundCheckered == checkered)
        return;
    d->m_backgroundCheckered = checkered;
    d->m_ui.hueColorLine->setBackgroundCheckered(checkered);
    d->m_ui.saturationColorLine->setBackgroundCheckered(checkered);
    d->m_ui.valueColorLine->setBackgroundCheckered(checkered);
    d->m_ui.alphaColorLine->setBackgroundCheckered(checkered);
    d->m_ui.gradientWidget->setBackgroundCheckered(checkered);
    d->m_ui.gradientStopsWidget->setBackgroundCheckered(checkered);
    d->m_ui.colorButton->setBackgroundCheckered(checkered);
}

bool QtGradientEditor::detailsVisible() const { return d_ptr->m_details; }

void QtGradientEditor::setDetailsVisible(bool visible) { d_ptr->switchDetails(visible); }

bool QtGradientEditor::isDetailsButtonVisible() const { return d_ptr->m_detailsButtonVisible; }

void QtGradientEditor::setDetailsButtonVisible(bool visible)
{
    if (d_ptr->m_detailsButtonVisible == visible)
        return;
    d_ptr->m_detailsButtonVisible = visible;
    d_ptr->m_ui.detailsButton->setVisible(visible);
}

QColor::Spec QtGradientEditor::colorSpec() const { return d_ptr->m_controller->colorSpec(); }

void QtGradientEditor::setColorSpec(QColor::Spec spec) { d_ptr->m_controller->setColorSpec(spec); }

void QtGradientEditor::slotGradientStopsChanged(const QGradientStops &stops)
{
    // The widget has to hold the new stops first, since updateGradient builds from it.
    d_ptr->m_ui.gradientWidget->setGradientStops(stops);
    d_ptr->updateGradient(true);
}

// Serves both the combo box and the buttons, and brings each into line with the other. While
// applyType loads the boxes, the gradient widget still has the old type, so any build in between
// uses that one; the new type counts from setGradientType on, just before the closing
// updateGradient.
void QtGradientEditor::slotTypeChanged(int index)
{
    QtGradientEditorPrivate *d = d_ptr;
    QGradient::Type type = QGradient::NoGradient;
    if (index == 0)
        type = QGradient::LinearGradient;
    else if (index == 1)
        type = QGradient::RadialGradient;
    else if (index == 2)
        type = QGradient::ConicalGradient;
    d->applyType(type);
    d->m_ui.typeComboBox->setCurrentIndex(index);
    if (QAbstractButton *button = d->m_typeGroup->button(index))
        button->setChecked(true);
    d->m_ui.gradientWidget->setGradientType(type);
    d->updateGradient(true);
}

// Translates the control's index into the enum, so 1 becomes RepeatSpread and 2 ReflectSpread. Any
// other index leaves the widget's spread as it is.
void QtGradientEditor::slotSpreadChanged(int index)
{
    QtGradientEditorPrivate *d = d_ptr;
    if (index == 0)
        d->m_ui.gradientWidget->setGradientSpread(QGradient::PadSpread);
    else if (index == 1)
        d->m_ui.gradientWidget->setGradientSpread(QGradient::RepeatSpread);
    else if (index == 2)
        d->m_ui.gradientWidget->setGradientSpread(QGradient::ReflectSpread);
    d->m_ui.spreadComboBox->setCurrentIndex(index);
    d->updateGradient(true);
}

// Each slot changes one coordinate of a point by reading it from the gradient widget, replacing X
// or Y and writing the whole point back, so the other coordinate survives.
#define PF_POINT_SLOT(slotName, getter, setter, coordinate)                                            \
    void QtGradientEditor::slotName(double value)                                                      \
    {                                                                                                  \
        QPointF point = d_ptr->m_ui.gradientWidget->getter();                                          \
        point.coordinate(value);                                                                       \
        d_ptr->m_ui.gradientWidget->setter(point);                                                     \
        d_ptr->updateGradient(true);                                                                   \
    }

// Getter and setter must belong to the same point, and the last argument is a QPointF setter. With
// a final point of (1, 1), slotEndLinearXChanged(0.25) stores (0.25, 1).
PF_POINT_SLOT(slotStartLinearXChanged, startLinear, setStartLinear, setX)
PF_POINT_SLOT(slotStartLinearYChanged, startLinear, setStartLinear, setY)
PF_POINT_SLOT(slotEndLinearXChanged, endLinear, setEndLinear, setX)
PF_POINT_SLOT(slotEndLinearYChanged, endLinear, setEndLinear, setY)
PF_POINT_SLOT(slotCentralRadialXChanged, centralRadial, setCentralRadial, setX)
PF_POINT_SLOT(slotCentralRadialYChanged, centralRadial, setCentralRadial, setY)
PF_POINT_SLOT(slotFocalRadialXChanged, focalRadial, setFocalRadial, setX)
PF_POINT_SLOT(slotFocalRadialYChanged, focalRadial, setFocalRadial, setY)
PF_POINT_SLOT(slotCentralConicalXChanged, centralConical, setCentralConical, setX)
PF_POINT_SLOT(slotCentralConicalYChanged, centralConical, setCentralConical, setY)

#undef PF_POINT_SLOT

void QtGradientEditor::slotRadiusRadialChanged(double value)
{
    d_ptr->m_ui.gradientWidget->setRadiusRadial(value);
    d_ptr->updateGradient(true);
}

void QtGradientEditor::slotAngleConicalChanged(double value)
{
    d_ptr->m_ui.gradientWidget->setAngleConical(value);
    d_ptr->updateGradient(true);
}

// The button has already flipped when this runs, so details is its new checked state.
void QtGradientEditor::slotDetailsChanged(bool details)
{
    d_ptr->switchDetails(details);
}

// Takes a moved start point from the gradient widget into the boxes. A box whose value changes
// runs its slot, which writes the rounded coordinate back, so 0.3337 becomes 0.334. The exchange
// ends because a box emits only on a change. Moving on to 0.3338 still shows 0.334 and emits
// nothing from the box, so the updateGradient call here is what reports that step.
void QtGradientEditor::startLinearChanged(const QPointF &point)
{
    d_ptr->setSpinBox(d_ptr->m_startLinearXSpinBox, point.x());
    d_ptr->setSpinBox(d_ptr->m_startLinearYSpinBox, point.y());
    d_ptr->updateGradient(true);
}

void QtGradientEditor::endLinearChanged(const QPointF &point)
{
    d_ptr->setSpinBox(d_ptr->m_endLinearXSpinBox, point.x());
    d_ptr->setSpinBox(d_ptr->m_endLinearYSpinBox, point.y());
    d_ptr->updateGradient(true);
}

// If the current type is not radial, both references are null and the boxes, which then show
// something else, are left alone.
void QtGradientEditor::centralRadialChanged(const QPointF &point)
{
    d_ptr->setSpinBox(d_ptr->m_centralRadialXSpinBox, point.x());
    d_ptr->setSpinBox(d_ptr->m_centralRadialYSpinBox, point.y());
    d_ptr->updateGradient(true);
}

void QtGradientEditor::focalRadialChanged(const QPointF &point)
{
    d_ptr->setSpinBox(d_ptr->m_focalRadialXSpinBox, point.x());
    d_ptr->setSpinBox(d_ptr->m_focalRadialYSpinBox, point.y());
    d_ptr->updateGradient(true);
}

// The box stops at 2: with a smaller value shown before, a radius of 2.4 sets it to 2, and its
// slot writes that 2 back to the gradient widget.
void QtGradientEditor::radiusRadialChanged(qreal radius)
{
    d_ptr->setSpinBox(d_ptr->m_radiusRadialSpinBox, radius);
    d_ptr->updateGradient(true);
}

// The conical centre uses the same two boxes as the radial one but its own references and its own
// point in the gradient widget, so the two are not mixed up.
void QtGradientEditor::centralConicalChanged(const QPointF &point)
{
    d_ptr->setSpinBox(d_ptr->m_centralConicalXSpinBox, point.x());
    d_ptr->setSpinBox(d_ptr->m_centralConicalYSpinBox, point.y());
    d_ptr->updateGradient(true);
}

// The angle box keeps one decimal, so 45.26 appears as 45.3 and is written back as such when the
// shown value changes.
void QtGradientEditor::angleConicalChanged(qreal angle)
{
    d_ptr->setSpinBox(d_ptr->m_angleConicalSpinBox, angle);
    d_ptr->updateGradient(true);
}
