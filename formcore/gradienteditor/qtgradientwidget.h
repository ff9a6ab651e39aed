/*
 * Declares a widget that holds one gradient's stops, type and spread, together with separate
 * geometry values for the linear, radial and conical forms. Each geometry value has a setter, a
 * getter and a change signal, so an editor can push values in and hear of drags through the
 * matching signal. Stops, type, spread and the checkered background have no change signal; code
 * that needs them asks the getters.
 */
#ifndef QTGRADIENTWIDGET_H
#define QTGRADIENTWIDGET_H

#include "panelforge4_global.h"

#include <QtGui/QGradient>
#include <QtWidgets/QWidget>

// Only a pointer to this class is used below, so its members can change without recompiling the
// code that includes this header.
class QtGradientWidgetPrivate;

// The gradient editor's preview: paints the gradient over the whole widget
// and lets the user drag its geometry handles. Geometry is relative (0..1
// across width and height); the setters never emit, only drags do.
class PANELFORGE4_EXPORT QtGradientWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
public:
    explicit QtGradientWidget(QWidget *parent = nullptr);
    ~QtGradientWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Qt layouts ask for this only when the widget's size policy has its height-for-width flag
    // set.
    int heightForWidth(int w) const override;

    void setBackgroundCheckered(bool checkered);
    bool isBackgroundCheckered() const;

    QGradientStops gradientStops() const;

    void setGradientType(QGradient::Type type);
    QGradient::Type gradientType() const;

    void setGradientSpread(QGradient::Spread spread);
    QGradient::Spread gradientSpread() const;

    void setStartLinear(const QPointF &point);
    QPointF startLinear() const;
    void setEndLinear(const QPointF &point);
    QPointF endLinear() const;

    void setCentralRadial(const QPointF &point);
    QPointF centralRadial() const;
    void setFocalRadial(const QPointF &point);
    QPointF focalRadial() const;
    void setRadiusRadial(qreal radius);
    qreal radiusRadial() const;

    void setCentralConical(const QPointF &point);
    QPointF centralConical() const;
    void setAngleConical(qreal angle);
    qreal angleConical() const;

public slots:
    // As a slot it can also be connected by name, for instance straight to a signal that carries
    // QGradientStops.
    void setGradientStops(const QGradientStops &stops);

signals:
    void startLinearChanged(const QPointF &point);
    void endLinearChanged(const QPointF &point);
    void centralRadialChanged(const QPointF &point);
    void focalRadialChanged(const QPointF &point);
    void radiusRadialChanged(qreal radius);
    void centralConicalChanged(const QPointF &point);
    void angleConicalChanged(qreal angle);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QtGradientWidgetPrivate *d_ptr;
    friend class QtGradientWidgetPrivate;
    // A copy would share d_ptr with the original, and QObject cannot be copied anyway.
    Q_DISABLE_COPY(QtGradientWidget)
};

#endif
