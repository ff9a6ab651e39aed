// Helpers of the design-time previews.
#ifndef WPPREVIEW_H
#define WPPREVIEW_H

#include "zqrun.h"

#include <QtWidgets/QWidget>

// The bottom-right corner word of a preview: the widget's own last column
// and row, ((height - 1) << 16) | (width - 1). The top-left corner word of a
// preview is 0.
inline uint32_t previewCorner2(const QWidget *widget)
{
    return hmi_corner(widget->width() - 1, widget->height() - 1);
}

#endif
