/*
 * Pins down the table of eleven data types behind RtdbDataTypeFactory and the rules for the
 * lengths, initial values and names a user may type. Most tests fetch a type from the shared
 * factory by keyword, then ask its validators or its checkLength() and checkValue(). The integer
 * validators are also built directly, to try ranges that none of the types uses. What the tests
 * expect is nearly all in the data tables, so a change to a type or rule is usually matched by
 * changing a row there.
 */
#include "rtdbdatatype.h"
#include "rtdbvalidator.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtTest/QtTest>

// Lets QValidator::State be stored in a QVariant, which addColumn() and QFETCH need. It has to
// stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(QValidator::State)

namespace {

// validate() takes its text and cursor position by non-const reference and may change both, so it
// gets copies and the row's text stays as it was.
QValidator::State stateOf(const QValidator *validator, const QString &text)
{
    QString copy = text;
    int pos = 0;
    return validator->validate(copy, pos);
}

// The only state for which checkValue() returns true.
constexpr QValidator::State Ok = QValidator::Acceptable;
// Not acceptable yet, but typing may go on: an input field keeps such text, whereas it refuses a
// keystroke that leads to Bad.
constexpr QValidator::State Partial = QValidator::Intermediate;
constexpr QValidator::State Bad = QValidator::Invalid;

} // namespace

// The factory is shared by the whole process, so the tests only look types up and never alter or
// delete them.
class TestRtdbDataType : public QObject
{
    Q_OBJECT

private slots:
    void typeTable_data();
    void typeTable();
    void initialValueRules_data();
    void initialValueRules();
    void lengthRules_data();
    void lengthRules();
    void factoryLookups();
    void validatorRanges_data();
    void validatorRanges();
    void nameRule_data();
    void nameRule();
};

// index is the position of the type in the factory and must match the row order. A fixed length is
// the size in bytes, such as 2 for short, and goes with having no length validator. Only string
// and array lack a value validator.
void TestRtdbDataType::typeTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hasLengthRule");
    QTest::addColumn<bool>("hasValueRule");
    QTest::newRow("bit") << 0 << "bit" << "Bit" << false << "1" << "0" << true << true;
    QTest::newRow("char") << 1 << "char" << "Char" << true << "1" << "0" << false << true;
    QTest::newRow("uchar") << 2 << "uchar" << "Unsigned Char" << true << "1" << "0" << false << true;
    QTest::newRow("short") << 3 << "short" << "Short" << true << "2" << "0" << false << true;
    QTest::newRow("ushort") << 4 << "ushort" << "Unsigned Short" << true << "2" << "0" << false << true;
    QTest::newRow("long") << 5 << "long" << "Long" << true << "4" << "0" << false << true;
    QTest::newRow("ulong") << 6 << "ulong" << "Unsigned Long" << true << "4" << "0" << false << true;
    QTest::newRow("float") << 7 << "float" << "Float" << true << "4" << "0.0" << false << true;
    QTest::newRow("double") << 8 << "double" << "Double" << true << "8" << "0.0" << false << true;
    QTest::newRow("string") << 9 << "string" << "String" << false << "" << "0" << true << false;
    QTest::newRow("array") << 10 << "array" << "Array" << false << "" << "0" << true << false;
}

void TestRtdbDataType::typeTable()
{
    QFETCH(int, index);
    QFETCH(QString, keyword);
    QFETCH(QString, displayName);
    QFETCH(bool, fixed);
    QFETCH(QString, length);
    QFETCH(QString, value);
    QFETCH(bool, hasLengthRule);
    QFETCH(bool, hasValueRule);
    RtdbDataTypeFactory *factory = RtdbDataTypeFactory::instance();
    QCOMPARE(factory->keywordAt(index), keyword);
    QCOMPARE(factory->displayNameAt(index), displayName);
    // The lookups run in both directions between index, keyword and display name, so a duplicate
    // or swapped entry in any of the lists shows up here.
    QCOMPARE(factory->indexOfKeyword(keyword), index);
    QCOMPARE(factory->indexOfDisplayName(displayName), index);
    QCOMPARE(factory->keywordOf(displayName), keyword);
    QCOMPARE(factory->displayNameOf(keyword), displayName);

    RtdbDataType *type = factory->dataType(keyword);
    QVERIFY(type);
    // A second lookup must return the same object: types are handed out as shared pointers to one
    // instance, not as new copies.
    QCOMPARE(factory->dataType(keyword), type);
    QCOMPARE(type->isLengthFixed(), fixed);
    QCOMPARE(type->defaultLength(), length);
    QCOMPARE(type->defaultValue(), value);
    QCOMPARE(type->lengthValidator() != nullptr, hasLengthRule);
    QCOMPARE(type->valueValidator() != nullptr, hasValueRule);
    // A type's defaults pass its own rules (except the open length of
    // strings and arrays, which the user must enter).
    QCOMPARE(type->checkLength(type->defaultLength()), fixed || keyword == QLatin1String("bit"));
    QVERIFY(type->checkValue(type->defaultValue()));
}

// The rows sit on both sides of each limit. Hexadecimal text is read as a plain number, not as a
// bit pattern: 0x80 is 128 and so too large for char, although it would fit into eight bits.
void TestRtdbDataType::initialValueRules_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("state");
    QTest::newRow("char 0x7F") << "char" << "0x7F" << Ok;
    QTest::newRow("char 0x80") << "char" << "0x80" << Bad;
    QTest::newRow("char -128") << "char" << "-128" << Ok;
    QTest::newRow("char -129") << "char" << "-129" << Bad;
    // A lone sign or prefix is unfinished rather than wrong, because a digit may follow.
    QTest::newRow("char lone minus") << "char" << "-" << Partial;
    QTest::newRow("char lone prefix") << "char" << "0x" << Partial;
    QTest::newRow("char blank inside") << "char" << "1 2" << Bad;
    QTest::newRow("char empty") << "char" << "" << Partial;
    // Letters count as digits only after a 0x prefix.
    QTest::newRow("char letters") << "char" << "1a" << Bad;
    QTest::newRow("bit -1") << "bit" << "-1" << Bad;
    // Where no negative value is allowed, the minus sign is refused at once, as nothing typed
    // after it could help.
    QTest::newRow("bit lone minus") << "bit" << "-" << Bad;
    // The value of a bit may go up to 255, whatever its default length of 1 suggests.
    QTest::newRow("bit 255") << "bit" << "255" << Ok;
    QTest::newRow("bit 0XFF") << "bit" << "0XFF" << Ok;
    QTest::newRow("bit 256") << "bit" << "256" << Bad;
    QTest::newRow("uchar -1") << "uchar" << "-1" << Bad;
    QTest::newRow("uchar 0XFF") << "uchar" << "0XFF" << Ok;
    QTest::newRow("uchar 256") << "uchar" << "256" << Bad;
    QTest::newRow("short -32768") << "short" << "-32768" << Ok;
    QTest::newRow("short 32768") << "short" << "32768" << Bad;
    QTest::newRow("ushort 65535") << "ushort" << "65535" << Ok;
    QTest::newRow("ushort 0x10000") << "ushort" << "0x10000" << Bad;
    QTest::newRow("long 2147483648") << "long" << "2147483648" << Bad;
    QTest::newRow("long -2147483648") << "long" << "-2147483648" << Ok;
    QTest::newRow("long 0x7fffffff") << "long" << "0x7fffffff" << Ok;
    // The same number as 2147483648 above, one more than the largest signed 32-bit value, so both
    // spellings must be refused.
    QTest::newRow("long 0x80000000") << "long" << "0x80000000" << Bad;
    QTest::newRow("ulong 4294967295") << "ulong" << "4294967295" << Ok;
    QTest::newRow("ulong 0xffffffff") << "ulong" << "0xffffffff" << Ok;
    QTest::newRow("ulong 4294967296") << "ulong" << "4294967296" << Bad;
    // The sign decides here, not the value: minus zero is within the range and still refused.
    QTest::newRow("ulong -0") << "ulong" << "-0" << Bad;
    QTest::newRow("ulong lone prefix") << "ulong" << "0X" << Partial;
    QTest::newRow("float 0.5") << "float" << "0.5" << Ok;
    QTest::newRow("float -1e3") << "float" << "-1e3" << Ok;
    QTest::newRow("float decimal comma") << "float" << "0,5" << Partial; // never acceptable
    QTest::newRow("double empty") << "double" << "" << Partial;
    QTest::newRow("double text") << "double" << "abc" << Bad;
}

void TestRtdbDataType::initialValueRules()
{
    QFETCH(QString, keyword);
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);
    RtdbDataType *type = RtdbDataTypeFactory::instance()->dataType(keyword);
    // Every row needs a type with a value validator. Initial values for string and array are
    // therefore tested in lengthRules_data().
    QVERIFY(type && type->valueValidator());
    QCOMPARE(stateOf(type->valueValidator(), text), state);
    // Text that is merely Partial must not pass as a finished value, so checkValue() has to agree
    // with the validator on Ok alone.
    QCOMPARE(type->checkValue(text), state == Ok);
}

// isLength chooses the method under test: true calls checkLength(), false calls checkValue().
void TestRtdbDataType::lengthRules_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("isLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("bit length 7") << "bit" << true << "7" << true;
    QTest::newRow("bit length 8") << "bit" << true << "8" << false;
    QTest::newRow("bit length 0") << "bit" << true << "0" << false;
    // Starts with a valid digit, so this fails a rule that looks only at the beginning of the
    // text.
    QTest::newRow("bit length 17") << "bit" << true << "17" << false;
    QTest::newRow("string length 10") << "string" << true << "10" << true;
    QTest::newRow("string length 0") << "string" << true << "0" << false;
    // A leading zero is refused even though the number itself would be a valid length.
    QTest::newRow("string length 010") << "string" << true << "010" << false;
    QTest::newRow("string length empty") << "string" << true << "" << false;
    QTest::newRow("array length 4096") << "array" << true << "4096" << true;
    QTest::newRow("array length -1") << "array" << true << "-1" << false;
    // A fixed type has no length validator, and checkLength() then accepts whatever it is given,
    // even text that is no number.
    QTest::newRow("short length 99 (fixed: any text)") << "short" << true << "99" << true;
    QTest::newRow("double length x (fixed: any text)") << "double" << true << "x" << true;
    // Strings and arrays take any initial value, numbers need one.
    QTest::newRow("string value empty") << "string" << false << "" << true;
    QTest::newRow("array value text") << "array" << false << "1,2,3" << true;
    QTest::newRow("bit value empty") << "bit" << false << "" << false;
    QTest::newRow("float value empty") << "float" << false << "" << false;
}

void TestRtdbDataType::lengthRules()
{
    QFETCH(QString, keyword);
    QFETCH(bool, isLength);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    RtdbDataType *type = RtdbDataTypeFactory::instance()->dataType(keyword);
    QVERIFY(type);
    QCOMPARE(isLength ? type->checkLength(text) : type->checkValue(text), accepted);
}

void TestRtdbDataType::factoryLookups()
{
    RtdbDataTypeFactory *factory = RtdbDataTypeFactory::instance();
    QCOMPARE(RtdbDataTypeFactory::instance(), factory);
    // "Bit" is a display name. Keywords and display names are separate sets, both compared with
    // regard to case, and a miss gives a null pointer, an empty string or -1.
    QVERIFY(!factory->dataType(QStringLiteral("Bit")));
    QVERIFY(!factory->dataType(QString()));
    QVERIFY(factory->dataType(QStringLiteral("bit")) != factory->dataType(QStringLiteral("char")));
    QCOMPARE(factory->keywordOf(QStringLiteral("Double Float")), QString());
    QCOMPARE(factory->displayNameOf(QStringLiteral("Double")), QString());
    QCOMPARE(factory->indexOfKeyword(QStringLiteral("BIT")), -1);
    QCOMPARE(factory->indexOfDisplayName(QStringLiteral("bit")), -1);
    // Valid indexes run from 0 to 10. One step outside on either side must return an empty string.
    QCOMPARE(factory->keywordAt(-1), QString());
    QCOMPARE(factory->keywordAt(11), QString());
    QCOMPARE(factory->displayNameAt(11), QString());
    // Adding a type changes this count and the index 11 used above, and calls for a new row in
    // typeTable_data().
    QCOMPARE(factory->keywords().size(), 11);
}

// The limits are held as qint64 so that the same two columns can carry both negative values and
// the upper half of the unsigned 32-bit range.
void TestRtdbDataType::validatorRanges_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<qint64>("bottom");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("state");
    // Too small counts as unfinished and too large as wrong, judged by the value alone: 5 is
    // Partial for 10 to 20, although no digit appended to it would fit.
    QTest::newRow("signed below positive bottom") << true << 10LL << 20LL << "5" << Partial;
    QTest::newRow("signed above top") << true << 10LL << 20LL << "21" << Bad;
    QTest::newRow("signed negative, bottom not") << true << 10LL << 20LL << "-5" << Bad;
    // For negative numbers the direction turns round: -5 lies above the top of -10 but may still
    // become -15, while -25 has already passed the bottom.
    QTest::newRow("signed negative above negative top") << true << -20LL << -10LL << "-5" << Partial;
    QTest::newRow("signed negative below bottom") << true << -20LL << -10LL << "-25" << Bad;
    QTest::newRow("signed positive over negative top") << true << -20LL << -10LL << "5" << Bad;
    QTest::newRow("signed full range default") << true << qint64(INT_MIN) << qint64(INT_MAX) << "-2147483648" << Ok;
    QTest::newRow("unsigned below bottom") << false << 100LL << 200LL << "50" << Partial;
    QTest::newRow("unsigned above top") << false << 100LL << 200LL << "201" << Bad;
    // 0xc8 is 200, exactly the top, so this also shows that the limit itself belongs to the range.
    QTest::newRow("unsigned hex in range") << false << 100LL << 200LL << "0xc8" << Ok;
}

void TestRtdbDataType::validatorRanges()
{
    QFETCH(bool, isSigned);
    QFETCH(qint64, bottom);
    QFETCH(qint64, top);
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);
    if (isSigned) {
        RtdbIntValidator validator;
        // A new validator covers the full range of its type until limits are set.
        QCOMPARE(validator.bottom(), INT_MIN);
        QCOMPARE(validator.top(), INT_MAX);
        // The signed limits are set one by one and the unsigned ones below in a single call, which
        // covers both ways. The casts lose nothing, as the signed rows stay within 32 bits.
        validator.setBottom(qint32(bottom));
        validator.setTop(qint32(top));
        QCOMPARE(validator.bottom(), qint32(bottom));
        QCOMPARE(stateOf(&validator, text), state);
    } else {
        RtdbUIntValidator validator;
        QCOMPARE(validator.top(), 4294967295u);
        validator.setRange(quint32(bottom), quint32(top));
        QCOMPARE(stateOf(&validator, text), state);
    }
}

// Allowed are ASCII letters, digits, underscore, full stop and the ideographs from U+4E00 to
// U+9FA5. Other letters, such as a Latin-1 umlaut, are refused.
void TestRtdbDataType::nameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ideographs, underscore, digit, stop, letter") << QStringLiteral("\u6e29\u5ea6_1.a") << true;
    QTest::newRow("ascii") << QStringLiteral("Motor_Speed2") << true;
    QTest::newRow("last ideograph") << QStringLiteral("\u9fa5") << true;
    QTest::newRow("past the ideograph range") << QStringLiteral("\u9fa6") << false;
    QTest::newRow("first ideograph") << QStringLiteral("\u4e00") << true;
    QTest::newRow("colon") << QStringLiteral("a:b") << false;
    QTest::newRow("tilde") << QStringLiteral("~") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << QStringLiteral("a b") << false;
    QTest::newRow("minus") << QStringLiteral("a-b") << false;
    QTest::newRow("latin-1 letter") << QStringLiteral("\u00e4") << false;
    // In a regular expression, $ also matches just before a final line break, so a pattern that
    // relies on it alone would let this name through.
    QTest::newRow("line break") << QStringLiteral("a\n") << false;
}

void TestRtdbDataType::nameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(isValidDataName(name), valid);
    // Two calls must return the same validator, so callers share one object.
    QCOMPARE(dataNameValidator(), dataNameValidator());
}

// Unlike the other two tests, this one creates a GUI application, as QValidator belongs to Qt Gui.
QTEST_MAIN(TestRtdbDataType)
#include "tst_rtdbdatatype.moc"
