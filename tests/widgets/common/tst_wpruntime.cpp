// The property accessors every runtime block reads a screen's values
// through. Each takes the property's type from its caller, as the widget's
// design-time table declares it, and reads only the value pointer of the
// record at that type's width: a value stored in exactly its width's bytes
// (zq_widget_set_bytes) is read without a byte past it, which the
// sanitizers would see, and the bytes beside a narrower value never count;
// a value a block keeps only part of is still read at its whole width.
#include "declaredruns.h"
#include "wpruntime.h"

#include <QTest>

#include <cstring>

namespace {

// A record of the given type word holding exactly these bytes.
hmi_widget_prop_t *record(hmi_widget_t *w, const char *type, const QByteArray &bytes, const char *name = "p")
{
    return zq_widget_set_bytes(w, name, type, bytes.constData(), int(bytes.size()));
}

const char *typeWord(int type)
{
    static const char *const words[] = {"ulong", "long", "float", "ushort", "short", "uchar", "char", "string"};
    return words[type];
}

// What the accessor of the type gives, widened to 64 bits (a float as the
// bits of its number, a text as its length).
qint64 typedRead(hmi_widget_t *w, int type, const char *name)
{
    switch (wp_type_t(type)) {
    case WP_ULONG:
        return wp_prop_ulong(w, name);
    case WP_LONG:
        return wp_prop_long(w, name);
    case WP_FLOAT: {
        const float f = wp_prop_float(w, name);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    case WP_USHORT:
        return wp_prop_ushort(w, name);
    case WP_SHORT:
        return wp_prop_short(w, name);
    case WP_UCHAR:
        return wp_prop_uchar(w, name);
    case WP_CHAR:
        return wp_prop_char(w, name);
    case WP_STRING: {
        const char *text = wp_prop_string(w, name);
        return text ? qint64(std::strlen(text)) : -1;
    }
    }
    return -2;
}

// The low byte of the value, as a block that keeps no more of it reads it.
uint8_t lowByte(hmi_widget_t *w, int type, const char *name)
{
    switch (wp_type_t(type)) {
    case WP_ULONG:
        return uint8_t(wp_prop_ulong(w, name));
    case WP_LONG:
        return uint8_t(wp_prop_long(w, name));
    case WP_FLOAT:
        return uint8_t(wp_prop_word(w, name, WP_FLOAT, 0));
    case WP_USHORT:
        return uint8_t(wp_prop_ushort(w, name));
    case WP_SHORT:
        return uint8_t(wp_prop_short(w, name));
    default:
        return 0;
    }
}

} // namespace

class TestWpRuntime : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void numberAtItsWidth_data();
    void numberAtItsWidth();
    void narrowValueAmongOtherBytes_data();
    void narrowValueAmongOtherBytes();
    void partOfValueKeptIsReadWhole_data();
    void partOfValueKeptIsReadWhole();
    void missingPropertyGivesTheNeutralValue_data();
    void missingPropertyGivesTheNeutralValue();
    void textUpToItsZero_data();
    void textUpToItsZero();
    void textRewrittenIsReadAnew();
    void tableOfNamesWithTypes();
    void storeAtTheDeclaredWidth_data();
    void storeAtTheDeclaredWidth();
    void storeIntoValueOfExactlyItsWidth_data();
    void storeIntoValueOfExactlyItsWidth();

private:
    hmi_widget_t *m_widget = nullptr;
};

void TestWpRuntime::init()
{
    static const widget_class_ops ops = {nullptr, nullptr, nullptr, nullptr, nullptr};
    hmi_register_widget_class("probe", &ops);
    m_widget = zq_widget_new("probe", "w", nullptr, 0, 0, 9, 9);
    QVERIFY(m_widget);
}

void TestWpRuntime::cleanup()
{
    zq_widget_free(m_widget);
    m_widget = nullptr;
}

void TestWpRuntime::numberAtItsWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("word");      // wp_prop_word
    QTest::addColumn<qint64>("typed");   // the type's own accessor

    QTest::newRow("ulong") << int(WP_ULONG) << QByteArray("\x78\x56\x34\x12", 4) << 0x12345678u << qint64(0x12345678);
    QTest::newRow("ulong all ones") << int(WP_ULONG) << QByteArray("\xff\xff\xff\xff", 4) << 0xffffffffu
                                    << qint64(0xffffffffu);
    QTest::newRow("long least") << int(WP_LONG) << QByteArray("\0\0\0\x80", 4) << 0x80000000u
                                << qint64(INT32_MIN);
    QTest::newRow("long -1") << int(WP_LONG) << QByteArray("\xff\xff\xff\xff", 4) << 0xffffffffu << qint64(-1);
    QTest::newRow("float 1") << int(WP_FLOAT) << QByteArray("\0\0\x80\x3f", 4) << 0x3f800000u << qint64(0x3f800000);
    QTest::newRow("float keeps a NaN's bits") << int(WP_FLOAT) << QByteArray("\x01\0\xc0\x7f", 4) << 0x7fc00001u
                                              << qint64(0x7fc00001);
    QTest::newRow("ushort") << int(WP_USHORT) << QByteArray("\xfe\xff", 2) << 0xfffeu << qint64(0xfffe);
    QTest::newRow("ushort high bit") << int(WP_USHORT) << QByteArray("\0\x80", 2) << 0x8000u << qint64(0x8000);
    QTest::newRow("short keeps its sign") << int(WP_SHORT) << QByteArray("\xfe\xff", 2) << 0xfffffffeu << qint64(-2);
    QTest::newRow("short least") << int(WP_SHORT) << QByteArray("\0\x80", 2) << 0xffff8000u << qint64(-32768);
    QTest::newRow("short most") << int(WP_SHORT) << QByteArray("\xff\x7f", 2) << 0x7fffu << qint64(32767);
    QTest::newRow("uchar") << int(WP_UCHAR) << QByteArray("\x80", 1) << 0x80u << qint64(0x80);
    QTest::newRow("uchar all ones") << int(WP_UCHAR) << QByteArray("\xff", 1) << 0xffu << qint64(0xff);
    QTest::newRow("char keeps its sign") << int(WP_CHAR) << QByteArray("\x80", 1) << 0xffffff80u << qint64(-128);
    QTest::newRow("char most") << int(WP_CHAR) << QByteArray("\x7f", 1) << 0x7fu << qint64(127);
}

// A value stored in exactly the bytes of its type.
void TestWpRuntime::numberAtItsWidth()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QFETCH(uint, word);
    QFETCH(qint64, typed);
    QVERIFY(record(m_widget, typeWord(type), bytes));
    QCOMPARE(wp_prop_word(m_widget, "p", wp_type_t(type), 77), uint32_t(word));
    QCOMPARE(typedRead(m_widget, type, "p"), typed);
    QCOMPARE(wp_type_size(wp_type_t(type)), size_t(bytes.size()));
}

void TestWpRuntime::narrowValueAmongOtherBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("word");
    // The value's bytes are the first of the buffer, every other byte of
    // it is not zero.
    QTest::newRow("ushort") << int(WP_USHORT) << 0x1234u;
    QTest::newRow("short") << int(WP_SHORT) << 0x1234u;
    QTest::newRow("uchar") << int(WP_UCHAR) << 0x34u;
    QTest::newRow("char") << int(WP_CHAR) << 0x34u;
    QTest::newRow("ulong") << int(WP_ULONG) << 0xa5a51234u;
}

// What a value's neighbours hold never counts: the record's own type
// word and length are not looked at, only the declared type.
void TestWpRuntime::narrowValueAmongOtherBytes()
{
    QFETCH(int, type);
    QFETCH(uint, word);
    QVERIFY(record(m_widget, "string", QByteArray("\x34\x12\xa5\xa5\xa5\xa5\xa5\0", 8)));
    QCOMPARE(wp_prop_word(m_widget, "p", wp_type_t(type), 0), uint32_t(word));
}

void TestWpRuntime::partOfValueKeptIsReadWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ulong") << int(WP_ULONG) << QByteArray("\x78\x56\x34\x12", 4);
    QTest::newRow("long") << int(WP_LONG) << QByteArray("\x78\x56\x34\x92", 4);
    QTest::newRow("float") << int(WP_FLOAT) << QByteArray("\x78\x56\x34\x42", 4);
    QTest::newRow("ushort") << int(WP_USHORT) << QByteArray("\x78\x56", 2);
    QTest::newRow("short") << int(WP_SHORT) << QByteArray("\x78\xd6", 2);
}

// A block that keeps only the low byte of a value (the low 16 bits of a
// count, say) reads its last byte all the same, as its type's width asks,
// also where an optimising compiler would read only the byte kept: that
// byte lies on a page that cannot be read, which lets the first read in
// and counts it.
void TestWpRuntime::partOfValueKeptIsReadWhole()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QCOMPARE(zq_strict_records(1), 1);
    hmi_widget_t *w = zq_widget_new("probe", "strict", nullptr, 0, 0, 9, 9);
    hmi_widget_prop_t *p = w ? record(w, typeWord(type), bytes) : nullptr;
    strictprobe::Tripwires wires;
    const int lastByte = declaredruns::cutRecord(p, int(bytes.size()), int(bytes.size()) - 1, wires);
    uint8_t kept = 0;
    wires.watch([&] { kept = lowByte(w, type, "p"); });
    const bool reached = wires.reached(lastByte);
    zq_widget_free(w);
    zq_strict_records(-1);
    QVERIFY(lastByte >= 0);
    QVERIFY(reached);
    QCOMPARE(kept, uint8_t(bytes.at(0)));
}

void TestWpRuntime::missingPropertyGivesTheNeutralValue_data()
{
    QTest::addColumn<int>("type");
    for (int type = WP_ULONG; type <= WP_STRING; ++type)
        QTest::newRow(typeWord(type)) << type;
}

void TestWpRuntime::missingPropertyGivesTheNeutralValue()
{
    QFETCH(int, type);
    QCOMPARE(typedRead(m_widget, type, "missing"), type == WP_STRING ? qint64(-1) : qint64(0));
    QCOMPARE(wp_prop_word(m_widget, "missing", wp_type_t(type), 0xabcdu), 0xabcdu);
    QVERIFY(!wp_prop_has(m_widget, "missing"));
    QVERIFY(!wp_prop_value(m_widget, "missing"));
    // A text property has no number: its word is the neutral value.
    QVERIFY(record(m_widget, "string", QByteArray("12", 3)));
    QCOMPARE(wp_prop_word(m_widget, "p", WP_STRING, 9u), 9u);
    QVERIFY(wp_prop_has(m_widget, "p"));
}

void TestWpRuntime::textUpToItsZero_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("name ending its buffer") << QByteArray("plant.pump", 11) << QByteArray("plant.pump");
    QTest::newRow("bytes past the end") << QByteArray("ab\0cd", 6) << QByteArray("ab");
    QTest::newRow("empty") << QByteArray(1, '\0') << QByteArray();
    QTest::newRow("every other byte high") << QByteArray("\xff\xfe\x80\x01", 5) << QByteArray("\xff\xfe\x80\x01");
}

void TestWpRuntime::textUpToItsZero()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QVERIFY(record(m_widget, "string", bytes));
    const char *got = wp_prop_string(m_widget, "p");
    QVERIFY(got);
    QCOMPARE(QByteArray(got), text);
}

// A binding whose text the screen rewrites is read anew: the accessor
// keeps nothing of the record it read before.
void TestWpRuntime::textRewrittenIsReadAnew()
{
    QVERIFY(zq_widget_set_string(m_widget, "p", "plant.pump"));
    QCOMPARE(QByteArray(wp_prop_string(m_widget, "p")), QByteArray("plant.pump"));
    QVERIFY(zq_widget_set_string(m_widget, "p", "plant.tank.level.upper.limit.of.the.second.vessel.on.the.left"));
    QCOMPARE(QByteArray(wp_prop_string(m_widget, "p")),
             QByteArray("plant.tank.level.upper.limit.of.the.second.vessel.on.the.left"));
    QVERIFY(zq_widget_remove_property(m_widget, "p"));
    QVERIFY(!wp_prop_string(m_widget, "p"));
}

// A table of names with their types fills a block at each one's width;
// the words of missing properties keep their neutral values.
void TestWpRuntime::tableOfNamesWithTypes()
{
    QVERIFY(record(m_widget, "ulong", QByteArray("\x01\x02\x03\x04", 4), "colour"));
    QVERIFY(record(m_widget, "ushort", QByteArray("\xff\xff", 2), "rows"));
    QVERIFY(record(m_widget, "char", QByteArray("\xfe", 1), "place"));
    QVERIFY(record(m_widget, "float", QByteArray("\0\0\x20\x41", 4), "limit"));
    const wp_prop_decl_t props[] = {{"colour", WP_ULONG}, {"rows", WP_USHORT}, {"absent", WP_ULONG},
                                    {"place", WP_CHAR},   {"limit", WP_FLOAT}, {"colour", WP_STRING}};
    uint32_t block[] = {11, 12, 13, 14, 15, 16};
    wp_prop_words(m_widget, props, 6, block);
    QCOMPARE(block[0], 0x04030201u);
    QCOMPARE(block[1], 0xffffu);
    QCOMPARE(block[2], 13u);
    QCOMPARE(block[3], 0xfffffffeu);
    QCOMPARE(block[4], 0x41200000u);
    QCOMPARE(block[5], 16u);
}

void TestWpRuntime::storeAtTheDeclaredWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("after");
    // A buffer of eight bytes, 0xa5 each, takes 0x12345678.
    QTest::newRow("ulong") << int(WP_ULONG) << QByteArray("\x78\x56\x34\x12\xa5\xa5\xa5\xa5", 8);
    QTest::newRow("long") << int(WP_LONG) << QByteArray("\x78\x56\x34\x12\xa5\xa5\xa5\xa5", 8);
    QTest::newRow("float as its bits") << int(WP_FLOAT) << QByteArray("\x78\x56\x34\x12\xa5\xa5\xa5\xa5", 8);
    QTest::newRow("ushort") << int(WP_USHORT) << QByteArray("\x78\x56\xa5\xa5\xa5\xa5\xa5\xa5", 8);
    QTest::newRow("short") << int(WP_SHORT) << QByteArray("\x78\x56\xa5\xa5\xa5\xa5\xa5\xa5", 8);
    QTest::newRow("uchar") << int(WP_UCHAR) << QByteArray("\x78\xa5\xa5\xa5\xa5\xa5\xa5\xa5", 8);
    QTest::newRow("char") << int(WP_CHAR) << QByteArray("\x78\xa5\xa5\xa5\xa5\xa5\xa5\xa5", 8);
    QTest::newRow("text untouched") << int(WP_STRING) << QByteArray("\xa5\xa5\xa5\xa5\xa5\xa5\xa5\xa5", 8);
}

// A store in place writes the declared type's bytes and no other.
void TestWpRuntime::storeAtTheDeclaredWidth()
{
    QFETCH(int, type);
    QFETCH(QByteArray, after);
    hmi_widget_prop_t *prop = record(m_widget, "string", QByteArray(8, '\xa5') + '\0');
    QVERIFY(prop);
    wp_prop_store(prop, wp_type_t(type), 0x12345678u);
    QCOMPARE(QByteArray(static_cast<const char *>(prop->value), 8), after);
    wp_prop_store(nullptr, wp_type_t(type), 1);
}

void TestWpRuntime::storeIntoValueOfExactlyItsWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("stored");
    QTest::addColumn<uint>("readBack");
    QTest::newRow("ulong") << int(WP_ULONG) << 0x01020304u << 0x01020304u;
    QTest::newRow("ulong all ones") << int(WP_ULONG) << 0xffffffffu << 0xffffffffu;
    QTest::newRow("ushort keeps its width") << int(WP_USHORT) << 0x01020304u << 0x0304u;
    QTest::newRow("short keeps its sign") << int(WP_SHORT) << 0xffff8000u << 0xffff8000u;
    QTest::newRow("uchar keeps its width") << int(WP_UCHAR) << 0x1ffu << 0xffu;
    QTest::newRow("char of a large word") << int(WP_CHAR) << 0x17fu << 0x7fu;
}

// Stored into a value of exactly its type's bytes and read back: nothing
// is written or read past them.
void TestWpRuntime::storeIntoValueOfExactlyItsWidth()
{
    QFETCH(int, type);
    QFETCH(uint, stored);
    QFETCH(uint, readBack);
    hmi_widget_prop_t *prop =
        record(m_widget, typeWord(type), QByteArray(int(wp_type_size(wp_type_t(type))), '\xa5'));
    QVERIFY(prop);
    wp_prop_store(prop, wp_type_t(type), stored);
    QCOMPARE(wp_prop_word(m_widget, "p", wp_type_t(type), 0), uint32_t(readBack));
}

QTEST_MAIN(TestWpRuntime)
#include "tst_wpruntime.moc"
