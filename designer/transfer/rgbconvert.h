#ifndef RGBCONVERT_H
#define RGBCONVERT_H

#include <QtCore/QString>

class WholeFile;

// Largest width or height of a start-up screen, in pixels.
constexpr int MaxScreenSide = 8192;

// Converts an uncompressed 24-bit bitmap into the panel's start-up screen
// file: raw RGB565 words, little-endian, rows from the top, no header.
// With an expected width and height (both not 0) the bitmap must have that
// size. False, with a translated message, on any failure; the screen file
// is written whole, so a failure leaves an earlier one as it was. A bitmap
// stored top-down (negative height) converts no row.
bool rgbconvert(const QString &bitmapPath, const QString &screenPath, QString &message,
                int expectedWidth, int expectedHeight);
// The same into the screen file `screen` (not yet open; its fileName() is
// the one messages give).
bool rgbconvert(const QString &bitmapPath, WholeFile &screen, QString &message, int expectedWidth,
                int expectedHeight);

#endif // RGBCONVERT_H
