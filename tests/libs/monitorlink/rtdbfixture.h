// Helpers of the database-image tests: a working folder of its own (the
// image logs to "log/zqrun.log" and reads "conffile/rtdb.bin" relative to
// it), "rtdb.xml" texts and a writer of "rtdb.bin".
#ifndef RTDBFIXTURE_H
#define RTDBFIXTURE_H

#include "rtdbimage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace rtdbfixture {

// Builds inputs for the image tests and turns what was loaded into byte strings that a test can
// compare. XML text is written to disk and loaded into the shared list behind rtdb_databases(),
// which loadOne clears first, so pointers from an earlier load must not be kept. Binary input is
// put together by chaining Bin calls, which append to one buffer in call order.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray rtdbXml(const QByteArray &databases, const char *encoding = "UTF-8")
{
    // Only the declaration names the encoding; databases is not converted, so the caller passes
    // bytes already in it.
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n<rtdbs>\n" + databases + "\n</rtdbs>\n";
}

// Loads one database "db" with the given body from rtdb.xml in dir.
inline rtdb_database_t *loadOne(const QTemporaryDir &dir, const QByteArray &body)
{
    rtdb_free_all();
    const QString path = dir.filePath("rtdb.xml");
    if (!writeFile(path, rtdbXml("<rtdb name=\"db\">" + body + "</rtdb>")))
        return nullptr;
    if (!rtdb_load_xml(QFile::encodeName(path).toStdString()) || rtdb_databases().empty())
        return nullptr;
    // The list keeps ownership, so the caller must not delete the result.
    return rtdb_databases().front().get();
}

// Gives null for an unknown name, which place and text accept and report as "missing".
inline rtdb_data_t *var(rtdb_database_t *db, const char *name)
{
    for (auto &v : db->variables)
        if (v->name == name)
            return v.get();
    return nullptr;
}

// Address of a variable as "offset+length" or "offset/mask/shift".
inline QByteArray place(const rtdb_data_t *v)
{
    if (!v)
        return "missing";
    // Mask is in hex without a prefix: offset 4, mask 0x80, shift 7 gives "4/80/7".
    if (v->bitAddr)
        return QByteArray::number(v->bitAddr->offset) + "/" + QByteArray::number(v->bitAddr->mask, 16)
            + "/" + QByteArray::number(v->bitAddr->shift);
    if (v->addr)
        return QByteArray::number(v->addr->offset) + "+" + QByteArray::number(v->addr->length);
    return "none";
}

inline QByteArray text(const rtdb_data_t *v)
{
    if (!v)
        return "missing";
    std::optional<std::string> t = rtdb_value_text(*v);
    return t ? QByteArray::fromStdString(*t) : QByteArray("<none>");
}

// Writer of "rtdb.bin".
struct Bin {
    QByteArray b;
    Bin &u32(quint32 v)
    {
        char x[4];
        qToLittleEndian(v, x);
        // The explicit length keeps zero bytes: 1 is stored as 01 00 00 00.
        b += QByteArray(x, 4);
        return *this;
    }
    Bin &u8(quint8 v)
    {
        b += char(v);
        return *this;
    }
    Bin &raw(const QByteArray &x)
    {
        b += x;
        return *this;
    }
    // The length counts the closing zero byte: "db" is stored as length 3, then 'd', 'b', 0.
    Bin &str(const QByteArray &s) { return u32(quint32(s.size() + 1)).raw(s + '\0'); }
    Bin &tag(const char *t)
    {
        QByteArray x(t);
        // Pads short tags with zeros and cuts longer ones, so a tag takes 16 bytes.
        x.resize(16, '\0');
        return raw(x);
    }
    Bin &db(const QByteArray &name, const QByteArray &block)
    {
        return str(name).u8(1).u32(0).u32(quint32(block.size())).u32(1024).u32(quint32(block.size())).raw(block);
    }
    Bin &var(const QByteArray &name, quint8 type, quint32 offset, quint32 length, const QByteArray &init = {})
    {
        str(name).u8(type).u32(quint32(init.size())).u8(0).raw(init);
        return u32(offset).u32(length);
    }
    Bin &bit(const QByteArray &name, quint32 offset, quint32 bits, quint8 mask, quint8 shift)
    {
        // The bit count goes in twice, first cut to one byte, then as 32 bits.
        return str(name).u8(1).u32(1).u8(quint8(bits)).u8(0).u32(offset).u32(bits).u8(mask).u8(shift).u8(0).u8(0);
    }
    Bin &end() { return u32(0xFFFFFFFFu); }
};

} // namespace rtdbfixture

#endif
