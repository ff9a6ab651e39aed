// Pixel records of rendered texts: the form in which multi-line and bitmap
// texts reach the runtime core beside their text.
//
// The record string is upper-case hexadecimal, one record per pixel that is
// not white background, pixels taken column by column (x from 0, and for
// each x, y from 0):
//   main-text pixel (black): x as 3 digits, y as 3 digits;
//   any other colour: x + 2048 as 3 digits, y as 3 digits, then RRGGBB.
// A record whose first digit is 8 or more is therefore a coloured one.
#ifndef BITMAPRECORDS_H
#define BITMAPRECORDS_H

#include <QtCore/QString>

class QImage;

namespace wp {

// The largest coordinates a record can carry.
constexpr int kRecordMaxX = 2047;
constexpr int kRecordMaxY = 4095;

// The records of the area (0, 0) to (width - 1, height - 1) of image. Pixels
// beyond the image, or beyond what a record can carry, are left out (the
// latter with a warning), so that no record ever reads as another.
QString bitmapRecordString(const QImage &image, int width, int height);

} // namespace wp

#endif
