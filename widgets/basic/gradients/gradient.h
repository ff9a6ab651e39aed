// What the gradient shapes have in common: a start colour, an end colour
// and a direction whose choice index plus a base is the kind number of the
// drawing primitive (and what the screen file holds), and a preview that
// fills the whole widget through that primitive. The runtime core draws the
// gradient shapes itself, with the same kind numbers.
#ifndef GRADIENT_H
#define GRADIENT_H

#include "qhmiwidget.h"
#include "zqrun.h"

namespace gradients {

// A gradient primitive of the drawing library.
using Primitive = int (*)(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start,
                          const _hmi_color_t *end, unsigned int kind);

struct Captions {
    QString group, start, end, direction;
};

// Declares "startcolor" (white), "endcolor" (black) and "direction" (an
// enumeration of `choices` with `base`, first choice chosen).
void declare(QHmiWidget *widget, const Captions &captions, const QStringList &choices, int base);
void paint(QHmiWidget *widget, Primitive primitive, int base);

} // namespace gradients

#endif
