/*
 * Draws an ellipse with an edge and a fill colour: the constructor declares both through
 * shapes::declareColors, and each paint reads them in shapes::paint.
 */
#include "ellipse.h"
#include "shape.h"

ellipse::ellipse(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    shapes::declareColors(this, tr("ellipse"), tr("edge color"), tr("fill color"));
}

bool ellipse::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool ellipse::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void ellipse::paintEvent(QPaintEvent *)
{
    shapes::paint(this, shapes::Outline::Ellipse);
}
