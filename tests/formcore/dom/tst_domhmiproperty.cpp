/*
 * Checks that widget properties and their bindings survive being turned into saved elements and
 * back. An element built from a QHmiProperty turns the value into text according to its type word;
 * one built from strings turns text into a value through getValue, and the round trip tests chain
 * the two. Bindings are cloned and compared by the XML they write. The last test covers the
 * conversions between DomProperty and QVariant, including the inputs they refuse.
 */
#include "domhmiproperty.h"
#include "domui.h"
#include "qhmidynproperty.h"
#include "qhmiproperty.h"

#include <QtTest>
#include <QXmlStreamWriter>

#include <cmath>
#include <memory>

namespace {

// The defaults leave kind, enumBase and length at 0, so a test names only what it varies.
QHmiProperty makeProperty(const QString &type, const QVariant &value, int kind = 0, int enumBase = 0,
                          int length = 0)
{
    QHmiProperty p(QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("G"), type, value, false);
    p.kind = kind;
    p.enumBase = enumBase;
    p.length = length;
    return p;
}

// Writes the binding alone into a string, so that two bindings can be compared through everything
// they save without knowing their class.
QString bindingXml(QHmiDynProperty *binding)
{
    QString text;
    QXmlStreamWriter writer(&text);
    binding->write(writer, QStringLiteral("p"));
    return text;
}

// An object with an enumeration property, for the base conversion.
class EnumHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setMode)
public:
    enum Mode { Off, On };
    // Registers the enumeration with the meta-object, which is all the conversion test passes on;
    // it never creates an EnumHolder.
    Q_ENUM(Mode)
    Mode mode() const { return m_mode; }
    void setMode(Mode m) { m_mode = m; }

private:
    Mode m_mode = Off;
};

} // namespace

class tst_DomHmiProperty : public QObject
{
    Q_OBJECT
private slots:
    void valueText_data();
    void valueText();
    void numbersReadBackExactly_data();
    void numbersReadBackExactly();
    void getValue_data();
    void getValue();
    void fontRoundTrip_data();
    void fontRoundTrip();
    void elementNamesTheWidgetsBinding();
    void cloneKeepsEveryForm_data();
    void cloneKeepsEveryForm();
    void slotConversions();
};

void tst_DomHmiProperty::valueText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("enumBase");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expectedValue");
    QTest::addColumn<QString>("expectedLength");

    QTest::newRow("short") << "short" << QVariant(20) << 0 << 0 << 0 << "20" << "";
    QTest::newRow("char negative") << "char" << QVariant(-5) << 0 << 0 << 0 << "-5" << "";
    QTest::newRow("long") << "long" << QVariant(-70000) << 0 << 0 << 0 << "-70000" << "";
    QTest::newRow("bit from boolean") << "bit" << QVariant(true) << 0 << 0 << 0 << "1" << "";
    // 4000000000 is above the largest int, 2147483647, so the value has to be written as unsigned.
    QTest::newRow("ulong above int") << "ulong" << QVariant(4000000000u) << 0 << 0 << 0 << "4000000000" << "";
    QTest::newRow("uchar from boolean") << "uchar" << QVariant(false) << 0 << 0 << 0 << "0" << "";
    // The base is added when kind is 1: 2 + 1 gives 3. With kind 0 in the next row the same base
    // is ignored and 2 stays 2.
    QTest::newRow("enumeration plus base") << "ulong" << QVariant(2) << 1 << 1 << 0 << "3" << "";
    QTest::newRow("base only for enumerations") << "ulong" << QVariant(2) << 0 << 1 << 0 << "2" << "";
    QTest::newRow("signed enumeration") << "short" << QVariant(0) << 1 << 5 << 0 << "5" << "";
    // Red is the lowest byte, then green, then blue: 1 + 1 * 256 = 257. Pure blue is 255 * 65536 =
    // 16711680.
    QTest::newRow("colour") << "ulong" << QVariant(QColor(1, 1, 0)) << 0 << 0 << 0 << "257" << "";
    QTest::newRow("colour drops alpha") << "ulong" << QVariant(QColor(255, 0, 0, 10)) << 0 << 0 << 0 << "255" << "";
    // A colour value takes precedence over the type word, and no length is written although the
    // word is string.
    QTest::newRow("colour whatever the word") << "string" << QVariant(QColor(0, 0, 255)) << 0 << 0 << 0 << "16711680" << "";
    QTest::newRow("float exact in six digits") << "float" << QVariant(0.25f) << 0 << 0 << 0 << "0.25" << "";
    // Six digits would give 0.123457, a different float, so a longer text is used. A number that
    // six digits hold, such as 0.25, keeps the short form.
    QTest::newRow("float needing seven digits") << "float" << QVariant(0.1234567f) << 0 << 0 << 0 << "0.1234567" << "";
    QTest::newRow("float of a double") << "float" << QVariant(0.1) << 0 << 0 << 0 << "0.1" << "";
    QTest::newRow("double") << "double" << QVariant(2.5) << 0 << 0 << 0 << "2.5" << "";
    QTest::newRow("double of seven digits") << "double" << QVariant(1234567.0) << 0 << 0 << 0 << "1234567" << "";
    // One million fits the six-digit general format, which switches to an exponent here. 1234567
    // does not fit and is written out in full.
    QTest::newRow("double in six-digit form") << "double" << QVariant(1000000.0) << 0 << 0 << 0 << "1e+06" << "";
    // The length is the number of UTF-8 bytes plus one, here 3 + 1. A larger length on the
    // property is kept, as the next row shows.
    QTest::newRow("string with no length") << "string" << QVariant(QStringLiteral("abc")) << 0 << 0 << 0 << "abc" << "4";
    QTest::newRow("string keeps a larger length") << "string" << QVariant(QStringLiteral("abc")) << 0 << 0 << 32 << "abc" << "32";
    // Each of the two characters takes three bytes in UTF-8, so 6 + 1 gives 7.
    QTest::newRow("string counts UTF-8 bytes") << "string" << QVariant(QString::fromUtf8("中文")) << 0 << 0 << 0 << QString::fromUtf8("中文") << "7";
    QTest::newRow("string longer than its length") << "string" << QVariant(QStringLiteral("abcdefgh")) << 0 << 0 << 4 << "abcdefgh" << "9";
    // Four bytes fill the length of 4 but leave no room for the extra one, so it grows to 5.
    QTest::newRow("string filling its length") << "string" << QVariant(QStringLiteral("abcd")) << 0 << 0 << 4 << "abcd" << "5";
    // List entries are joined with semicolons, or with commas when kind is 5. The length counts
    // the joined text: 5 + 1.
    QTest::newRow("list") << "string" << QVariant(QStringList{ "a", "b", "c" }) << 0 << 0 << 0 << "a;b;c" << "6";
    QTest::newRow("display fields") << "string" << QVariant(QStringList{ "a", "b", "c" }) << 5 << 0 << 0 << "a,b,c" << "6";
    // Even an empty text has length 1.
    QTest::newRow("empty list") << "string" << QVariant(QStringList()) << 0 << 0 << 0 << "" << "1";
    // A type word that is not handled leaves both value and length empty. Words are matched with
    // their case, so Short is not short.
    QTest::newRow("array") << "array" << QVariant(5) << 0 << 0 << 0 << "" << "";
    QTest::newRow("word in another case") << "Short" << QVariant(5) << 0 << 0 << 0 << "" << "";
    QTest::newRow("no word") << "" << QVariant(5) << 0 << 0 << 0 << "" << "";
}

void tst_DomHmiProperty::valueText()
{
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QFETCH(int, enumBase);
    QFETCH(int, length);
    QFETCH(QString, expectedValue);
    QFETCH(QString, expectedLength);

    const QHmiProperty property = makeProperty(type, value, kind, enumBase, length);
    const DomHmiProperty element(property);
    QCOMPARE(element.name(), QStringLiteral("p"));
    QCOMPARE(element.type(), type);
    QCOMPARE(element.value(), expectedValue);
    QCOMPARE(element.length(), expectedLength);
    // A length that had to grow appears in the element alone; the widget's property keeps its own.
    QCOMPARE(property.length, length);
}

void tst_DomHmiProperty::numbersReadBackExactly_data()
{
    QTest::addColumn<double>("number");
    QTest::newRow("third") << 1.0 / 3.0;
    QTest::newRow("pi") << 3.141592653589793;
    QTest::newRow("tiny") << 1e-300;
    // Too many digits for the six-digit form, so it exercises the longer one in both double and
    // float.
    QTest::newRow("large") << 123456789012345678.0;
    QTest::newRow("negative") << -0.1234567;
}

// Written with its type word and read back, every number is the one saved.
void tst_DomHmiProperty::numbersReadBackExactly()
{
    QFETCH(double, number);

    const DomHmiProperty asDouble(makeProperty(QStringLiteral("double"), QVariant(number)));
    // The reading element gets nothing but the name, the type word and the written text, just as
    // if it came from a saved file.
    const DomHmiProperty doubleBack(QStringLiteral("p"), QStringLiteral("double"), QString(), asDouble.value());
    QCOMPARE(doubleBack.getValue().toDouble(), number);

    const float single = float(number);
    // Leaves out a number too large for float. 1e-300 is not such a case: it becomes 0 as a float
    // and is still tested.
    if (std::isfinite(single)) {
        const DomHmiProperty asFloat(makeProperty(QStringLiteral("float"), QVariant(single)));
        const DomHmiProperty floatBack(QStringLiteral("p"), QStringLiteral("float"), QString(), asFloat.value());
        // getValue returns a double even for the word float, so the result is narrowed before it
        // is compared with the saved float.
        QCOMPARE(float(floatBack.getValue().toDouble()), single);
    }
}

void tst_DomHmiProperty::getValue_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("short") << "short" << "20" << QVariant(20);
    QTest::newRow("bit") << "bit" << "1" << QVariant(1);
    // Text that is not a number as a whole gives 0, not the leading 12.
    QTest::newRow("not a number") << "short" << "12abc" << QVariant(0);
    QTest::newRow("negative char") << "char" << "-5" << QVariant(-5);
    QTest::newRow("ulong") << "ulong" << "4000000000" << QVariant(4000000000u);
    // A minus sign is not accepted for an unsigned word, so the result is 0 and does not wrap
    // round to a large number.
    QTest::newRow("negative ulong") << "ulong" << "-1" << QVariant(0u);
    // The base added on writing is not taken off here: a value of 2 saved with base 1 is written
    // as 3 and reads back as 3. An element built from strings is given no base to subtract.
    QTest::newRow("enumeration keeps its base") << "ulong" << "3" << QVariant(3u);
    QTest::newRow("float as double") << "float" << "0.5" << QVariant(0.5);
    QTest::newRow("double not a number") << "double" << "x" << QVariant(0.0);
    QTest::newRow("string") << "string" << "abc" << QVariant(QStringLiteral("abc"));
    // An unhandled word gives an invalid variant, unlike bad text under a known word, which gives
    // zero.
    QTest::newRow("array") << "array" << "abc" << QVariant();
    QTest::newRow("word in another case") << "Short" << "5" << QVariant();
    QTest::newRow("no word") << "" << "5" << QVariant();
}

void tst_DomHmiProperty::getValue()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);

    const DomHmiProperty element(QStringLiteral("p"), type, QString(), text);
    const QVariant value = element.getValue();
    // Variants holding different number types can compare equal, so the type is checked first;
    // otherwise an int could pass for the expected uint.
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

void tst_DomHmiProperty::fontRoundTrip_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("legacyWeight");
    // Qt 6 counts weights from 100 to 900, so each must be mapped to the older scale and back to
    // the same value. Bold, for example, goes from 700 to 75.
    QTest::newRow("thin") << int(QFont::Thin) << 0;
    QTest::newRow("light") << int(QFont::Light) << 25;
    QTest::newRow("normal") << int(QFont::Normal) << 50;
    QTest::newRow("medium") << int(QFont::Medium) << 57;
    QTest::newRow("demibold") << int(QFont::DemiBold) << 63;
    QTest::newRow("bold") << int(QFont::Bold) << 75;
    QTest::newRow("black") << int(QFont::Black) << 87;
}

// Fonts are written in the ten-field description that the configuration
// generator reads (weights on the 0..99 scale), and read back unchanged.
void tst_DomHmiProperty::fontRoundTrip()
{
    QFETCH(int, weight);
    QFETCH(int, legacyWeight);
    QFont font(QStringLiteral("Serif"), 14);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(true);
    const DomHmiProperty written(makeProperty(QStringLiteral("font"), QVariant(font)));
    // The size is set in points, so the pixel size field holds -1. The weight is the fifth field,
    // and the 1 after it is the italic flag. QFont::toString in Qt 6 writes more fields than these
    // ten.
    QCOMPARE(written.value(), QStringLiteral("Serif,14,-1,5,%1,1,0,0,0,0").arg(legacyWeight));
    QCOMPARE(written.length(), QString());

    const DomHmiProperty read(QStringLiteral("p"), QStringLiteral("font"), QString(), written.value());
    QCOMPARE(read.getValue().value<QFont>(), font);
}

void tst_DomHmiProperty::elementNamesTheWidgetsBinding()
{
    QHmiProperty property = makeProperty(QStringLiteral("short"), QVariant(1));
    property.dynProperty = new QHmiDynProperty;
    {
        // The inner scope destroys the element before the last check, which looks at what is left
        // of the binding afterwards.
        const DomHmiProperty element(property);
        QCOMPARE(element.dynProperty(), property.dynProperty.data());
    }
    // The element only held a reference: the binding is still the property's.
    QVERIFY(property.dynProperty);
}

void tst_DomHmiProperty::cloneKeepsEveryForm_data()
{
    // The rows hold plain pointers without an owner. The test function takes over the binding of
    // its row and deletes it.
    QTest::addColumn<QHmiDynProperty *>("binding");

    auto *plain = new QHmiDynProperty;
    plain->expression = QStringLiteral("a+b");
    QTest::newRow("expression") << plain;

    auto *script = new QHmiDynProperty;
    script->type = QStringLiteral("script");
    script->code = QStringLiteral("return x;");
    QTest::newRow("script") << script;

    auto *text = new QHmiDynTextProperty(QHmiDynTextProperty::TextDouble);
    text->source = QStringLiteral("level");
    text->intWidth = 5;
    text->decWidth = 2;
    text->generateExpression();
    // The value streamed into a row must have exactly the type of the column, so pointers to
    // derived bindings are cast to the base class.
    QTest::newRow("text") << static_cast<QHmiDynProperty *>(text);

    auto *digit = new QHmiDynDigitColorProperty;
    digit->source = QStringLiteral("on");
    digit->openColor = Qt::red;
    digit->closeColor = Qt::black;
    digit->generateExpression();
    QTest::newRow("two colours") << static_cast<QHmiDynProperty *>(digit);

    auto *analog = new QHmiDynAnalogColorProperty;
    analog->source = QStringLiteral("t");
    analog->defaultColor = Qt::blue;
    // Two thresholds besides the default colour, so a clone that dropped or reordered list entries
    // would write different XML.
    analog->addColor(QStringLiteral("10"), Qt::green);
    analog->addColor(QStringLiteral("20"), Qt::red);
    analog->generateExpression();
    QTest::newRow("thresholds") << static_cast<QHmiDynProperty *>(analog);
}

void tst_DomHmiProperty::cloneKeepsEveryForm()
{
    QFETCH(QHmiDynProperty *, binding);
    const std::unique_ptr<QHmiDynProperty> original(binding);
    // The clone is made through a base pointer, yet it must be of the derived class. It must also
    // be a separate object, because both pointers delete what they hold.
    const std::unique_ptr<QHmiDynProperty> copy(cloneDynProperty(original.get()));

    QVERIFY(copy);
    QVERIFY(copy.get() != original.get());
    QCOMPARE(copy->metaObject()->className(), original->metaObject()->className());
    QCOMPARE(bindingXml(copy.get()), bindingXml(original.get()));
    // Two empty texts would also be equal, so this makes sure the comparison above had something
    // to compare.
    QVERIFY(!bindingXml(copy.get()).isEmpty());
    QCOMPARE(cloneDynProperty(nullptr), nullptr);
}

void tst_DomHmiProperty::slotConversions()
{
    DomProperty empty;
    // The expected warning has to be announced before the call that prints it, and the test fails
    // if it does not appear.
    QTest::ignoreMessage(QtWarningMsg, "Designer: Reading properties of the type 0 is not supported yet.");
    QVERIFY(!domPropertyToVariant(&empty).isValid());

    DomProperty held;
    // The property holds the element until takeElementHmiProperty hands it back, after which the
    // caller has to delete it.
    held.setElementHmiProperty(new DomHmiProperty(QStringLiteral("p"), QStringLiteral("short"), QString(), QStringLiteral("7")));
    QCOMPARE(domPropertyToVariant(nullptr, nullptr, &held), QVariant(7));
    delete held.takeElementHmiProperty();
    // With the element taken out, the conversion gives an invalid variant.
    QVERIFY(!domPropertyToVariant(&held).isValid());

    QTest::ignoreMessage(QtWarningMsg,
                         "Designer: The property text could not be written. The type QString is not supported yet.");
    // A plain string is refused with a warning and a null result, so callers have to check the
    // pointer.
    QCOMPARE(variantToDomProperty(nullptr, nullptr, QStringLiteral("text"), QVariant(QStringLiteral("x"))), nullptr);

    const std::unique_ptr<DomProperty> rect(
        variantToDomProperty(nullptr, nullptr, QStringLiteral("geometry"), QVariant(QRect(0, 0, 5, 5))));
    QVERIFY(rect);
    // Unlike the string, a rectangle yields a property, but one that carries just its name: the
    // kind stays Unknown.
    QCOMPARE(rect->kind(), DomProperty::Unknown);
    QCOMPARE(rect->attributeName(), QStringLiteral("geometry"));

    // The value arrives as a plain int. That mode is an enumeration can be seen only from the
    // meta-object, and here too the result has a kind of Unknown.
    const std::unique_ptr<DomProperty> enumeration(
        variantToDomProperty(nullptr, &EnumHolder::staticMetaObject, QStringLiteral("mode"), QVariant(1)));
    QVERIFY(enumeration);
    QCOMPARE(enumeration->kind(), DomProperty::Unknown);
}

// Fonts need a GUI application, which this macro creates before it runs the tests.
QTEST_MAIN(tst_DomHmiProperty)
#include "tst_domhmiproperty.moc"
