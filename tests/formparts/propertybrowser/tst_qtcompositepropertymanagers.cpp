// Managers whose properties carry sub-properties: points, sizes, rectangles,
// colours, fonts, locales and size policies.

#include "qtpropertymanager.h"
#include "signallog.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>

#include <climits>

namespace {

// Gives the sub-property names in display order, so that one comparison covers both which ones
// exist and how they are arranged.
QStringList names(const QList<QtProperty *> &props)
{
    QStringList out;
    for (QtProperty *p : props)
        out << p->propertyName();
    return out;
}

// Finds a sub-property by its name, not its index, so the tests keep working after a neighbour has
// been deleted. Returns null when there is none of that name; of several, the first wins.
QtProperty *sub(QtProperty *property, const QString &name)
{
    const QList<QtProperty *> subs = property->subProperties();
    for (QtProperty *s : subs) {
        if (s->propertyName() == name)
            return s;
    }
    return nullptr;
}

// The value signal is taken from the concrete manager because its argument type differs from
// manager to manager. An accepted change thus leaves two entries, "changed" before "value", and
// the tests count on that pair.
template <class Manager>
void recordValue(SignalLog &log, Manager *manager)
{
    log.record(manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(manager, &Manager::valueChanged, QStringLiteral("value"));
}

// Spells a locale as "German/Switzerland", so that expected values can be written without relying
// on the debug output of QLocale.
QString localeText(const QLocale &l)
{
    return QLocale::languageToString(l.language()) + QLatin1Char('/') + QLocale::territoryToString(l.territory());
}

} // namespace

class tst_QtCompositePropertyManagers : public QObject
{
    Q_OBJECT
private slots:
    // New locale properties start from the default locale. Fixing it once before the tests makes
    // "English, United States" the known start on machines with other settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void pointFollowsSubProperties();
    void pointFEqualityAndDecimals();
    void pointSurvivesLostSubProperty();
    void sizeBounds_data();
    void sizeBounds();
    void sizeEditsAndTexts();

    void rectValue_data();
    void rectValue();
    void rectConstraint();
    void rectEditsStayInsideConstraint();
    void rectNearIntegerLimits();
    void rectFConstraintAndDecimals();

    void colourComponents();
    void fontSubProperties();
    void fontFlags();
    void fontDatabaseChangeKeepsFonts();

    void localeNameTables();
    void localeValues();
    void sizePolicy();
};

void tst_QtCompositePropertyManagers::pointFollowsSubProperties()
{
    QtPointPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QCOMPARE(names(p->subProperties()), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    SignalLog log;
    recordValue(log, &manager);
    // (0, 0) is the starting value, so nothing may be reported.
    manager.setValue(p, QPoint(0, 0));
    QVERIFY(log.entries().isEmpty());

    manager.setValue(p, QPoint(3, -4));
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p (3,-4)")}));
    QCOMPARE(p->valueText(), QStringLiteral("(3, -4)"));
    // The new value must also have been passed down to the sub-properties.
    QCOMPARE(ints->value(sub(p, QStringLiteral("Y"))), -4);

    // The opposite way: an edit of X is combined with the stored Y, giving (9, -4), and is
    // reported exactly like a direct change.
    ints->setValue(sub(p, QStringLiteral("X")), 9);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p (9,-4)")}));
    QCOMPARE(manager.value(p), QPoint(9, -4));
}

void tst_QtCompositePropertyManagers::pointFEqualityAndDecimals()
{
    QtPointFPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    // Both components are well away from 0 and 1, so that an absolute tolerance and one relative
    // to the size of the number give different answers.
    const QPointF base(100.5, 200.25);
    manager.setValue(p, base);
    QSignalSpy values(&manager, &QtPointFPropertyManager::valueChanged);
    manager.setValue(p, base + QPointF(1e-13, 1e-13));
    QCOMPARE(values.count(), 0);
    // The limit lies between a difference of 1e-13 and one of 1e-11. It is tighter than the == of
    // QPointF, which is relative: 1e-11 times 1e12 is 10, well below 100.5, so that operator would
    // still call these points equal.
    manager.setValue(p, base + QPointF(1e-11, 1e-11));
    QCOMPARE(values.count(), 1);

    SignalLog log;
    recordValue(log, &manager);
    log.record(&manager, &QtPointFPropertyManager::decimalsChanged, QStringLiteral("decimals"));
    // Decimals are bounded to 0 to 13, so -3 is stored as 0 and 20 as 13. The third call changes
    // nothing and adds no entry. Neither "changed" nor "value" is logged, as the value itself is
    // untouched.
    manager.setDecimals(p, -3);
    manager.setDecimals(p, 20);
    manager.setDecimals(p, 20);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("decimals p 0"), QStringLiteral("decimals p 13")}));
    QCOMPARE(manager.subDoublePropertyManager()->decimals(sub(p, QStringLiteral("Y"))), 13);
    manager.setDecimals(p, 1);
    // The display rounds to one decimal: 1.26 reads 1.3, while -3.5 needs no rounding.
    manager.setValue(p, QPointF(1.26, -3.5));
    QCOMPARE(p->valueText(), QStringLiteral("(1.3, -3.5)"));
}

void tst_QtCompositePropertyManagers::pointSurvivesLostSubProperty()
{
    QtPointPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    // Deletes a sub-property without going through its owner. The manager has to forget the
    // pointer, since the next setValue() would otherwise write to a dead object.
    delete sub(p, QStringLiteral("X"));
    QCOMPARE(names(p->subProperties()), QStringList{QStringLiteral("Y")});
    SignalLog log;
    recordValue(log, &manager);
    manager.setValue(p, QPoint(5, 6));
    // X is still part of the value, 5 here, though no sub-property shows it any more.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p (5,6)")}));
    QCOMPARE(manager.subIntPropertyManager()->value(sub(p, QStringLiteral("Y"))), 6);
    // The other sub-properties still go with the property.
    QtProperty *y = sub(p, QStringLiteral("Y"));
    // Deleting the parent must destroy Y exactly once and must not touch the X that is already
    // gone.
    QSignalSpy destroyed(manager.subIntPropertyManager(), &QtAbstractPropertyManager::propertyDestroyed);
    delete p;
    QCOMPARE(destroyed.count(), 1);
    // y was fetched before the deletion and is now just an address to compare; it must not be
    // dereferenced.
    QCOMPARE(destroyed.at(0).at(0).value<QtProperty *>(), y);
}

// A row gives a starting range and value, the setter to call and its arguments a and b, of which b
// is used for "range" alone. Then come the expected log entries and the final minimum, maximum and
// value.
void tst_QtCompositePropertyManagers::sizeBounds_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QSize>("value");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QSize>("a");
    QTest::addColumn<QSize>("b");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<QSize>>("final"); // minimum, maximum, value

    // Width 5 is raised to the minimum 10 while height 20 is inside the range and stays, so one
    // component may be adjusted without the other.
    QTest::newRow("value bounded per component")
        << QSize(10, 10) << QSize(100, 100) << QSize(50, 50) << "value" << QSize(5, 20) << QSize()
        << QStringList{"changed p", "value p 10x20"} << QList<QSize>{{10, 10}, {100, 100}, {10, 20}};
    // Bounding comes before the comparison: 5x20 becomes 10x20, which is already stored, and so
    // nothing is announced.
    QTest::newRow("bounded value unchanged")
        << QSize(10, 10) << QSize(100, 100) << QSize(10, 20) << "value" << QSize(5, 20) << QSize() << QStringList()
        << QList<QSize>{{10, 10}, {100, 100}, {10, 20}};
    // The widths arrive as 30 and 10 and are swapped, the heights 5 and 50 are in order already,
    // giving 10x5 to 30x50. The value 50x50 is then cut to 30x50, and the range is reported before
    // the value.
    QTest::newRow("range ordered per component")
        << QSize(0, 0) << QSize(100, 100) << QSize(50, 50) << "range" << QSize(30, 5) << QSize(10, 50)
        << QStringList{"range p 10x5 30x50", "changed p", "value p 30x50"} << QList<QSize>{{10, 5}, {30, 50}, {30, 50}};
    // The new maximum width 5 is below the minimum 10, which follows it down to 5; the minimum
    // height 0 may stay. The value goes from 12x3 to 5x3.
    QTest::newRow("maximum drags minimum down")
        << QSize(10, 0) << QSize(20, 20) << QSize(12, 3) << "max" << QSize(5, 5) << QSize()
        << QStringList{"range p 5x0 5x5", "changed p", "value p 5x3"} << QList<QSize>{{5, 0}, {5, 5}, {5, 3}};
    QTest::newRow("minimum unchanged") << QSize(10, 10) << QSize(20, 20) << QSize(12, 12) << "min" << QSize(10, 10)
                                       << QSize() << QStringList() << QList<QSize>{{10, 10}, {20, 20}, {12, 12}};
}

void tst_QtCompositePropertyManagers::sizeBounds()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(QSize, value);
    QFETCH(QString, call);
    QFETCH(QSize, a);
    QFETCH(QSize, b);
    QFETCH(QStringList, expected);
    QFETCH(QList<QSize>, final);

    QtSizePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    // The starting state is set before the log is connected, so the log holds the effects of the
    // call under test and nothing else.
    manager.setRange(p, minimum, maximum);
    manager.setValue(p, value);
    SignalLog log;
    recordValue(log, &manager);
    log.record(&manager, &QtSizePropertyManager::rangeChanged, QStringLiteral("range"));
    // A call name other than these three means setMinimum(), which takes the "min" row.
    if (call == QLatin1String("value"))
        manager.setValue(p, a);
    else if (call == QLatin1String("range"))
        manager.setRange(p, a, b);
    else if (call == QLatin1String("max"))
        manager.setMaximum(p, a);
    else
        manager.setMinimum(p, a);
    QCOMPARE(log.take(), expected);
    QCOMPARE((QList<QSize>{manager.minimum(p), manager.maximum(p), manager.value(p)}), final);

    // The sub-properties carry the same ranges and values.
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    QtProperty *w = sub(p, QStringLiteral("Width"));
    QtProperty *h = sub(p, QStringLiteral("Height"));
    // Compared component by component: a range kept by the parent alone would let an editor of
    // Width or Height offer values that are then refused or cut.
    QCOMPARE(QSize(ints->minimum(w), ints->minimum(h)), final.at(0));
    QCOMPARE(QSize(ints->maximum(w), ints->maximum(h)), final.at(1));
    QCOMPARE(QSize(ints->value(w), ints->value(h)), final.at(2));
}

void tst_QtCompositePropertyManagers::sizeEditsAndTexts()
{
    QtSizePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QCOMPARE(manager.maximum(p), QSize(INT_MAX, INT_MAX));
    SignalLog log;
    recordValue(log, &manager);
    // An edit of Height is joined with the untouched Width of 0, giving 0x40.
    manager.subIntPropertyManager()->setValue(sub(p, QStringLiteral("Height")), 40);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p 0x40")}));
    QCOMPARE(p->valueText(), QStringLiteral("0 x 40"));

    QtSizeFPropertyManager floats;
    QtProperty *f = floats.addProperty(QStringLiteral("f"));
    floats.setValue(f, QSizeF(1.5, 2));
    // The numbers are padded to two decimals without any call to setDecimals().
    QCOMPARE(f->valueText(), QStringLiteral("1.50 x 2.00"));
    // Here a property is passed to a manager that did not create it. The answers are those of a
    // default QSizeF, -1 by -1, and 0 decimals, rather than a crash or the values of the other
    // manager.
    QtProperty *foreign = manager.addProperty(QStringLiteral("foreign"));
    QCOMPARE(floats.value(foreign), QSizeF(-1, -1));
    QCOMPARE(floats.minimum(foreign), QSizeF(-1, -1));
    QCOMPARE(floats.decimals(foreign), 0);
    QCOMPARE(manager.value(f), QSize(-1, -1));
}

// A null constraint column means that no limit is set. The last column tells whether the call
// counts as a change, as a refused rectangle leaves the start value of all zeros in place without
// a signal.
void tst_QtCompositePropertyManagers::rectValue_data()
{
    QTest::addColumn<QRect>("constraint");
    QTest::addColumn<QRect>("value");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("announced");

    // A negative width is accepted by turning the rectangle round. The expectation is computed
    // with normalized(), so that the test and the manager follow the same rule.
    QTest::newRow("negative width without constraint")
        << QRect() << QRect(10, 10, -5, 8) << QRect(10, 10, -5, 8).normalized() << true;
    // Both sides would reach 150. The corner stays at 50, 50 and the size is cut to the 50 that
    // are left; setValue() does not move the rectangle.
    QTest::newRow("cut to the constraint")
        << QRect(0, 0, 100, 100) << QRect(50, 50, 100, 100) << QRect(50, 50, 50, 50) << true;
    // There is no overlap to cut down to, so the request is dropped as a whole.
    QTest::newRow("outside the constraint")
        << QRect(0, 0, 100, 100) << QRect(200, 200, 10, 10) << QRect(0, 0, 0, 0) << false;
    // With left 0 and width 100 the last pixel is 99, and a rectangle one pixel wide still fits
    // there.
    QTest::newRow("on the last pixel") << QRect(0, 0, 100, 100) << QRect(99, 0, 1, 1) << QRect(99, 0, 1, 1) << true;
    // X may be 100, one past the last pixel, as long as the width is 0: 100 + 0 does not exceed
    // the limit of 100.
    QTest::newRow("empty on the edge") << QRect(0, 0, 100, 100) << QRect(100, 5, 0, 5) << QRect(100, 5, 0, 5) << true;
}

void tst_QtCompositePropertyManagers::rectValue()
{
    QFETCH(QRect, constraint);
    QFETCH(QRect, value);
    QFETCH(QRect, stored);
    QFETCH(bool, announced);
    QtRectPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setConstraint(p, constraint.isValid() ? constraint : QRect(0, 0, 0, 0));
    SignalLog log;
    recordValue(log, &manager);
    manager.setValue(p, value);
    QCOMPARE(manager.value(p), stored);
    QCOMPARE(log.take().count(), announced ? 2 : 0);
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    // The sub-properties must agree with the stored rectangle and not with the requested one, in
    // the refused case too.
    QCOMPARE(QRect(ints->value(sub(p, QStringLiteral("X"))), ints->value(sub(p, QStringLiteral("Y"))),
                   ints->value(sub(p, QStringLiteral("Width"))), ints->value(sub(p, QStringLiteral("Height")))),
             stored);
}

void tst_QtCompositePropertyManagers::rectConstraint()
{
    QtRectPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QCOMPARE(p->valueText(), QStringLiteral("[(0, 0), 0 x 0]"));
    manager.setValue(p, QRect(90, 10, 30, 200));
    SignalLog log;
    recordValue(log, &manager);
    log.record(&manager, &QtRectPropertyManager::constraintChanged, QStringLiteral("constraint"));
    // A new constraint moves the rectangle before it cuts it. Width 30 fits, so X goes from 90 to
    // 70 and the right edge lands on 100. Height 200 does not fit, so Y goes to 0 and the height
    // becomes 100.
    manager.setConstraint(p, QRect(0, 0, 100, 100));
    QCOMPARE(log.take(), (QStringList{QStringLiteral("constraint p (0,0 100x100)"), QStringLiteral("changed p"),
                                      QStringLiteral("value p (70,0 30x100)")}));
    QCOMPARE(p->valueText(), QStringLiteral("[(70, 0), 30 x 100]"));
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    // Positions share the range 0 to 100 with the sizes, since X = 100 is allowed for a width of
    // 0.
    for (const QString &name : {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"), QStringLiteral("Height")}) {
        QCOMPARE(ints->minimum(sub(p, name)), 0);
        QCOMPARE(ints->maximum(sub(p, name)), 100);
    }
    // The same constraint again is no change and gives no signal.
    manager.setConstraint(p, QRect(0, 0, 100, 100));
    QVERIFY(log.entries().isEmpty());

    // A null constraint lifts the limit and widens the ranges again.
    manager.setConstraint(p, QRect(0, 0, 0, 0));
    // One entry: lifting the limit does not alter the value, which keeps the place it was moved
    // to.
    QCOMPARE(log.take(), QStringList{QStringLiteral("constraint p (0,0 0x0)")});
    QCOMPARE(manager.value(p), QRect(70, 0, 30, 100));
    QCOMPARE(ints->minimum(sub(p, QStringLiteral("X"))), INT_MIN);
    QCOMPARE(ints->maximum(sub(p, QStringLiteral("Y"))), INT_MAX);
    // Positions may now be negative, but sizes still start at 0.
    QCOMPARE(ints->minimum(sub(p, QStringLiteral("Width"))), 0);
    QCOMPARE(ints->maximum(sub(p, QStringLiteral("Height"))), INT_MAX);
}

void tst_QtCompositePropertyManagers::rectEditsStayInsideConstraint()
{
    QtRectPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setConstraint(p, QRect(0, 0, 100, 100));
    manager.setValue(p, QRect(70, 0, 30, 100));
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    SignalLog log;
    recordValue(log, &manager);
    // At X = 70 a width of 50 would end at 120. The edited width wins and X moves to 50. Although
    // two numbers change, the rectangle is announced once.
    ints->setValue(sub(p, QStringLiteral("Width")), 50);
    QCOMPARE(manager.value(p), QRect(50, 0, 50, 100));
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p (50,0 50x100)")}));
    // Moving X to the far end of its range shrinks the rectangle.
    ints->setValue(sub(p, QStringLiteral("X")), 100);
    // When X is edited, X wins instead and the width gives way: 100 + 30 exceeds the limit, so
    // nothing is left of it. The new width must then be written back to its sub-property.
    QCOMPARE(manager.value(p), QRect(100, 0, 0, 100));
    QCOMPARE(ints->value(sub(p, QStringLiteral("Width"))), 0);
}

void tst_QtCompositePropertyManagers::rectNearIntegerLimits()
{
    QtRectPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    // Built from its corners because position plus size is too large for an int: INT_MAX - 9 plus
    // a width of 10 is INT_MAX + 1.
    const QRect nearEnd(QPoint(INT_MAX - 9, 0), QPoint(INT_MAX, 9));
    manager.setValue(p, nearEnd);
    QCOMPARE(manager.value(p), nearEnd);
    // Edits that would push the right edge past the integer range shrink
    // the rectangle instead.
    ints->setValue(sub(p, QStringLiteral("Width")), INT_MAX);
    // The left edge stays and the right one stops at INT_MAX, which leaves the width at 10 rather
    // than the requested INT_MAX.
    QCOMPARE(manager.value(p).left(), INT_MAX - 9);
    QCOMPARE(manager.value(p).right(), INT_MAX);
    // With the left edge on INT_MAX there is room for one column, so the width drops from 10 to 1.
    ints->setValue(sub(p, QStringLiteral("X")), INT_MAX);
    QCOMPARE(manager.value(p), QRect(QPoint(INT_MAX, 0), QPoint(INT_MAX, 9)));

    // A rectangle whose width does not fit an integer is refused.
    QSignalSpy spy(&manager, &QtRectPropertyManager::valueChanged);
    // From -10 to INT_MAX there are INT_MAX + 11 columns, more than width() can return, so the
    // manager must detect this without relying on width() itself.
    manager.setValue(p, QRect(QPoint(-10, 0), QPoint(INT_MAX, 0)));
    QCOMPARE(spy.count(), 0);
    // The same rule holds for constraints. The one spanning all integers is refused and the null
    // constraint stays, so the property remains without a limit.
    manager.setConstraint(p, QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)));
    QCOMPARE(manager.constraint(p), QRect(0, 0, 0, 0));

    // A constraint at the far corner gives ranges that stay inside the integers.
    manager.setConstraint(p, QRect(QPoint(INT_MAX - 99, INT_MAX - 99), QPoint(INT_MAX, INT_MAX)));
    // Usually the largest X is one past the last pixel, as 100 was for a constraint of 0 to 99.
    // Here that would be INT_MAX + 1, so it stops at INT_MAX.
    QCOMPARE(ints->maximum(sub(p, QStringLiteral("X"))), INT_MAX);
    // The old value had Y from 0 to 9, far from the new constraint, and must have been moved into
    // it without overflowing on the way.
    QCOMPARE(manager.value(p).right(), INT_MAX);
    QVERIFY(manager.constraint(p).contains(manager.value(p)));
}

void tst_QtCompositePropertyManagers::rectFConstraintAndDecimals()
{
    QtRectFPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QtDoublePropertyManager *doubles = manager.subDoublePropertyManager();
    manager.setConstraint(p, QRectF(0.1, 0, 10, 5));
    // The expected bounds are 0.1 and 10.1 rounded to single precision and widened to double
    // again. The difference from 0.1 is about 1.5e-9, too large for the fuzzy comparison of
    // QCOMPARE to hide, so exact double bounds would fail here.
    QCOMPARE(doubles->minimum(sub(p, QStringLiteral("X"))), 0.10000000149011612);
    QCOMPARE(doubles->maximum(sub(p, QStringLiteral("X"))), 10.100000381469727);

    // The null constraint has to come first, since X = -5.5 lies outside the former one.
    manager.setConstraint(p, QRectF(0, 0, 0, 0));
    manager.setValue(p, QRectF(-5.5, 1, 2, 3));
    QCOMPARE(manager.value(p), QRectF(-5.5, 1, 2, 3));
    manager.setValue(p, QRectF(0.5, 1, 2, 3));
    manager.setDecimals(p, 1);
    QCOMPARE(p->valueText(), QStringLiteral("[(0.5, 1.0), 2.0 x 3.0]"));

    QSignalSpy decimals(&manager, &QtRectFPropertyManager::decimalsChanged);
    QSignalSpy changed(&manager, &QtAbstractPropertyManager::propertyChanged);
    manager.setDecimals(p, 20);
    // The upper limit of 13 decimals is the same as for points, and the sub-properties below must
    // receive the bounded number, not 20.
    QCOMPARE(manager.decimals(p), 13);
    QCOMPARE(decimals.count(), 1);
    // A change of decimals has a signal of its own and is not passed off as a change of the
    // property.
    QCOMPARE(changed.count(), 0);
    for (const QString &name : {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"), QStringLiteral("Height")})
        QCOMPARE(doubles->decimals(sub(p, name)), 13);

    QSignalSpy values(&manager, &QtRectFPropertyManager::valueChanged);
    // NaN differs even from itself, so a plain comparison with the stored value would take it for
    // a change. It has to be refused explicitly.
    manager.setValue(p, QRectF(qQNaN(), 0, 1, 1));
    QCOMPARE(values.count(), 0);
}

void tst_QtCompositePropertyManagers::colourComponents()
{
    QtColorPropertyManager manager;
    QtProperty *c = manager.addProperty(QStringLiteral("c"));
    // The starting colour is invalid, yet it is displayed like black, as three zeros. The blank at
    // the end of the text belongs to the format.
    QVERIFY(!manager.value(c).isValid());
    QCOMPARE(c->valueText(), QStringLiteral("[0, 0, 0] "));
    QCOMPARE(names(c->subProperties()), (QStringList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}));
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    QCOMPARE(ints->maximum(sub(c, QStringLiteral("Green"))), 255);

    SignalLog log;
    recordValue(log, &manager);
    // Editing one component turns the invalid colour into a valid, opaque one: red 200 is c8,
    // green and blue stay 00 and alpha is ff.
    ints->setValue(sub(c, QStringLiteral("Red")), 200);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed c"), QStringLiteral("value c #ffc80000")}));

    manager.setValue(c, QColor(10, 20, 30, 128));
    // Alpha has no sub-property and is missing from the text, but it must survive in the value.
    QCOMPARE(manager.value(c).alpha(), 128);
    QCOMPARE(c->valueText(), QStringLiteral("[10, 20, 30] "));
    log.clear();
    manager.setValue(c, QColor(10, 20, 30, 128));
    QVERIFY(log.entries().isEmpty());

    // A colour given in another model is stored as given and announced once.
    const QColor hsv = QColor::fromHsv(120, 255, 200);
    manager.setValue(c, hsv);
    QCOMPARE(log.take().count(), 2);
    // QColor compares the colour model as well, so this would fail if the stored colour had been
    // converted to RGB, even with the same shade.
    QCOMPARE(manager.value(c), hsv);
    QCOMPARE(ints->value(sub(c, QStringLiteral("Green"))), hsv.green());
    QVERIFY(!c->valueIcon().isNull());
}

void tst_QtCompositePropertyManagers::fontSubProperties()
{
    QtFontPropertyManager manager;
    QtProperty *f = manager.addProperty(QStringLiteral("f"));
    QCOMPARE(names(f->subProperties()),
             (QStringList{QStringLiteral("Family"), QStringLiteral("Point Size"), QStringLiteral("Bold"),
                          QStringLiteral("Italic"), QStringLiteral("Underline"), QStringLiteral("Strikeout"),
                          QStringLiteral("Kerning")}));
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    QCOMPARE(ints->minimum(sub(f, QStringLiteral("Point Size"))), 1);
    // Family is an enumeration over the installed families, and its value is an index into that
    // list.
    QCOMPARE(manager.subEnumPropertyManager()->enumNames(sub(f, QStringLiteral("Family"))), QFontDatabase::families());

    // A family that is not installed has no index. The font keeps its name, while the Family
    // sub-property falls back to index 0. Setting that index must not be taken for a user's
    // choice, or the font would get the first installed family.
    QFont missing(QStringLiteral("No Such Family Anywhere"), 11);
    manager.setValue(f, missing);
    QCOMPARE(manager.value(f).family(), missing.family());
    QCOMPARE(manager.subEnumPropertyManager()->value(sub(f, QStringLiteral("Family"))), 0);
    QVERIFY(f->valueText().contains(QStringLiteral("No Such Family Anywhere")));
    QCOMPARE(f->valueText(), QStringLiteral("[No Such Family Anywhere, 11]"));

    // An equal font whose explicitly set attributes differ counts as a change.
    SignalLog log;
    recordValue(log, &manager);
    // Setting the weight it already has leaves the font equal under == but marks the weight as
    // explicitly set in the resolve mask.
    QFont explicitWeight = missing;
    explicitWeight.setWeight(missing.weight());
    // Checks the premise of the test: == alone cannot see the difference, so the manager has to
    // compare the masks too.
    QVERIFY(explicitWeight == missing && explicitWeight.resolveMask() != missing.resolveMask());
    manager.setValue(f, explicitWeight);
    QCOMPARE(log.take().count(), 2);
    manager.setValue(f, explicitWeight);
    QVERIFY(log.entries().isEmpty());

    // The minimum of the sub-property turns 0 into 1 before the font is updated.
    ints->setValue(sub(f, QStringLiteral("Point Size")), 0);
    QCOMPARE(manager.value(f).pointSize(), 1);
}

void tst_QtCompositePropertyManagers::fontFlags()
{
    QtFontPropertyManager manager;
    QtProperty *f = manager.addProperty(QStringLiteral("f"));
    QtBoolPropertyManager *bools = manager.subBoolPropertyManager();
    QFont font;
    // Weights and styles have more steps than the two switches can show: demi-bold counts as bold
    // and oblique as italic.
    font.setWeight(QFont::DemiBold);
    font.setStyle(QFont::StyleOblique);
    manager.setValue(f, font);
    QVERIFY(bools->value(sub(f, QStringLiteral("Bold"))));
    QVERIFY(bools->value(sub(f, QStringLiteral("Italic"))));

    // Six edits follow, namely bold off, bold on, italic off and three toggled flags. With two
    // entries each they make the 12 expected at the end.
    SignalLog log;
    recordValue(log, &manager);
    bools->setValue(sub(f, QStringLiteral("Bold")), false);
    QCOMPARE(manager.value(f).weight(), int(QFont::Normal));
    bools->setValue(sub(f, QStringLiteral("Bold")), true);
    // Switching bold on again gives Bold and not the earlier DemiBold, because the switch does not
    // remember which weight it replaced.
    QCOMPARE(manager.value(f).weight(), int(QFont::Bold));
    bools->setValue(sub(f, QStringLiteral("Italic")), false);
    QCOMPARE(manager.value(f).style(), QFont::StyleNormal);
    for (const QString &flag : {QStringLiteral("Underline"), QStringLiteral("Strikeout"), QStringLiteral("Kerning")})
        bools->setValue(sub(f, flag), !bools->value(sub(f, flag)));
    QVERIFY(manager.value(f).underline());
    QVERIFY(manager.value(f).strikeOut());
    // Kerning is compared with its own switch because it was toggled from whatever the font
    // started with.
    QCOMPARE(manager.value(f).kerning(), bools->value(sub(f, QStringLiteral("Kerning"))));
    // Each edit of a sub-property is one change of the font.
    QCOMPARE(log.take().count(), 12);
}

void tst_QtCompositePropertyManagers::fontDatabaseChangeKeepsFonts()
{
    // A copy of an installed font under a family name of its own.
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // Without this file there is nothing to add under a new name, so the test is skipped and not
    // failed.
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("no font file to add");
    QByteArray data = file.readAll();
    // The new name has as many bytes as the old one, so the offsets inside the font file still
    // fit.
    data.replace("DejaVu Sans", "DejaVu Zanz");
    // The same change for names stored as two bytes per letter. The length 8 is given explicitly
    // because the text begins with a zero byte and would otherwise be read as empty.
    data.replace(QByteArray("\0S\0a\0n\0s", 8), QByteArray("\0Z\0a\0n\0z", 8));

    QtFontPropertyManager manager;
    QtProperty *missing = manager.addProperty(QStringLiteral("missing"));
    QtProperty *installed = manager.addProperty(QStringLiteral("installed"));
    const QStringList before = QFontDatabase::families();
    QVERIFY(!before.isEmpty());
    const QFont missingFont(QStringLiteral("No Such Family Anywhere"), 10);
    // One property holds a family from the list and the other one that is missing from it, as the
    // refresh has to treat the two differently.
    const QFont installedFont(before.last(), 10);
    manager.setValue(missing, missingFont);
    manager.setValue(installed, installedFont);
    SignalLog log;
    recordValue(log, &manager);

    const int id = QFontDatabase::addApplicationFontFromData(data);
    // Sent by the test itself, so the manager is notified whether or not adding the font has done
    // so already.
    emit qGuiApp->fontDatabaseChanged();
    const QStringList after = QFontDatabase::families();
    // If the list of families is the same as before, a refresh could not be told from none, and
    // the checks below would prove nothing.
    if (id < 0 || after == before)
        QSKIP("the font database did not take the added font");
    QtEnumPropertyManager *enums = manager.subEnumPropertyManager();
    // The refresh waits for the event loop.
    QCOMPARE(enums->enumNames(sub(installed, QStringLiteral("Family"))), before);
    // Runs the event loop until the new list has arrived or the time allowed has run out.
    QTRY_COMPARE(enums->enumNames(sub(installed, QStringLiteral("Family"))), after);
    QCOMPARE(enums->enumNames(sub(missing, QStringLiteral("Family"))), after);
    // The position is looked up afresh: a family inserted ahead of this one shifts it, and keeping
    // the old number would select another font.
    QCOMPARE(enums->value(sub(installed, QStringLiteral("Family"))), int(after.indexOf(installedFont.family())));
    // The missing family still has no position and stays on the fallback 0, without the font being
    // changed to that entry.
    QCOMPARE(enums->value(sub(missing, QStringLiteral("Family"))), 0);
    // Neither font changed, the one whose family is not installed included.
    QVERIFY(log.entries().isEmpty());
    QCOMPARE(manager.value(missing), missingFont);
    QCOMPARE(manager.value(installed), installedFont);
    // Takes the font out again, so that later tests find the former list of families.
    QFontDatabase::removeApplicationFont(id);
}

void tst_QtCompositePropertyManagers::localeNameTables()
{
    QtLocalePropertyManager manager;
    QtProperty *l = manager.addProperty(QStringLiteral("l"));
    QCOMPARE(names(l->subProperties()), (QStringList{QStringLiteral("Language"), QStringLiteral("Country")}));
    QtEnumPropertyManager *enums = manager.subEnumPropertyManager();
    const QStringList languages = enums->enumNames(sub(l, QStringLiteral("Language")));
    // A loose lower limit, as the exact number of languages depends on the Qt version.
    QVERIFY(languages.count() > 100);
    QStringList sorted = languages;
    // Sorted by plain string comparison, so the order of the list must not depend on the rules of
    // the current locale.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(languages, sorted);
    QVERIFY(languages.contains(QStringLiteral("English")));
    QVERIFY(languages.contains(QStringLiteral("German")));

    const QStringList countries = enums->enumNames(sub(l, QStringLiteral("Country")));
    QStringList sortedCountries = countries;
    std::sort(sortedCountries.begin(), sortedCountries.end());
    QCOMPARE(countries, sortedCountries);
    QVERIFY(countries.contains(QStringLiteral("United States")));
    QCOMPARE(l->valueText(), QStringLiteral("English, United States"));
    // Index and name have to match: the number in Country must point at the territory of the value
    // within the sorted list.
    QCOMPARE(countries.at(enums->value(sub(l, QStringLiteral("Country")))), QStringLiteral("United States"));
}

void tst_QtCompositePropertyManagers::localeValues()
{
    QtLocalePropertyManager manager;
    QtProperty *l = manager.addProperty(QStringLiteral("l"));
    QtEnumPropertyManager *enums = manager.subEnumPropertyManager();
    // Collects the values as text made by localeText(), leaving out propertyChanged, as the point
    // here is the sequence of locales.
    QStringList log;
    connect(&manager, &QtLocalePropertyManager::valueChanged, this,
            [&log](QtProperty *, const QLocale &v) { log << localeText(v); });

    manager.setValue(l, QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The language stays English, so the country list is kept and the new territory is reported
    // once.
    QCOMPARE(log, QStringList{QStringLiteral("English/United Kingdom")});
    log.clear();

    // Another language passes through its first country on the way.
    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    // Country lists depend on the language; this one is kept to show that it is replaced below.
    const QStringList englishCountries = enums->enumNames(sub(l, QStringLiteral("Country")));
    manager.setValue(l, swiss);
    const QStringList countries = enums->enumNames(sub(l, QStringLiteral("Country")));
    QVERIFY(countries != englishCountries);
    // If Switzerland came first, the step in between could not be told from the final value.
    QVERIFY(countries.first() != QStringLiteral("Switzerland"));
    const QString first = QStringLiteral("German/") + countries.first();
    // Replacing the country names selects the first of them, which is reported as a locale of its
    // own. Switzerland then follows twice. A listener therefore has to cope with a passing value
    // and a repeated one.
    QCOMPARE(log, (QStringList{first, QStringLiteral("German/Switzerland"), QStringLiteral("German/Switzerland")}));
    QCOMPARE(manager.value(l), swiss);
    QCOMPARE(l->valueText(), QStringLiteral("German, Switzerland"));

    // Choosing a country by index keeps the language.
    const int germanyIdx = int(countries.indexOf(QStringLiteral("Germany")));
    // indexOf() gives -1 for a missing name, which is no country to choose.
    QVERIFY(germanyIdx >= 0);
    enums->setValue(sub(l, QStringLiteral("Country")), germanyIdx);
    QCOMPARE(manager.value(l).language(), QLocale::German);
    QCOMPARE(manager.value(l).territory(), QLocale::Germany);

    // The language is taken from the value, not from a Language
    // sub-property that may be gone.
    delete sub(l, QStringLiteral("Language"));
    // The index comes from the German list, which is still in force because choosing a country did
    // not change the language.
    const int austriaIdx = int(countries.indexOf(QStringLiteral("Austria")));
    enums->setValue(sub(l, QStringLiteral("Country")), austriaIdx);
    QCOMPARE(manager.value(l).language(), QLocale::German);
    QCOMPARE(manager.value(l).territory(), QLocale::Austria);
}

void tst_QtCompositePropertyManagers::sizePolicy()
{
    QtSizePolicyPropertyManager manager;
    QtProperty *sp = manager.addProperty(QStringLiteral("sp"));
    QCOMPARE(names(sp->subProperties()),
             (QStringList{QStringLiteral("Horizontal Policy"), QStringLiteral("Vertical Policy"),
                          QStringLiteral("Horizontal Stretch"), QStringLiteral("Vertical Stretch")}));
    // Unlike a locale, a new size policy starts with fixed values: Fixed both ways and no stretch.
    QCOMPARE(sp->valueText(), QStringLiteral("[Fixed, Fixed, 0, 0]"));
    QtIntPropertyManager *ints = manager.subIntPropertyManager();
    QtEnumPropertyManager *enums = manager.subEnumPropertyManager();

    SignalLog log;
    recordValue(log, &manager);
    // One edited part must leave the other three as they were, and the whole policy is announced
    // once, as two entries.
    ints->setValue(sub(sp, QStringLiteral("Horizontal Stretch")), 7);
    QCOMPARE(log.take().count(), 2);
    QCOMPARE(manager.value(sp).horizontalStretch(), 7);
    QCOMPARE(manager.value(sp).verticalStretch(), 0);
    QCOMPARE(manager.value(sp).horizontalPolicy(), QSizePolicy::Fixed);
    // Stretch factors end at 255, so 300 is stored as 255.
    ints->setValue(sub(sp, QStringLiteral("Vertical Stretch")), 300);
    QCOMPARE(manager.value(sp).verticalStretch(), 255);

    // The sub-property takes a position in the list of names, not the number of the QSizePolicy
    // constant, so the position is looked up by name.
    const int expanding = int(enums->enumNames(sub(sp, QStringLiteral("Vertical Policy"))).indexOf(QStringLiteral("Expanding")));
    enums->setValue(sub(sp, QStringLiteral("Vertical Policy")), expanding);
    QCOMPARE(manager.value(sp).verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(sp->valueText(), QStringLiteral("[Fixed, Expanding, 7, 255]"));

    // A policy value that names no policy is shown as invalid.
    QSizePolicy odd(QSizePolicy::Policy(QSizePolicy::ExpandFlag), QSizePolicy::Preferred);
    // The expand flag alone has the value 2, which none of the named policies uses. The manager
    // must accept it and must not index its names with it. Both stretch factors return to 0, as
    // the new policy replaces the old one entirely.
    manager.setValue(sp, odd);
    QCOMPARE(sp->valueText(), QStringLiteral("[<Invalid>, Preferred, 0, 0]"));
}

QTEST_MAIN(tst_QtCompositePropertyManagers)
#include "tst_qtcompositepropertymanagers.moc"
