/*
 * Leaves both halves of its work to the shapes helpers: declaring the two colours at construction
 * and painting the rectangular outline from them.
 */
#include "rectangle.h"
#include "shape.h"

rectangle::rectangle(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    shapes::declareColors(this, tr("rectangle"), tr("edge color"), tr("fill color"));
}

bool rectangle::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool rectangle::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void rectangle::paintEvent(QPaintEvent *)
{
    shapes::paint(this, shapes::Outline::Rectangle);
}
