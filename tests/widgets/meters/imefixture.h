// Files of the Chinese input written by the tests: a small syllable table,
// phrase files in the tables' own layout, table methods, the GUI library's
// configuration and its control-button bitmap.
#ifndef IMEFIXTURE_H
#define IMEFIXTURE_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>

namespace imefixture {

// Syllable keys of the table below: 300 filler syllables (letters without
// a real syllable of the tests), then the test's own, so that their keys
// need the ninth bit.
enum Key { A = 301, AI, GUO, O, REN, XI, XIAN, XIANG, ZA, ZHA, ZHONG, ZHOU, ZI };

inline QByteArray pinyinMap()
{
    QByteArray map;
    const char fillers[] = "bcdefhjklmnp";
    for (int i = 0; i < 300; ++i)
        map += QByteArray(1, fillers[i / 25]) + "q" + char('a' + i % 25) + " filler\n";
    for (const char *s : {"a", "ai", "guo", "o", "ren", "xi", "xian", "xiang", "za", "zha", "zhong", "zhou", "zi"})
        map += QByteArray(s) + " " + QByteArray(s).toUpper() + "\n";
    return map;
}

struct Phrase {
    QByteArray text; // GB2312, two bytes a character
    int frequency;
};

struct Record {
    QList<int> keys;
    QList<Phrase> phrases;
};

inline QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

inline QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

inline QByteArray record(const Record &r)
{
    QByteArray out;
    out += char(r.keys.size());
    out += char(r.phrases.size());
    int hi = 0;
    for (int i = 0; i < r.keys.size(); ++i)
        hi |= ((r.keys[i] >> 8) & 1) << i;
    out += char(hi);
    for (int k : r.keys)
        out += char(k & 0xFF);
    for (const Phrase &p : r.phrases)
        out += p.text + char(p.frequency);
    return out;
}

// A phrase file: 409 groups of the records whose first key is the group's,
// in the given order, then the size word.
inline QByteArray phraseFile(const QList<Record> &records)
{
    QByteArray body;
    for (int k = 1; k <= 409; ++k) {
        QByteArray group;
        int count = 0;
        for (const Record &r : records) {
            if (r.keys.value(0) == k) {
                group += record(r);
                ++count;
            }
        }
        body += le16(count) + group;
    }
    return body + le32(quint32(body.size()));
}

const QByteArray kZhong = "\xD6\xD0", kZhong2 = "\xD6\xD3", kGuo = "\xB9\xFA", kGuo2 = "\xB9\xFD",
                 kRen = "\xC8\xCB", kXian = "\xCF\xC8", kXiang = "\xCF\xEB", kXi = "\xCE\xF7", kZha = "\xD4\xFA";

// Twelve phrases of "a" from the most frequent down.
inline QList<Phrase> manyA()
{
    QList<Phrase> out;
    for (int i = 0; i < 12; ++i)
        out << Phrase{QByteArray("\xB0") + char(0xA1 + i), 12 - i};
    return out;
}

inline QList<Record> systemPhrases()
{
    return {
        {{ZHONG}, {{kZhong, 8}, {kZhong2, 9}}},
        {{ZHONG, GUO}, {{kZhong + kGuo, 3}}},
        {{GUO}, {{kGuo, 4}, {kGuo2, 2}}},
        {{REN}, {{kRen, 2}}},
        {{XIAN}, {{kXian, 1}}},
        {{XIANG}, {{kXiang, 1}}},
        {{XI}, {{kXi, 1}}},
        {{ZHA}, {{kZha, 1}}},
        {{A}, manyA()},
    };
}

inline bool write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table method's file: the 416-byte header ("CCEGB", the item count at
// 76, the phrase count at 400) and its items.
inline QByteArray tableFile(quint32 items, quint32 phrases, const char *magic = "CCEGB")
{
    QByteArray header(416, '\0');
    std::memcpy(header.data(), magic, std::strlen(magic));
    const QByteArray count = le32(items), phrase = le32(phrases);
    std::memcpy(header.data() + 76, count.constData(), 4);
    std::memcpy(header.data() + 400, phrase.constData(), 4);
    return header + QByteArray(int(items) * 12, 'i');
}

// A 32 by 32 Windows bitmap of 24 bits.
inline QByteArray buttonBitmap()
{
    const int w = 32, h = 32, stride = w * 3;
    QByteArray pixels(stride * h, '\x40');
    QByteArray file = "BM" + le32(quint32(54 + pixels.size())) + le32(0) + le32(54);
    file += le32(40) + le32(w) + le32(h) + le16(1) + le16(24) + le32(0) + le32(quint32(pixels.size())) + le32(0)
        + le32(0) + le32(0) + le32(0);
    return file + pixels;
}

// The input's files in dir: the pinyin tables, a table method "wubi" and
// the configuration (returned) naming them and the button bitmap.
inline QString writeInput(const QString &dir, int tables = 1, const QByteArray &extra = QByteArray())
{
    write(dir + "/pinyin.map", pinyinMap());
    write(dir + "/sysphrase.tab", phraseFile(systemPhrases()));
    write(dir + "/wubi.tab", tableFile(2, 0));
    write(dir + "/ctrl.bmp", buttonBitmap());
    QByteArray config = "[imeinfo]\nimetabpath=" + QFile::encodeName(dir) + "/\nimenumber="
        + QByteArray::number(tables) + "\n";
    for (int i = 0; i < tables; ++i)
        config += "ime" + QByteArray::number(i) + "=wubi\n";
    config += extra + "[bitmapinfo]\npath=" + QFile::encodeName(dir) + "\nIMEctrlbtn=ctrl.bmp\n";
    write(dir + "/MiniGUI.cfg", config);
    return dir + "/MiniGUI.cfg";
}

} // namespace imefixture

#endif
