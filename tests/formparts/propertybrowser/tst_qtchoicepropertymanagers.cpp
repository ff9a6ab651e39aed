// Managers of values chosen from lists: enumerations, flags, cursors and
// display fields.

#include "qtpropertymanager.h"
#include "signallog.h"

#include <QtGui/QBitmap>
#include <QtTest/QtTest>

namespace {

// Makes as many distinct names as asked for: letters(3) gives F0, F1, F2.
QStringList letters(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("F%1").arg(i);
    return out;
}

// Reads the flags from the sub-properties instead of from the value, so that a test can check that
// the two agree. The result follows the order of the sub-properties and has no entry for one that
// was deleted.
QList<bool> flagStates(QtFlagPropertyManager *manager, QtProperty *property)
{
    QList<bool> out;
    const QList<QtProperty *> subs = property->subProperties();
    for (QtProperty *sub : subs)
        out << manager->subBoolPropertyManager()->value(sub);
    return out;
}

} // namespace

class tst_QtChoicePropertyManagers : public QObject
{
    Q_OBJECT
private slots:
    void enumNamesAndValue();
    void enumValueRefusals_data();
    void enumValueRefusals();
    void enumIcons();
    void flagBits();
    void flagNamesReplaceSubProperties();
    void flagSubPropertyLostFromOutside();
    void flagsBeyondTheValueWidth();
    void cursorShapes();
    void displayFields();
};

void tst_QtChoicePropertyManagers::enumNamesAndValue()
{
    QtEnumPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    // Without names there is no valid index, which the manager expresses as -1 with neither text
    // nor icon.
    QCOMPARE(manager.value(p), -1);
    QVERIFY(p->valueText().isEmpty());
    QVERIFY(p->valueIcon().isNull());

    SignalLog log;
    log.record(&manager, &QtEnumPropertyManager::enumNamesChanged, QStringLiteral("names"));
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtEnumPropertyManager::valueChanged, QStringLiteral("value"));
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    manager.setEnumNames(p, ab);
    // The repeated call must be silent: the three entries expected below are those of the first
    // call, which moved the value from -1 to 0.
    manager.setEnumNames(p, ab);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("names p A,B"), QStringLiteral("changed p"), QStringLiteral("value p 0")}));
    manager.setValue(p, 1);
    QCOMPARE(p->valueText(), QStringLiteral("B"));
    log.clear();
    // New names always start over at the first, and say so.
    manager.setEnumNames(p, QStringList{QStringLiteral("C"), QStringLiteral("D")});
    // Only the last entry matters here. The value stood at 1, so a reported 0 shows that the old
    // index was not carried over to the new names.
    QCOMPARE(log.take().last(), QStringLiteral("value p 0"));
    manager.setEnumNames(p, QStringList());
    // The blank at the end of "names p " comes from the empty list, which is described as an empty
    // string. With no names left the index goes back to -1.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("names p "), QStringLiteral("changed p"), QStringLiteral("value p -1")}));
    QCOMPARE(manager.value(p), -1);
}

// Requests are set against the value that must result. The last column counts log entries: 2 for
// an accepted request, propertyChanged and valueChanged together, and 0 for a refused one.
void tst_QtChoicePropertyManagers::enumValueRefusals_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("notified");
    // Two names allow the indexes 0 and 1, so 2 is refused and the value stays at the 0 that
    // setEnumNames() gave it.
    QTest::newRow("past the last name") << QStringList{"A", "B"} << 2 << 0 << 0;
    QTest::newRow("negative with names") << QStringList{"A", "B"} << -1 << 0 << 0;
    QTest::newRow("last name") << QStringList{"A", "B"} << 1 << 1 << 2;
    // Index 0 is out of range as well when the list is empty, and the value stays -1.
    QTest::newRow("no names, positive") << QStringList() << 0 << -1 << 0;
    QTest::newRow("no names, negative") << QStringList() << -5 << -1 << 0;
}

void tst_QtChoicePropertyManagers::enumValueRefusals()
{
    QFETCH(QStringList, names);
    QFETCH(int, request);
    QFETCH(int, value);
    QFETCH(int, notified);
    QtEnumPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setEnumNames(p, names);
    // The log starts after the names are set, so the notifications of that step are not counted.
    SignalLog log;
    log.recordManager(&manager);
    log.record(&manager, &QtEnumPropertyManager::valueChanged, QStringLiteral("value"));
    manager.setValue(p, request);
    QCOMPARE(manager.value(p), value);
    QCOMPARE(log.take().count(), notified);
}

void tst_QtChoicePropertyManagers::enumIcons()
{
    // The map gives an icon to index 1 alone, which lets the test tell an index with an icon from
    // one without.
    QtEnumPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setEnumNames(p, QStringList{QStringLiteral("A"), QStringLiteral("B")});
    QPixmap red(8, 8);
    red.fill(Qt::red);
    const QMap<int, QIcon> icons{{1, QIcon(red)}};
    SignalLog log;
    log.record(&manager, &QtEnumPropertyManager::enumIconsChanged, QStringLiteral("icons"));
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtEnumPropertyManager::valueChanged, QStringLiteral("value"));
    manager.setEnumIcons(p, icons);
    manager.setEnumIcons(p, icons);
    // Two calls with the same map make four entries, names and values being untouched: unlike
    // equal names, an equal icon map is announced again.
    QCOMPARE(log.take().count(), 4);
    // The value is still 0, for which the map holds no icon.
    QVERIFY(p->valueIcon().isNull());
    manager.setValue(p, 1);
    // QIcon has no equality operator. Copies of an icon share their cache key, so equal keys mean
    // that the property shows the very icon from the map.
    QCOMPARE(p->valueIcon().cacheKey(), icons.value(1).cacheKey());
    QCOMPARE(manager.enumIcons(p).keys(), QList<int>{1});
}

void tst_QtChoicePropertyManagers::flagBits()
{
    QtFlagPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    // A new flag property starts at -1, so that the 0 set below counts as a change although no
    // flag exists yet.
    QCOMPARE(manager.value(p), -1);
    QVERIFY(p->valueText().isEmpty());
    QSignalSpy first(&manager, &QtFlagPropertyManager::valueChanged);
    manager.setValue(p, 0);
    QCOMPARE(first.count(), 1);
    // With no names there is no bit to set: 1 is refused and the 0 stays.
    manager.setValue(p, 1);
    QCOMPARE(manager.value(p), 0);

    manager.setFlagNames(p, QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    SignalLog log;
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtFlagPropertyManager::valueChanged, QStringLiteral("value"));
    // Three names cover the bits 1, 2 and 4, which allows 0 to 7. The first value past that, 8,
    // and a negative one are both dropped without a signal.
    manager.setValue(p, 8);
    manager.setValue(p, -1);
    QVERIFY(log.entries().isEmpty());
    // 6 is 2 + 4, the second and third flag, hence the text "B|C" and an unset first sub-property.
    manager.setValue(p, 6);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p 6")}));
    QCOMPARE(p->valueText(), QStringLiteral("B|C"));
    QCOMPARE(flagStates(&manager, p), (QList<bool>{false, true, true}));

    // The change now comes from below. Switching on the first sub-property adds bit 0, turning 6
    // into 7, and the flag manager reports it once with the same pair of signals as a direct
    // setValue().
    manager.subBoolPropertyManager()->setValue(p->subProperties().first(), true);
    QCOMPARE(manager.value(p), 7);
    QCOMPARE(log.take(), (QStringList{QStringLiteral("changed p"), QStringLiteral("value p 7")}));
    QCOMPARE(p->valueText(), QStringLiteral("A|B|C"));
}

void tst_QtChoicePropertyManagers::flagNamesReplaceSubProperties()
{
    QtFlagPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setFlagNames(p, QStringList{QStringLiteral("A"), QStringLiteral("B")});
    const QList<QtProperty *> old = p->subProperties();
    // The spy watches the manager of the sub-properties, since it is there that the two old ones
    // are destroyed.
    QSignalSpy destroyed(manager.subBoolPropertyManager(), &QtAbstractPropertyManager::propertyDestroyed);
    SignalLog log;
    log.record(&manager, &QtFlagPropertyManager::flagNamesChanged, QStringLiteral("names"));
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtFlagPropertyManager::valueChanged, QStringLiteral("value"));
    manager.setFlagNames(p, QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    QCOMPARE(destroyed.count(), 2);
    // The value is announced as 0 although it was 0 before, so a listener can rely on hearing of
    // the reset after new names.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("names p X,Y,Z"), QStringLiteral("changed p"), QStringLiteral("value p 0")}));
    QCOMPARE(p->subProperties().count(), 3);
    QCOMPARE(p->subProperties().at(2)->propertyName(), QStringLiteral("Z"));
    QCOMPARE(flagStates(&manager, p), (QList<bool>{false, false, false}));
    // Equal names are ignored. Had they been taken as new, the sub-properties would be rebuilt and
    // the value reset.
    manager.setFlagNames(p, QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    QVERIFY(log.entries().isEmpty());
}

void tst_QtChoicePropertyManagers::flagSubPropertyLostFromOutside()
{
    QtFlagPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setFlagNames(p, QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Removes B behind the manager's back. The list closes up, so index 1 below is C, while its
    // bit is still the third one: switching it on gives 4, not 2.
    delete p->subProperties().at(1);
    // The remaining flags keep their bits.
    manager.subBoolPropertyManager()->setValue(p->subProperties().at(1), true);
    QCOMPARE(manager.value(p), 4);
    // 3 sets A and B. The two remaining sub-properties are A and C, so they read true and false,
    // but the text comes from the names and still lists B.
    manager.setValue(p, 3);
    QCOMPARE(flagStates(&manager, p), (QList<bool>{true, false}));
    QCOMPARE(p->valueText(), QStringLiteral("A|B"));
}

void tst_QtChoicePropertyManagers::flagsBeyondTheValueWidth()
{
    QtFlagPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    // An int has 31 bits besides its sign, so of 33 flags the first 31, at index 0 to 30, can be
    // part of the value.
    manager.setFlagNames(p, letters(33));
    manager.setValue(p, 0x7fffffff);
    QCOMPARE(manager.value(p), 0x7fffffff);
    // All 31 usable flags are set and named; the two beyond them do not appear in the text.
    QCOMPARE(p->valueText().split(QLatin1Char('|')).count(), 31);
    const QList<QtProperty *> subs = p->subProperties();
    QVERIFY(subs.at(30)->isEnabled());
    QVERIFY(!subs.at(31)->isEnabled());
    QVERIFY(!subs.at(32)->isEnabled());
    // A flag past bit 30 cannot be switched on.
    QtBoolPropertyManager *bools = manager.subBoolPropertyManager();
    // Writing to the disabled sub-property directly must be undone as well, or its check mark
    // would claim a flag that the value cannot hold.
    bools->setValue(subs.at(31), true);
    QVERIFY(!bools->value(subs.at(31)));
    QCOMPARE(manager.value(p), 0x7fffffff);
    // Bit 30 is the highest usable one: 0x7fffffff less 0x40000000 leaves 0x3fffffff.
    bools->setValue(subs.at(30), false);
    QCOMPARE(manager.value(p), 0x3fffffff);
}

void tst_QtChoicePropertyManagers::cursorShapes()
{
    QtCursorPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QCOMPARE(p->valueText(), QStringLiteral("Arrow"));
    QVERIFY(!p->valueIcon().isNull());
    QCOMPARE(manager.value(p).shape(), Qt::ArrowCursor);

    QSignalSpy spy(&manager, &QtCursorPropertyManager::valueChanged);
    // The arrow is the starting shape, so setting it again is no change.
    manager.setValue(p, QCursor(Qt::ArrowCursor));
    QCOMPARE(spy.count(), 0);
    manager.setValue(p, QCursor(Qt::SizeFDiagCursor));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(p->valueText(), QStringLiteral("Size Backslash"));

    // A cursor made from bitmaps has no standard shape to be looked up by, so text and icon are
    // empty.
    QBitmap bits(16, 16);
    bits.fill(Qt::color1);
    manager.setValue(p, QCursor(bits, bits));
    // Two cursors built separately from the same bitmaps count as different. Both calls are
    // announced, which with the earlier shape change makes 3.
    manager.setValue(p, QCursor(bits, bits));
    QCOMPARE(spy.count(), 3);
    QVERIFY(p->valueText().isEmpty());
    QVERIFY(p->valueIcon().isNull());

    // This standard shape is accepted too, but it has no entry in the manager's list and is
    // displayed like a bitmap cursor, with no text and no icon.
    manager.setValue(p, QCursor(Qt::DragCopyCursor));
    QVERIFY(p->valueText().isEmpty());
    QVERIFY(p->valueIcon().isNull());
    // The blank cursor has a name but no icon, so the two must be looked up independently.
    manager.setValue(p, QCursor(Qt::BlankCursor));
    QCOMPARE(p->valueText(), QStringLiteral("Blank"));
    QVERIFY(p->valueIcon().isNull());
}

void tst_QtChoicePropertyManagers::displayFields()
{
    QtDisplayFieldPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QVERIFY(manager.value(p).isEmpty());
    QVERIFY(manager.allDisplayField(p).isEmpty());
    QCOMPARE(manager.displayFieldKind(p), 0);
    QVERIFY(p->valueText().isEmpty());

    SignalLog log;
    log.record(&manager, &QtDisplayFieldPropertyManager::displayFieldChanged, QStringLiteral("all"));
    log.record(&manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
    log.record(&manager, &QtDisplayFieldPropertyManager::valueChanged, QStringLiteral("value"));
    const QStringList all{QStringLiteral("Time"), QStringLiteral("Text"), QStringLiteral("Group")};
    manager.setAllDisplayField(p, all);
    // Offering a new list resets the choice. The last entry is "value p " with a trailing blank
    // because the choice is now empty.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("all p Time,Text,Group"), QStringLiteral("changed p"),
                                      QStringLiteral("value p ")}));

    // The chosen order is kept, fields not on offer included, and every
    // call is announced.
    const QStringList chosen{QStringLiteral("Group"), QStringLiteral("Elsewhere"), QStringLiteral("Time")};
    manager.setValue(p, chosen);
    manager.setValue(p, chosen);
    // Two calls with two entries each, propertyChanged and valueChanged: the second is announced
    // although the choice is the same.
    QCOMPARE(log.take().count(), 4);
    QCOMPARE(p->valueText(), QStringLiteral("Group,Elsewhere,Time"));

    // Offering the same list again is no change and, above all, must not clear the choice.
    manager.setAllDisplayField(p, all);
    QVERIFY(log.entries().isEmpty());
    QCOMPARE(manager.value(p), chosen);
    // A different list does clear it, even though the old choice already held a name that was not
    // on offer.
    manager.setAllDisplayField(p, QStringList{QStringLiteral("Value")});
    QCOMPARE(log.take().last(), QStringLiteral("value p "));
    QVERIFY(manager.value(p).isEmpty());

    // The kind is stored without any of the three recorded signals.
    manager.setDisplayFieldKind(p, 1);
    QCOMPARE(manager.displayFieldKind(p), 1);
    QVERIFY(log.entries().isEmpty());

    // A property of another manager is unknown here. Setters must ignore it silently and getters
    // answer with a default, 0 for the kind.
    QtEnumPropertyManager other;
    QtProperty *foreign = other.addProperty(QStringLiteral("foreign"));
    manager.setValue(foreign, chosen);
    manager.setDisplayFieldKind(foreign, 1);
    QVERIFY(log.entries().isEmpty());
    QCOMPARE(manager.displayFieldKind(foreign), 0);
}

QTEST_MAIN(tst_QtChoicePropertyManagers)
#include "tst_qtchoicepropertymanagers.moc"
