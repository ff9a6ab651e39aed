/*
 * Declares a slider widget that holds a whole colour and edits one component of it, chosen by
 * colorComponent. Colours come in through the setColor slot and go out through the colorChanged
 * signal; both take a const QColor reference, so a line can be connected directly to another line
 * or to a similar colour widget. The working state is kept behind d_ptr rather than in the class
 * itself.
 */
#ifndef QTCOLORLINE_H
#define QTCOLORLINE_H

#include "panelforge4_global.h"

#include <QtWidgets/QWidget>

class QtColorLinePrivate;

// A slider for one component of a colour: the track shows the component's
// whole range, the indicator the current colour. Only the user's drags and
// double clicks emit colorChanged.
class PANELFORGE4_EXPORT QtColorLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int indicatorSpace READ indicatorSpace WRITE setIndicatorSpace)
    Q_PROPERTY(int indicatorSize READ indicatorSize WRITE setIndicatorSize)
    Q_PROPERTY(bool flip READ flip WRITE setFlip)
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
    Q_PROPERTY(ColorComponent colorComponent READ colorComponent WRITE setColorComponent)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
public:
    enum ColorComponent { Red, Green, Blue, Hue, Saturation, Value, Alpha };
    // Registers the names with the meta-object system, so the colorComponent property can be read
    // and written by name, for example as "Hue".
    Q_ENUM(ColorComponent)

    explicit QtColorLine(QWidget *parent = nullptr);
    ~QtColorLine() override;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    QColor color() const;

    void setIndicatorSpace(int space);
    int indicatorSpace() const;

    void setIndicatorSize(int size);
    int indicatorSize() const;

    void setFlip(bool flip);
    bool flip() const;

    bool isBackgroundCheckered() const;
    void setBackgroundCheckered(bool checkered);

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    void setColorComponent(ColorComponent component);
    ColorComponent colorComponent() const;

public slots:
    void setColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // A plain pointer to the private data, which a copied widget would share; copying is disabled
    // below.
    QtColorLinePrivate *d_ptr;
    friend class QtColorLinePrivate;
    Q_DISABLE_COPY(QtColorLine)
};

#endif
