// The 64-bit validators against a table of texts, and against the C
// library's own conversion as a second opinion on what fits in 64 bits.

#include "qlonglongvalidator.h"

#include <QtTest/QtTest>

#include <cerrno>
#include <cstdlib>
#include <limits>

using qdesigner_internal::QLongLongValidator;
using qdesigner_internal::QULongLongValidator;

// QFETCH and addColumn store the expected state in a QVariant, so the enumeration has to be known
// to the meta-type system before the tables use it.
Q_DECLARE_METATYPE(QValidator::State)

class tst_PropEditorValidators : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the table slot of the same name plus "_data" and runs it once per
    // row; a renamed slot loses its table.
    void signedValidate_data();
    void signedValidate();
    void unsignedValidate_data();
    void unsignedValidate();
    void boundsAndProperties();
    void agreesWithStrtoll_data();
    void agreesWithStrtoll();
};

namespace {
// The ends of the full range. maxLL is also the top that a validator constructed without arguments
// reports, which boundsAndProperties() relies on.
constexpr qlonglong minLL = std::numeric_limits<qlonglong>::min();
constexpr qlonglong maxLL = std::numeric_limits<qlonglong>::max();
constexpr qulonglong maxULL = std::numeric_limits<qulonglong>::max();
} // namespace

void tst_PropEditorValidators::signedValidate_data()
{
    QTest::addColumn<qlonglong>("bottom");
    QTest::addColumn<qlonglong>("top");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("expected");

    const auto I = QValidator::Invalid;
    const auto M = QValidator::Intermediate;
    const auto A = QValidator::Acceptable;
    QTest::newRow("empty") << minLL << maxLL << "" << M;
    QTest::newRow("minus alone") << minLL << maxLL << "-" << M;
    // The negative end reaches one further from zero than the positive one: 9223372036854775808 is
    // accepted with a minus here and refused without it two rows below.
    QTest::newRow("smallest") << minLL << maxLL << "-9223372036854775808" << A;
    QTest::newRow("largest") << minLL << maxLL << "9223372036854775807" << A;
    QTest::newRow("overflow") << minLL << maxLL << "9223372036854775808" << I;
    QTest::newRow("underflow") << minLL << maxLL << "-9223372036854775809" << I;
    QTest::newRow("blank inside") << minLL << maxLL << "12 3" << I;
    QTest::newRow("leading blank") << minLL << maxLL << " 12" << I;
    QTest::newRow("letters") << minLL << maxLL << "12a" << I;
    // A number under the bottom stays open while it can still be completed: a 1 typed in front of
    // the 5 gives 15, which lies within 10 to 20.
    QTest::newRow("below range may grow") << qlonglong(10) << qlonglong(20) << "5" << M;
    QTest::newRow("above range") << qlonglong(10) << qlonglong(20) << "25" << I;
    QTest::newRow("in range") << qlonglong(10) << qlonglong(20) << "15" << A;
    // With a bottom of 10 no negative number can be in range, so the minus is refused at once,
    // whereas the full range above leaves it open.
    QTest::newRow("minus with positive bottom") << qlonglong(10) << qlonglong(20) << "-" << I;
    QTest::newRow("negative with positive bottom") << qlonglong(10) << qlonglong(20) << "-3" << I;
    // -5 lies above the top of -10, yet a further digit moves it down: -15 is in range. -25 in the
    // next row is already past the bottom, and more digits only lead further away.
    QTest::newRow("negative may shrink") << qlonglong(-20) << qlonglong(-10) << "-5" << M;
    QTest::newRow("negative below") << qlonglong(-20) << qlonglong(-10) << "-25" << I;
    QTest::newRow("positive above negative range") << qlonglong(-20) << qlonglong(-10) << "3" << I;
}

void tst_PropEditorValidators::signedValidate()
{
    QFETCH(qlonglong, bottom);
    QFETCH(qlonglong, top);
    QFETCH(QString, input);
    QFETCH(QValidator::State, expected);

    QLongLongValidator validator(bottom, top);
    QString text = input;
    // validate() takes the text and the cursor position by reference and could change both. A
    // position other than zero shows that it is left alone, also for the empty text, where 2 lies
    // past the end.
    int position = 2;
    QCOMPARE(validator.validate(text, position), expected);
    QCOMPARE(text, input);
    QCOMPARE(position, 2);
}

void tst_PropEditorValidators::unsignedValidate_data()
{
    QTest::addColumn<qulonglong>("bottom");
    QTest::addColumn<qulonglong>("top");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("expected");

    const auto I = QValidator::Invalid;
    const auto M = QValidator::Intermediate;
    const auto A = QValidator::Acceptable;
    QTest::newRow("empty") << qulonglong(0) << maxULL << "" << M;
    QTest::newRow("largest") << qulonglong(0) << maxULL << "18446744073709551615" << A;
    QTest::newRow("overflow") << qulonglong(0) << maxULL << "18446744073709551616" << I;
    // A minus is refused outright for unsigned numbers, even alone; it does not wrap round to the
    // largest value, as the C library's unsigned conversion would make it.
    QTest::newRow("minus one") << qulonglong(0) << maxULL << "-1" << I;
    QTest::newRow("minus alone") << qulonglong(0) << maxULL << "-" << I;
    QTest::newRow("blank") << qulonglong(0) << maxULL << "1 2" << I;
    // Here the unsigned validator differs from the signed one: 1 is Invalid below a bottom of 100,
    // although digits added to it could give 150.
    QTest::newRow("below range is not intermediate") << qulonglong(100) << qulonglong(200) << "1" << I;
    QTest::newRow("in range") << qulonglong(100) << qulonglong(200) << "150" << A;
    QTest::newRow("above range") << qulonglong(100) << qulonglong(200) << "201" << I;
}

void tst_PropEditorValidators::unsignedValidate()
{
    QFETCH(qulonglong, bottom);
    QFETCH(qulonglong, top);
    QFETCH(QString, input);
    QFETCH(QValidator::State, expected);

    QULongLongValidator validator(bottom, top);
    QString text = input;
    int position = 0;
    QCOMPARE(validator.validate(text, position), expected);
}

// A validator derived to watch its range sees every change of a bound, and
// changing one bound keeps the other; the bounds are meta-object properties.
void tst_PropEditorValidators::boundsAndProperties()
{
    // setBottom() and setTop() have to go through the virtual setRange() for a derived class to
    // notice them. The override notes the pair and then passes it on, because the base class holds
    // the bounds that the next call starts from.
    struct Watching : QLongLongValidator
    {
        void setRange(qlonglong b, qlonglong t) override
        {
            ranges.append(qMakePair(b, t));
            QLongLongValidator::setRange(b, t);
        }
        QList<QPair<qlonglong, qlonglong>> ranges;
    } watching;
    watching.setBottom(-5);
    watching.setTop(9);
    QCOMPARE(watching.ranges.size(), 2);
    // The first call carries the untouched top along with the new bottom, and the second carries
    // the -5 set just before.
    QCOMPARE(watching.ranges.at(0), qMakePair(qlonglong(-5), maxLL));
    QCOMPARE(watching.ranges.at(1), qMakePair(qlonglong(-5), qlonglong(9)));

    QLongLongValidator signedOne;
    // setProperty() returns true only for a property declared in the class; a misspelt name would
    // create a dynamic property and return false.
    QVERIFY(signedOne.setProperty("bottom", QVariant::fromValue(qlonglong(-7))));
    QCOMPARE(signedOne.bottom(), qlonglong(-7));
    QCOMPARE(signedOne.top(), maxLL);
    QCOMPARE(signedOne.property("top").toLongLong(), maxLL);
    QCOMPARE(QString::fromLatin1(signedOne.metaObject()->className()),
             QStringLiteral("qdesigner_internal::QLongLongValidator"));

    QULongLongValidator unsignedOne;
    unsignedOne.setTop(42);
    QCOMPARE(unsignedOne.bottom(), qulonglong(0));
    QCOMPARE(unsignedOne.property("top").toULongLong(), qulonglong(42));
    // typeName() gives the type as spelled in the property's declaration, so the test holds it to
    // the Qt name and not to "unsigned long long".
    QCOMPARE(QString::fromLatin1(unsignedOne.metaObject()->property(
                                     unsignedOne.metaObject()->indexOfProperty("bottom")).typeName()),
             QStringLiteral("qulonglong"));
}

void tst_PropEditorValidators::agreesWithStrtoll_data()
{
    QTest::addColumn<QString>("input");
    for (const char *text : { "0", "-0", "170141183460469231731687303715884105727", "-9223372036854775807",
                              "9223372036854775806", "000123", "-000042", "99999999999999999999" }) {
        // The text doubles as the row's name, so a failure shows the number itself.
        QTest::newRow(text) << QString::fromLatin1(text);
    }
}

// Within the full range a plain decimal number is acceptable exactly when
// the C library converts it without overflow.
void tst_PropEditorValidators::agreesWithStrtoll()
{
    QFETCH(QString, input);
    const QByteArray bytes = input.toLatin1();
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would be taken for an overflow.
    errno = 0;
    char *end = nullptr;
    // Base 10 is given explicitly: with base 0 the leading zeros of "000123" would make it octal,
    // 83 instead of 123.
    std::strtoll(bytes.constData(), &end, 10);
    // Both conditions count. For 99999999999999999999 all digits are consumed and only errno tells
    // of the overflow, while trailing letters would show only in the end pointer.
    const bool fits = errno == 0 && end && *end == '\0';

    QLongLongValidator validator;
    QString text = input;
    int position = 0;
    // Intermediate and Invalid both count as not fitting; only Acceptable has to match the C
    // library.
    QCOMPARE(validator.validate(text, position) == QValidator::Acceptable, fits);
}

// The validators are tested without any widget, so a core application object is enough and no
// display is needed.
QTEST_GUILESS_MAIN(tst_PropEditorValidators)
#include "tst_propeditor_validators.moc"
