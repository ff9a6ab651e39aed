/*
 * Paints a checkerboard tile as four squares that together cover the whole pixmap, so that
 * repeating it as a brush continues the pattern without a seam.
 */
#include "qtcheckertile.h"

#include <QtGui/QPainter>

namespace qdesigner_internal {

QPixmap checkerTile(int square, const QColor &light, const QColor &dark)
{
    QPixmap tile(2 * square, 2 * square);
    QPainter painter(&tile);
    painter.fillRect(0, 0, square, square, light);
    painter.fillRect(square, square, square, square, light);
    painter.fillRect(0, square, square, square, dark);
    painter.fillRect(square, 0, square, square, dark);
    return tile;
}

} // namespace qdesigner_internal
