// Painter paths shared inside the drawing library.
#ifndef GUIBRIDGE_P_H
#define GUIBRIDGE_P_H

#include "guibridge.h"

class QPainter;
class QPen;

namespace guibridge {

// The host test: true inside the runtime launcher (decided once).
bool isRuntimeHost();

// The pen of lines, arcs and ellipse borders: the solid colour, the width
// given, solid, square caps, bevel joins.
QPen widthPen(const _hmi_color_t *color, int width);

void painterRectangle(QPainter *p, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                      const _hmi_color_t *fill);
void painterPolygon(QPainter *p, const int *points, int count, const _hmi_color_t *border, const _hmi_color_t *fill);
void painterEllipse(QPainter *p, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                    const _hmi_color_t *fill, int width);

} // namespace guibridge

#endif
