/*
 * Keeps the controls of the gradient editor and the stops model in step in both directions.
 * attachForm creates the model and wires both sides, so it has to run first. A control edit goes
 * into the model through changeColor or moveSelectedStops, and the model's signals come back here
 * to refresh the controls and emit the new stop list. As signals other than stopAdded arrive
 * before the change, the slots apply the coming change to a snapshot, and the position box is
 * refreshed later from the event loop. Spin box signals are blocked during a refresh, so that it
 * is not taken for a user edit.
 */
#include "qtgradientstopscontroller.h"
#include "qtcolorbutton.h"
#include "qtcolorline.h"
#include "qtgradienteditorform.h"
#include "qtgradientstopsmodel.h"
#include "qtgradientstopswidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace qdesigner_internal {

namespace {
// Rounds halves upwards, also below zero: 299.5 becomes 300 and -2.5 becomes -2.
int roundHalfUp(double x)
{
    return int(std::floor(x + 0.5));
}
} // namespace

QtGradientStopsController::QtGradientStopsController(QObject *parent)
    : QObject(parent)
{
}

QtGradientStopsController::~QtGradientStopsController() = default;

// The form is only borrowed and has to stay alive as long as the slots can run. The model becomes
// a child of the controller and is deleted with it.
void QtGradientStopsController::attachForm(Ui_QtGradientEditor *ui)
{
    m_ui = ui;
    ui->hueColorLine->setColorComponent(QtColorLine::Hue);
    ui->saturationColorLine->setColorComponent(QtColorLine::Saturation);
    ui->valueColorLine->setColorComponent(QtColorLine::Value);
    ui->alphaColorLine->setColorComponent(QtColorLine::Alpha);

    m_model = new QtGradientStopsModel(this);
    ui->gradientStopsWidget->setGradientStopsModel(m_model);

    connect(m_model, &QtGradientStopsModel::currentStopChanged, this,
            &QtGradientStopsController::slotCurrentStopChanged);
    connect(m_model, &QtGradientStopsModel::stopMoved, this, &QtGradientStopsController::slotStopMoved);
    connect(m_model, &QtGradientStopsModel::stopsSwapped, this, &QtGradientStopsController::slotStopsSwapped);
    connect(m_model, &QtGradientStopsModel::stopChanged, this, &QtGradientStopsController::slotStopChanged);
    connect(m_model, &QtGradientStopsModel::stopSelected, this, &QtGradientStopsController::slotStopSelected);
    connect(m_model, &QtGradientStopsModel::stopAdded, this, &QtGradientStopsController::slotStopAdded);
    connect(m_model, &QtGradientStopsModel::stopRemoved, this, &QtGradientStopsController::slotStopRemoved);

    // The hue, saturation, value and alpha slots each have a QColor and an int overload, so
    // qOverload has to pick one: colour lines send a whole colour, spin boxes a single number.
    connect(ui->hueColorLine, &QtColorLine::colorChanged, this,
            qOverload<const QColor &>(&QtGradientStopsController::slotChangeHue));
    connect(ui->saturationColorLine, &QtColorLine::colorChanged, this,
            qOverload<const QColor &>(&QtGradientStopsController::slotChangeSaturation));
    connect(ui->valueColorLine, &QtColorLine::colorChanged, this,
            qOverload<const QColor &>(&QtGradientStopsController::slotChangeValue));
    connect(ui->alphaColorLine, &QtColorLine::colorChanged, this,
            qOverload<const QColor &>(&QtGradientStopsController::slotChangeAlpha));
    connect(ui->colorButton, &QtColorButton::colorChanged, this, &QtGradientStopsController::slotChangeColor);

    connect(ui->hueSpinBox, &QSpinBox::valueChanged, this,
            qOverload<int>(&QtGradientStopsController::slotChangeHue));
    connect(ui->saturationSpinBox, &QSpinBox::valueChanged, this,
            qOverload<int>(&QtGradientStopsController::slotChangeSaturation));
    connect(ui->valueSpinBox, &QSpinBox::valueChanged, this,
            qOverload<int>(&QtGradientStopsController::slotChangeValue));
    connect(ui->alphaSpinBox, &QSpinBox::valueChanged, this,
            qOverload<int>(&QtGradientStopsController::slotChangeAlpha));
    connect(ui->positionSpinBox, &QDoubleSpinBox::valueChanged, this,
            &QtGradientStopsController::slotChangePosition);
    connect(ui->zoomSpinBox, &QSpinBox::valueChanged, this, &QtGradientStopsController::slotChangeZoom);
    connect(ui->zoomInButton, &QToolButton::clicked, this, &QtGradientStopsController::slotZoomIn);
    connect(ui->zoomOutButton, &QToolButton::clicked, this, &QtGradientStopsController::slotZoomOut);
    connect(ui->zoomAllButton, &QToolButton::clicked, this, &QtGradientStopsController::slotZoomAll);
    connect(ui->gradientStopsWidget, &QtGradientStopsWidget::zoomChanged, this,
            &QtGradientStopsController::slotZoomChanged);
    connect(ui->hsvRadioButton, &QRadioButton::clicked, this, &QtGradientStopsController::slotHsvClicked);
    connect(ui->rgbRadioButton, &QRadioButton::clicked, this, &QtGradientStopsController::slotRgbClicked);

    // A new model has no current stop, so there is nothing to edit until slotCurrentStopChanged
    // enables the controls.
    setControlsEnabled(false);
    ui->zoomInButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qtgradienteditor/images/zoomin.png")));
    ui->zoomOutButton->setIcon(QIcon(QStringLiteral(":/quillsoft/qtgradienteditor/images/zoomout.png")));
    slotZoomChanged(1.0);
}

// The model's map is sorted by position, so the list comes out in ascending order. Before
// attachForm it is empty.
QGradientStops QtGradientStopsController::gradientStops() const
{
    QGradientStops result;
    if (!m_model)
        return result;
    const QtGradientStopsModel::PositionStopMap stops = m_model->stops();
    for (auto it = stops.cbegin(); it != stops.cend(); ++it)
        result.append(QGradientStop(it.key(), it.value()->color()));
    return result;
}

// Uses the ordinary model calls, so each removal and each insertion emits gradientStopsChanged by
// itself: replacing two stops by three at distinct positions gives five reports, the early ones
// with a partly emptied list. Before attachForm the call does nothing.
void QtGradientStopsController::setGradientStops(const QGradientStops &stops)
{
    if (!m_model)
        return;
    m_model->clear();
    QtGradientStop *first = nullptr;
    for (const QGradientStop &pair : stops) {
        // A pair whose position, once limited to 0..1, is already taken yields null and is
        // dropped, so the earlier pair wins.
        QtGradientStop *stop = m_model->addStop(pair.first, pair.second);
        if (!first)
            first = stop;
    }
    if (first)
        m_model->setCurrentStop(first);
}

void QtGradientStopsController::setColorSpec(QColor::Spec spec)
{
    if (spec == m_spec)
        return;
    m_spec = spec;
    if (!m_ui)
        return;
    // setChecked does not emit clicked, so the slot is called by hand. The button has to be
    // checked first, because updateColorSpinBoxes reads it to choose the mode. A spec other than
    // Rgb selects HSV.
    if (spec == QColor::Rgb) {
        m_ui->rgbRadioButton->setChecked(true);
        slotRgbClicked();
    } else {
        m_ui->hsvRadioButton->setChecked(true);
        slotHsvClicked();
    }
}

// The same three rows serve both modes: the hue, saturation and value widgets show red, green and
// blue when hsv is false. Alpha means the same in both, so its row is left alone.
void QtGradientStopsController::setCaptions(bool hsv)
{
    // Looks texts up under a fixed context name, which has to match the context used in the
    // translation files.
    auto tr = [](const char *text) {
        return QCoreApplication::translate("qdesigner_internal::QtGradientStopsController", text);
    };
    m_ui->hLabel->setText(hsv ? tr("H") : tr("R"));
    m_ui->hLabel->setToolTip(hsv ? tr("Hue") : tr("Red"));
    m_ui->hueLabel->setText(hsv ? tr("Hue") : tr("Red"));
    m_ui->hueColorLine->setToolTip(hsv ? tr("Hue") : tr("Red"));
    m_ui->hueColorLine->setColorComponent(hsv ? QtColorLine::Hue : QtColorLine::Red);

    m_ui->sLabel->setText(hsv ? tr("S") : tr("G"));
    m_ui->sLabel->setToolTip(hsv ? tr("Saturation") : tr("Green"));
    m_ui->saturationLabel->setText(hsv ? tr("Sat") : tr("Green"));
    m_ui->saturationColorLine->setToolTip(hsv ? tr("Saturation") : tr("Green"));
    m_ui->saturationColorLine->setColorComponent(hsv ? QtColorLine::Saturation : QtColorLine::Green);

    m_ui->vLabel->setText(hsv ? tr("V") : tr("B"));
    m_ui->vLabel->setToolTip(hsv ? tr("Value") : tr("Blue"));
    m_ui->valueLabel->setText(hsv ? tr("Val") : tr("Blue"));
    m_ui->valueColorLine->setToolTip(hsv ? tr("Value") : tr("Blue"));
    m_ui->valueColorLine->setColorComponent(hsv ? QtColorLine::Value : QtColorLine::Blue);
}

// The stops keep their colours; just the captions and numbers change. The spin boxes are filled
// again from the button's colour, in the units of the new mode.
void QtGradientStopsController::slotHsvClicked()
{
    setCaptions(true);
    updateColorSpinBoxes(m_ui->colorButton->color());
}

void QtGradientStopsController::slotRgbClicked()
{
    setCaptions(false);
    updateColorSpinBoxes(m_ui->colorButton->color());
}

// The zoom controls and the two mode buttons are not in the list, so they stay usable without a
// current stop.
void QtGradientStopsController::setControlsEnabled(bool enable)
{
    QWidget *widgets[] = {
        m_ui->positionLabel, m_ui->colorLabel, m_ui->hLabel, m_ui->sLabel, m_ui->vLabel, m_ui->aLabel,
        m_ui->hueLabel, m_ui->saturationLabel, m_ui->valueLabel, m_ui->alphaLabel, m_ui->positionSpinBox,
        m_ui->colorButton, m_ui->hueColorLine, m_ui->saturationColorLine, m_ui->valueColorLine,
        m_ui->alphaColorLine, m_ui->hueSpinBox, m_ui->saturationSpinBox, m_ui->valueSpinBox, m_ui->alphaSpinBox
    };
    for (QWidget *widget : widgets)
        widget->setEnabled(enable);
}

// Takes the colour as an argument because stopChanged arrives before the stop stores it; reading
// the stop would show the old colour.
void QtGradientStopsController::showColor(const QColor &color)
{
    m_ui->colorButton->setColor(color);
    m_ui->hueColorLine->setColor(color);
    m_ui->saturationColorLine->setColor(color);
    m_ui->valueColorLine->setColor(color);
    m_ui->alphaColorLine->setColor(color);
    updateColorSpinBoxes(color);
}

void QtGradientStopsController::updateColorSpinBoxes(const QColor &color)
{
    // With signals on, setValue and setMaximum would call the int slots and write the rounded
    // colour back into the stops.
    QSpinBox *boxes[] = { m_ui->hueSpinBox, m_ui->saturationSpinBox, m_ui->valueSpinBox, m_ui->alphaSpinBox };
    for (QSpinBox *box : boxes)
        box->blockSignals(true);
    auto put = [](QSpinBox *box, int value) {
        if (box->value() != value)
            box->setValue(value);
    };
    // Hue ends at 359, red at 255. The maximum has to change before the value is set: with the 255
    // left from RGB mode, a hue of 300 would be cut to 255.
    if (m_ui->hsvRadioButton->isChecked()) {
        if (m_ui->hueSpinBox->maximum() != 359)
            m_ui->hueSpinBox->setMaximum(359);
        put(m_ui->hueSpinBox, color.hue());
        put(m_ui->saturationSpinBox, color.saturation());
        put(m_ui->valueSpinBox, color.value());
    } else {
        if (m_ui->hueSpinBox->maximum() != 255)
            m_ui->hueSpinBox->setMaximum(255);
        put(m_ui->hueSpinBox, color.red());
        put(m_ui->saturationSpinBox, color.green());
        put(m_ui->valueSpinBox, color.blue());
    }
    m_ui->alphaSpinBox->setValue(color.alpha());
    for (QSpinBox *box : boxes)
        box->blockSignals(false);
}

// A zero timer runs the slot when control is back in the event loop, after the model has finished
// the change its signal announced. Read at once, a moving stop would still give its old position.
void QtGradientStopsController::queuePositionRefresh()
{
    QTimer::singleShot(0, this, &QtGradientStopsController::slotUpdatePositionSpinBox);
}

// A copy the slots can edit without touching the model. Being keyed by position, it also puts each
// report in ascending order.
QtGradientStopsController::PositionColorMap QtGradientStopsController::stopsColorMap() const
{
    PositionColorMap map;
    const QtGradientStopsModel::PositionStopMap stops = m_model->stops();
    for (QtGradientStop *stop : stops)
        map[stop->position()] = stop->color();
    return map;
}

void QtGradientStopsController::report(const PositionColorMap &map)
{
    QGradientStops stops;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        stops.append(QGradientStop(it.key(), it.value()));
    emit gradientStopsChanged(stops);
}

// Works with the stop passed in, since the model's currentStop still returns the previous one
// while this signal runs.
void QtGradientStopsController::slotCurrentStopChanged(QtGradientStop *stop)
{
    if (!stop) {
        setControlsEnabled(false);
        return;
    }
    setControlsEnabled(true);
    queuePositionRefresh();
    showColor(stop->color());
}

// For a move from 0.25 to 0.5 the snapshot still has the stop at 0.25, so that key is removed and
// its colour is entered at 0.5.
void QtGradientStopsController::slotStopMoved(QtGradientStop *stop, qreal newPos)
{
    queuePositionRefresh();
    PositionColorMap map = stopsColorMap();
    map.remove(stop->position());
    map[newPos] = stop->color();
    report(map);
}

// Both stops still have their old positions here, so crossing the colours gives the list as it
// will be after the swap.
void QtGradientStopsController::slotStopsSwapped(QtGradientStop *stop1, QtGradientStop *stop2)
{
    queuePositionRefresh();
    PositionColorMap map = stopsColorMap();
    map[stop1->position()] = stop2->color();
    map[stop2->position()] = stop1->color();
    report(map);
}

void QtGradientStopsController::slotStopChanged(QtGradientStop *stop, const QColor &newColor)
{
    // The controls show the current stop, so a change to another selected stop is reported without
    // disturbing them.
    if (m_model->currentStop() == stop)
        showColor(newColor);
    PositionColorMap map = stopsColorMap();
    map[stop->position()] = newColor;
    report(map);
}

// The outermost selected stops limit how far the current one can travel, so a new selection can
// mean a new range for the position box.
void QtGradientStopsController::slotStopSelected(QtGradientStop *, bool)
{
    queuePositionRefresh();
}

// stopAdded follows the insertion, so the snapshot already holds this stop.
void QtGradientStopsController::slotStopAdded(QtGradientStop *stop)
{
    PositionColorMap map = stopsColorMap();
    map[stop->position()] = stop->color();
    report(map);
}

// The stop is still in the model at this point, so its position has to be taken out of the
// snapshot.
void QtGradientStopsController::slotStopRemoved(QtGradientStop *stop)
{
    PositionColorMap map = stopsColorMap();
    map.remove(stop->position());
    report(map);
}

void QtGradientStopsController::slotUpdatePositionSpinBox()
{
    QtGradientStop *current = m_model ? m_model->currentStop() : nullptr;
    if (!current)
        return;
    const double pos = current->position();
    double min = 0.0;
    double max = 1.0;
    // The current stop may go down as far as the first selected stop is from 0, and up as far as
    // the last is from 1. With the current stop at 0.5, the first at 0.2 and the last at 0.6, the
    // range is 0.3 to 0.9. Without a selection it stays 0 to 1.
    QtGradientStop *first = m_model->firstSelectedStop();
    QtGradientStop *last = m_model->lastSelectedStop();
    if (first && last) {
        // The margin of just under half a thousandth makes the later rounding go outwards: a lower
        // limit of 0.2996 turns into 0.2991001 and then 0.299, while an exact 0.3 stays 0.3.
        const double lower = pos - first->position() - 0.0004999;
        const double upper = pos + 1 - last->position() + 0.0004999;
        if (upper < 1)
            max = upper;
        if (lower > 0)
            min = lower;
        // A selected stop at 0 blocks a move down, as moveSelectedStops cuts the offset to zero,
        // so the limit is the position itself without the margin. The same holds for a stop at 1
        // and a move up.
        if (first->position() == 0)
            min = pos;
        if (last->position() == 1)
            max = pos;
    }
    QDoubleSpinBox *box = m_ui->positionSpinBox;
    // Limits are compared as whole thousandths, so tiny floating-point differences do not cause a
    // new setRange.
    const int newMin = roundHalfUp(min * 1000);
    const int newMax = roundHalfUp(max * 1000);
    const int oldMin = roundHalfUp(box->minimum() * 1000);
    const int oldMax = roundHalfUp(box->maximum() * 1000);
    // setRange can clamp the value and emit valueChanged, which would move the stops through
    // slotChangePosition.
    box->blockSignals(true);
    if (newMin != oldMin || newMax != oldMax)
        box->setRange(newMin / 1000.0, newMax / 1000.0);
    if (box->value() != pos)
        box->setValue(pos);
    box->blockSignals(false);
}

// The current stop takes the whole colour, the other selected stops just the edited component.
// Setting alpha to 0.5 thus makes all of them half transparent while each keeps its own hue. With
// ColorComponent they all get the same colour.
void QtGradientStopsController::changeColor(const QColor &color, Component component)
{
    QtGradientStop *current = m_model->currentStop();
    if (!current)
        return;
    m_model->setStopColor(current, color);
    const bool hsv = m_ui->hsvRadioButton->isChecked();
    const QList<QtGradientStop *> selected = m_model->selectedStops();
    for (QtGradientStop *stop : selected) {
        if (stop == current)
            continue;
        const QColor s = stop->color();
        QColor c;
        if (component == ColorComponent) {
            c = color;
        } else if (hsv) {
            const float hue = component == HueComponent ? color.hueF() : s.hueF();
            const float sat = component == SaturationComponent ? color.saturationF() : s.saturationF();
            const float val = component == ValueComponent ? color.valueF() : s.valueF();
            const float alpha = component == AlphaComponent ? color.alphaF() : s.alphaF();
            c = QColor::fromHsvF(hue, sat, val, alpha);
            // A grey stop has hue -1, and a colour without a hue stays grey whatever its
            // saturation. Hue 0 in its place lets a raised saturation show, as red.
            if (component != HueComponent && (c.hue() == 360 || c.hue() == -1))
                c.setHsvF(0.0, c.saturationF(), c.valueF(), c.alphaF());
        } else {
            // In RGB mode the hue, saturation and value components stand for red, green and blue.
            const float red = component == HueComponent ? color.redF() : s.redF();
            const float green = component == SaturationComponent ? color.greenF() : s.greenF();
            const float blue = component == ValueComponent ? color.blueF() : s.blueF();
            const float alpha = component == AlphaComponent ? color.alphaF() : s.alphaF();
            c = QColor::fromRgbF(red, green, blue, alpha);
        }
        m_model->setStopColor(stop, c);
    }
}

void QtGradientStopsController::slotChangeColor(const QColor &color) { changeColor(color, ColorComponent); }
void QtGradientStopsController::slotChangeHue(const QColor &color) { changeColor(color, HueComponent); }
void QtGradientStopsController::slotChangeSaturation(const QColor &color) { changeColor(color, SaturationComponent); }
void QtGradientStopsController::slotChangeValue(const QColor &color) { changeColor(color, ValueComponent); }
void QtGradientStopsController::slotChangeAlpha(const QColor &color) { changeColor(color, AlphaComponent); }

// Puts the number into the colour line's colour and passes that to the QColor overload. In HSV
// mode 180 gives a hue of 0.5, in RGB mode a red of 180. The divisor is 360 because hue is a
// circle: 359 has to stay just below 1.0, which is the same red as 0.
void QtGradientStopsController::slotChangeHue(int value)
{
    QColor c = m_ui->hueColorLine->color();
    if (m_ui->hsvRadioButton->isChecked())
        c.setHsvF(value / 360.0, c.saturationF(), c.valueF(), c.alphaF());
    else
        c.setRed(value);
    slotChangeHue(c);
}

// Saturation is no circle: its top value 255 has to give exactly 1.0, so that is the divisor, and
// 51 gives 0.2.
void QtGradientStopsController::slotChangeSaturation(int value)
{
    QColor c = m_ui->saturationColorLine->color();
    if (m_ui->hsvRadioButton->isChecked())
        c.setHsvF(c.hueF(), value / 255.0, c.valueF(), c.alphaF());
    else
        c.setGreen(value);
    slotChangeSaturation(c);
}

void QtGradientStopsController::slotChangeValue(int value)
{
    QColor c = m_ui->valueColorLine->color();
    if (m_ui->hsvRadioButton->isChecked())
        c.setHsvF(c.hueF(), c.saturationF(), value / 255.0, c.alphaF());
    else
        c.setBlue(value);
    slotChangeValue(c);
}

void QtGradientStopsController::slotChangeAlpha(int value)
{
    QColor c = m_ui->alphaColorLine->color();
    if (m_ui->hsvRadioButton->isChecked())
        c.setHsvF(c.hueF(), c.saturationF(), c.valueF(), value / 255.0);
    else
        c.setAlpha(value);
    slotChangeAlpha(c);
}

// Moves the other selected stops along with the current one, not just the stop whose position is
// shown.
void QtGradientStopsController::slotChangePosition(double value)
{
    if (m_model->currentStop())
        m_model->moveSelectedStops(value);
}

// The box holds percent: 250 becomes a zoom factor of 2.5.
void QtGradientStopsController::slotChangeZoom(int value)
{
    slotZoomChanged(value / 100.0);
}

// Doubles up to the limit of 100, so 60 goes to 100 and not to 120.
void QtGradientStopsController::slotZoomIn()
{
    slotZoomChanged(qMin(100.0, m_ui->gradientStopsWidget->zoom() * 2));
}

// Halves down to 1, so 1.5 goes to 1 and not to 0.75.
void QtGradientStopsController::slotZoomOut()
{
    slotZoomChanged(qMax(1.0, m_ui->gradientStopsWidget->zoom() * 0.5));
}

void QtGradientStopsController::slotZoomAll()
{
    slotZoomChanged(1.0);
}

// The buttons, the spin box and the widget's own zoomChanged all end here, which keeps the box and
// the enabled buttons in line with the zoom.
void QtGradientStopsController::slotZoomChanged(double zoom)
{
    m_ui->gradientStopsWidget->setZoom(zoom);
    // The box holds whole percents, so with signals on a zoom of 1.234 would come back through
    // slotChangeZoom as 1.23.
    m_ui->zoomSpinBox->blockSignals(true);
    m_ui->zoomSpinBox->setValue(roundHalfUp(zoom * 100));
    m_ui->zoomSpinBox->blockSignals(false);
    m_ui->zoomInButton->setEnabled(zoom < 100);
    m_ui->zoomOutButton->setEnabled(zoom > 1);
    m_ui->zoomAllButton->setEnabled(zoom > 1);
}

} // namespace qdesigner_internal
