/*
 * Checks QHmiProperty as a plain value: what it holds when built, how setValue() and setLength()
 * derive their results, and how copies share the dynamic binding. The table-driven tests build a
 * property from a row's columns, apply one operation and compare the outcome with the row's
 * expectation. The last tests follow one QHmiDynProperty through copies, assignments and a
 * QVariant, using QPointer and the use count to see when it is deleted.
 */
#include "qhmiproperty.h"

#include <QtTest>
#include <QColor>

class tst_QHmiProperty : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row it added, so the column names and types in both must agree or QFETCH fails.
    void constructorLength_data();
    void constructorLength();
    void setValue_data();
    void setValue();
    void setLength_data();
    void setLength();
    void dynamicEmptiness();
    void copiesShareBinding();
    void travelsInVariant();
};

void tst_QHmiProperty::defaults()
{
    const QHmiProperty p;
    QVERIFY(p.name.isEmpty() && p.caption.isEmpty() && p.group.isEmpty() && p.type.isEmpty());
    // An invalid variant matters to setValue(): with no type to keep, the property accepts
    // whatever value comes first.
    QVERIFY(!p.value.isValid());
    QCOMPARE(p.kind, 0);
    QVERIFY(!p.supportsDynamic);
    QCOMPARE(p.length, 0);
    QVERIFY(p.enumNames.isEmpty() && p.fieldList.isEmpty());
    QCOMPARE(p.enumBase, 0);
    QCOMPARE(p.fieldKind, 0);
    QVERIFY(!p.dynProperty);
}

void tst_QHmiProperty::constructorLength_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("supportsDynamic");
    QTest::addColumn<int>("length");

    // Length starts at 32 only when the value is text and a binding is supported; the three other
    // rows each break one half of that condition and get 0.
    QTest::newRow("text with binding") << QVariant(QStringLiteral("abc")) << true << 32;
    QTest::newRow("text without binding") << QVariant(QStringLiteral("abc")) << false << 0;
    QTest::newRow("list with binding") << QVariant(QStringList{ "a" }) << true << 0;
    QTest::newRow("number with binding") << QVariant(5) << true << 0;
}

void tst_QHmiProperty::constructorLength()
{
    QFETCH(QVariant, value);
    QFETCH(bool, supportsDynamic);
    QFETCH(int, length);
    const QHmiProperty p("n", "Caption", "Group", "string", value, supportsDynamic);
    QCOMPARE(p.name, QStringLiteral("n"));
    QCOMPARE(p.caption, QStringLiteral("Caption"));
    QCOMPARE(p.group, QStringLiteral("Group"));
    QCOMPARE(p.type, QStringLiteral("string"));
    QCOMPARE(p.value, value);
    QCOMPARE(p.supportsDynamic, supportsDynamic);
    QCOMPARE(p.length, length);
}

void tst_QHmiProperty::setValue_data()
{
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");

    const QVariant list = QVariant(QStringList{ "x", "y" });
    // Empty parts survive the split, so "a;b;;d" gives four entries. Dropping the empty one would
    // shift the positions of those after it.
    QTest::newRow("list from text, empty part kept") << list << 0 << QVariant("a;b;;d") << QVariant(QStringList{ "a", "b", "", "d" });
    QTest::newRow("display fields split at comma") << list << 5 << QVariant("one,two") << QVariant(QStringList{ "one", "two" });
    QTest::newRow("display fields ignore semicolon") << list << 5 << QVariant("one;two") << QVariant(QStringList{ "one;two" });
    QTest::newRow("list from list") << list << 0 << QVariant(QStringList{ "p" }) << QVariant(QStringList{ "p" });
    // A number has no list form, so the old list stays; the same variant therefore serves as both
    // start value and expectation.
    QTest::newRow("list ignores a number") << list << 0 << QVariant(7) << list;
    // The number holds red in its lowest byte: 16744512 is 0xff8040, giving red 0x40, green 0x80
    // and blue 0xff.
    QTest::newRow("colour from number") << QVariant(QColor(Qt::black)) << 0 << QVariant(16744512) << QVariant(QColor(0x40, 0x80, 0xff, 255));
    // 318734400 is 0x12ff8040. The 0x12 on top is dropped and does not become alpha, which stays
    // 255.
    QTest::newRow("colour ignores top byte") << QVariant(QColor(Qt::black)) << 0 << QVariant(318734400) << QVariant(QColor(0x40, 0x80, 0xff, 255));
    QTest::newRow("colour from text number") << QVariant(QColor(Qt::black)) << 0 << QVariant("255") << QVariant(QColor(255, 0, 0));
    QTest::newRow("colour from colour") << QVariant(QColor(Qt::black)) << 0 << QVariant(QColor(1, 2, 3, 4)) << QVariant(QColor(1, 2, 3, 4));
    QTest::newRow("bool from 0") << QVariant(true) << 0 << QVariant(0) << QVariant(false);
    QTest::newRow("bool from text false") << QVariant(true) << 0 << QVariant("false") << QVariant(false);
    QTest::newRow("bool from 2") << QVariant(false) << 0 << QVariant(2) << QVariant(true);
    // Lists, colours and booleans convert the input to their own type, but an integer is simply
    // replaced: after "12" the property holds a string.
    QTest::newRow("int takes the text's type") << QVariant(3) << 0 << QVariant("12") << QVariant("12");
    QTest::newRow("invalid takes anything") << QVariant() << 0 << QVariant(4.5) << QVariant(4.5);
}

void tst_QHmiProperty::setValue()
{
    QFETCH(QVariant, initial);
    QFETCH(int, kind);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    // Each row passes "ulong" as the type name, so the different conversions come from the type of
    // the value held, not from this text.
    QHmiProperty p("n", "", "", "ulong", initial, false);
    p.kind = kind;
    p.setValue(input);
    // Compared separately because QVariant finds numbers of different types equal, such as 5 and
    // 5u, so the value check alone would miss a changed type.
    QCOMPARE(p.value.metaType(), expected.metaType());
    QCOMPARE(p.value, expected);
}

void tst_QHmiProperty::setLength_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("expected");

    // A request of 0 starts from the current length, any other request replaces it; the result is
    // then raised, if needed, to the text's UTF-8 byte count plus one for the terminator.
    QTest::newRow("current length kept") << QVariant("abc") << 0 << 32 << 0 << 32;
    QTest::newRow("long text") << QVariant(QString(40, QLatin1Char('x'))) << 0 << 32 << 0 << 41;
    // The request of 10 replaces the 32, but ten characters need eleven bytes, hence 11.
    QTest::newRow("exact size gets terminator") << QVariant(QString(10, QLatin1Char('x'))) << 0 << 32 << 10 << 11;
    QTest::newRow("from zero") << QVariant("abc") << 0 << 0 << 0 << 4;
    QTest::newRow("requested larger") << QVariant("abc") << 0 << 0 << 50 << 50;
    // Three umlauts take two bytes each: 6 + 1 = 7.
    QTest::newRow("utf-8 bytes, not characters") << QVariant(QStringLiteral("\u00e4\u00f6\u00fc")) << 0 << 0 << 6 << 7;
    // Joined as "alpha;beta" this is 10 bytes, plus 1. The separator counts too.
    QTest::newRow("list counts its joined text") << QVariant(QStringList{ "alpha", "beta" }) << 0 << 0 << 0 << 11;
    // Kind 5 joins with a comma: "a,b,c" is 5 bytes, plus 1, which exceeds the current 4.
    QTest::newRow("display fields joined with comma") << QVariant(QStringList{ "a", "b", "c" }) << 5 << 4 << 0 << 6;
}

void tst_QHmiProperty::setLength()
{
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QFETCH(int, length);
    QFETCH(int, request);
    QFETCH(int, expected);
    QHmiProperty p("n", "", "", "string", value, false);
    p.kind = kind;
    p.length = length;
    p.setLength(request);
    QCOMPARE(p.length, expected);
}

void tst_QHmiProperty::dynamicEmptiness()
{
    QHmiProperty p;
    QVERIFY(p.isEmptyDynamicProp());
    p.dynProperty = new QHmiDynProperty;
    // A binding object without content counts as empty too, so a non-null dynProperty does not by
    // itself mean the property is dynamic.
    QVERIFY(p.isEmptyDynamicProp());
    p.dynProperty->expression = QStringLiteral("a");
    QVERIFY(!p.isEmptyDynamicProp());
}

void tst_QHmiProperty::copiesShareBinding()
{
    // QPointer watches without owning: it turns null when the object is deleted and adds nothing
    // to the use count.
    QPointer<QHmiDynProperty> binding;
    {
        QHmiProperty original("bkcolor", "", "", "ulong", QVariant(QColor(Qt::red)), true);
        original.dynProperty = new QHmiDynProperty;
        binding = original.dynProperty.data();
        {
            QHmiProperty copy = original;
            QHmiProperty assigned;
            assigned = copy;
            // Written through one copy and seen through the others, as copying duplicates the
            // reference and not the binding.
            copy.dynProperty->expression = QStringLiteral("x>1");
            QCOMPARE(original.dynProperty->expression, QStringLiteral("x>1"));
            QCOMPARE(assigned.dynProperty, original.dynProperty);
            QCOMPARE(copy, original);
        }
        QVERIFY(binding); // copies gone, the binding stays
    }
    QVERIFY(!binding); // the last value took it with it
}

void tst_QHmiProperty::travelsInVariant()
{
    QCOMPARE(QByteArray(QMetaType::fromType<QHmiProperty>().name()), QByteArray("QHmiProperty"));
    QCOMPARE(QMetaType::fromName("QHmiProperty").id(), qHmiPropertyMetaTypeId());

    QHmiProperty p("left", "Left", "Basic", "short", QVariant(4), true);
    p.dynProperty = new QHmiDynProperty;
    const QVariant v = QVariant::fromValue(p);
    QCOMPARE(v.typeId(), qHmiPropertyMetaTypeId());
    const QHmiProperty back = v.value<QHmiProperty>();
    QCOMPARE(back, p);
    // The three holders are p, the copy inside v, and back. This must be checked before further
    // copies are made below.
    QCOMPARE(back.dynProperty.useCount(), 3);
    QVERIFY(v == QVariant::fromValue(p));
    QHmiProperty other = p;
    other.value = QVariant(5);
    QVERIFY(v != QVariant::fromValue(other));
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp file and not
// in a header.
QTEST_MAIN(tst_QHmiProperty)
#include "tst_qhmiproperty.moc"
