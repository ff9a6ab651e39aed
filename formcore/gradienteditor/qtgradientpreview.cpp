/*
 * Paints a gradient into an off-screen image, over checkers when asked, frames it and converts the
 * result to a pixmap.
 */
#include "qtgradientpreview.h"
#include "qtcheckertile.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace qdesigner_internal {

QPixmap gradientPreviewPixmap(const QGradient &gradient, const QSize &size, bool checkeredBackground)
{
    QImage image(size, QImage::Format_ARGB32);
    // A gradient that paints nothing (no type) must not leave stray memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Source mode stores colour and alpha unblended, which keeps translucency; over checkers
    // SourceOver is needed to let them show through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (checkeredBackground) {
        painter.setBrushOrigin(checkerOrigin(size.width(), size.height(), 20));
        painter.fillRect(QRect(QPoint(0, 0), size), checkerTile(20, Qt::lightGray, Qt::darkGray));
        painter.setBrushOrigin(0, 0);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.scale(0.999999, 0.999999);
    QGradient stretched = gradient;
    stretched.setCoordinateMode(QGradient::StretchToDeviceMode);
    painter.fillRect(QRect(QPoint(0, 0), size), stretched);
    // The one-pixel outline reaches one pixel past the rectangle's size, hence the 1 taken off.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace qdesigner_internal
