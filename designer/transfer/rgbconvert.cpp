/*
 * Turns a bitmap into a screen file in one pass: both headers are checked first, then one pixel
 * row at a time is read, packed to 16-bit words and written. The overload taking a path only
 * builds a WholeFile and hands it to the other one. The screen file is opened after the last
 * header check, so a refused bitmap returns before it is touched, and a finished run stands or
 * falls with commit().
 */
#include "rgbconvert.h"
#include "wholefile.h"

#include "lebytes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdint>
#include <vector>

namespace {

const char Context[] = "rgbconvert";

QString formatMessage()
{
    return QCoreApplication::translate(Context, "invalid file format,please select 24 bits bmp format!");
}

} // namespace

bool rgbconvert(const QString &bitmapPath, const QString &screenPath, QString &message,
                int expectedWidth, int expectedHeight)
{
    WholeFile screen(screenPath);
    return rgbconvert(bitmapPath, screen, message, expectedWidth, expectedHeight);
}

bool rgbconvert(const QString &bitmapPath, WholeFile &screen, QString &message, int expectedWidth,
                int expectedHeight)
{
    const QString screenPath = screen.fileName();
    QFile bitmap(bitmapPath);
    if (!bitmap.open(QIODevice::ReadOnly)) {
        message = QCoreApplication::translate(Context, "Can't open screen file:%1!").arg(bitmapPath);
        return false;
    }
    unsigned char fileHeader[14];
    unsigned char infoHeader[40];
    // The two bytes 'B' 'M' read as a little-endian word give 0x4D42.
    if (bitmap.read(reinterpret_cast<char *>(fileHeader), 14) != 14 || le16(fileHeader) != 0x4D42) {
        message = formatMessage();
        return false;
    }
    const uint32_t pixelOffset = le32(fileHeader + 10);
    // Of the 40-byte header, offset 14 holds the bits per pixel, 16 the compression and 32 the
    // number of palette colours. Only 24, 0 and 0 pass, as the loop below takes three plain bytes
    // per pixel.
    if (bitmap.read(reinterpret_cast<char *>(infoHeader), 40) != 40 || le16(infoHeader + 14) != 24
        || le32(infoHeader + 32) != 0 || le32(infoHeader + 16) != 0) {
        message = formatMessage();
        return false;
    }
    const int32_t width = int32_t(le32(infoHeader + 4));
    const int32_t height = int32_t(le32(infoHeader + 8));
    // The size check runs only when both expected values are given; a single 0 switches it off for
    // both.
    if (expectedWidth != 0 && expectedHeight != 0) {
        if (width != expectedWidth) {
            message = QCoreApplication::translate(Context, "bmp file width isn't correct,must be %1 pixels!")
                              .arg(expectedWidth);
            return false;
        }
        if (height != expectedHeight) {
            message = QCoreApplication::translate(Context, "bmp file height isn't correct,must be %1 pixels!")
                              .arg(expectedHeight);
            return false;
        }
    }
    // A size read from the file bounds every allocation and offset below.
    if (width > MaxScreenSide || height > MaxScreenSide || width < -MaxScreenSide || height < -MaxScreenSide) {
        message = formatMessage();
        return false;
    }

    if (!screen.open()) {
        message = QCoreApplication::translate(Context, "Can't write screen file:%1!").arg(screenPath);
        return false;
    }
    // Without this floor a negative width would become a huge size_t in the buffer sizes below.
    const int64_t pixels = width > 0 ? width : 0;
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 *
    // 4 gives 16.
    const int64_t stride = (pixels * 3 + 3) / 4 * 4;
    std::vector<unsigned char> row(static_cast<size_t>(stride));
    std::vector<unsigned char> out(static_cast<size_t>(pixels * 2));
    // The bitmap stores its bottom row first, so counting down from the last stored row writes the
    // top row first.
    for (int64_t r = int64_t(height) - 1; r >= 0 && pixels > 0; --r) {
        if (!bitmap.seek(qint64(pixelOffset) + r * stride)
            || bitmap.read(reinterpret_cast<char *>(row.data()), pixels * 3) != pixels * 3) {
            // The file ends before its pixel rows do.
            screen.cancel();
            message = formatMessage();
            return false;
        }
        for (int64_t x = 0; x < pixels; ++x) {
            const unsigned char *bgr = row.data() + 3 * x;
            // Keeps the upper 5, 6 and 5 bits of red, green and blue. Red 255, green 128, blue 0
            // gives 0xF800 + 0x0400 = 0xFC00, written as the bytes 00 FC.
            const uint16_t word = uint16_t(((bgr[2] >> 3) << 11) | ((bgr[1] >> 2) << 5) | (bgr[0] >> 3));
            out[size_t(2 * x)] = uint8_t(word);
            out[size_t(2 * x + 1)] = uint8_t(word >> 8);
        }
        // A failed write only ends the loop; what the caller learns is decided by commit() below.
        if (!screen.write(reinterpret_cast<const char *>(out.data()), qint64(out.size())))
            break;
    }
    if (!screen.commit()) {
        message = QCoreApplication::translate(Context, "Can't write screen file:%1!").arg(screenPath);
        return false;
    }
    return true;
}
