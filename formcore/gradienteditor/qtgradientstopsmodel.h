#ifndef QTGRADIENTSTOPSMODEL_H
#define QTGRADIENTSTOPSMODEL_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtGui/QColor>

class QtGradientStopsModel;

// One colour stop of the gradient being edited. Stops are created, changed
// and deleted by the model that holds them; others identify them by address.
class PANELFORGE4_EXPORT QtGradientStop
{
public:
    qreal position() const { return m_position; }
    QColor color() const { return m_color; }
    QtGradientStopsModel *gradientModel() const { return m_model; }

private:
    friend class QtGradientStopsModel;
    QtGradientStop(QtGradientStopsModel *model, qreal position, const QColor &color)
        : m_model(model), m_position(position), m_color(color) {}
    ~QtGradientStop() = default;

    QtGradientStopsModel *m_model;
    qreal m_position;
    QColor m_color;
};

// The colour stops of one gradient while it is edited, with a selection and
// a current stop. Every signal but stopAdded is emitted before the change,
// so receivers still see the old state; stopAdded follows the insertion.
class PANELFORGE4_EXPORT QtGradientStopsModel : public QObject
{
    Q_OBJECT
public:
    typedef QMap<qreal, QtGradientStop *> PositionStopMap;

    explicit QtGradientStopsModel(QObject *parent = nullptr);
    ~QtGradientStopsModel() override;

    PositionStopMap stops() const { return m_posToStop; }
    QList<QtGradientStop *> selectedStops() const { return m_selection.values(); }
    QtGradientStop *currentStop() const { return m_current; }
    bool isSelected(QtGradientStop *stop) const { return m_selection.contains(stop); }
    QtGradientStop *firstSelectedStop() const;
    QtGradientStop *lastSelectedStop() const;
    QtGradientStop *stopAt(qreal position) const { return m_posToStop.value(position, nullptr); }
    QColor colorAt(qreal position) const;

    QtGradientStop *addStop(qreal position, const QColor &color);
    void removeStop(QtGradientStop *stop);
    void moveStop(QtGradientStop *stop, qreal newPosition);
    void moveSelectedStops(qreal newPosition);
    void swapStops(QtGradientStop *stop1, QtGradientStop *stop2);
    void setStopColor(QtGradientStop *stop, const QColor &newColor);
    void selectStop(QtGradientStop *stop, bool select);
    void setCurrentStop(QtGradientStop *stop);

    void selectAll();
    void clearSelection();
    void clear();
    void deleteSelectedStops();
    void flipAll();

    // A copy of the stops (no selection, no current stop); the caller owns it.
    QtGradientStopsModel *clone() const;

signals:
    void stopAdded(QtGradientStop *stop);
    void stopRemoved(QtGradientStop *stop);
    void stopMoved(QtGradientStop *stop, qreal newPosition);
    void stopsSwapped(QtGradientStop *stop1, QtGradientStop *stop2);
    void stopChanged(QtGradientStop *stop, const QColor &newColor);
    void stopSelected(QtGradientStop *stop, bool selected);
    void currentStopChanged(QtGradientStop *stop);

private:
    bool owns(QtGradientStop *stop) const { return stop && m_stopToPos.contains(stop); }
    static qreal limit(qreal position);

    PositionStopMap m_posToStop;
    QMap<QtGradientStop *, qreal> m_stopToPos;
    QSet<QtGradientStop *> m_selection;
    QtGradientStop *m_current = nullptr;

    Q_DISABLE_COPY(QtGradientStopsModel)
};

#endif
