/*
 * Declares the object that stands between a gradient editor form and the model of its colour
 * stops. Its user attaches a form, then sets and reads whole stop lists, while the private slots
 * carry control edits to the model and model signals back to the controls. An int colour slot
 * builds a colour and passes it to the QColor slot of the same name, so both kinds of control end
 * in changeColor.
 */
#ifndef QTGRADIENTSTOPSCONTROLLER_H
#define QTGRADIENTSTOPSCONTROLLER_H

#include "panelforge4_global.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtGui/QGradient>

class QtGradientStop;
class QtGradientStopsModel;
class Ui_QtGradientEditor;

namespace qdesigner_internal {

// Joins the stops model to the stop-editing controls of the gradient
// editor's form and reports the whole stop list after every change.
class PANELFORGE4_EXPORT QtGradientStopsController : public QObject
{
    Q_OBJECT
public:
    explicit QtGradientStopsController(QObject *parent = nullptr);
    ~QtGradientStopsController() override;

    // Has to come before setGradientStops, which needs the model created here.
    void attachForm(Ui_QtGradientEditor *form);

    QGradientStops gradientStops() const;
    void setGradientStops(const QGradientStops &stops);

    QColor::Spec colorSpec() const { return m_spec; }
    void setColorSpec(QColor::Spec spec);

    // Null until attachForm has run. The controller owns the model.
    QtGradientStopsModel *model() const { return m_model; }

signals:
    // Carries the full list in ascending position, not just the stop that changed.
    void gradientStopsChanged(const QGradientStops &stops);

private slots:
    void slotHsvClicked();
    void slotRgbClicked();

    void slotCurrentStopChanged(QtGradientStop *stop);
    void slotStopMoved(QtGradientStop *stop, qreal newPos);
    void slotStopsSwapped(QtGradientStop *stop1, QtGradientStop *stop2);
    void slotStopChanged(QtGradientStop *stop, const QColor &newColor);
    void slotStopSelected(QtGradientStop *stop, bool selected);
    void slotStopAdded(QtGradientStop *stop);
    void slotStopRemoved(QtGradientStop *stop);
    // Meant to run through queuePositionRefresh, once the model has settled.
    void slotUpdatePositionSpinBox();

    void slotChangeColor(const QColor &color);
    void slotChangeHue(const QColor &color);
    void slotChangeSaturation(const QColor &color);
    void slotChangeValue(const QColor &color);
    void slotChangeAlpha(const QColor &color);
    void slotChangeHue(int value);
    void slotChangeSaturation(int value);
    void slotChangeValue(int value);
    void slotChangeAlpha(int value);
    void slotChangePosition(double value);

    void slotChangeZoom(int value);
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomAll();
    void slotZoomChanged(double zoom);

private:
    typedef QMap<qreal, QColor> PositionColorMap;
    // Tells changeColor which part of the colour was edited; ColorComponent stands for all of it.
    enum Component { ColorComponent, HueComponent, SaturationComponent, ValueComponent, AlphaComponent };

    PositionColorMap stopsColorMap() const;
    void report(const PositionColorMap &map);
    void setControlsEnabled(bool enable);
    void showColor(const QColor &color);
    void updateColorSpinBoxes(const QColor &color);
    void setCaptions(bool hsv);
    void changeColor(const QColor &color, Component component);
    void queuePositionRefresh();

    // Borrowed: the destructor does not delete it.
    Ui_QtGradientEditor *m_ui = nullptr;
    QtGradientStopsModel *m_model = nullptr;
    QColor::Spec m_spec = QColor::Hsv;
};

} // namespace qdesigner_internal

#endif
