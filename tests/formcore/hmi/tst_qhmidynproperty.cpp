/*
 * Checks how bindings generate their expression, write themselves as XML, load back and are shared
 * by counted references. The data tables hold factories instead of objects, so a binding is made
 * when its row runs and is owned by a unique_ptr in the test. Two helpers do the XML work: written
 * turns a binding into text, and loadFrom parses text and reports where the reader ended up. The
 * round trip joins them and reuses the rows of the write test, so a change to those rows affects
 * both tests.
 */
#include "qhmidynproperty.h"

#include <QtTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

using Factory = std::function<QHmiDynProperty *()>;
// QTest::addColumn and QFETCH need a meta type, and std::function has none of its own.
Q_DECLARE_METATYPE(Factory)

namespace {

// Returns just what the binding writes, with no document start or root element. A binding that
// writes nothing gives an empty string, which the empty rows rely on.
QString written(QHmiDynProperty &binding, const QString &propname)
{
    QString out;
    QXmlStreamWriter writer(&out);
    binding.write(writer, propname);
    return out;
}

// Reads the first "dynamic" element of `xml` and reports the name of the
// element the reader stands on afterwards (end tag or start of the next).
struct Loaded
{
    // Owns whatever load returned, and is null when the loader turned the element down.
    std::unique_ptr<QHmiDynProperty> binding;
    QString error;
    QString nextStart;
};

// Runs the loader on one element and then walks on to the following start tag, so that a test can
// tell how far the loader has read. On a reader error it returns early with the message and an
// empty nextStart.
Loaded loadFrom(const QString &xml)
{
    Loaded result;
    QXmlStreamReader reader(xml);
    // The loader is called with the reader on the start tag of the element. Without such an
    // element the loop ends at the end of the document.
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == QLatin1String("dynamic")))
        reader.readNext();
    result.binding.reset(QHmiDynProperty::load(reader));
    if (reader.hasError()) {
        result.error = reader.errorString();
        return result;
    }
    // Skip the rest of the element, as the document reader does, and see
    // which element follows.
    int depth = reader.isEndElement() && reader.name() == QLatin1String("dynamic") ? 0 : 1;
    // The depth is the number of elements still open. With the reader still on the start tag of
    // dynamic it begins at 1, a type_params child raises it to 2 and back to 1, and the end tag of
    // dynamic brings it to 0.
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            ++depth;
        else if (reader.isEndElement())
            --depth;
    }
    // If the loader had already consumed the sibling, no start tag would be left in the test
    // documents and nextStart would stay empty.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            result.nextStart = reader.name().toString();
            break;
        }
    }
    return result;
}

// Sets neither the type word nor the expression. The write rows still expect type="text_int" or
// type="text_double", so the class has to supply the word itself, while the expression needs a
// call to generateExpression. The caller owns the result.
QHmiDynTextProperty *textBinding(QHmiDynTextProperty::TextPropType t, const QString &source, int i, int d)
{
    auto *b = new QHmiDynTextProperty(t);
    b->source = source;
    b->intWidth = i;
    b->decWidth = d;
    return b;
}

// Gives a blue default with up to two thresholds, green from 10 and red from 20. An argument above
// 2 adds nothing more; the row with three thresholds appends its own. The caller owns the result.
QHmiDynAnalogColorProperty *analogBinding(int entries)
{
    auto *b = new QHmiDynAnalogColorProperty;
    b->type = QStringLiteral("color_analog");
    b->source = QStringLiteral("t");
    b->defaultColor = QColor(0, 0, 255);
    if (entries > 0)
        b->addColor(QStringLiteral("10"), QColor(0, 255, 0));
    if (entries > 1)
        b->addColor(QStringLiteral("20"), QColor(255, 0, 0));
    return b;
}

} // namespace

class tst_QHmiDynProperty : public QObject
{
    Q_OBJECT
private slots:
    void generateExpression_data();
    void generateExpression();
    void write_data();
    void write();
    void load_data();
    void load();
    void loadErrors_data();
    void loadErrors();
    void roundTrip_data();
    void roundTrip();
    void colorWords_data();
    void colorWords();
    void emptiness();
    void storableText();
    void references();
};

void tst_QHmiDynProperty::generateExpression_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("expected");

    // The decimal width of 2 is set on purpose and must not appear, because the integer form takes
    // the total width alone.
    QTest::newRow("int") << Factory([] { return textBinding(QHmiDynTextProperty::TextInt, "level", 4, 2); })
                         << "(long2str2((level),4))";
    QTest::newRow("float") << Factory([] { return textBinding(QHmiDynTextProperty::TextFloat, "level", 5, 2); })
                           << "(float2str3((level),5,2))";
    QTest::newRow("double") << Factory([] { return textBinding(QHmiDynTextProperty::TextDouble, "a+b", 3, 1); })
                            << "(double2str3((a+b),3,1))";
    // Markers inside the user's text are not substituted again.
    QTest::newRow("percent in source") << Factory([] { return textBinding(QHmiDynTextProperty::TextFloat, "x%2+y%3%1", 5, 2); })
                                       << "(float2str3((x%2+y%3%1),5,2))";
    QTest::newRow("percent in int source") << Factory([] { return textBinding(QHmiDynTextProperty::TextInt, "x%2", 4, 0); })
                                           << "(long2str2((x%2),4))";
    // Colour words keep red in the lowest byte, so QColor(255, 0, 0) becomes 0xff and not
    // 0xff0000.
    QTest::newRow("two colours") << Factory([] {
        auto *b = new QHmiDynDigitColorProperty;
        b->source = QStringLiteral("alarm_on");
        b->openColor = QColor(255, 0, 0);
        b->closeColor = QColor(0, 0, 0);
        return b;
    }) << "(alarm_on)?0xff:0x0";
    // Each further threshold is nested in the true branch of the one before. A t of 5 gives the
    // default 0xff0000, 15 passes the first test and gives 0xff00, and 25 passes both and gives
    // 0xff. The limits therefore have to ascend: with 20 before 10, a t of 15 would fail the outer
    // test and get the default.
    QTest::newRow("thresholds 2") << Factory([] { return analogBinding(2); })
                                  << "((t)>=(10))?(((t)>=(20))?0xff:0xff00):0xff0000";
    QTest::newRow("thresholds 1") << Factory([] { return analogBinding(1); }) << "((t)>=(10))?0xff00:0xff0000";
    // With no thresholds there is nothing to compare, and the default colour word is the whole
    // expression.
    QTest::newRow("thresholds 0") << Factory([] { return analogBinding(0); }) << "0xff0000";
    // A limit is expression text, not a number, so 2*x goes in as it stands. QColor(1, 2, 3)
    // becomes 0x30201: blue 3 in the high byte, green 2 in the middle, red 1 in the low byte.
    QTest::newRow("thresholds 3") << Factory([] {
        auto *b = analogBinding(2);
        b->addColor(QStringLiteral("2*x"), QColor(1, 2, 3));
        return b;
    }) << "((t)>=(10))?(((t)>=(20))?(((t)>=(2*x))?0x30201:0xff):0xff00):0xff0000";
    // A plain binding has no parameters to build from, so generating must leave the user's
    // expression as it was.
    QTest::newRow("plain keeps its expression") << Factory([] {
        auto *b = new QHmiDynProperty;
        b->expression = QStringLiteral("a>b");
        return b;
    }) << "a>b";
}

// The expression is empty or preset by the factory before the call, so the comparison shows what
// the call itself did to it.
void tst_QHmiDynProperty::generateExpression()
{
    QFETCH(Factory, make);
    QFETCH(QString, expected);
    std::unique_ptr<QHmiDynProperty> binding(make());
    binding->generateExpression();
    QCOMPARE(binding->expression, expected);
}

void tst_QHmiDynProperty::write_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("expected");

    // An empty binding leaves no trace in the output, not even an element without content.
    QTest::newRow("empty plain") << Factory([] { return new QHmiDynProperty; }) << QString();
    // For a script it is the code that counts. An expression alone does not make it worth writing.
    QTest::newRow("script without code") << Factory([] {
        auto *b = new QHmiDynProperty;
        b->type = QStringLiteral("script");
        b->expression = QStringLiteral("anything");
        return b;
    }) << QString();
    QTest::newRow("plain") << Factory([] {
        auto *b = new QHmiDynProperty;
        b->expression = QStringLiteral("a<b");
        return b;
    }) << R"X(<dynamic propname="p" expression="a&lt;b"/>)X";
    // The stored expression is replaced by the fixed word code on writing. The script text goes
    // into a CDATA section, so its < stays unescaped, unlike the one in the attribute of the plain
    // row.
    QTest::newRow("script") << Factory([] {
        auto *b = new QHmiDynProperty;
        b->type = QStringLiteral("script");
        b->expression = QStringLiteral("ignored");
        b->code = QStringLiteral("if (a < b) x = 1;");
        return b;
    }) << R"X(<dynamic propname="p" expression="code" type="script"><code><![CDATA[if (a < b) x = 1;]]></code></dynamic>)X";
    // The decimal width of 9 must not be written for an integer; there is no dec_width attribute
    // in the expected text.
    QTest::newRow("text int") << Factory([] {
        auto *b = textBinding(QHmiDynTextProperty::TextInt, "v", 4, 9);
        b->generateExpression();
        return b;
    }) << R"X(<dynamic propname="p" expression="(long2str2((v),4))" type="text_int"><type_params expression="v" int_width="4"/></dynamic>)X";
    QTest::newRow("text double") << Factory([] {
        auto *b = textBinding(QHmiDynTextProperty::TextDouble, "v", 4, 2);
        b->generateExpression();
        return b;
    }) << R"X(<dynamic propname="p" expression="(double2str3((v),4,2))" type="text_double"><type_params expression="v" int_width="4" dec_width="2"/></dynamic>)X";
    // The expression is generated before writing, because a colour binding without one counts as
    // empty. Both the result and the parameters it came from are stored, so that the binding can
    // be edited again after loading.
    QTest::newRow("two colours") << Factory([] {
        auto *b = new QHmiDynDigitColorProperty;
        b->type = QStringLiteral("color_digit");
        b->source = QStringLiteral("alarm_on");
        b->openColor = QColor(255, 0, 0);
        b->closeColor = QColor(0, 0, 0);
        b->generateExpression();
        return b;
    }) << R"X(<dynamic propname="p" expression="(alarm_on)?0xff:0x0" type="color_digit"><type_params expression="alarm_on" opencolor="0xff" closecolor="0x0"/></dynamic>)X";
    // Thresholds become numbered attribute pairs starting at 0, and count tells the loader how
    // many pairs to read. The attribute order is part of the expected text, as the comparison is
    // between plain strings.
    QTest::newRow("thresholds") << Factory([] {
        auto *b = analogBinding(2);
        b->generateExpression();
        return b;
    }) << R"X(<dynamic propname="p" expression="((t)&gt;=(10))?(((t)&gt;=(20))?0xff:0xff00):0xff0000" type="color_analog"><type_params expression="t" count="2" defaultcolor="0xff0000" limit_value0="10" color0="0xff00" limit_value1="20" color1="0xff"/></dynamic>)X";
}

void tst_QHmiDynProperty::write()
{
    QFETCH(Factory, make);
    QFETCH(QString, expected);
    std::unique_ptr<QHmiDynProperty> binding(make());
    QCOMPARE(written(*binding, QStringLiteral("p")), expected);
}

// An empty class name means that the loader must return null without raising an error. The detail
// column holds the fields that differ between classes, in the form that detailOf produces, so that
// one table can serve the different classes.
void tst_QHmiDynProperty::load_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("detail");

    // Closes the root element and places a sibling behind the binding; the test checks that the
    // reader has not gone past it.
    const QString after = QStringLiteral("<next/></r>");
    // The attribute that the loader does not know is ignored.
    QTest::newRow("plain") << R"X(<r><dynamic propname="p" expression="a+b" other="x"/>)X" + after
                           << "QHmiDynProperty" << "" << "a+b" << "";
    QTest::newRow("script") << R"X(<r><dynamic propname="p" expression="code" type="script"><code><![CDATA[x=1;]]></code></dynamic>)X" + after
                            << "QHmiDynProperty" << "script" << "code" << "code=x=1;";
    // Child element names match in either case. The type word does not, as the row with TEXT_INT
    // shows.
    QTest::newRow("script, code in capitals") << R"X(<r><dynamic propname="p" expression="code" type="script"><CODE>y</CODE></dynamic>)X" + after
                                              << "QHmiDynProperty" << "script" << "code" << "code=y";
    QTest::newRow("text float") << R"X(<r><dynamic propname="p" expression="e" type="text_float"><TYPE_PARAMS expression="lvl" int_width="5" dec_width="2"/></dynamic>)X" + after
                                << "QHmiDynTextProperty" << "text_float" << "e" << "text=1,lvl,5,2";
    // A width that is not a number reads as 0, and so does the missing dec_width.
    QTest::newRow("text, widths not numbers") << R"X(<r><dynamic propname="p" expression="e" type="text_int"><type_params expression="v" int_width="four"/></dynamic>)X" + after
                                              << "QHmiDynTextProperty" << "text_int" << "e" << "text=0,v,0,0";
    // A missing type_params element is accepted and leaves the source empty and both widths at 0.
    QTest::newRow("text without parameters") << R"X(<r><dynamic propname="p" expression="e" type="text_double"></dynamic>)X" + after
                                             << "QHmiDynTextProperty" << "text_double" << "e" << "text=2,,0,0";
    QTest::newRow("two colours") << R"X(<r><dynamic propname="bkcolor" expression="(alarm_on)?0xff:0x0" type="color_digit"><type_params expression="alarm_on" opencolor="0xff" closecolor="0x0"/></dynamic>)X" + after
                                 << "QHmiDynDigitColorProperty" << "color_digit" << "(alarm_on)?0xff:0x0"
                                 << "digit=alarm_on,#ff0000,#000000";
    // Digits are read as hexadecimal even without a prefix: ff00 has its set byte in the middle,
    // which is green. Text that is no number becomes black.
    QTest::newRow("colour word without 0x") << R"X(<r><dynamic propname="p" expression="e" type="color_digit"><type_params expression="s" opencolor="ff00" closecolor="junk"/></dynamic>)X" + after
                                            << "QHmiDynDigitColorProperty" << "color_digit" << "e"
                                            << "digit=s,#00ff00,#000000";
    QTest::newRow("thresholds") << R"X(<r><dynamic propname="p" expression="e" type="color_analog"><type_params expression="t" count="2" defaultcolor="0xff0000" limit_value0="10" color0="0xff00" limit_value1="20" color1="0xff"/></dynamic>)X" + after
                                << "QHmiDynAnalogColorProperty" << "color_analog" << "e"
                                << "analog=t,#0000ff,10:#00ff00,20:#ff0000";
    // The count decides how many entries are made. The second pair has no attributes, so it
    // becomes an entry with an empty limit and black.
    QTest::newRow("thresholds, second entry missing") << R"X(<r><dynamic propname="p" expression="e" type="color_analog"><type_params expression="t" count="2" defaultcolor="0x0" limit_value0="10" color0="0xff00"/></dynamic>)X" + after
                                                      << "QHmiDynAnalogColorProperty" << "color_analog" << "e"
                                                      << "analog=t,#000000,10:#00ff00,:#000000";
    // A negative count gives an empty list instead of an error, and the missing default colour
    // reads as black.
    QTest::newRow("thresholds, negative count") << R"X(<r><dynamic propname="p" expression="e" type="color_analog"><type_params expression="t" count="-3"/></dynamic>)X" + after
                                                << "QHmiDynAnalogColorProperty" << "color_analog" << "e"
                                                << "analog=t,#000000";
    // Without a propname the element is turned down quietly, although it has an expression.
    QTest::newRow("no propname") << R"X(<r><dynamic expression="a" type=""/>)X" + after << "" << "" << "" << "";
    // The element is skipped, not read as a plain binding, when its type word is not matched
    // exactly.
    QTest::newRow("type in capitals") << R"X(<r><dynamic propname="p" expression="a" type="TEXT_INT"><type_params/></dynamic>)X" + after
                                      << "" << "" << "" << "";
    QTest::newRow("unknown type") << R"X(<r><dynamic propname="p" expression="a" type="blink"/>)X" + after << "" << "" << "" << "";
}

// Flattens the fields particular to a class into one string, for example "text=1,lvl,5,2", where 1
// is the numeric value of TextFloat. Plain and script bindings match none of the casts and fall
// through to the code, which is empty for a plain one.
static QString detailOf(const QHmiDynProperty *b)
{
    if (auto *t = qobject_cast<const QHmiDynTextProperty *>(b))
        return QStringLiteral("text=%1,%2,%3,%4").arg(int(t->textType)).arg(t->source).arg(t->intWidth).arg(t->decWidth);
    if (auto *d = qobject_cast<const QHmiDynDigitColorProperty *>(b))
        return QStringLiteral("digit=%1,%2,%3").arg(d->source, d->openColor.name(), d->closeColor.name());
    if (auto *a = qobject_cast<const QHmiDynAnalogColorProperty *>(b)) {
        // The source and default colour come first, then one limit:colour part for each threshold
        // in list order, such as 10:#00ff00.
        QStringList parts{ a->source, a->defaultColor.name() };
        for (const auto &entry : a->colorList)
            parts << entry.limit + QLatin1Char(':') + entry.color.name();
        return QStringLiteral("analog=") + parts.join(QLatin1Char(','));
    }
    return b->code.isEmpty() ? QString() : QStringLiteral("code=") + b->code;
}

void tst_QHmiDynProperty::load()
{
    QFETCH(QString, xml);
    QFETCH(QString, className);
    QFETCH(QString, type);
    QFETCH(QString, expression);
    QFETCH(QString, detail);

    const Loaded loaded = loadFrom(xml);
    QCOMPARE(loaded.error, QString());
    // Being turned down is not an error: the reader reports none, the pointer is null, and the
    // position check below still applies.
    if (className.isEmpty()) {
        QVERIFY(!loaded.binding);
    } else {
        QVERIFY(loaded.binding);
        // Asks the object for its real class, because the type word alone would not show that the
        // right subclass was created.
        QCOMPARE(QString::fromLatin1(loaded.binding->metaObject()->className()), className);
        QCOMPARE(loaded.binding->type, type);
        QCOMPARE(loaded.binding->expression, expression);
        QCOMPARE(detailOf(loaded.binding.get()), detail);
    }
    // The loader never reads past the element: the sibling is still ahead.
    QCOMPARE(loaded.nextStart, QStringLiteral("next"));
}

// Element names are reported in lower case, so Extra in the document appears as extra in the
// message. No sibling is needed after the element, as loadFrom stops at the error.
void tst_QHmiDynProperty::loadErrors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("error");

    // Parameters are attributes; type_params may not have child elements.
    QTest::newRow("child of type_params") << R"X(<dynamic propname="p" expression="e" type="text_int"><type_params expression="v"><Extra/></type_params></dynamic>)X"
                                          << "Unexpected element extra";
    // A script accepts a code child but not a different element in its place.
    QTest::newRow("stranger in script") << R"X(<dynamic propname="p" expression="code" type="script"><Body>x</Body></dynamic>)X"
                                        << "Unexpected element body";
    // An unexpected element is an error even when type_params follows it.
    QTest::newRow("stranger before parameters") << R"X(<dynamic propname="p" expression="e" type="color_digit"><other/><type_params/></dynamic>)X"
                                                << "Unexpected element other";
    // The count is refused by its size alone, with no threshold attributes present, so a damaged
    // number does not lead to two billion entries.
    QTest::newRow("too many thresholds") << R"X(<dynamic propname="p" expression="e" type="color_analog"><type_params count="2000000000"/></dynamic>)X"
                                         << "Too many colour thresholds: 2000000000 (at most 1024)";
}

void tst_QHmiDynProperty::loadErrors()
{
    QFETCH(QString, xml);
    QFETCH(QString, error);
    const Loaded loaded = loadFrom(xml);
    // Just the message is fixed here; the test does not say whether a binding comes back along
    // with an error.
    QCOMPARE(loaded.error, error);
}

void tst_QHmiDynProperty::roundTrip_data()
{
    write_data();
}

void tst_QHmiDynProperty::roundTrip()
{
    QFETCH(Factory, make);
    QFETCH(QString, expected);
    // There would be no dynamic element to load, so the row is skipped.
    if (expected.isEmpty())
        QSKIP("nothing is written for an empty binding");
    std::unique_ptr<QHmiDynProperty> original(make());
    const QString xml = QStringLiteral("<r>") + written(*original, QStringLiteral("p")) + QStringLiteral("<next/></r>");
    const Loaded loaded = loadFrom(xml);
    QCOMPARE(loaded.error, QString());
    QVERIFY(loaded.binding);
    // Compares the text written a second time, not the fields. Some fields are dropped on writing,
    // such as the decimal width of 9 in the integer row, and comparing them would fail.
    QCOMPARE(written(*loaded.binding, QStringLiteral("p")), expected);
    QCOMPARE(loaded.nextStart, QStringLiteral("next"));
}

// A word holds blue, green and red from the third byte down to the lowest, in hexadecimal with or
// without a prefix.
void tst_QHmiDynProperty::colorWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QColor>("color");

    QTest::newRow("red") << "0xff" << QColor(255, 0, 0);
    QTest::newRow("black") << "0x0" << QColor(0, 0, 0);
    // The top byte 0x12 is dropped; ff is blue, 80 is green and 40 is red.
    QTest::newRow("mixed") << "0x12ff8040" << QColor(0x40, 0x80, 0xff);
    QTest::newRow("upper-case prefix") << "0XFF00" << QColor(0, 255, 0);
    // Reads as blue, the same as with 0x in front, and not as the red that web notation would
    // give.
    QTest::newRow("no prefix") << "ff0000" << QColor(0, 0, 255);
    QTest::newRow("not a number") << "blue" << QColor(0, 0, 0);
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    // A prefix without digits is no number and falls back to black, as the empty word does.
    QTest::newRow("prefix only") << "0x" << QColor(0, 0, 0);
}

void tst_QHmiDynProperty::colorWords()
{
    QFETCH(QString, word);
    QFETCH(QColor, color);
    QCOMPARE(QHmiDynProperty::colorFromWord(word), color);
    // The way back starts from the colour, not the word, because several words give the same
    // colour: 0x12ff8040 could not be restored once its top byte is lost.
    QCOMPARE(QHmiDynProperty::colorFromWord(QHmiDynProperty::colorWord(color)), color);
}

void tst_QHmiDynProperty::emptiness()
{
    QHmiDynProperty script;
    script.type = QStringLiteral("script");
    script.expression = QStringLiteral("code");
    // The expression is set but there is no code yet, so the script still counts as empty.
    QVERIFY(script.isEmptyProperty());
    script.code = QStringLiteral("x=1;");
    QVERIFY(!script.isEmptyProperty());
    // The reverse case: code without an expression is enough.
    script.expression.clear();
    QVERIFY(!script.isEmptyProperty());

    // Text and colour bindings count as empty until their expression is made.
    QHmiDynTextProperty text(QHmiDynTextProperty::TextInt);
    text.source = QStringLiteral("v");
    QVERIFY(text.isEmptyProperty());
    text.generateExpression();
    QVERIFY(!text.isEmptyProperty());

    QHmiDynAnalogColorProperty analog;
    analog.source = QStringLiteral("t");
    // Both operands get their own parentheses, so an operator inside the user's text, like the one
    // in 2*x, cannot regroup the comparison.
    QCOMPARE(analog.GetSingValueExp(QStringLiteral("2*x")), QStringLiteral("((t)>=(2*x))"));
}

void tst_QHmiDynProperty::storableText()
{
    // "]]>" survives a script; characters XML cannot hold are left out, with
    // a warning, so that the file still reads back.
    QHmiDynProperty script;
    script.type = QStringLiteral("script");
    // The index expression contains the sequence that would end a CDATA section. Of the last three
    // characters XML forbids just \x01; the tab and the character outside the basic plane, a
    // surrogate pair in the QString, have to survive.
    script.code = QStringLiteral("if (a[b[1]]>2) x=1;\x01\t\U0001F600");
    // Must come before the write that triggers it. The test also fails if the message never
    // appears, so this line checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, "Designer: The dynamic property of 'p' holds characters that a screen file "
                                       "cannot store; they were left out.");
    const QString xml = QStringLiteral("<r>") + written(script, QStringLiteral("p")) + QStringLiteral("<next/></r>");
    const Loaded loaded = loadFrom(xml);
    QCOMPARE(loaded.error, QString());
    QVERIFY(loaded.binding);
    QCOMPARE(loaded.binding->code, QStringLiteral("if (a[b[1]]>2) x=1;\t\U0001F600"));

    QHmiDynAnalogColorProperty analog;
    analog.type = QStringLiteral("color_analog");
    analog.source = QStringLiteral("t\x02");
    analog.addColor(QStringLiteral("1\uFFFF"), Qt::red);
    // The forbidden characters from the source and the limit are copied into the expression too,
    // so three attributes need filtering.
    analog.generateExpression();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Designer: The dynamic property of 'q'"));
    const Loaded back = loadFrom(QStringLiteral("<r>") + written(analog, QStringLiteral("q")) + QStringLiteral("<next/></r>"));
    QCOMPARE(back.error, QString());
    auto *read = qobject_cast<QHmiDynAnalogColorProperty *>(back.binding.get());
    QVERIFY(read);
    QCOMPARE(read->source, QStringLiteral("t"));
    // QList::value returns a default entry for an empty list, so a lost threshold fails the
    // comparison without an out-of-range access.
    QCOMPARE(read->colorList.value(0).limit, QStringLiteral("1"));
}

void tst_QHmiDynProperty::references()
{
    // A QPointer does not count as a reference; it just shows whether the binding still exists.
    QPointer<QHmiDynProperty> watched = new QHmiDynProperty;
    {
        QHmiDynPropertyRef a = watched.data();
        QHmiDynPropertyRef b = a;
        QCOMPARE(a.useCount(), 2);
        QHmiDynPropertyRef c;
        c = b;
        // Here c lets go of the binding and takes it again through a raw pointer. The count has to
        // be back at 3 for a, b and c, which also shows that the raw pointer joins the existing
        // count and does not start a new one.
        c = c.data(); // assigning the held binding keeps it
        QVERIFY(watched);
        QCOMPARE(c.useCount(), 3);
        // Assigning null and assigning an empty reference both give up one share, leaving c as the
        // sole holder.
        a = nullptr;
        b = QHmiDynPropertyRef();
        QVERIFY(watched);
        QCOMPARE(c.useCount(), 1);
        // Moving hands over the share and leaves c null, so the binding lives until moved goes out
        // of scope.
        QHmiDynPropertyRef moved = std::move(c);
        QVERIFY(!c);
        QVERIFY(moved == watched.data());
    }
    QVERIFY(!watched); // the last reference deleted it

    // A binding deleted by someone else reads null everywhere.
    auto *binding = new QHmiDynProperty;
    QHmiDynPropertyRef a = binding;
    QHmiDynPropertyRef b = a;
    // Deletes the binding while two references hold it. Both must notice, since their destructors
    // run at the end of the function and must not delete it again.
    delete binding;
    QVERIFY(!a);
    QVERIFY(b == nullptr);
    QCOMPARE(a.useCount(), 0);
}

QTEST_MAIN(tst_QHmiDynProperty)
#include "tst_qhmidynproperty.moc"
