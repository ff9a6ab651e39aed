#ifndef QTCOLORBUTTON_H
#define QTCOLORBUTTON_H

#include "panelforge4_global.h"

#include <QtWidgets/QToolButton>

class QtColorButtonPrivate;

// A tool button showing a colour swatch. A click picks a colour in the
// colour dialog (alpha included); colours travel by drag and drop. Only the
// user's own changes emit colorChanged.
class PANELFORGE4_EXPORT QtColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
public:
    explicit QtColorButton(QWidget *parent = nullptr);
    ~QtColorButton() override;

    bool isBackgroundCheckered() const;
    void setBackgroundCheckered(bool checkered);

    QColor color() const;

    // The picture carried under the pointer while a colour is dragged.
    QPixmap dragPixmap() const;

public slots:
    void setColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void slotEditColor();

private:
    QtColorButtonPrivate *d_ptr;
    friend class QtColorButtonPrivate;
    Q_DISABLE_COPY(QtColorButton)
};

#endif
