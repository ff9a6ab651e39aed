/*
 * Checks how the metadata database keeps one item per object and how promotion to a custom class
 * is stored in that item. Each test builds its own EditorCore, so no items carry over from one
 * test to the next. The promotion functions take the core and find the database through it, which
 * is why the last test can swap in a database of another type. Removing an object only disables
 * its item, while deleting the object drops it, and the tests keep these two cases apart.
 */
#include "editorcore.h"
#include "metadatabase.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace qdesigner_internal;

namespace {

// A metadata database of another kind: the promotion functions do not
// work on it.
class OtherMetaDataBase : public QDesignerMetaDataBaseInterface
{
public:
    QDesignerMetaDataBaseItemInterface *item(QObject *) const override { return nullptr; }
    void add(QObject *) override { }
    void remove(QObject *) override { }
    QList<QObject *> objects() const override { return {}; }
    QDesignerFormEditorInterface *core() const override { return nullptr; }
};

} // namespace

class TestMetaDataBase : public QObject
{
    Q_OBJECT

private slots:
    void addAndRemoveKeepOneItem();
    void promotionFollowsTheItem();
    void destroyedObjectsLoseTheirItem();
    void promotionNeedsThisDatabase();
};

void TestMetaDataBase::addAndRemoveKeepOneItem()
{
    editortest::EditorCore e;
    MetaDataBase *db = e.metaDataBase;
    QSignalSpy changed(db, &MetaDataBase::changed);
    QWidget a, b;
    a.setObjectName(QStringLiteral("a"));

    db->add(&a);
    // The second add finds the item already there, so the signal count stays at 1.
    db->add(&a);
    QCOMPARE(changed.count(), 1);
    QVERIFY(db->item(&a));
    QCOMPARE(db->item(&a)->name(), QStringLiteral("a"));
    // The item holds no name of its own to drift apart: setting it renames the object itself.
    db->item(&a)->setName(QStringLiteral("renamed"));
    QCOMPARE(a.objectName(), QStringLiteral("renamed"));
    QVERIFY(!db->item(&b));

    db->remove(&b); // unknown: nothing happens
    QCOMPARE(changed.count(), 1);
    db->remove(&a);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!db->item(&a));
    // Both ways of looking up the item must hide a removed object.
    QVERIFY(!db->metaDataBaseItem(&a));
    QVERIFY(db->objects().isEmpty());

    // Enabling the old item again sends no changed signal, so the count stays at the 2 from the
    // first add and the remove.
    db->add(&a); // back, without a new item
    QCOMPARE(changed.count(), 2);
    QCOMPARE(db->objects(), QList<QObject *>{ &a });
}

void TestMetaDataBase::promotionFollowsTheItem()
{
    editortest::EditorCore e;
    QDesignerFormEditorInterface *core = e.core;
    QWidget w;
    QVERIFY(!isPromoted(core, &w));

    // Promotion adds a widget the database does not hold yet.
    QVERIFY(promoteWidget(core, &w, QStringLiteral("TestPanel")));
    // The item exists although the test never called add for this widget.
    QVERIFY(e.metaDataBase->item(&w));
    QVERIFY(isPromoted(core, &w));
    QCOMPARE(promotedCustomClassName(core, &w), QStringLiteral("TestPanel"));

    // The base class comes from the widget database.
    QVERIFY(promotedExtends(core, &w).isEmpty());
    // The two flags are promoted and custom, in that order. Promotion worked before this entry
    // existed, so the class name need not be known to the widget database; only the base class
    // lookup depends on it.
    appendDerived(e.widgetDataBase, QStringLiteral("TestPanel"), QString(), QStringLiteral("QFrame"), QString(),
                  true, true);
    QCOMPARE(promotedExtends(core, &w), QStringLiteral("QFrame"));

    // A disabled item keeps its class but the widget counts as not promoted.
    e.metaDataBase->remove(&w);
    // The custom class is still stored in the disabled item, but the lookups answer as if it were
    // not.
    QVERIFY(!isPromoted(core, &w));
    QVERIFY(promotedCustomClassName(core, &w).isEmpty());
    e.metaDataBase->add(&w);
    QCOMPARE(promotedCustomClassName(core, &w), QStringLiteral("TestPanel"));

    // QTest wants the message announced before the call that prints it, and fails the test if it
    // does not come. The promotion still goes through, and the new class replaces the old one.
    QTest::ignoreMessage(QtDebugMsg,
                         "WARNING: Recursive promotion of \"TestPanel\" to \"TestDial\". A plugin is missing.");
    QVERIFY(promoteWidget(core, &w, QStringLiteral("TestDial")));
    QCOMPARE(promotedCustomClassName(core, &w), QStringLiteral("TestDial"));

    // Demotion clears the class but does not remove the widget from the database.
    demoteWidget(core, &w);
    QVERIFY(!isPromoted(core, &w));
    QVERIFY(e.metaDataBase->item(&w));
}

void TestMetaDataBase::destroyedObjectsLoseTheirItem()
{
    editortest::EditorCore e;
    auto *w = new QWidget;
    promoteWidget(e.core, w, QStringLiteral("TestPanel"));
    // The spy starts after the promotion, so the signal from adding the widget is not counted.
    QSignalSpy changed(e.metaDataBase, &MetaDataBase::changed);
    delete w;
    // Destruction drops the item without a changed signal, unlike remove().
    QCOMPARE(changed.count(), 0);
    QVERIFY(e.metaDataBase->objects().isEmpty());

    // A new object at the same address starts without promotion.
    QWidget fresh;
    QVERIFY(!isPromoted(e.core, &fresh));
}

void TestMetaDataBase::promotionNeedsThisDatabase()
{
    // A bare core instead of EditorCore, so that the other database is the only one the functions
    // can find.
    QDesignerFormEditorInterface core;
    OtherMetaDataBase other;
    core.setMetaDataBase(&other);
    QWidget w;
    QVERIFY(!promoteWidget(&core, &w, QStringLiteral("TestPanel")));
    QVERIFY(!isPromoted(&core, &w));
    QVERIFY(promotedExtends(&core, &w).isEmpty());
    // There is no result to compare; the call must simply return.
    demoteWidget(&core, &w);
}

QTEST_MAIN(TestMetaDataBase)
#include "tst_metadatabase.moc"
