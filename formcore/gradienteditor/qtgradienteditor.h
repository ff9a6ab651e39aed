/*
 * Declares the widget through which a gradient is loaded, edited and read back. The interface is
 * thin: working state sits behind d_ptr. Its private slots take numeric edits one coordinate at a
 * time as double, and geometry changes as whole QPointF points or qreal values.
 */
#ifndef QTGRADIENTEDITOR_H
#define QTGRADIENTEDITOR_H

#include "panelforge4_global.h"

#include <QtGui/QColor>
#include <QtGui/QGradient>
#include <QtWidgets/QWidget>

class QtGradientEditorPrivate;

// Edits one gradient: its type, spread, geometry and colour stops, with a
// details extension of numeric fields. User changes emit gradientChanged;
// setGradient loads without that final signal.
class PANELFORGE4_EXPORT QtGradientEditor : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QGradient gradient READ gradient WRITE setGradient)
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
    Q_PROPERTY(bool detailsVisible READ detailsVisible WRITE setDetailsVisible)
    Q_PROPERTY(bool detailsButtonVisible READ isDetailsButtonVisible WRITE setDetailsButtonVisible)
public:
    explicit QtGradientEditor(QWidget *parent = nullptr);
    // Declared without a body because QtGradientEditorPrivate is incomplete here; code that
    // deletes such an object needs its full definition.
    ~QtGradientEditor() override;

    void setGradient(const QGradient &gradient);
    QGradient gradient() const;

    bool isBackgroundCheckered() const;
    void setBackgroundCheckered(bool checkered);

    bool detailsVisible() const;
    void setDetailsVisible(bool visible);

    bool isDetailsButtonVisible() const;
    void setDetailsButtonVisible(bool visible);

    // Unlike the four settings above, the colour spec has no Q_PROPERTY, so it can't be reached by
    // name through QObject::property.
    QColor::Spec colorSpec() const;
    void setColorSpec(QColor::Spec spec);

signals:
    void gradientChanged(const QGradient &gradient);
    void aboutToShowDetails(bool details, int extensionWidthHint);

private slots:
    // As slots, these are also known to the meta-object by name and signature. After a rename, a
    // string-based SIGNAL/SLOT connection fails only at run time.
    void slotGradientStopsChanged(const QGradientStops &stops);
    void slotTypeChanged(int index);
    void slotSpreadChanged(int index);
    void slotStartLinearXChanged(double value);
    void slotStartLinearYChanged(double value);
    void slotEndLinearXChanged(double value);
    void slotEndLinearYChanged(double value);
    void slotCentralRadialXChanged(double value);
    void slotCentralRadialYChanged(double value);
    void slotFocalRadialXChanged(double value);
    void slotFocalRadialYChanged(double value);
    void slotRadiusRadialChanged(double value);
    void slotCentralConicalXChanged(double value);
    void slotCentralConicalYChanged(double value);
    void slotAngleConicalChanged(double value);
    void slotDetailsChanged(bool details);
    void startLinearChanged(const QPointF &point);
    void endLinearChanged(const QPointF &point);
    void centralRadialChanged(const QPointF &point);
    void focalRadialChanged(const QPointF &point);
    void radiusRadialChanged(qreal radius);
    void centralConicalChanged(const QPointF &point);
    void angleConicalChanged(qreal angle);

private:
    QtGradientEditorPrivate *d_ptr;
    // Lets the private class use the private slots below the signals as well as d_ptr.
    friend class QtGradientEditorPrivate;
    Q_DISABLE_COPY(QtGradientEditor)
};

#endif
