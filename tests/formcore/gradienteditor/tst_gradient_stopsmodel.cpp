/*
 * Checks the model that holds the stops of a gradient, without any widget, by the signals it emits
 * and by the state it shows while they run. Recorder writes one text line per signal, and tests
 * compare the whole log, so a missing, extra or reordered signal fails. Removing, moving,
 * recolouring, selecting and changing the current stop are announced before they take effect: a
 * listener reads the old state from the model and gets the new value as an argument. Adding is
 * announced when the stop is already in the model.
 */
#include "qtgradientstopsmodel.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

// Records every model signal with the state the model shows while it runs.
class Recorder : public QObject
{
public:
    // Tests create the recorder after their preparation, so the log starts with the calls under
    // test. It is also declared after the model and destroyed before it, which keeps the removals
    // of the model's destructor out of the log.
    explicit Recorder(QtGradientStopsModel *model) : m(model)
    {
        connect(m, &QtGradientStopsModel::stopAdded, this, [this](QtGradientStop *s) {
            // The bool is printed as 1 or 0, so "in=1" means that stops() contains the stop while
            // the signal runs.
            log << QStringLiteral("added %1 in=%2").arg(s->position()).arg(m->stops().values().contains(s));
        });
        connect(m, &QtGradientStopsModel::stopRemoved, this, [this](QtGradientStop *s) {
            log << QStringLiteral("removed %1 in=%2").arg(s->position()).arg(m->stops().values().contains(s));
        });
        connect(m, &QtGradientStopsModel::stopMoved, this, [this](QtGradientStop *s, qreal p) {
            // "at=0" means that the target position is still empty, so the move has not happened
            // yet.
            log << QStringLiteral("moved %1->%2 at=%3").arg(s->position()).arg(p).arg(m->stopAt(p) != nullptr);
        });
        connect(m, &QtGradientStopsModel::stopsSwapped, this, [this](QtGradientStop *a, QtGradientStop *b) {
            log << QStringLiteral("swapped %1 %2").arg(a->position()).arg(b->position());
        });
        connect(m, &QtGradientStopsModel::stopChanged, this, [this](QtGradientStop *s, const QColor &c) {
            log << QStringLiteral("changed %1 old=%2 new=%3").arg(s->position()).arg(s->color().name(), c.name());
        });
        connect(m, &QtGradientStopsModel::stopSelected, this, [this](QtGradientStop *s, bool on) {
            log << QStringLiteral("selected %1 %2 was=%3").arg(s->position()).arg(on).arg(m->isSelected(s));
        });
        connect(m, &QtGradientStopsModel::currentStopChanged, this, [this](QtGradientStop *s) {
            // The argument is the coming current stop and may be null. The model itself still
            // answers with the former one.
            log << QStringLiteral("current %1 was=%2")
                       .arg(s ? QString::number(s->position()) : QStringLiteral("null"))
                       .arg(m->currentStop() ? QString::number(m->currentStop()->position())
                                             : QStringLiteral("null"));
        });
    }
    QtGradientStopsModel *m;
    QStringList log;
};

class tst_GradientStopsModel : public QObject
{
    Q_OBJECT
private slots:
    void addStopLimitsAndRefuses();
    void removeOrderAndOldState();
    void moveRefusals_data();
    void moveRefusals();
    void moveShowsOldPosition();
    void colorChangeOldState();
    void flipAll_data();
    void flipAll();
    void colorAt_data();
    void colorAt();
    void moveSelectedCutsOffset();
    void moveSelectedRemovesLandedOn();
    void deleteSelectedTakesCurrent();
    void cloneCopiesStopsOnly();
    void foreignStopsIgnored();
    void destructorRemovesAll();
};

void tst_GradientStopsModel::addStopLimitsAndRefuses()
{
    QtGradientStopsModel m;
    Recorder r(&m);
    // Positions are limited to the range 0 to 1, so -0.5 becomes 0 and 1.7 further down becomes 1.
    QtGradientStop *a = m.addStop(-0.5, Qt::red);
    QVERIFY(a);
    QCOMPARE(a->position(), 0.0);
    // A position holds one stop at most. The first stop was limited to 0, so this call is refused
    // with a null pointer and adds no line to the log.
    QCOMPARE(m.addStop(0, Qt::blue), nullptr);
    QtGradientStop *b = m.addStop(1.7, Qt::blue);
    QCOMPARE(b->position(), 1.0);
    QCOMPARE(r.log, QStringList({ "added 0 in=1", "added 1 in=1" }));
    // Adding a stop neither selects it nor makes it the current one.
    QVERIFY(!m.isSelected(a));
    QCOMPARE(m.currentStop(), nullptr);
}

void tst_GradientStopsModel::removeOrderAndOldState()
{
    QtGradientStopsModel m;
    QtGradientStop *a = m.addStop(0.5, Qt::red);
    m.selectStop(a, true);
    m.setCurrentStop(a);
    Recorder r(&m);
    m.removeStop(a);
    // The stop gives up its current role first, then its selection, and leaves the model last. A
    // listener of stopRemoved can therefore still read it, but no longer finds it selected or
    // current.
    QCOMPARE(r.log, QStringList({ "current null was=0.5", "selected 0.5 0 was=1", "removed 0.5 in=1" }));
    QVERIFY(m.stops().isEmpty());
    QVERIFY(m.selectedStops().isEmpty());
}

void tst_GradientStopsModel::moveRefusals_data()
{
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    QTest::newRow("onto another") << 0.5 << 1.0;
    QTest::newRow("own position") << 0.5 << 0.5;
    // 1.5 is limited to 1.0 before the check for a free position, and the second stop is already
    // there.
    QTest::newRow("limited onto another") << 0.5 << 1.5;
}

void tst_GradientStopsModel::moveRefusals()
{
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    QtGradientStopsModel m;
    QtGradientStop *a = m.addStop(from, Qt::red);
    m.addStop(1.0, Qt::blue);
    QSignalSpy spy(&m, &QtGradientStopsModel::stopMoved);
    // moveStop() refuses an occupied target and does not remove the stop found there.
    // moveSelectedStops() differs in this, see moveSelectedRemovesLandedOn().
    m.moveStop(a, to);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(a->position(), from);
}

void tst_GradientStopsModel::moveShowsOldPosition()
{
    QtGradientStopsModel m;
    QtGradientStop *a = m.addStop(0.25, Qt::red);
    Recorder r(&m);
    m.moveStop(a, 0.75);
    QCOMPARE(r.log, QStringList({ "moved 0.25->0.75 at=0" }));
    QCOMPARE(m.stopAt(0.75), a);
    QCOMPARE(m.stopAt(0.25), nullptr);
}

void tst_GradientStopsModel::colorChangeOldState()
{
    QtGradientStopsModel m;
    QtGradientStop *a = m.addStop(0.25, QColor(Qt::red));
    Recorder r(&m);
    // Setting the colour the stop already has must stay silent.
    m.setStopColor(a, QColor(Qt::red));
    QVERIFY(r.log.isEmpty());
    m.setStopColor(a, QColor(Qt::blue));
    QCOMPARE(r.log, QStringList({ "changed 0.25 old=#ff0000 new=#0000ff" }));
    QCOMPARE(a->color(), QColor(Qt::blue));
}

// Flipping turns position p into 1 - p. In the first row each stop's target is taken by the other,
// so the two are swapped in one step. In the second, 0.5 maps to itself and gives no signal, while
// 0.25 moves to the free 0.75.
void tst_GradientStopsModel::flipAll_data()
{
    QTest::addColumn<QList<qreal>>("positions");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("mirrored pair") << QList<qreal>{ 0.25, 0.75 } << QStringList{ "swapped 0.25 0.75" };
    QTest::newRow("middle stays") << QList<qreal>{ 0.25, 0.5 } << QStringList{ "moved 0.25->0.75 at=0" };
}

void tst_GradientStopsModel::flipAll()
{
    QFETCH(QList<qreal>, positions);
    QFETCH(QStringList, expected);
    QtGradientStopsModel m;
    QList<QtGradientStop *> stops;
    // The hue depends on the position, 75 for 0.25 and 225 for 0.75, so stops with mixed up
    // colours would be noticed.
    for (qreal p : positions)
        stops << m.addStop(p, QColor::fromHsv(int(p * 300), 255, 255));
    const QColor firstColor = stops.first()->color();
    Recorder r(&m);
    m.flipAll();
    QCOMPARE(r.log, expected);
    // In both rows the first stop starts at 0.25. The same object must end at 0.75 and bring its
    // colour along.
    QCOMPARE(stops.first()->position(), 0.75);
    QCOMPARE(m.stopAt(0.75)->color(), firstColor);
}

void tst_GradientStopsModel::colorAt_data()
{
    QTest::addColumn<bool>("withStops");
    QTest::addColumn<qreal>("position");
    QTest::addColumn<QColor>("expected");
    // A model without stops acts like a black to white gradient, so its middle is grey.
    QTest::newRow("empty middle grey") << false << 0.5 << QColor::fromRgbF(0.5, 0.5, 0.5, 1.0);
    // A quarter of the way from red to blue leaves 1 - 0.25 = 0.75 of the red and gives 0.25 of
    // the blue.
    QTest::newRow("between") << true << 0.25 << QColor::fromRgbF(0.75, 0, 0.25, 1.0);
    QTest::newRow("exact") << true << 0.0 << QColor(Qt::red);
}

void tst_GradientStopsModel::colorAt()
{
    QFETCH(bool, withStops);
    QFETCH(qreal, position);
    QFETCH(QColor, expected);
    QtGradientStopsModel m;
    if (withStops) {
        m.addStop(0, Qt::red);
        m.addStop(1, Qt::blue);
    }
    const QColor c = m.colorAt(position);
    // QColor stores its channels as 16-bit integers, so interpolated values are rounded and need a
    // tolerance.
    QVERIFY(qAbs(c.redF() - expected.redF()) < 1e-4);
    QVERIFY(qAbs(c.greenF() - expected.greenF()) < 1e-4);
    QVERIFY(qAbs(c.blueF() - expected.blueF()) < 1e-4);
    QVERIFY(qAbs(c.alphaF() - expected.alphaF()) < 1e-4);
}

void tst_GradientStopsModel::moveSelectedCutsOffset()
{
    QtGradientStopsModel m;
    QtGradientStop *cur = m.addStop(0.25, Qt::red);
    QtGradientStop *far = m.addStop(0.875, Qt::blue);
    m.selectStop(cur, true);
    m.selectStop(far, true);
    m.setCurrentStop(cur);
    Recorder r(&m);
    m.moveSelectedStops(0.5);
    // The current stop goes from 0.25 to 0.5, an offset of 0.25. The other would reach 0.875 +
    // 0.25 = 1.125 and stops at 1, while the current one still gets its full way. The stop further
    // along moves first, so a stop behind it cannot run into its old place.
    QCOMPARE(r.log, QStringList({ "moved 0.875->1 at=0", "moved 0.25->0.5 at=0" }));
}

void tst_GradientStopsModel::moveSelectedRemovesLandedOn()
{
    QtGradientStopsModel m;
    QtGradientStop *cur = m.addStop(0.25, Qt::red);
    m.addStop(0.5, Qt::blue);
    m.selectStop(cur, true);
    m.setCurrentStop(cur);
    Recorder r(&m);
    m.moveSelectedStops(0.5);
    // An unselected stop at the target is removed before the move, because a position cannot hold
    // two stops.
    QCOMPARE(r.log, QStringList({ "removed 0.5 in=1", "moved 0.25->0.5 at=0" }));
    QCOMPARE(m.stops().size(), 1);
}

void tst_GradientStopsModel::deleteSelectedTakesCurrent()
{
    QtGradientStopsModel m;
    QtGradientStop *a = m.addStop(0.1, Qt::red);
    QtGradientStop *b = m.addStop(0.2, Qt::green);
    m.addStop(0.3, Qt::blue);
    m.selectStop(a, true);
    m.setCurrentStop(b);
    // The first stop is selected and the second is merely current. Both go, and the model is left
    // without a current stop.
    m.deleteSelectedStops();
    QCOMPARE(m.stops().keys(), QList<qreal>({ 0.3 }));
    QCOMPARE(m.currentStop(), nullptr);
}

void tst_GradientStopsModel::cloneCopiesStopsOnly()
{
    QtGradientStopsModel m;
    QtGradientStop *a = m.addStop(0.1, Qt::red);
    m.addStop(0.9, Qt::blue);
    m.selectStop(a, true);
    m.setCurrentStop(a);
    // The clone has no parent, so the caller owns it and the scoped pointer deletes it.
    QScopedPointer<QtGradientStopsModel> c(m.clone());
    QCOMPARE(c->stops().keys(), m.stops().keys());
    QCOMPARE(c->stopAt(0.9)->color(), QColor(Qt::blue));
    QVERIFY(c->selectedStops().isEmpty());
    QCOMPARE(c->currentStop(), nullptr);
    QVERIFY(c->parent() == nullptr);
}

// Each call gets a stop that belongs to another model, or null, and must change and emit nothing.
// In the swap one of the two stops is the model's own, which is not enough either.
void tst_GradientStopsModel::foreignStopsIgnored()
{
    QtGradientStopsModel m1, m2;
    QtGradientStop *other = m2.addStop(0.5, Qt::red);
    m1.addStop(0.2, Qt::red);
    Recorder r(&m1);
    m1.removeStop(other);
    m1.moveStop(other, 0.7);
    m1.setStopColor(other, Qt::blue);
    m1.selectStop(other, true);
    m1.setCurrentStop(other);
    m1.swapStops(other, m1.stopAt(0.2));
    m1.removeStop(nullptr);
    QVERIFY(r.log.isEmpty());
    QCOMPARE(other->position(), 0.5);
}

void tst_GradientStopsModel::destructorRemovesAll()
{
    // The model is on the heap so that it can be deleted while the spy lives on to count the
    // signals sent from the destructor.
    auto *m = new QtGradientStopsModel;
    m->addStop(0.2, Qt::red);
    m->addStop(0.4, Qt::red);
    QSignalSpy spy(m, &QtGradientStopsModel::stopRemoved);
    delete m;
    QCOMPARE(spy.count(), 2);
}

// The model and QColor work without a GUI application, so this test runs with a QCoreApplication
// and needs no display.
QTEST_GUILESS_MAIN(tst_GradientStopsModel)
#include "tst_gradient_stopsmodel.moc"
