// The property accessors every runtime block reads a screen's values
// through, against records of any type word and length: a record holds
// exactly its bytes (zq_widget_set_bytes), so a read past them is a fault
// the sanitizers see.
#include "wpruntime.h"

#include <QTest>

namespace {

// A record of the given type word holding exactly these bytes.
hmi_widget_prop_t *record(hmi_widget_t *w, const char *type, const QByteArray &bytes)
{
    return zq_widget_set_bytes(w, "p", type, bytes.constData(), int(bytes.size()));
}

} // namespace

class TestWpRuntime : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void text_data();
    void text();
    void word_data();
    void word();
    void storedWordReadsBack_data();
    void storedWordReadsBack();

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

void TestWpRuntime::text_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isText");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("string ended in its record") << QByteArray("string") << QByteArray("plant.pump\0", 11) << true
                                                << QByteArray("plant.pump");
    QTest::newRow("string ended early") << QByteArray("string") << QByteArray("ab\0cd", 5) << true << QByteArray("ab");
    QTest::newRow("empty string") << QByteArray("string") << QByteArray("\0", 1) << true << QByteArray();
    QTest::newRow("any other type word is text") << QByteArray("font") << QByteArray("Sans\0", 5) << true
                                                 << QByteArray("Sans");
    // No end inside the record: the text runs past it, so there is none.
    QTest::newRow("string without end") << QByteArray("string") << QByteArray("plant.pump") << false << QByteArray();
    QTest::newRow("record of no length") << QByteArray("string") << QByteArray() << false << QByteArray();
    // A name a screen typed as a number holds no text, even where its
    // bytes happen to end in a zero.
    QTest::newRow("ulong") << QByteArray("ulong") << QByteArray("ab\0\0", 4) << false << QByteArray();
    QTest::newRow("uchar") << QByteArray("uchar") << QByteArray("\0", 1) << false << QByteArray();
    QTest::newRow("float") << QByteArray("float") << QByteArray("a\0\0\0", 4) << false << QByteArray();
    QTest::newRow("double") << QByteArray("double") << QByteArray("abcdefg\0", 8) << false << QByteArray();
}

void TestWpRuntime::text()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isText);
    QFETCH(QByteArray, expected);
    QVERIFY(record(m_widget, type.constData(), bytes));
    const char *got = wp_prop_text(m_widget, "p");
    QCOMPARE(got != nullptr, isText);
    if (got)
        QCOMPARE(QByteArray(got), expected);
    QVERIFY(!wp_prop_text(m_widget, "missing"));
    // As a name: the text, or the name of nothing where the record holds
    // none; a missing property is no name at all.
    const char *name = wp_prop_name(m_widget, "p");
    QVERIFY(name);
    QCOMPARE(QByteArray(name), isText ? expected : QByteArray());
    QVERIFY(!wp_prop_name(m_widget, "missing"));
}

void TestWpRuntime::word_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("expected");

    QTest::newRow("ulong") << QByteArray("ulong") << QByteArray("\x78\x56\x34\x12", 4) << 0x12345678u;
    QTest::newRow("float bits") << QByteArray("float") << QByteArray("\0\0\x80\x3f", 4) << 0x3f800000u;
    QTest::newRow("short keeps its sign") << QByteArray("short") << QByteArray("\xfe\xff", 2) << 0xfffffffeu;
    QTest::newRow("ushort") << QByteArray("ushort") << QByteArray("\xfe\xff", 2) << 0xfffeu;
    QTest::newRow("char keeps its sign") << QByteArray("char") << QByteArray("\x80", 1) << 0xffffff80u;
    QTest::newRow("uchar") << QByteArray("uchar") << QByteArray("\x80", 1) << 0x80u;
    // Records shorter than their type: only their own bytes are read.
    QTest::newRow("ulong of two bytes") << QByteArray("ulong") << QByteArray("\x34\x12", 2) << 0x1234u;
    QTest::newRow("ulong of eight bytes") << QByteArray("ulong") << QByteArray("\x01\0\0\0\xff\xff\xff\xff", 8) << 1u;
    // No 32-bit number: 0.
    QTest::newRow("double") << QByteArray("double") << QByteArray("\0\0\0\0\0\0\xf0\x3f", 8) << 0u;
    QTest::newRow("string") << QByteArray("string") << QByteArray("12\0", 3) << 0u;
}

void TestWpRuntime::word()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, bytes);
    QFETCH(uint, expected);
    QVERIFY(record(m_widget, type.constData(), bytes));
    QCOMPARE(wp_prop_word(m_widget, "p"), uint32_t(expected));
    QCOMPARE(wp_prop_word(m_widget, "missing"), 0u);
}

void TestWpRuntime::storedWordReadsBack_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<uint>("stored");
    QTest::addColumn<uint>("readBack");

    QTest::newRow("ulong") << QByteArray("ulong") << 4 << 0x01020304u << 0x01020304u;
    QTest::newRow("ushort keeps its width") << QByteArray("ushort") << 2 << 0x01020304u << 0x0304u;
    QTest::newRow("uchar keeps its width") << QByteArray("uchar") << 1 << 0x1ffu << 0xffu;
    QTest::newRow("ulong of one byte") << QByteArray("ulong") << 1 << 0x1234u << 0x34u;
    // Not a whole number: left as it was (zero).
    QTest::newRow("float untouched") << QByteArray("float") << 4 << 1u << 0u;
    QTest::newRow("string untouched") << QByteArray("string") << 2 << 0x4141u << 0u;
}

void TestWpRuntime::storedWordReadsBack()
{
    QFETCH(QByteArray, type);
    QFETCH(int, length);
    QFETCH(uint, stored);
    QFETCH(uint, readBack);
    hmi_widget_prop_t *prop = record(m_widget, type.constData(), QByteArray(length, '\0'));
    QVERIFY(prop);
    wp_prop_store_word(prop, stored);
    QCOMPARE(wp_prop_word(m_widget, "p"), uint32_t(readBack));
}

QTEST_MAIN(TestWpRuntime)
#include "tst_wpruntime.moc"
