// The monitor's database image: layout from "rtdb.xml", the "rtdb.bin"
// reader, value texts, writes from text and the log.
#include "rtdbfixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <clocale>
#include <cstdio>

using namespace rtdbfixture;

// Exercises the rtdb_* functions against small databases that the tests write to disk themselves,
// as XML text or as bytes assembled with Bin. A typical test loads such an image, finds a variable
// and compares its place, its text or the raw block with a literal. The _data methods supply rows,
// and Qt Test runs the method of the same name once per row. The loaded databases form one global
// list that later loads add to, so it is emptied after each run. Relative file names depend on the
// working directory set at the start.
class TestRtdbImage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;

private slots:
    // Qt Test calls this once before the other slots. A failure here stops the whole run, so no
    // test writes into the directory the program was started from.
    void initTestCase()
    {
        // Checked first, because an invalid temporary directory has no usable path to change to.
        QVERIFY(m_work.isValid());
        // Names such as "a.bin", "conffile/rtdb.bin" and "log/zqrun.log" are relative, so both the
        // tests and the code under test resolve them inside m_work.
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    // Runs after every test function and every data row, also after a failed one. Tests that count
    // databases or take the first one rely on starting from an empty list.
    void cleanup() { rtdb_free_all(); }

    // Each row: the elements of one database, then the places of the named
    // variables ("name@..." joined by blanks) and the block in hexadecimal.
    void layout_data()
    {
        // A place reads "byte/mask/shift" for bits, with the mask in hexadecimal, and
        // "offset+length" for whole bytes. "missing" stands for a variable that was not created,
        // "none" for one that exists without an address.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("places");
        QTest::addColumn<QByteArray>("block");
        // Bits fill a byte from the top and do not straddle two bytes. a takes the upper 3 bits, 5
        // << 5 = 0xa0. The 5 bits left cannot hold b, so it starts byte 1 as 0x3f << 2 = 0xfc.
        QTest::newRow("bits 3 then 6")
            << QByteArray(R"(<data name="a" type="bit" length="3" init="5"/><data name="b" type="bit" length="6" init="0x3F"/>)")
            << QByteArray("a@0/e0/5 b@1/fc/2") << QByteArray("a0fc");
        // An initial value is cut to the bits of its variable: 7 becomes 3 in two bits, giving
        // 0xc0, and b next to it stays 0.
        QTest::newRow("bit init wider than its bits")
            << QByteArray(R"(<data name="a" type="bit" length="2" init="7"/><data name="b" type="bit" length="1"/>)")
            << QByteArray("a@0/c0/6 b@0/20/5") << QByteArray("c0");
        // A short starts on an even offset, so byte 1 is padding. Values lie with the low byte
        // first: -2 is fe ff.
        QTest::newRow("short after a bit")
            << QByteArray(R"(<data name="a" type="bit" length="1" init="1"/><data name="s" type="short" init="-2"/>)")
            << QByteArray("a@0/80/7 s@2+2") << QByteArray("8000feff");
        // Eight-byte values align to 4, not to 8: after the char at 0 the double goes to offset 4,
        // with three bytes of padding.
        QTest::newRow("double after char aligns to 4")
            << QByteArray(R"(<data name="c" type="char" init="65"/><data name="d" type="double" init="2.5"/>)")
            << QByteArray("c@0+1 d@4+8") << QByteArray("41000000" "0000000000000440");
        // A declared length of 9 does not widen a ushort, so v follows at offset 2. Without the 0x
        // prefix "1F" is read as decimal up to the first other character, which leaves 1.
        QTest::newRow("fixed size overrides length, hex only with 0x")
            << QByteArray(R"(<data name="u" type="ushort" length="9" init="0x1F"/><data name="v" type="ushort" init="1F"/>)")
            << QByteArray("u@0+2 v@2+2") << QByteArray("1f000100");
        // A string that fills its length has no terminating NUL in the block, so readers must stop
        // at the length as well as at a NUL.
        QTest::newRow("strings: shorter with NUL, longer cut")
            << QByteArray(R"(<data name="s" type="string" length="4" init="ab"/><data name="t" type="string" length="3" init="abcdef"/>)")
            << QByteArray("s@0+4 t@4+3") << QByteArray("61620000" "616263");
        // Type names are case-sensitive: "Long" is not "long". The variable still takes its 3
        // bytes, but the initial value 9 is not stored, and the array after it is not aligned.
        QTest::newRow("unknown type takes its length")
            << QByteArray(R"(<data name="x" type="Long" length="3" init="9"/><data name="y" type="array" length="2"/>)")
            << QByteArray("x@0+3 y@3+2") << QByteArray("0000000000");
        // A dropped element takes no space either: l lands at offset 0 although a nameless long
        // precedes it.
        QTest::newRow("length 0 and no name are dropped")
            << QByteArray(R"(<data name="z" type="string"/><data type="long"/><data name="l" type="long" init="-1"/>)")
            << QByteArray("z@missing l@0+4") << QByteArray("ffffffff");
        QTest::newRow("bit count beyond 8 is dropped")
            << QByteArray(R"(<data name="w" type="bit" length="9"/><data name="c" type="uchar" init="255"/>)")
            << QByteArray("w@missing c@0+1") << QByteArray("ff");
        // Both an unknown element and a data element may contain variables. The nested b is laid
        // out after its parent a, in document order.
        QTest::newRow("other elements pass their children through")
            << QByteArray(R"(<folder><data name="a" type="uchar" init="1"><data name="b" type="uchar" init="2"/></data></folder>)")
            << QByteArray("a@0+1 b@1+1") << QByteArray("0102");
        // A group whose members share one byte is itself a bit variable: its mask joins theirs,
        // 0xc0 | 0x38 = 0xf8, and its shift is that of the lowest member, 3.
        QTest::newRow("bit group in one byte")
            << QByteArray(R"(<datagroup name="g"><data name="a" type="bit" length="2" init="3"/><data name="b" type="bit" length="3"/></datagroup>)")
            << QByteArray("g@0/f8/3 a@0/c0/6 b@0/38/3") << QByteArray("c0");
        // The group runs from its first member to the end of its last, padding included. c is at
        // 4, s is aligned to 6, d and e are at 8 and 9, so the group has 6 bytes, of which byte 5
        // is unused.
        QTest::newRow("group over bytes 4 to 9 is an array")
            << QByteArray(R"(<data name="l" type="long"/><datagroup name="g"><data name="c" type="char" init="1"/>)"
                          R"(<data name="s" type="short" init="0x0302"/><data name="d" type="char" init="4"/><data name="e" type="char" init="5"/></datagroup>)")
            << QByteArray("g@4+6 c@4+1 s@6+2 e@9+1") << QByteArray("00000000" "010002030405");
        // The bit b opens byte 1, and a group reaching into a second byte is counted in whole
        // bytes: 0+2.
        QTest::newRow("group ending in a bit of a later byte")
            << QByteArray(R"(<datagroup name="g"><data name="c" type="uchar"/><data name="b" type="bit" length="1"/></datagroup>)")
            << QByteArray("g@0+2 b@1/80/7") << QByteArray("0000");
        QTest::newRow("group of one long is an array, not a bit")
            << QByteArray(R"(<datagroup name="g"><data name="l" type="long" init="1"/></datagroup>)")
            << QByteArray("g@0+4") << QByteArray("01000000");
        // The group variable is still created, so code that walks the variables must expect one
        // without an address.
        QTest::newRow("empty group has no address")
            << QByteArray(R"(<datagroup name="g"><x/></datagroup><data name="c" type="char"/>)")
            << QByteArray("g@none c@0+1") << QByteArray("00");
        // The alias is a second variable at the same place and adds nothing to the block, which
        // stays at 8 bytes. An alias of an unknown name creates nothing.
        QTest::newRow("alias shares its target")
            << QByteArray(R"(<data name="d" type="double" init="1"/><datalias name="d" aliasname="e"/><datalias name="nope" aliasname="f"/>)")
            << QByteArray("d@0+8 e@0+8 f@missing") << QByteArray("000000000000f03f");
    }

    void layout()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, places);
        QFETCH(QByteArray, block);
        // Loads the row's elements as the body of a single database, written below m_work.
        rtdb_database_t *db = loadOne(m_work, body);
        QVERIFY(db);
        QByteArrayList got;
        // All places are collected before comparing, so that a failure shows the whole layout and
        // not just the first wrong variable.
        for (const QByteArray &p : places.split(' ')) {
            const QByteArray name = p.left(p.indexOf('@'));
            got << name + "@" + place(var(db, name.constData()));
        }
        QCOMPARE(got.join(' '), places);
        // Comparing the complete block also checks its total size and that padding bytes are zero.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(db->block.data()), int(db->block.size())).toHex(), block);
    }

    void valueTexts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        // Builds one data element named "v". The length attribute is left out unless given, since
        // types of a fixed size do not need it.
        auto one = [](const char *type, const char *init, const char *length = nullptr) {
            QByteArray e = QByteArray("<data name=\"v\" type=\"") + type + "\" init=\"" + init + "\"";
            if (length)
                e += QByteArray(" length=\"") + length + "\"";
            return e + "/>";
        };
        QTest::newRow("bit") << one("bit", "1", "1") << QByteArray("1");
        QTest::newRow("char") << one("char", "-1") << QByteArray("-1");
        QTest::newRow("uchar") << one("uchar", "0xFF") << QByteArray("255");
        QTest::newRow("short") << one("short", "-32768") << QByteArray("-32768");
        QTest::newRow("ushort") << one("ushort", "65535") << QByteArray("65535");
        QTest::newRow("long") << one("long", "-5") << QByteArray("-5");
        QTest::newRow("ulong") << one("ulong", "4294967295") << QByteArray("4294967295");
        // Two decimals are shown, rounded from the stored binary value. The float nearest to 1.505
        // lies just below it, so the text is 1.50 and not 1.51. The double row works the same way.
        QTest::newRow("float") << one("float", "1.505") << QByteArray("1.50");
        QTest::newRow("double") << one("double", "-2.255") << QByteArray("-2.25");
        // 309 digits stand before the full stop, so the formatting must not assume a short fixed
        // buffer.
        QTest::newRow("largest double") << one("double", "1.7976931348623157e308")
                                        << QByteArray("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.00");
        QTest::newRow("string") << one("string", "abc", "8") << QByteArray("abc");
        // All four bytes are text with no NUL after them, so the length alone ends the reading.
        QTest::newRow("string filling its length") << one("string", "abcd", "4") << QByteArray("abcd");
        QTest::newRow("array") << one("array", "", "3") << QByteArray("x00x00x00");
        // The text of an array stops after 60 bytes and ends in "...", which keeps large arrays
        // short on display.
        QTest::newRow("array of 61 bytes") << one("array", "", "61") << QByteArray("x00").repeated(60) + "...";
        QTest::newRow("fword") << one("fword", "1") << QByteArray("<none>");
        QTest::newRow("date") << one("date", "1", "4") << QByteArray("<none>");
        QTest::newRow("unknown type") << one("int", "1", "4") << QByteArray("<none>");
    }

    void valueTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        rtdb_database_t *db = loadOne(m_work, body);
        QVERIFY(db);
        QCOMPARE(text(var(db, "v")), expected);
    }

    // Writing a typed text into the local image, read back as text.
    void writeFromText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QByteArray>("expected");
        // Three bit variables fill one byte with the masks 0xe0, 0x18 and 0x07. The outer two
        // start with all bits set, so a write to v that spills over is noticed.
        const QByteArray bits(R"(<data name="a" type="bit" length="3" init="7"/><data name="v" type="bit" length="2"/><data name="c" type="bit" length="3" init="7"/>)");
        QTest::newRow("bit keeps its neighbours") << bits << QByteArray("2") << true << QByteArray("2");
        // The write does not check ranges, it masks: 7 & 3 = 3, and it still reports success.
        // Refusing such input is left to rtdb_check_value_text, which callers ask first.
        QTest::newRow("bit masked") << bits << QByteArray("7") << true << QByteArray("3");
        // 0xFFFF wraps to -1 in a short here, while rtdb_check_value_text calls the same text out
        // of range.
        QTest::newRow("short hex") << QByteArray(R"(<data name="v" type="short"/>)") << QByteArray("0xFFFF") << true << QByteArray("-1");
        QTest::newRow("short hex, capital X") << QByteArray(R"(<data name="v" type="short"/>)") << QByteArray("0X10") << true << QByteArray("16");
        QTest::newRow("ushort from negative") << QByteArray(R"(<data name="v" type="ushort"/>)") << QByteArray("-1") << true << QByteArray("65535");
        QTest::newRow("ulong") << QByteArray(R"(<data name="v" type="ulong"/>)") << QByteArray("4000000000") << true << QByteArray("4000000000");
        QTest::newRow("float") << QByteArray(R"(<data name="v" type="float"/>)") << QByteArray("-0.5") << true << QByteArray("-0.50");
        QTest::newRow("double") << QByteArray(R"(<data name="v" type="double"/>)") << QByteArray("123456.789") << true << QByteArray("123456.79");
        QTest::newRow("string shorter") << QByteArray(R"(<data name="v" type="string" length="4" init="zz"/>)") << QByteArray("abc") << true << QByteArray("abc");
        // Typed text must leave room for a NUL, so a length of 4 takes at most 3 characters,
        // unlike an initial value, which may fill it. The old content stays.
        QTest::newRow("string too long") << QByteArray(R"(<data name="v" type="string" length="4" init="zz"/>)") << QByteArray("abcd") << false << QByteArray("zz");
        QTest::newRow("array groups") << QByteArray(R"(<data name="v" type="array" length="3"/>)") << QByteArray("x41x42") << true << QByteArray("x41x42x00");
        // Complete "xHH" groups before the bad one are written, so a partly valid text still
        // changes the image and returns true.
        QTest::newRow("array stops at a short group") << QByteArray(R"(<data name="v" type="array" length="3"/>)") << QByteArray("x41x4") << true << QByteArray("x41x00x00");
        QTest::newRow("array at most its length") << QByteArray(R"(<data name="v" type="array" length="2"/>)") << QByteArray("x01x02x03") << true << QByteArray("x01x02");
        QTest::newRow("date unchanged") << QByteArray(R"(<data name="v" type="date" length="4"/>)") << QByteArray("1") << false << QByteArray("<none>");
    }

    void writeFromText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, input);
        QFETCH(bool, changed);
        QFETCH(QByteArray, expected);
        rtdb_database_t *db = loadOne(m_work, body);
        QVERIFY(db);
        // A copy, because the write changes the block in place.
        const std::vector<uint8_t> before = db->block;
        QCOMPARE(rtdb_write_value_from_text(*var(db, "v"), input.constData()), changed);
        QCOMPARE(text(var(db, "v")), expected);
        // Only the rows with bit variables declare a and c. Both must still read 7 after the write
        // to v between them.
        if (rtdb_data_t *a = var(db, "a")) {
            QCOMPARE(text(a), QByteArray("7"));
            QCOMPARE(text(var(db, "c")), QByteArray("7"));
        }
        // A refused write must leave the whole block untouched, not just the text of v.
        if (!changed)
            QVERIFY(db->block == before);
        std::vector<uint8_t> value;
        QVERIFY(rtdb_read_value(*var(db, "v"), value) || expected == "<none>");
    }

    // Whether a typed text is a value of the variable's type, and, when it
    // is, the value it becomes in the image.
    void checkValueText_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("input");
        // The verdict is carried as an int, so the enumeration needs no registration with Qt's
        // meta-type system.
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QByteArray>("shown"); // after the write, for a value
        const int V = RTDB_TEXT_VALUE, N = RTDB_TEXT_NOT_A_NUMBER, R = RTDB_TEXT_OUT_OF_RANGE,
                  L = RTDB_TEXT_TOO_LONG, B = RTDB_TEXT_NOT_BYTES, W = RTDB_TEXT_NOT_WRITABLE;
        // Each type is tried at both ends of its range and one step beyond. Hexadecimal input gets
        // no special treatment: 0xFFFF is 65535 and too large for a short. Numbers beyond 64 bits
        // count as out of range, not as malformed. An array text cut short with "..." is refused,
        // so what is displayed for a long array cannot be typed back.
        const struct {
            const char *name, *input;
            int verdict;
            const char *shown;
        } rows[] = {
            { "b", "1", V, "1" },           { "b", "0x1", V, "1" },          { "b", "2", R, "" },
            { "b", "-1", R, "" },           { "b", "", N, "" },              { "b", "one", N, "" },
            { "b3", "7", V, "7" },          { "b3", "8", R, "" },            { "c", "-128", V, "-128" },
            { "c", "127", V, "127" },       { "c", "128", R, "" },           { "c", "255", R, "" },
            { "c", "256", R, "" },          { "c", "-129", R, "" },          { "c", "-0x80", V, "-128" },
            { "uc", "0xFF", V, "255" },     { "uc", "1F", N, "" },           { "uc", "0X1F", V, "31" },
            { "uc", "255", V, "255" },      { "uc", "-1", R, "" },           { "uc", "0X100", R, "" },
            { "s", " 12 ", V, "12" },       { "s", "\t-7", V, "-7" },        { "s", "+9", V, "9" },
            { "s", "12abc", N, "" },        { "s", "abc", N, "" },           { "s", "1.5", N, "" },
            { "s", "-", N, "" },            { "s", "0x", N, "" },            { "s", "1 2", N, "" },
            { "s", "12 0x", N, "" },        { "s", "-0x10", V, "-16" },      { "s", "0X10", V, "16" },
            { "s", "32767", V, "32767" },   { "s", "-32768", V, "-32768" },  { "s", "32768", R, "" },
            { "s", "65535", R, "" },        { "s", "65536", R, "" },         { "s", "0xFFFF", R, "" },
            { "us", "65535", V, "65535" },  { "us", "0XFFFF", V, "65535" },  { "us", "65536", R, "" },
            { "us", "-1", R, "" },          { "us", "0x1g", N, "" },
            { "l", "2147483647", V, "2147483647" }, { "l", "-2147483648", V, "-2147483648" },
            { "l", "2147483648", R, "" },   { "l", "-2147483649", R, "" },   { "l", "4294967295", R, "" },
            { "l", "0xFFFFFFFF", R, "" },   { "l", "-0X80000000", V, "-2147483648" },
            { "l", "4294967296", R, "" },   { "l", "99999999999999999999", R, "" },
            { "ul", "0xFFFFFFFF", V, "4294967295" }, { "ul", "4294967295", V, "4294967295" },
            { "ul", "0X10", V, "16" },      { "ul", "-1", R, "" },           { "ul", "4294967296", R, "" },
            { "f", "2.5", V, "2.50" },      { "f", "-.5", V, "-0.50" },      { "f", "1e3", V, "1000.00" },
            { "f", "+3.", V, "3.00" },      { "f", "1e39", R, "" },
            { "f", "2.5x", N, "" },         { "f", "", N, "" },              { "f", "inf", N, "" },
            { "f", "nan", N, "" },          { "f", "0x10", N, "" },          { "f", "1,5", N, "" },
            { "f", ".", N, "" },            { "f", "1e", N, "" },            { "f", "1.2.3", N, "" },
            { "d", "-2.255", V, "-2.25" },  { "d", "1.5e-3 ", V, "0.00" },   { "d", "1e400", R, "" },
            { "d", "12abc", N, "" },        { "t", "abc", V, "abc" },        { "t", "", V, "" },
            { "t", "abcd", L, "" },         { "a", "x41x42", V, "x41x42x00" }, { "a", "x01x02x03", V, "x01x02x03" },
            { "a", "x41x4", B, "" },        { "a", "x01x02x03x04", L, "" },  { "a", "", B, "" },
            { "a", "414243", B, "" },       { "a", "x4G", B, "" },           { "a", "x00x01...", B, "" },
            { "dt", "1", W, "" },
        };
        // The input is quoted in the row name, so blanks and empty texts can be told apart in the
        // test output.
        for (const auto &r : rows)
            QTest::addRow("%s \"%s\"", r.name, r.input)
                << QByteArray(r.name) << QByteArray(r.input) << r.verdict << QByteArray(r.shown);
    }

    void checkValueText()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, input);
        QFETCH(int, verdict);
        QFETCH(QByteArray, shown);
        // One database holds a variable of each type used in the table. t starts as "zz", so the
        // row with an empty input proves that the write clears the old text.
        rtdb_database_t *db = loadOne(m_work, R"(<data name="b" type="bit" length="1"/><data name="b3" type="bit" length="3"/>)"
                                               R"(<data name="c" type="char"/><data name="uc" type="uchar"/>)"
                                               R"(<data name="s" type="short"/><data name="us" type="ushort"/>)"
                                               R"(<data name="l" type="long"/><data name="ul" type="ulong"/>)"
                                               R"(<data name="f" type="float"/><data name="d" type="double"/>)"
                                               R"(<data name="t" type="string" length="4" init="zz"/>)"
                                               R"(<data name="a" type="array" length="3"/><data name="dt" type="date" length="4"/>)");
        QVERIFY(db);
        rtdb_data_t *v = var(db, name.constData());
        QVERIFY(v);
        QCOMPARE(int(rtdb_check_value_text(*v, input.constData())), verdict);
        // Only accepted texts are written: the write itself would take some refused ones and wrap
        // or cut them.
        if (verdict == RTDB_TEXT_VALUE) {
            QVERIFY(rtdb_write_value_from_text(*v, input.constData()));
            QCOMPARE(text(v), shown);
        }
    }

    // Reals are read (typed and "init" values) and shown with a full stop
    // whatever the locale of the process (a toolkit application takes the
    // user's), so that "2.5" is never taken for 2.
    void realsWhateverTheLocale()
    {
        // Copied at once, because the string returned by setlocale may be overwritten by the next
        // call.
        const QByteArray before = setlocale(LC_NUMERIC, nullptr);
        QTemporaryDir locales;
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
            // Built here from the system's definitions when they are there.
            QProcess build;
            build.start("localedef", { "-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8") });
            // Covers a missing localedef, a timeout and a failed build. The test is then skipped,
            // since nothing can be shown without a decimal comma.
            if (!build.waitForFinished(60000) || build.exitCode() != 0)
                QSKIP("no locale with a decimal comma can be had here");
            // glibc looks for locales in LOCPATH, so the one just built is found by the next
            // setlocale without being installed.
            qputenv("LOCPATH", QFile::encodeName(locales.path()));
            if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
                QSKIP("no locale with a decimal comma can be had here");
        }
        char probe[16];
        // snprintf follows LC_NUMERIC, so "2,5" proves that the comma was in force. Otherwise the
        // test could pass without testing anything.
        std::snprintf(probe, sizeof probe, "%.1f", 2.5);
        const QByteArray comma(probe);
        // Loaded after the locale is switched, so that reading the "init" values is covered too.
        rtdb_database_t *db =
            loadOne(m_work, R"(<data name="f" type="float" init="0.75"/><data name="d" type="double" init="0.75"/>)");
        // Results are only collected here. QVERIFY and QCOMPARE return from the function on
        // failure, which would leave the comma locale set for the tests that follow.
        bool ok = db != nullptr;
        QByteArray shown, refused;
        if (ok) {
            for (const char *name : { "f", "d" }) {
                rtdb_data_t *v = var(db, name);
                shown += text(v) + ' ';
                ok = ok && rtdb_check_value_text(*v, "2.5") == RTDB_TEXT_VALUE
                    && rtdb_write_value_from_text(*v, "-1.25");
                shown += text(v) + ' ';
                // The comma form must be refused even in a locale that writes numbers that way.
                refused += QByteArray::number(rtdb_check_value_text(*v, "2,5"));
            }
        }
        // Everything is put back before the first comparison that can leave the function.
        setlocale(LC_NUMERIC, before.constData());
        qunsetenv("LOCPATH");
        QCOMPARE(comma, QByteArray("2,5"));
        QVERIFY(ok);
        // Each of the two variables adds its initial value and then the written one.
        QCOMPARE(shown, QByteArray("0.75 -1.25 0.75 -1.25 "));
        QCOMPARE(refused, QByteArray::number(RTDB_TEXT_NOT_A_NUMBER).repeated(2));
    }

    void readValueOfBitsAndGroups()
    {
        rtdb_database_t *db = loadOne(m_work, R"(<datagroup name="g"><data name="a" type="bit" length="2" init="2"/>)"
                                               R"(<data name="b" type="bit" length="3" init="5"/></datagroup><data name="s" type="short" init="258"/>)");
        QVERIFY(db);
        std::vector<uint8_t> v;
        QVERIFY(rtdb_read_value(*var(db, "b"), v));
        // The value of a bit variable comes shifted down to bit 0, in one byte: b is stored as 5
        // << 3 and read as 5.
        QCOMPARE(v, std::vector<uint8_t> { 5 });
        // The same vector is used again, so each read must replace the old content and its size,
        // not append to it.
        QVERIFY(rtdb_read_value(*var(db, "g"), v));
        QCOMPARE(v, std::vector<uint8_t> { 0x15 }); // 10 101 shifted down to b's place
        QCOMPARE(text(var(db, "g")), QByteArray("21"));
        QVERIFY(rtdb_read_value(*var(db, "s"), v));
        // Values of whole bytes are copied as they lie in the block: 258 = 0x0102 gives 2, then 1.
        QCOMPARE(v, (std::vector<uint8_t> { 2, 1 }));
    }

    void databasesAndSync()
    {
        const QString path = m_work.filePath("rtdb.xml");
        QVERIFY(writeFile(path, rtdbXml(R"(<rtdb name="a" sync="1"><data name="x" type="char"/></rtdb>)"
                                        R"(<rtdb name="b" sync="0"/><rtdb><data name="lost" type="char"/></rtdb><rtdb name="c"/>)")));
        QVERIFY(rtdb_load_xml(QFile::encodeName(path).toStdString()));
        auto &list = rtdb_databases();
        // Four elements but three databases: the one without a name is dropped.
        QCOMPARE(int(list.size()), 3);
        // The stored flag is the inverse of the attribute: sync="1" gives 0, sync="0" gives 1, and
        // a missing attribute also gives 1.
        QCOMPARE(list[0]->sync, uint8_t(0));
        QCOMPARE(list[1]->sync, uint8_t(1));
        QCOMPARE(list[2]->name, std::string("c"));
        QCOMPARE(list[2]->sync, uint8_t(1));
        QCOMPARE(list[1]->blockSize(), 0u);
        QVERIFY(rtdb_find_data("a", "x"));
        // Variables of the dropped database must not end up in the one before it.
        QVERIFY(!rtdb_find_data("a", "lost"));
        QVERIFY(!rtdb_find_data("z", "x"));
    }

    void gb2312Attributes()
    {
        const QString path = m_work.filePath("rtdb.xml");
        // The name is UTF-8 inside the parser and comes back in GB2312.
        QVERIFY(writeFile(path, rtdbXml("<rtdb name=\"\xCE\xC2\xB6\xC8\"><data name=\"\xB5\xE3\" type=\"char\"/></rtdb>", "GB2312")));
        QVERIFY(rtdb_load_xml(QFile::encodeName(path).toStdString()));
        // Lookup compares bytes, so callers must pass names in GB2312, as they were in the file.
        QVERIFY(rtdb_find_data("\xCE\xC2\xB6\xC8", "\xB5\xE3"));

        // A character GB2312 lacks keeps the whole text in UTF-8.
        rtdb_free_all();
        // The euro sign is given as a character reference because it has no GB2312 code. The load
        // still succeeds, and the first character too comes back as UTF-8, e6 b8 a9.
        QVERIFY(writeFile(path, rtdbXml("<rtdb name=\"\xCE\xC2&#x20AC;\"/>", "GB2312")));
        QVERIFY(rtdb_load_xml(QFile::encodeName(path).toStdString()));
        QCOMPARE(rtdb_databases().front()->name, std::string("\xE6\xB8\xA9\xE2\x82\xAC"));
    }

    void xmlFailuresAreLogged_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("logged");
        // %1 is replaced by the path of the project's "rtdb.xml" when the log is compared. The
        // message about the root element has no line end, unlike the other two.
        QTest::newRow("missing file") << QByteArray() << "Parse configuration file:%1 failed\n";
        QTest::newRow("not well-formed") << QByteArray("<rtdbs>") << "Parse configuration file:%1 failed\n";
        QTest::newRow("other root") << QByteArray("<rtdb/>") << "Parse configuration file:%1, root node != rtdbs";
    }

    void xmlFailuresAreLogged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, logged);
        QTemporaryDir project;
        if (!content.isEmpty())
            QVERIFY(writeFile(project.filePath("rtdb.xml"), content));
        // An entry left by an earlier row would otherwise be read together with the new one.
        QFile::remove("log/zqrun.log");
        // The argument is the project directory; "rtdb.xml" is looked for inside it.
        QVERIFY(!rtdb_load_project(QFile::encodeName(project.path()).toStdString()));
        QFile log("log/zqrun.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = QString::fromLocal8Bit(log.readAll());
        // Month, day and time may have one digit. The option lets "." match a line end: without it
        // the final "\n" would be missing from the captured message, and the comparison would
        // fail.
        const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}:\\d{1,2}:\\d{1,2} : (.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
        QRegularExpressionMatch m = stamp.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        QCOMPARE(m.captured(1), logged.arg(project.filePath("rtdb.xml")));
    }

    void projectThenConfigurationFile()
    {
        QTemporaryDir project;
        QVERIFY(writeFile(project.filePath("rtdb.xml"), rtdbXml(R"(<rtdb name="p"><data name="x" type="long" init="7"/></rtdb>)")));
        Bin bin;
        // The block's size is given explicitly because the literal contains zero bytes. n reads
        // bytes 0 to 3, 0x2a = 42, and flag reads the top bit of byte 4.
        bin.tag("RTDB_1.0").db("sys", QByteArray("\x2a\0\0\0\x80", 5)).var("n", 6, 0, 4).bit("flag", 4, 1, 0x80, 7).end();
        // Loading a project also reads this file, relative to the working directory and not to the
        // project.
        QVERIFY(writeFile("conffile/rtdb.bin", bin.b));
        QVERIFY(rtdb_load_project(QFile::encodeName(project.path()).toStdString()));
        // Removed before the comparisons, because a failing one returns at once and would leave
        // the file for later project loads.
        QFile::remove("conffile/rtdb.bin");
        auto &list = rtdb_databases();
        QCOMPARE(int(list.size()), 2);
        // The databases of the project come first and those of the configuration file are added
        // behind them.
        QCOMPARE(list[0]->name, std::string("p"));
        QCOMPARE(list[1]->name, std::string("sys"));
        QCOMPARE(text(rtdb_find_data("sys", "n")), QByteArray("42"));
        QCOMPARE(text(rtdb_find_data("sys", "flag")), QByteArray("1"));
    }

    void configurationFile()
    {
        Bin bin;
        QByteArray block(16, '\0');
        // 0xa0 is 101 in the upper three bits, which b reads as 5 through the mask 0xe0 and the
        // shift 5.
        block[0] = char(0xA0);
        bin.tag("RTDB_1.0").db("one", block)
            .bit("b", 0, 3, 0xE0, 5)
            .var("d", 10, 8, 8)
            .var("s", 11, 1, 0, QByteArray())       // length from the address record
            .var("init", 3, 2, 1, QByteArray("\x09", 1))
            .end()
            .db("empty", QByteArray()).end();
        QVERIFY(writeFile("a.bin", bin.b));
        QVERIFY(rtdb_load_bin("a.bin"));
        auto &list = rtdb_databases();
        QCOMPARE(int(list.size()), 2);
        rtdb_database_t *one = list[0].get();
        QCOMPARE(one->blockSize(), 16u);
        // The capacity is a separate number from the block size and must not be used as the length
        // of the block's data.
        QCOMPARE(one->capacity, 1024u);
        rtdb_data_t *b = var(one, "b");
        QCOMPARE(place(b), QByteArray("0/e0/5"));
        // For a bit variable length counts bytes, while bits holds the number of bits.
        QCOMPARE(b->length, 1u);
        QCOMPARE(b->bits, uint8_t(3));
        QCOMPARE(text(b), QByteArray("5"));
        QCOMPARE(var(one, "s")->length, 0u);
        QCOMPARE(place(var(one, "d")), QByteArray("8+8"));
        QCOMPARE((*var(one, "init")->init)[0], uint8_t(9));
        // Each variable points back to its database, so the databases must keep their addresses
        // while the list grows.
        QCOMPARE(var(one, "d")->db, one);
        QCOMPARE(list[1]->blockSize(), 0u);
    }

    // Damaged files: what was read completely before the damage stays;
    // variables outside their block are dropped.
    void damagedConfigurationFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("databases"); // names with their variables
        Bin good;
        good.tag("RTDB_1.0").db("a", QByteArray(4, '\0')).var("x", 6, 0, 4).end();
        // mid(16) removes the valid tag from good, so the content after the older tag is sound and
        // the tag alone causes the refusal.
        QTest::newRow("older tag") << Bin().tag("RTDB_buf_1.0").b + good.b.mid(16) << false << QByteArray();
        // A name length of ffffffff marks the end, and whatever follows it is ignored.
        QTest::newRow("end marker ends the file") << good.b + QByteArray(4, '\xff') + "junk" << true << QByteArray("a:x");
        Bin cut = good;
        cut.db("b", QByteArray(8, '\0')).var("y", 6, 0, 4);
        // The second database lacks its last 2 bytes. It is dropped as a whole, with its complete
        // variable y, while a stays loaded.
        QTest::newRow("cut inside a database") << cut.b.left(cut.b.size() - 2) << false << QByteArray("a:x");
        // The size must be compared with the bytes left in the file before any memory is taken:
        // 0x7fffffff is claimed and two bytes follow.
        QTest::newRow("block larger than the file") << good.b + Bin().str("b").u8(0).u32(0).u32(0).u32(0).u32(0x7fffffff).b + "xx"
                                                    << false << QByteArray("a:x");
        // An impossible name length counts as the end of the list and not as damage, so the load
        // succeeds.
        QTest::newRow("name length beyond the file") << good.b + Bin().u32(0x7ffffff0).b << true << QByteArray("a:x");
        Bin outside;
        // The block has 4 bytes. past would end at 6, the end of huge wraps to 0x10 in 32 bits,
        // narrow gives 4 bytes to a type that takes 8, bitpast lies in byte 4, and a shift of 8
        // leaves the byte. Such variables are dropped one by one without failing the load.
        outside.tag("RTDB_1.0").db("a", QByteArray(4, '\0'))
            .var("inside", 6, 0, 4).var("past", 6, 2, 4).var("huge", 11, 0xFFFFFFF0u, 0x20)
            .var("narrow", 10, 0, 4).bit("bitpast", 4, 1, 1, 0).bit("shift", 0, 1, 1, 8).bit("ok", 3, 1, 1, 0).end();
        QTest::newRow("variables outside the block") << outside.b << true << QByteArray("a:inside,ok");
    }

    void damagedConfigurationFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QByteArray, databases);
        QVERIFY(writeFile("d.bin", bytes));
        QCOMPARE(rtdb_load_bin("d.bin"), ok);
        QByteArrayList got;
        // Writes each database as "name:variables" in loading order, so one comparison covers what
        // was kept and what was dropped.
        for (auto &db : rtdb_databases()) {
            QByteArrayList vars;
            for (auto &v : db->variables)
                vars << QByteArray::fromStdString(v->name);
            got << QByteArray::fromStdString(db->name) + ":" + vars.join(',');
        }
        QCOMPARE(got.join(' '), databases);
    }

    // A few hundred bytes of "rtdb.xml" declaring a dozen large databases
    // must not make the image take gigabytes: the blocks of all databases
    // together stay within the bound, and an initial value takes what the
    // file holds, not the declared length.
    void memoryBoundedOverAllDatabases()
    {
        QByteArray dbs;
        // Twelve times 40000016 bytes would be about 480 MB from a short file.
        for (int i = 0; i < 12; ++i)
            dbs += "<rtdb name=\"d" + QByteArray::number(i) + "\"><data name=\"s\" type=\"string\" length=\"40000000\" init=\"A\"/>"
                   "<data name=\"v\" type=\"var\" length=\"16\" init=\"ignored\"/></rtdb>";
        const QString path = m_work.filePath("rtdb.xml");
        QVERIFY(writeFile(path, rtdbXml(dbs)));
        QVERIFY(rtdb_load_xml(QFile::encodeName(path).toStdString()));
        auto &list = rtdb_databases();
        QCOMPARE(int(list.size()), 12);
        QVERIFY(rtdb_total_block_size() <= kRtdbMaxTotal);
        QCOMPARE(list[0]->blockSize(), 40000016u);
        // Checks the memory reserved, not just the size used: a vector grown step by step could
        // hold much more than it needs.
        QVERIFY(list[0]->block.capacity() <= 40000016u);
        QCOMPARE(text(var(list[0].get(), "s")), QByteArray("A"));
        // "A" and its NUL, not 40000000 bytes. The unknown type of v keeps an empty initial value
        // instead.
        QCOMPARE(var(list[0].get(), "s")->init->size(), size_t(2));
        QCOMPARE(var(list[0].get(), "v")->init->size(), size_t(0));
        // Later databases keep what fits: the small variable, not the string.
        for (size_t i = 1; i < list.size(); ++i) {
            QVERIFY(!var(list[i].get(), "s"));
            // The refused string leaves no gap, so v starts at offset 0.
            QCOMPARE(place(var(list[i].get(), "v")), QByteArray("0+16"));
        }
        // Receive buffers are allocated separately from the blocks, and their sum has to keep the
        // same bound.
        rtdb_alloc_receive_buffers();
        uint64_t received = 0;
        for (auto &db : list)
            received += db->receive.size();
        QVERIFY(received <= kRtdbMaxTotal);

        // "rtdb.bin" adds to the same total.
        Bin bin;
        // One byte more than the total still allows, so the load must fail and add no database.
        bin.tag("RTDB_1.0").db("more", QByteArray(qsizetype(kRtdbMaxTotal - rtdb_total_block_size() + 1), '\0')).end();
        QVERIFY(writeFile("big.bin", bin.b));
        QVERIFY(!rtdb_load_bin("big.bin"));
        QCOMPARE(int(list.size()), 12);
    }

    // Empty strings and values larger than any block: no call with a null
    // pointer, the text is empty, nothing is laid out out of bounds.
    void emptyAndOversizedStrings()
    {
        Bin bin;
        // A string of length 0 at offset 0 is valid even in an empty block, because 0 + 0 does not
        // pass its end.
        bin.tag("RTDB_1.0").db("empty", QByteArray()).var("s", 11, 0, 0).end();
        QVERIFY(writeFile("e.bin", bin.b));
        QVERIFY(rtdb_load_bin("e.bin"));
        QCOMPARE(text(var(rtdb_databases().front().get(), "s")), QByteArray());

        // 4294967295 is the largest 32-bit value, so adding even a small offset to it would wrap.
        // huge is dropped, and empty starts at 0.
        rtdb_database_t *db = loadOne(m_work, R"(<data name="huge" type="string" length="4294967295" init="abc"/>)"
                                               R"(<data name="empty" type="string" length="4" init=""/><data name="bare" type="array" length="3"/>)");
        QVERIFY(db);
        QVERIFY(!var(db, "huge"));
        QCOMPARE(place(var(db, "empty")), QByteArray("0+4"));
        QCOMPARE(text(var(db, "empty")), QByteArray());
        QCOMPARE(text(var(db, "bare")), QByteArray("x00x00x00"));
    }
};

// The generated main creates no GUI application, so the tests run without a display. The .moc file
// is included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRtdbImage)
#include "tst_rtdbimage.moc"
