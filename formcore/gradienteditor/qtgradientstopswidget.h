/*
 * Declares the scroll area that shows and edits gradient stops. Its state lives in a private
 * class, input arrives through the event handlers, and the private slots follow the model's
 * signals and the context menu.
 */
#ifndef QTGRADIENTSTOPSWIDGET_H
#define QTGRADIENTSTOPSWIDGET_H

#include "panelforge4_global.h"

#include <QtWidgets/QAbstractScrollArea>

class QtGradientStopsModel;
class QtGradientStop;
class QtGradientStopsWidgetPrivate;

// The zoomable bar on which the stops of a gradient are shown and edited.
// It keeps no stops of its own: every edit goes to the borrowed model.
class PANELFORGE4_EXPORT QtGradientStopsWidget : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
public:
    explicit QtGradientStopsWidget(QWidget *parent = nullptr);
    ~QtGradientStopsWidget() override;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    bool isBackgroundCheckered() const;
    void setBackgroundCheckered(bool checkered);

    // The model is not owned and may be null; the bar then stays empty.
    void setGradientStopsModel(QtGradientStopsModel *model);

    // Clamps to 1 through 100 and keeps the centre of the view in place, without emitting
    // zoomChanged.
    void setZoom(double zoom);
    double zoom() const;

signals:
    // Sent after the user has changed the zoom by wheel or menu, not when setZoom is called
    // directly.
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    // The slots up to slotCurrentStopChanged answer the model; the rest answer the context menu.
    void slotStopAdded(QtGradientStop *stop);
    void slotStopRemoved(QtGradientStop *stop);
    void slotStopMoved(QtGradientStop *stop, qreal newPos);
    void slotStopsSwapped(QtGradientStop *stop1, QtGradientStop *stop2);
    void slotStopChanged(QtGradientStop *stop, const QColor &newColor);
    void slotStopSelected(QtGradientStop *stop, bool selected);
    void slotCurrentStopChanged(QtGradientStop *stop);
    void slotNewStop();
    void slotDelete();
    void slotFlipAll();
    void slotSelectAll();
    void slotZoomIn();
    void slotZoomOut();
    void slotResetZoom();

private:
    // Owned, created in the constructor and deleted in the destructor.
    QtGradientStopsWidgetPrivate *d_ptr;
    // Needed because the private class connects the model's signals to the private slots above.
    friend class QtGradientStopsWidgetPrivate;
    Q_DISABLE_COPY(QtGradientStopsWidget)
};

#endif
