/*
 * Declares the two colour properties and paints either outline with them; declareColors has to run
 * before a paint, which reads the same names.
 */
#include "shape.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

namespace shapes {

void declareColors(QHmiWidget *widget, const QString &group, const QString &edgeCaption,
                   const QString &fillCaption)
{
    const QString type = QStringLiteral("ulong");
    widget->addProperty(QStringLiteral("edgecolor"), edgeCaption, group, type, QColor(0, 0, 0), true);
    widget->addProperty(QStringLiteral("fillcolor"), fillCaption, group, type, QColor(255, 255, 255), true);
}

void paint(QHmiWidget *widget, Outline outline)
{
    QPainter painter(widget);
    QColor edge, fill;
    widget->getPropertyValue(QStringLiteral("edgecolor"), edge);
    widget->getPropertyValue(QStringLiteral("fillcolor"), fill);
    QPen pen(edge);
    // Width 0 is a cosmetic pen, one pixel wide at any scale.
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    // For a width of 100 the area is 99 wide and the outline ends on column 99.
    const QRect area(QPoint(0, 0), QPoint(widget->width() - 2, widget->height() - 2));
    if (outline == Outline::Rectangle)
        painter.drawRect(area);
    else
        painter.drawEllipse(area);
}

} // namespace shapes
