// Managers of single values and of calendar values: stored values, ranges,
// attributes, value texts and the order of their signals.

#include "qtpropertymanager.h"
#include "signallog.h"

#include <QtTest/QtTest>

#include <climits>
#include <cmath>

namespace {

// Runs a script of ranged-manager calls ("value 5; min 2; range 10 0") on
// one property of an integer or real manager.
template <class Manager>
void runScript(Manager *manager, QtProperty *p, const QString &script)
{
    // Empty parts are dropped, so a trailing semicolon adds no step. Each step is then simplified,
    // which removes the space after a semicolon: " min 2" gives the words "min" and "2", and the
    // first word is always the operation.
    const QStringList steps = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        const QStringList w = step.simplified().split(QLatin1Char(' '));
        const QString &op = w.first();
        // A word that is absent reads as an empty string and converts to 0, so "min 2" leaves b at
        // 0, and b is used by "range" alone. A mistyped number also becomes 0 without a failure
        // here.
        const double a = w.value(1).toDouble();
        const double b = w.value(2).toDouble();
        using V = decltype(manager->value(p));
        // V is the manager's value type, so one script syntax serves both managers: the double is
        // converted to int for the integer manager and stays as it is for the real one. An unknown
        // operation ends in QFAIL, which returns from this function only; later steps are skipped
        // while the calling test goes on to its own checks.
        if (op == QLatin1String("value"))
            manager->setValue(p, V(a));
        else if (op == QLatin1String("min"))
            manager->setMinimum(p, V(a));
        else if (op == QLatin1String("max"))
            manager->setMaximum(p, V(a));
        else if (op == QLatin1String("range"))
            manager->setRange(p, V(a), V(b));
        else if (op == QLatin1String("step"))
            manager->setSingleStep(p, V(a));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// Attach the log after a test has set up its property, or the setup signals land in the expected
// list as well. An entry is the label, the property name and the signal's further arguments, as in
// "range p 6 20". Because all four signals go into one log, a comparison also checks the order in
// which they were emitted.
template <class Manager>
void recordRanged(SignalLog &log, Manager *manager)
{
    log.record(manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(manager, &Manager::valueChanged, QStringLiteral("value"));
    log.record(manager, &Manager::rangeChanged, QStringLiteral("range"));
    log.record(manager, &Manager::singleStepChanged, QStringLiteral("step"));
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Tests build their own managers, so the default locale is the one state they share.
class tst_QtScalarPropertyManagers : public QObject
{
    Q_OBJECT
private slots:
    // Expected texts such as "0.00" and the short date formats depend on the default locale, so it
    // is fixed once before the first test instead of being taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void newPropertyDefaults();
    void foreignPropertyIsIgnored();
    void intRules_data();
    void intRules();
    void doubleRules_data();
    void doubleRules();
    void doubleDecimalsAndText();
    void doubleRefusesNaN();
    void boolTextsAndIcons();
    void stringPattern();
    void charAndKeySequence();
    void reinitialisingResetsQuietly();
    void groupHasNoValue();

    void dateRules_data();
    void dateRules();
    void timeAndDateTime();
};

void tst_QtScalarPropertyManagers::newPropertyDefaults()
{
    QtIntPropertyManager ints;
    QtProperty *i = ints.addProperty(QStringLiteral("i"));
    QCOMPARE(ints.value(i), 0);
    // The lower bound is the negated upper bound, one above INT_MIN, so the starting range is
    // symmetric around 0.
    QCOMPARE(ints.minimum(i), -2147483647);
    QCOMPARE(ints.maximum(i), 2147483647);
    QCOMPARE(ints.singleStep(i), 1);
    QCOMPARE(i->valueText(), QStringLiteral("0"));

    QtDoublePropertyManager doubles;
    QtProperty *d = doubles.addProperty(QStringLiteral("d"));
    // Real properties start with the integer bounds too, not with the full range of a double. A
    // larger number needs a wider range first, or it is clamped.
    QCOMPARE(doubles.minimum(d), -2147483647.0);
    QCOMPARE(doubles.maximum(d), 2147483647.0);
    QCOMPARE(doubles.singleStep(d), 1.0);
    QCOMPARE(doubles.decimals(d), 2);
    QCOMPARE(d->valueText(), QStringLiteral("0.00"));

    QtStringPropertyManager strings;
    QtProperty *s = strings.addProperty(QStringLiteral("s"));
    // The starting pattern accepts every text, slashes and line breaks too.
    QVERIFY(strings.regExp(s).isValid());
    // The text holds characters that common "accept everything" patterns stop at: a plain dot does
    // not match a line break, and a file-name wildcard star does not match a slash.
    strings.setValue(s, QStringLiteral("a/b\\c\nd*"));
    QCOMPARE(strings.value(s), QStringLiteral("a/b\\c\nd*"));
}

// A property belongs to the manager that created it. Handing it to any other manager must store
// nothing, emit nothing and give neutral values back, and this is tried on nine manager types.
void tst_QtScalarPropertyManagers::foreignPropertyIsIgnored()
{
    QtIntPropertyManager other;
    QtProperty *foreign = other.addProperty(QStringLiteral("foreign"));
    SignalLog log;

    QtIntPropertyManager ints;
    QtDoublePropertyManager doubles;
    QtBoolPropertyManager bools;
    QtStringPropertyManager strings;
    QtCharPropertyManager chars;
    QtKeySequencePropertyManager keys;
    QtDatePropertyManager dates;
    QtTimePropertyManager times;
    QtDateTimePropertyManager dateTimes;
    for (QtAbstractPropertyManager *m : std::initializer_list<QtAbstractPropertyManager *>{
             &ints, &doubles, &bools, &strings, &chars, &keys, &dates, &times, &dateTimes})
        log.recordManager(m);

    // The written values differ from the neutral ones read back below, so a write that got through
    // would show in the getters as well as in the log.
    ints.setValue(foreign, 5);
    ints.setRange(foreign, 1, 2);
    ints.setSingleStep(foreign, 3);
    doubles.setValue(foreign, 5);
    doubles.setDecimals(foreign, 5);
    bools.setValue(foreign, true);
    strings.setValue(foreign, QStringLiteral("x"));
    chars.setValue(foreign, QLatin1Char('x'));
    keys.setValue(foreign, QKeySequence(Qt::Key_A));
    dates.setValue(foreign, QDate(2000, 1, 1));
    times.setValue(foreign, QTime(1, 2));
    dateTimes.setValue(foreign, QDateTime(QDate(2000, 1, 1), QTime(1, 2)));
    QVERIFY(log.entries().isEmpty());

    // The answers for an unknown property are zero or null, not the defaults of a new one: the
    // minimum is 0 here but -2147483647 for an own property, and decimals is 0 instead of 2.
    QCOMPARE(ints.value(foreign), 0);
    QCOMPARE(ints.minimum(foreign), 0);
    QCOMPARE(ints.maximum(foreign), 0);
    QCOMPARE(ints.singleStep(foreign), 0);
    QCOMPARE(doubles.maximum(foreign), 0.0);
    QCOMPARE(doubles.decimals(foreign), 0);
    QCOMPARE(bools.value(foreign), false);
    QVERIFY(strings.value(foreign).isEmpty());
    QVERIFY(strings.regExp(foreign).pattern().isEmpty());
    QVERIFY(chars.value(foreign).isNull());
    QVERIFY(keys.value(foreign).isEmpty());
    QVERIFY(dates.value(foreign).isNull());
    QVERIFY(dates.minimum(foreign).isNull());
    QVERIFY(times.value(foreign).isNull());
    QVERIFY(dateTimes.value(foreign).isNull());
    // The setters must not have adopted the property as a side effect, and the value held by its
    // real manager must be untouched.
    QVERIFY(ints.properties().isEmpty());
    QCOMPARE(other.value(foreign), 0);
}

void tst_QtScalarPropertyManagers::intRules_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("final"); // value, minimum, maximum, step

    const QStringList none;
    // Every row starts from value 5 in the range 0 to 10.
    QTest::newRow("value above range")
        << "value 50; value 50" << QStringList{"changed p", "value p 10"} << QList<int>{10, 0, 10, 1};
    // A value is clamped first and compared with the stored one afterwards. Here 0 is stored and
    // announced, then -4 becomes 0, equals the stored value and stays silent. In the row above,
    // the second 50 becomes 10 and is silent for the same reason.
    QTest::newRow("value at bound already") << "value 0; value -4" << QStringList{"changed p", "value p 0"}
                                            << QList<int>{0, 0, 10, 1};
    // Reversed bounds are swapped before they are compared, so "range 10 0" becomes 0 to 10 and
    // counts as unchanged.
    QTest::newRow("unchanged bounds") << "min 0; max 10; range 0 10; range 10 0" << none << QList<int>{5, 0, 10, 1};
    // The bounds 20 and 6 are swapped to 6 and 20, and the value 5 is raised to 6. The range
    // signal comes first, then the general change, then the value.
    QTest::newRow("reversed range")
        << "range 20 6" << QStringList{"range p 6 20", "changed p", "value p 6"} << QList<int>{6, 6, 20, 1};
    // A bound that crosses the other one pushes it along instead of being refused: minimum 20
    // lifts the maximum from 10 to 20, and the value 5 follows to 20.
    QTest::newRow("minimum crossing maximum")
        << "min 20" << QStringList{"range p 20 20", "changed p", "value p 20"} << QList<int>{20, 20, 20, 1};
    // The value 5 still fits below 8, so only the range signal is sent. The general change signal
    // accompanies a changed value, not a changed range.
    QTest::newRow("maximum keeping value") << "max 8" << QStringList{"range p 0 8"} << QList<int>{5, 0, 8, 1};
    QTest::newRow("maximum crossing minimum")
        << "max -3" << QStringList{"range p -3 -3", "changed p", "value p -3"} << QList<int>{-3, -3, -3, 1};
    // A negative step is raised to 0. That differs from the starting step 1 and is announced once;
    // the following "step 0" changes nothing. A step change sends no general change signal.
    QTest::newRow("negative step") << "step -3; step 0" << QStringList{"step p 0"} << QList<int>{5, 0, 10, 0};
    QTest::newRow("step") << "step 4; step 4" << QStringList{"step p 4"} << QList<int>{5, 0, 10, 4};
}

void tst_QtScalarPropertyManagers::intRules()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, final);
    QtIntPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setRange(p, 0, 10);
    manager.setValue(p, 5);
    SignalLog log;
    recordRanged(log, &manager);
    // Receivers already see the new state when they are told.
    QList<int> seen;
    // Bounds and value are read from inside the range signal, which precedes the value signal. For
    // "range 20 6" this must give 6, 20 and 6: the value is already clamped although its own
    // signal is still to come.
    connect(&manager, &QtIntPropertyManager::rangeChanged, this,
            [&](QtProperty *q) { seen << manager.minimum(q) << manager.maximum(q) << manager.value(q); });
    runScript(&manager, p, script);
    QCOMPARE(log.take(), expected);
    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE((QList<int>{manager.value(p), manager.minimum(p), manager.maximum(p), manager.singleStep(p)}), final);
    // Rows without a range signal leave the list empty and have nothing to compare. Otherwise the
    // last three numbers are minimum, maximum and value, while the final column starts with the
    // value, hence the indexes 1, 2, 0.
    if (!seen.isEmpty())
        QCOMPARE(seen.mid(seen.count() - 3), (QList<int>{final.at(1), final.at(2), final.at(0)}));
}

void tst_QtScalarPropertyManagers::doubleRules_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<double>>("final");

    // Every row starts from value 0.5 in the range 0 to 1.
    QTest::newRow("value above range")
        << "value 2.5; value 2.5" << QStringList{"changed p", "value p 1"} << QList<double>{1, 0, 1};
    // The log prints this value as 0.5, the same as the old one, so the final column is what
    // proves that the full number was stored. A tolerant comparison that treated the two as equal
    // would send no signals.
    QTest::newRow("values are compared exactly")
        << "value 0.5000000001" << QStringList{"changed p", "value p 0.5"} << QList<double>{0.5000000001, 0, 1};
    // Swapping gives 0.6 to 0.75, and the value 0.5 is raised to the new minimum 0.6.
    QTest::newRow("reversed range")
        << "range 0.75 0.6" << QStringList{"range p 0.6 0.75", "changed p", "value p 0.6"}
        << QList<double>{0.6, 0.6, 0.75};
    QTest::newRow("maximum keeping value") << "max 0.8" << QStringList{"range p 0 0.8"} << QList<double>{0.5, 0, 0.8};
}

void tst_QtScalarPropertyManagers::doubleRules()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QFETCH(QList<double>, final);
    QtDoublePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setRange(p, 0, 1);
    manager.setValue(p, 0.5);
    SignalLog log;
    recordRanged(log, &manager);
    runScript(&manager, p, script);
    QCOMPARE(log.take(), expected);
    QCOMPARE((QList<double>{manager.value(p), manager.minimum(p), manager.maximum(p)}), final);
}

void tst_QtScalarPropertyManagers::doubleDecimalsAndText()
{
    QtDoublePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setValue(p, 3.14159);
    QCOMPARE(p->valueText(), QStringLiteral("3.14"));
    // Decimals shape the text only; the stored number keeps its full precision.
    QCOMPARE(manager.value(p), 3.14159);

    SignalLog log;
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtDoublePropertyManager::decimalsChanged, QStringLiteral("decimals"));
    // Decimals are held between 0 and 13: 20 becomes 13, -1 becomes 0, and -5 becomes 0 again and
    // is silent. The log therefore has two entries, and none of them is a general change, although
    // that signal is recorded too.
    manager.setDecimals(p, 20);
    QCOMPARE(manager.decimals(p), 13);
    manager.setDecimals(p, -1);
    QCOMPARE(manager.decimals(p), 0);
    manager.setDecimals(p, -5);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("decimals p 13"), QStringLiteral("decimals p 0")}));
    QCOMPARE(p->valueText(), QStringLiteral("3"));
    // The number is stored while 0 decimals are shown, and its half reappears once one decimal is
    // allowed. The text has neither group separators nor an exponent, even for seven digits.
    manager.setValue(p, -1234567.5);
    manager.setDecimals(p, 1);
    QCOMPARE(p->valueText(), QStringLiteral("-1234567.5"));
}

// NaN compares false with every number and is unequal even to itself, so clamping and the
// "unchanged" test cannot catch it by comparison. Each setter has to refuse it on its own account.
void tst_QtScalarPropertyManagers::doubleRefusesNaN()
{
    QtDoublePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setRange(p, 0, 10);
    manager.setValue(p, 4);
    SignalLog log;
    recordRanged(log, &manager);
    const double nan = std::nan("");
    manager.setValue(p, nan);
    manager.setMinimum(p, nan);
    manager.setMaximum(p, nan);
    // One NaN bound refuses the whole call. Taking over just the valid 3 would lower the maximum
    // from 10 and drag the value 4 down with it.
    manager.setRange(p, nan, 3);
    manager.setSingleStep(p, nan);
    QVERIFY(log.entries().isEmpty());
    QCOMPARE(manager.value(p), 4.0);
    QCOMPARE(manager.minimum(p), 0.0);
    QCOMPARE(manager.maximum(p), 10.0);
    QCOMPARE(manager.singleStep(p), 1.0);
}

void tst_QtScalarPropertyManagers::boolTextsAndIcons()
{
    QtBoolPropertyManager manager;
    QtBoolPropertyManager second;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QtProperty *q = second.addProperty(QStringLiteral("q"));
    QtIntPropertyManager other;
    QtProperty *foreign = other.addProperty(QStringLiteral("foreign"));
    QCOMPARE(p->valueText(), QStringLiteral("False"));
    SignalLog log;
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtBoolPropertyManager::valueChanged, QStringLiteral("value"));
    manager.setValue(p, true);
    manager.setValue(p, true);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p true")}));
    QCOMPARE(p->valueText(), QStringLiteral("True"));

    const QIcon on = p->valueIcon();
    // The second manager's property is still false here, so the two icons show both states at the
    // same time.
    const QIcon off = q->valueIcon();
    QVERIFY(!on.isNull());
    QVERIFY(!off.isNull());
    // Drawn once and shared by every boolean manager.
    second.setValue(q, true);
    // Equal cache keys mean the same icon data, not just the same look, even though the icons come
    // from two managers.
    QCOMPARE(q->valueIcon().cacheKey(), on.cacheKey());
    QVERIFY(on.cacheKey() != off.cacheKey());
    // An icon without sizes would give an invalid size, and the picture comparison below would
    // then compare two null images. Different cache keys alone do not prove that the pictures
    // differ.
    const QSize size = on.availableSizes().value(0);
    QVERIFY(!size.isEmpty());
    QVERIFY(on.pixmap(size).toImage() != off.pixmap(size).toImage());
    QVERIFY(foreign->valueIcon().isNull());
    QVERIFY(foreign->valueText() == QStringLiteral("0"));
}

void tst_QtScalarPropertyManagers::stringPattern()
{
    QtStringPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    SignalLog log;
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtStringPropertyManager::valueChanged, QStringLiteral("value"));
    log.record(&manager, &QtStringPropertyManager::regExpChanged, QStringLiteral("regExp"));

    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    manager.setRegExp(p, digits);
    // Setting an equal pattern again is silent, which is why the log below holds a single pattern
    // entry.
    manager.setRegExp(p, digits);
    manager.setValue(p, QStringLiteral("42"));
    // The pattern has to match the whole text. It would find a match inside both refused texts:
    // the 4 in "4a2" and an empty match at the start of "a42".
    manager.setValue(p, QStringLiteral("4a2"));
    manager.setValue(p, QStringLiteral("a42"));
    QCOMPARE(manager.value(p), QStringLiteral("42"));
    QCOMPARE(log.take(), (QStringList{QStringLiteral("regExp p [0-9]*"),
                                      QStringLiteral("changed p"), QStringLiteral("value p 42")}));

    // The stored text is not tested against a new pattern.
    manager.setRegExp(p, QRegularExpression(QStringLiteral("[a-z]+")));
    QCOMPARE(manager.value(p), QStringLiteral("42"));
    // An invalid pattern lets every text through.
    manager.setRegExp(p, QRegularExpression(QStringLiteral("(")));
    // If an invalid pattern counted as "no match", the property could not be written any more
    // until it got another pattern.
    manager.setValue(p, QStringLiteral("anything"));
    QCOMPARE(manager.value(p), QStringLiteral("anything"));
    QCOMPARE(p->valueText(), QStringLiteral("anything"));
}

void tst_QtScalarPropertyManagers::charAndKeySequence()
{
    QtCharPropertyManager chars;
    QtProperty *c = chars.addProperty(QStringLiteral("c"));
    // The null character of a new property gives an empty text, not a text of one zero character.
    QCOMPARE(c->valueText(), QString());
    SignalLog log;
    log.record(&chars, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&chars, &QtCharPropertyManager::valueChanged, QStringLiteral("value"));
    chars.setValue(c, QLatin1Char('x'));
    chars.setValue(c, QLatin1Char('x'));
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed c"), QStringLiteral("value c x")}));
    QCOMPARE(c->valueText(), QStringLiteral("x"));

    QtKeySequencePropertyManager keys;
    QtProperty *k = keys.addProperty(QStringLiteral("k"));
    QVERIFY(k->valueText().isEmpty());
    const QKeySequence seq(Qt::CTRL | Qt::Key_S);
    QSignalSpy spy(&keys, &QtKeySequencePropertyManager::valueChanged);
    keys.setValue(k, seq);
    keys.setValue(k, seq);
    QCOMPARE(spy.count(), 1);
    // The native form of a shortcut differs between platforms, so the expected text is computed
    // instead of spelled out.
    QCOMPARE(k->valueText(), seq.toString(QKeySequence::NativeText));
}

void tst_QtScalarPropertyManagers::reinitialisingResetsQuietly()
{
    // A manager that lets a test call its initialisation a second time.
    struct Reinit : QtIntPropertyManager
    {
        void again(QtProperty *p) { initializeProperty(p); }
    } manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setRange(p, 3, 9);
    manager.setValue(p, 7);
    manager.setSingleStep(p, 2);
    SignalLog log;
    recordRanged(log, &manager);
    manager.again(p);
    QVERIFY(log.entries().isEmpty());
    // All settings go back to their defaults together. The value 0 lies below the earlier minimum
    // 3, so it has not been clamped to the old range.
    QCOMPARE(manager.value(p), 0);
    QCOMPARE(manager.minimum(p), -2147483647);
    QCOMPARE(manager.singleStep(p), 1);
}

void tst_QtScalarPropertyManagers::groupHasNoValue()
{
    QtGroupPropertyManager manager;
    QtProperty *g = manager.addProperty(QStringLiteral("g"));
    QVERIFY(!g->hasValue());
    QVERIFY(g->valueText().isEmpty());
    QVERIFY(g->valueIcon().isNull());
}

void tst_QtScalarPropertyManagers::dateRules_data()
{
    QTest::addColumn<QDate>("minimum");
    QTest::addColumn<QDate>("maximum");
    QTest::addColumn<QDate>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<QDate>>("final"); // value, minimum, maximum

    // These are the bounds of a new date property; dateRules checks them before it applies a row.
    const QDate lowest(1752, 9, 14);
    const QDate highest(7999, 12, 31);
    QTest::newRow("before the first date") << QDate() << QDate() << QDate(1700, 1, 1)
                                           << QStringList{"changed p", "value p 1752-09-14"}
                                           << QList<QDate>{lowest, lowest, highest};
    // A null date is not stored but brought to the minimum, just like a date that is too early.
    // Compare the time manager below, which keeps a null time.
    QTest::newRow("null date") << QDate() << QDate() << QDate()
                               << QStringList{"changed p", "value p 1752-09-14"}
                               << QList<QDate>{lowest, lowest, highest};
    // The null value in this row is unused, since a valid minimum selects the range branch of the
    // test. The bounds are swapped, and the starting value 2019-06-01 is raised to 2020-01-01.
    QTest::newRow("reversed range") << QDate(2020, 12, 31) << QDate(2020, 1, 1) << QDate()
                                    << QStringList{"range p 2020-01-01 2020-12-31", "changed p", "value p 2020-01-01"}
                                    << QList<QDate>{QDate(2020, 1, 1), QDate(2020, 1, 1), QDate(2020, 12, 31)};
}

void tst_QtScalarPropertyManagers::dateRules()
{
    QFETCH(QDate, minimum);
    QFETCH(QDate, maximum);
    QFETCH(QDate, value);
    QFETCH(QStringList, expected);
    QFETCH(QList<QDate>, final);

    QtDatePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QCOMPARE(manager.value(p), QDate::currentDate());
    QCOMPARE(manager.minimum(p), QDate(1752, 9, 14));
    QCOMPARE(manager.maximum(p), QDate(7999, 12, 31));
    // A new property starts at today's date; a fixed value makes the expected clamping independent
    // of the day the test runs.
    manager.setValue(p, QDate(2019, 6, 1));
    SignalLog log;
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtDatePropertyManager::valueChanged, QStringLiteral("value"));
    log.record(&manager, &QtDatePropertyManager::rangeChanged, QStringLiteral("range"));
    if (minimum.isValid()) {
        manager.setRange(p, minimum, maximum);
        // The same bounds in the other order describe the same range, so this call must add
        // nothing to the log.
        manager.setRange(p, maximum, minimum);
    } else {
        manager.setValue(p, value);
        manager.setValue(p, value);
    }
    QCOMPARE(log.take(), expected);
    QCOMPARE((QList<QDate>{manager.value(p), manager.minimum(p), manager.maximum(p)}), final);
    QCOMPARE(p->valueText(), manager.value(p).toString(QLocale().dateFormat(QLocale::ShortFormat)));
}

void tst_QtScalarPropertyManagers::timeAndDateTime()
{
    // The second of slack keeps this lower limit below the starting value even if that value
    // carries no milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QtTimePropertyManager times;
    QtDateTimePropertyManager dateTimes;
    QtProperty *t = times.addProperty(QStringLiteral("t"));
    QtProperty *dt = dateTimes.addProperty(QStringLiteral("dt"));
    QVERIFY(dateTimes.value(dt) >= before && dateTimes.value(dt) <= QDateTime::currentDateTime());

    SignalLog log;
    log.record(&times, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&times, &QtTimePropertyManager::valueChanged, QStringLiteral("value"));
    times.setValue(t, QTime(13, 45));
    times.setValue(t, QTime(13, 45));
    times.setValue(t, QTime());
    // Two signals for 13:45, none for its repetition and two for the null time make four.
    QCOMPARE(log.take().count(), 4);
    QVERIFY(times.value(t).isNull());

    const QDateTime moment(QDate(2021, 3, 4), QTime(5, 6));
    dateTimes.setValue(dt, moment);
    // A default-constructed locale copies the default of this moment, here US English. It keeps
    // those formats after the default changes below.
    const QLocale loc;
    const QString expected = moment.date().toString(loc.dateFormat(QLocale::ShortFormat)) + QLatin1Char(' ')
        + moment.time().toString(loc.timeFormat(QLocale::ShortFormat));
    QCOMPARE(dt->valueText(), expected);
    times.setValue(t, QTime(5, 6));
    QCOMPARE(t->valueText(), moment.time().toString(loc.timeFormat(QLocale::ShortFormat)));

    // The formats are those of the locale at construction.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(dt->valueText(), expected);
    QtDateTimePropertyManager german;
    QtProperty *g = german.addProperty(QStringLiteral("g"));
    german.setValue(g, moment);
    const QLocale de;
    QCOMPARE(g->valueText(), moment.date().toString(de.dateFormat(QLocale::ShortFormat)) + QLatin1Char(' ')
                                 + moment.time().toString(de.timeFormat(QLocale::ShortFormat)));
    // The default locale is shared by the whole process, so it is put back for whatever runs
    // afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The macro supplies a main function with an application object, which the icons and pixmaps above
// need. The moc output is included below because the Q_OBJECT class is defined in a source file,
// not in a header.
QTEST_MAIN(tst_QtScalarPropertyManagers)
#include "tst_qtscalarpropertymanagers.moc"
