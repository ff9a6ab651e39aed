// Writer of small Windows bitmap files for the tests of the GUI library
// stand-in and of the programs drawn with it.
#ifndef BMPFIXTURE_H
#define BMPFIXTURE_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtEndian>

namespace bmpfixture {

inline QByteArray le(quint32 v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(v >> (8 * i));
    return out;
}

// A bitmap of width x height pixels 0x00RRGGBB, given row by row from the
// top, written with the depth (24 or 32; 8 uses the pixels as palette
// indexes into palette), bottom-up unless topDown.
inline QByteArray bmp(int width, int height, const QList<quint32> &pixels, int depth = 24, bool topDown = false,
                      const QList<quint32> &palette = {})
{
    const int stride = (width * depth + 31) / 32 * 4;
    QByteArray bits;
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const quint32 p = pixels.value(y * width + x);
            if (depth == 8)
                row += char(p);
            else
                row += char(p) + QByteArray(1, char(p >> 8)) + QByteArray(1, char(p >> 16))
                    + (depth == 32 ? QByteArray(1, '\0') : QByteArray());
        }
        row.resize(stride, '\0');
        bits += row;
    }
    QByteArray pal;
    for (quint32 c : palette)
        pal += le(c, 4);
    const quint32 offset = 14 + 40 + quint32(pal.size());
    QByteArray out = "BM" + le(offset + quint32(bits.size()), 4) + le(0, 4) + le(offset, 4);
    out += le(40, 4) + le(quint32(width), 4) + le(quint32(topDown ? -height : height), 4) + le(1, 2)
        + le(quint32(depth), 2) + le(0, 4) + le(quint32(bits.size()), 4) + le(2835, 4) + le(2835, 4)
        + le(quint32(palette.size()), 4) + le(0, 4);
    return out + pal + bits;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace bmpfixture

#endif
