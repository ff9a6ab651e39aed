// Test-side writer of history data files for the Qt tests: the files of
// hiswriter.h as byte arrays.
#ifndef HISFIXTURE_H
#define HISFIXTURE_H

#include "hiswriter.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <vector>

namespace hisfixture {

inline QByteArray bytes(const hiswriter::Bytes &b)
{
    return QByteArray(b.data(), qsizetype(b.size()));
}

inline hiswriter::Bytes raw(const QByteArray &b)
{
    return hiswriter::Bytes(b.constData(), size_t(b.size()));
}

inline QByteArray le16(quint16 v)
{
    return bytes(hiswriter::le16(v));
}

inline QByteArray le32(quint32 v)
{
    return bytes(hiswriter::le32(v));
}

inline QByteArray leFloat(float f)
{
    return bytes(hiswriter::leFloat(f));
}

// A double as one little-endian 64-bit number.
inline QByteArray leDouble(double d)
{
    return bytes(hiswriter::leDouble(d));
}

inline QByteArray text(const QByteArray &t)
{
    return bytes(hiswriter::text(raw(t)));
}

struct Column {
    QByteArray name;
    quint8 type;
    quint32 size;
    QByteArray caption; // written only in version 1.2 files
};

inline QByteArray tag(const char *t)
{
    return bytes(hiswriter::padded(t, 16));
}

inline QByteArray header(const char *tagText, const QList<Column> &columns)
{
    std::vector<hiswriter::Column> cols;
    for (const Column &c : columns)
        cols.push_back({ raw(c.name), c.type, c.size, raw(c.caption) });
    return bytes(hiswriter::header(tagText, cols));
}

inline QByteArray record(quint32 time, quint32 usec, quint16 kind, const QByteArray &payload)
{
    return bytes(hiswriter::record(time, usec, kind, raw(payload)));
}

// A change entry: column index and the column's value.
inline QByteArray change(quint16 column, const QByteArray &value)
{
    return bytes(hiswriter::change(column, raw(value)));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 2010-01-01 00:00:00 UTC.
constexpr quint32 kT0 = hiswriter::kT0;

// Version 1.2: short, double, bit, string(8), array(3); full and change
// records, a record naming a column out of range, a record of unknown kind,
// a short full record, then zero-filled space.
inline QByteArray mixedFile()
{
    return bytes(hiswriter::mixedFile());
}

// Version 1.1: char, uchar, ushort, long, ulong, float; the file is cut in
// the middle of its last record.
inline QByteArray plainFile()
{
    return bytes(hiswriter::plainFile());
}

} // namespace hisfixture

#endif
