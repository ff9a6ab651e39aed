// Writers of the runtime configuration files that the module collector
// reads, "device.bin" and "widgetfile.bin", in every tag version; tests
// build a project's files with them.
#ifndef CONFIGFILES_H
#define CONFIGFILES_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>

namespace configfiles {

// Builder of the configuration files' binary form.
struct Bin {
    // Collects the bytes written so far. The writers return the builder itself, so calls can be
    // chained in file order.
    QByteArray b;
    // Pads the tag with zero bytes to 16; a longer one would be cut there.
    Bin &tag(const char *t)
    {
        QByteArray x(t);
        x.resize(16, '\0');
        b += x;
        return *this;
    }
    Bin &i32(qint32 v)
    {
        char x[4];
        qToLittleEndian(v, x);
        b += QByteArray(x, 4);
        return *this;
    }
    Bin &u16(quint16 v)
    {
        char x[2];
        qToLittleEndian(v, x);
        b += QByteArray(x, 2);
        return *this;
    }
    Bin &u8(quint8 v)
    {
        b += char(v);
        return *this;
    }
    // The length counts the closing zero byte: "t1" is written as 3 and three bytes, an empty text
    // as 1 and a single zero.
    Bin &text(const QByteArray &t) { return i32(qint32(t.size() + 1)).raw(t + '\0'); }
    // Stands where a text's length would be. Those are at least 1, so -1 cannot be taken for one.
    Bin &end() { return i32(-1); }
    Bin &raw(const QByteArray &x)
    {
        b += x;
        return *this;
    }
    // An optional pair: the second text only after a non-empty first.
    Bin &pair(const QByteArray &first, const QByteArray &second = {})
    {
        text(first);
        return first.isEmpty() ? *this : text(second);
    }
};

// Appends one device record only; the caller writes the file tag first and passes the version that
// matches it.
inline void device(Bin &f, int version, const QByteArray &name, const QByteArray &driver, const QList<QByteArray> &vars)
{
    f.text(name).text("t1").text("t2").text("t3").text("t4").pair("x", "y");
    if (version >= 13)
        f.pair("");
    f.text(driver);
    for (const QByteArray &v : vars) {
        f.text(v).text("addr").pair("").pair("p", "q").u8(3);
        // The field after each variable depends on the version: four bytes from 14 on, one byte
        // for 11 to 13, nothing before.
        if (version >= 14)
            f.i32(70000);
        else if (version >= 11)
            f.u8(7);
    }
    f.end();
}

inline void linkHead(Bin &f, int version, const QByteArray &name, const QByteArray &partner, const QByteArray &type)
{
    f.text(name).i32(1).i32(2).pair("");
    if (version >= 12)
        f.pair("a", "b");
    f.u8(9).text(partner).text("other").text(type);
}

inline void widget(Bin &f, const QByteArray &name, const QByteArray &cls)
{
    f.text(name).text(cls);
    // The explicit size is needed because the value contains zero bytes, at which a plain literal
    // would end.
    f.text("left").u8(6).i32(4).raw(QByteArray("\x0a\0\0\0", 4));
    // Unlike text(), the length here is that of the bare value, 3 for "abc", with no zero byte
    // added.
    f.text("caption").u8(11).i32(3).raw("abc");
    f.end();
    f.text("on click").end();
    f.end();
}

inline void window(Bin &f, int version, const QByteArray &name, const QList<QByteArray> &classes)
{
    f.text(name).text("title");
    if (version >= 1)
        f.i32(11);
    if (version >= 2)
        f.i32(0x123456);
    if (version >= 3)
        f.u8(1);
    f.i32(800).i32(480);
    int n = 0;
    // The running number keeps names distinct even for equal classes: window "main" gets
    // "main_w0", "main_w1" and so on.
    for (const QByteArray &c : classes)
        widget(f, name + "_w" + QByteArray::number(n++), c);
    f.end();
}

inline QByteArray widgetFile(int version, const QList<QPair<QByteArray, QList<QByteArray>>> &windows)
{
    // The version is the index into this table, so it must lie between 0 and 4; 4 selects "WIDGET
    // 1.04".
    static const char *const tags[] = { "WIDGET 1.0", "WIDGET 1.01", "WIDGET 1.02", "WIDGET 1.03", "WIDGET 1.04" };
    Bin f;
    f.tag(tags[version]);
    if (version == 4)
        f.i32(0);
    // No end marker follows the last window; the data simply stops there.
    for (const auto &w : windows)
        window(f, version, w.first, w.second);
    return f.b;
}

} // namespace configfiles

#endif
