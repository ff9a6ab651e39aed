/*
 * Previews a straight diagonal line from four stored properties. The constructor declares them
 * after Init, and paintEvent reads them back by the same names on each paint, so a name changed in
 * one place has to change in the other. The save and load overrides handle no property themselves.
 */
#include "line.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

line::line(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("Line");
    const QString type = QStringLiteral("ulong");
    addProperty(QStringLiteral("color"), tr("Color"), group, type, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("linewidth"), tr("Line width"), group, type, 1, true);
    // Base 1: the file holds the line-style codes of the drawing primitives.
    addProperty(QStringLiteral("direction"), tr("Direction"), group, type,
                QStringList{tr("LeftTop to RightBottom"), tr("LeftBottom to RightTop")}, 1, 0, true);
    addProperty(QStringLiteral("style"), tr("Style"), group, type,
                QStringList{tr("Solid"), tr("Dot"), tr("Dash")}, 1, 0, true);
}

bool line::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool line::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void line::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int style = 0;
    int direction = 0;
    int width = 0;
    QColor color;
    getPropertyValue(QStringLiteral("style"), style);
    getPropertyValue(QStringLiteral("direction"), direction);
    getPropertyValue(QStringLiteral("color"), color);
    getPropertyValue(QStringLiteral("linewidth"), width);

    QPen pen(QBrush(color, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // The value is a zero-based position in the declared list, so 0 stays with the solid pen, 1 is
    // "Dot" and 2 is "Dash".
    if (style == 1)
        pen.setStyle(Qt::DotLine);
    else if (style == 2)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);

    // The this-> is needed because the local width hides the method. A 100 by 40 widget gives
    // right 99 and bottom 39.
    const int right = this->width() - 1;
    const int bottom = height() - 1;
    if (direction == 0)
        painter.drawLine(0, 0, right, bottom);
    else
        painter.drawLine(0, bottom, right, 0);
}
