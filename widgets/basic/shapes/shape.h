// What the rectangle and the ellipse have in common: an edge colour and a
// fill colour, painted with a one-pixel outline that ends on the widget's
// last column and row. The runtime core draws both shapes itself.
#ifndef SHAPE_H
#define SHAPE_H

#include "qhmiwidget.h"

namespace shapes {

enum class Outline { Rectangle, Ellipse };

// Declares "edgecolor" (black) and "fillcolor" (white) in `group`, with the
// captions given (translated by the caller's class).
void declareColors(QHmiWidget *widget, const QString &group, const QString &edgeCaption,
                   const QString &fillCaption);
void paint(QHmiWidget *widget, Outline outline);

} // namespace shapes

#endif
