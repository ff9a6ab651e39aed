#ifndef QTGRADIENTPREVIEW_H
#define QTGRADIENTPREVIEW_H

#include "panelforge4_global.h"

#include <QtCore/QSize>
#include <QtGui/QGradient>
#include <QtGui/QPixmap>

namespace qdesigner_internal {

// A picture of the gradient stretched over the whole size with a one-pixel
// black outline, optionally over light and dark grey checkers. Without the
// checkers, translucent stops stay translucent in the picture.
PANELFORGE4_EXPORT QPixmap gradientPreviewPixmap(const QGradient &gradient, const QSize &size,
                                                 bool checkeredBackground);

} // namespace qdesigner_internal

#endif
