/*
 * Checks a store that keeps gradients under unique names, sorted by name. Adding and renaming
 * settle a clash by choosing a free name, and the caller learns it from the return value or the
 * signal. Requests that would change nothing stay silent. The added signal comes once the entry is
 * stored, while the change, rename and remove signals come while the old entry is still there, and
 * the tests pin down that order.
 */
#include <QtTest>

#include "qtgradientmanager.h"

// Only the end point depends on x. So linear(1) and linear(2) are unequal although their stops
// match, and finalStop().x() tells which gradient an entry holds.
static QLinearGradient linear(qreal x)
{
    QLinearGradient g(0, 0, x, 0);
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, Qt::white);
    return g;
}

class tst_QtGradientManager : public QObject
{
    Q_OBJECT
private slots:
    void uniqueNames_data();
    void uniqueNames();
    void addRepeatedThenRenameOntoTaken();
    void ignoredRequests();
    void listenersSeeOldEntry();
    void clearEmitsInNameOrder();
};

void tst_QtGradientManager::uniqueNames_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free") << QStringList{"Grad"} << "Other" << "Other";
    QTest::newRow("taken") << QStringList{"Grad"} << "Grad" << "Grad1";
    QTest::newRow("taken twice") << QStringList{"Grad", "Grad1"} << "Grad" << "Grad2";
    // Grad1 is taken, but its trailing digits are dropped before the search, and the bare Grad is
    // free.
    QTest::newRow("bare base free") << QStringList{"Grad1"} << "Grad1" << "Grad";
    // Dropping the digits of 7 leaves the empty name, which is free and therefore valid.
    QTest::newRow("digits only") << QStringList{"7"} << "7" << "";
    // The empty base is taken, so the first number is added to it, which gives 1.
    QTest::newRow("empty taken") << QStringList{""} << "" << "1";
    // A12 is reduced to A, which is also taken. Counting then starts at 1 and does not go on from
    // 12.
    QTest::newRow("trailing digits stripped") << QStringList{"A12", "A"} << "A12" << "A1";
}

void tst_QtGradientManager::uniqueNames()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, asked);
    QFETCH(QString, expected);

    QtGradientManager manager;
    for (const QString &name : stored)
        QCOMPARE(manager.addGradient(name, linear(1)), name);
    QCOMPARE(manager.makeUniqueName(asked), expected);
    // Asking for a unique name reserves nothing, so the add that follows has to arrive at the same
    // name.
    QCOMPARE(manager.addGradient(asked, linear(2)), expected);
    QCOMPARE(manager.gradients().size(), stored.size() + 1);
}

void tst_QtGradientManager::addRepeatedThenRenameOntoTaken()
{
    QtGradientManager manager;
    QSignalSpy added(&manager, &QtGradientManager::gradientAdded);
    QSignalSpy renamed(&manager, &QtGradientManager::gradientRenamed);

    QCOMPARE(manager.addGradient("Grad", linear(1)), QString("Grad"));
    QCOMPARE(manager.addGradient("Grad", linear(2)), QString("Grad1"));
    QCOMPARE(manager.addGradient("Grad", linear(3)), QString("Grad2"));
    QCOMPARE(added.size(), 3);
    QCOMPARE(added.at(2).at(0).toString(), QString("Grad2"));

    // The unique form is computed while the old entry is still stored.
    manager.renameGradient("Grad2", "Grad");
    // Grad, Grad1 and Grad2 are all taken, the last one by the very entry being renamed, so the
    // result is Grad3 and not Grad2.
    QCOMPARE(renamed.size(), 1);
    QCOMPARE(renamed.at(0).at(0).toString(), QString("Grad2"));
    QCOMPARE(renamed.at(0).at(1).toString(), QString("Grad3"));
    const auto map = manager.gradients();
    QCOMPARE(map.keys(), (QStringList{"Grad", "Grad1", "Grad3"}));
    QCOMPARE(map.value("Grad3"), QGradient(linear(3)));
}

void tst_QtGradientManager::ignoredRequests()
{
    QtGradientManager manager;
    manager.addGradient("A", linear(1));
    QSignalSpy renamed(&manager, &QtGradientManager::gradientRenamed);
    QSignalSpy changed(&manager, &QtGradientManager::gradientChanged);
    QSignalSpy removed(&manager, &QtGradientManager::gradientRemoved);

    // A name is taken by its own entry, so without a check for equal names this call would turn A
    // into A1.
    manager.renameGradient("A", "A");
    manager.renameGradient("missing", "B");
    manager.changeGradient("A", linear(1));   // equal value
    manager.changeGradient("missing", linear(5)); // never adds
    manager.removeGradient("missing");

    QCOMPARE(renamed.size() + changed.size() + removed.size(), 0);
    QCOMPARE(manager.gradients().keys(), QStringList{"A"});
    QCOMPARE(manager.gradients().value("A"), QGradient(linear(1)));
}

void tst_QtGradientManager::listenersSeeOldEntry()
{
    QtGradientManager manager;
    manager.addGradient("A", linear(1));
    QStringList seen;
    // Records the store from inside a signal, for instance as add:A=1,B=2. The connections are
    // direct, so the snapshot runs before the emitting call returns. The cast in the loop holds
    // because only linear gradients are stored here, and Qt keeps their geometry in the QGradient
    // base.
    auto snapshot = [&](const QString &label) {
        const auto map = manager.gradients();
        QStringList parts;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + "=" + QString::number(static_cast<const QLinearGradient &>(it.value()).finalStop().x());
        seen << label + ":" + parts.join(',');
    };
    connect(&manager, &QtGradientManager::gradientAdded, this, [&] { snapshot("add"); });
    connect(&manager, &QtGradientManager::gradientChanged, this, [&] { snapshot("change"); });
    connect(&manager, &QtGradientManager::gradientRenamed, this, [&] { snapshot("rename"); });
    connect(&manager, &QtGradientManager::gradientRemoved, this, [&] { snapshot("remove"); });

    manager.addGradient("B", linear(2));
    manager.changeGradient("A", linear(7));
    manager.renameGradient("A", "C");
    manager.removeGradient("B");

    // The change entry still shows A=1 although 7 was passed in. The rename entry shows the new 7
    // under the old name A, and the remove entry still lists B next to C=7.
    QCOMPARE(seen, (QStringList{"add:A=1,B=2", "change:A=1,B=2", "rename:A=7,B=2", "remove:B=2,C=7"}));
    QCOMPARE(manager.gradients().keys(), QStringList{"C"});
}

void tst_QtGradientManager::clearEmitsInNameOrder()
{
    QtGradientManager manager;
    // b and B are different names. QString order puts upper case first, so the names added as b,
    // B, a are removed as B, a, b.
    manager.addGradient("b", linear(1));
    manager.addGradient("B", linear(1));
    manager.addGradient("a", linear(1));
    QSignalSpy removed(&manager, &QtGradientManager::gradientRemoved);
    manager.clear();
    QCOMPARE(removed.size(), 3);
    QCOMPARE(removed.at(0).at(0).toString(), QString("B"));
    QCOMPARE(removed.at(1).at(0).toString(), QString("a"));
    QCOMPARE(removed.at(2).at(0).toString(), QString("b"));
    QVERIFY(manager.gradients().isEmpty());
}

QTEST_MAIN(tst_QtGradientManager)
#include "tst_qtgradientmanager.moc"
