/*
 * Turns an image into a string of hexadecimal pixel records, column by column. The size is first
 * cut to the image and the record limits; then each black or coloured pixel is appended through
 * appendHex and white is skipped.
 */
#include "bitmaprecords.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtGui/QImage>

#include <algorithm>
#include <vector>

namespace {

const char kHex[] = "0123456789ABCDEF";

// Writes the highest digit first: 2053 is 0x805, so three digits give "805".
void appendHex(QByteArray &out, unsigned value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.append(kHex[(value >> shift) & 0xF]);
}

} // namespace

namespace wp {

QString bitmapRecordString(const QImage &image, int width, int height)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    int w = std::min(width, rgb.width());
    int h = std::min(height, rgb.height());
    // A coloured record stores x + 2048, and 2047 + 2048 is FFF, the most three digits hold.
    if (w > kRecordMaxX + 1 || h > kRecordMaxY + 1) {
        qWarning("Text pixels beyond %dx%d are left out of the pixel records", kRecordMaxX + 1,
                 kRecordMaxY + 1);
        w = std::min(w, kRecordMaxX + 1);
        h = std::min(h, kRecordMaxY + 1);
    }
    // Rows are walked across for every column: keep their starts at hand.
    std::vector<const QRgb *> rows(size_t(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    const bool opaque = rgb.format() == QImage::Format_RGB32;
    QByteArray out;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The top byte of RGB32 is not meaningful, so it is set before the comparison with
            // opaque black.
            const QRgb pixel = opaque ? rows[size_t(y)][x] | 0xFF000000u : rows[size_t(y)][x];
            if (pixel == 0xFF000000u) {
                appendHex(out, unsigned(x), 3);
                appendHex(out, unsigned(y), 3);
            } else if ((pixel & 0xFFFFFFu) != 0xFFFFFFu) {
                // Red at x 5, y 16 gives "805010FF0000"; black there gives "005010".
                appendHex(out, unsigned(x + 2048), 3);
                appendHex(out, unsigned(y), 3);
                appendHex(out, pixel & 0xFFFFFFu, 6);
            }
        }
    }
    return QString::fromLatin1(out);
}

} // namespace wp
