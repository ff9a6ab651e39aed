#ifndef QTCHECKERTILE_H
#define QTCHECKERTILE_H

#include <QtGui/QColor>
#include <QtGui/QPixmap>

namespace qdesigner_internal {

// A tile of four squares of the given size: light at the top left and the
// bottom right, dark at the other two corners.
QPixmap checkerTile(int square, const QColor &light = Qt::white, const QColor &dark = Qt::black);

// The brush origin that centres the checkers on an area of the given size.
inline QPoint checkerOrigin(int width, int height, int square)
{
    return QPoint((width % square + square) / 2, (height % square + square) / 2);
}

} // namespace qdesigner_internal

#endif
