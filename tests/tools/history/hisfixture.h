// Test-side writer of history data files: builds the bytes of a file from
// its columns and records as the panel lays them out.
#ifndef HISFIXTURE_H
#define HISFIXTURE_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <cstring>

namespace hisfixture {

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray leFloat(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    return le32(bits);
}

// A double as one little-endian 64-bit number.
inline QByteArray leDouble(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    QByteArray b(8, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

inline QByteArray text(const QByteArray &t)
{
    return le32(quint32(t.size())) + t;
}

struct Column {
    QByteArray name;
    quint8 type;
    quint32 size;
    QByteArray caption; // written only in version 1.2 files
};

inline QByteArray tag(const char *t)
{
    QByteArray b(t);
    b.resize(16, '\0');
    return b;
}

inline QByteArray header(const char *tagText, const QList<Column> &columns)
{
    const bool captions = qstrcmp(tagText, "ZQHisdat1.2") == 0;
    QByteArray out = tag(tagText) + le32(quint32(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        out += le32(quint32(i));
    for (const Column &c : columns) {
        out += text("rec." + c.name) + text(c.name) + char(c.type) + le32(c.size);
        if (captions)
            out += text(c.caption);
    }
    return out;
}

inline QByteArray record(quint32 time, quint32 usec, quint16 kind, const QByteArray &payload)
{
    return le32(time) + le32(usec) + le16(kind) + le16(quint16(payload.size())) + payload;
}

// A change entry: column index and the column's value.
inline QByteArray change(quint16 column, const QByteArray &value)
{
    return le16(column) + value;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 2010-01-01 00:00:00 UTC.
constexpr quint32 kT0 = 1262304000u;

// Version 1.2: short, double, bit, string(8), array(3); full and change
// records, a record naming a column out of range, a record of unknown kind,
// a short full record, then zero-filled space.
inline QByteArray mixedFile()
{
    const QList<Column> cols = {
        { "Temp", 4, 2, "Temperature, inner" },
        { "Press", 10, 8, "Pressure" },
        { "Run", 1, 1, "Running" },
        { "Batch", 11, 8, "Batch \"id\"" },
        { "Raw", 12, 3, "Raw" },
    };
    QByteArray batch("AB");
    batch.resize(8, '\0');
    QByteArray full = le16(quint16(-12)) + leDouble(1234.5) + char(1) + batch + QByteArray("\x01\x02\x03", 3);
    QByteArray comma("x,y");
    comma.resize(8, '\0');
    QByteArray out = header("ZQHisdat1.2", cols);
    out += record(kT0, 5, 1, full);
    out += record(kT0 + 61, 250000, 0, change(0, le16(7)));
    out += record(kT0 + 3600, 0, 0, QByteArray());
    out += record(kT0 + 3601, 1, 0, change(2, QByteArray(1, '\0')) + change(9, le16(1)));
    out += record(kT0 + 3602, 2, 5, change(0, le16(99)));
    out += record(kT0 + 86399, 999999, 0, change(3, comma) + change(1, leDouble(-0.004)));
    out += record(kT0 + 86400, 3, 1, full.left(5));
    out += record(kT0 + 86401, 4, 0, change(0, le16(quint16(-32768))) + change(1, leDouble(2.0))
                                             + change(2, QByteArray(1, '\1')) + change(3, batch));
    out += QByteArray(24, '\0');
    out += record(kT0 + 90000, 0, 0, QByteArray());
    return out;
}

// Version 1.1: char, uchar, ushort, long, ulong, float; the file is cut in
// the middle of its last record.
inline QByteArray plainFile()
{
    const QList<Column> cols = {
        { "c", 2, 1, {} }, { "uc", 3, 1, {} }, { "us", 5, 2, {} },
        { "l", 6, 4, {} }, { "ul", 7, 4, {} }, { "f", 9, 4, {} },
    };
    auto full = [](char c, char uc, quint16 us, qint32 l, quint32 ul, float f) {
        return QByteArray(1, c) + QByteArray(1, uc) + le16(us) + le32(quint32(l)) + le32(ul) + leFloat(f);
    };
    QByteArray out = header("ZQHisdat1.1", cols);
    out += record(kT0 + 43200, 0, 1, full(char(0xFF), char(0xFF), 65535, -2, 4294967295u, 2.5f));
    out += record(kT0 + 43201, 10, 1, full(127, 0, 0, 2147483647, 0, -1.0f / 3));
    out += record(kT0 + 43202, 20, 1, full(1, 2, 3, 4, 5, 6.0f)).left(20);
    return out;
}

} // namespace hisfixture

#endif
