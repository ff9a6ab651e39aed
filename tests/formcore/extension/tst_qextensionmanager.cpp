/*
 * Pins down how extensions are found, cached and released. A request goes from the manager to the
 * factories registered for the identifier, newest first, then to those registered without one,
 * until a factory gives a non-null answer; the factory makes an extension on a miss and returns
 * the same one for that object and identifier afterwards. The counting factory tags what it makes
 * and counts its calls, so a test can see who answered and whether the cache was used. The
 * deletion tests watch extensions through QPointer, because those of a destroyed object go later,
 * from the event loop.
 */
#include "qextensionfactory.h"
#include "qextensionmanager.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Makes one extension per request it cannot answer from its cache; answers
// only for objects whose name is in `accepts` (all when empty).
class CountingFactory : public QExtensionFactory
{
public:
    CountingFactory(QExtensionManager *manager, const QString &tag, const QStringList &accepts = QStringList())
        : QExtensionFactory(manager), m_tag(tag), m_accepts(accepts)
    {
    }

    // Mutable because createExtension() is const. asked counts calls of the hook, created just
    // those that gave an extension; neither moves when a request is answered from the cache.
    mutable int created = 0;
    mutable int asked = 0;

protected:
    QObject *createExtension(QObject *object, const QString &, QObject *parent) const override
    {
        ++asked;
        if (!m_accepts.isEmpty() && !m_accepts.contains(object->objectName()))
            return nullptr;
        ++created;
        auto *extension = new QObject(parent);
        extension->setObjectName(m_tag);
        return extension;
    }

private:
    QString m_tag;
    QStringList m_accepts;
};

// Makes an extension for an object only after asking the manager for the
// extensions of many other objects, as a sheet that looks at its object's
// children does while it is made.
class AskingFactory : public QExtensionFactory
{
public:
    AskingFactory(QExtensionManager *manager, const QList<QObject *> &others)
        : QExtensionFactory(manager), m_others(others)
    {
    }

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        // The nested requests come back into this same factory while the outer call is still
        // running, and add entries to its cache meanwhile. The name check ends the recursion: the
        // other objects carry numbers as names, so their requests ask for nothing more.
        if (object->objectName() == QLatin1String("asking")) {
            for (QObject *other : m_others)
                extensionManager()->extension(other, iid);
        }
        auto *extension = new QObject(parent);
        extension->setObjectName(QStringLiteral("for ") + object->objectName());
        return extension;
    }

private:
    QList<QObject *> m_others;
};

QString tagOf(QObject *extension)
{
    return extension ? extension->objectName() : QStringLiteral("null");
}

} // namespace

class tst_QExtensionManager : public QObject
{
    Q_OBJECT
private slots:
    void unknownIdentifier();
    void newestFirstThenGlobal();
    void unregister();
    void cachePerObjectAndIdentifier();
    void extensionDeleted();
    void objectDeleted();
    void ownedExtensionGoesAfterItsObject_data();
    void ownedExtensionGoesAfterItsObject();
    void nullAnswersAreNotCached();
    void destructionForgetsOnlyItsOwnEntries_data();
    void destructionForgetsOnlyItsOwnEntries();
    void extensionsAskedForWhileOneIsMade();
    void metaObjectCasts();
};

void tst_QExtensionManager::unknownIdentifier()
{
    QExtensionManager manager;
    QObject object;
    QCOMPARE(manager.extension(&object, "com.orvane.Qt.StaVio.Container"), nullptr);
    // On the stack with the manager as parent: declared later, the factory is destroyed first and
    // leaves the manager's children, so it is not deleted twice.
    CountingFactory factory(&manager, "f");
    manager.registerExtensions(&factory, "some.id");
    QCOMPARE(manager.extension(&object, "other.id"), nullptr);
    // With no accepts list the hook would make an extension even for a null object, so extension()
    // itself has to turn null away.
    QCOMPARE(factory.extension(nullptr, "some.id"), nullptr);
}

void tst_QExtensionManager::newestFirstThenGlobal()
{
    QExtensionManager manager;
    auto *old = new CountingFactory(&manager, "old");
    auto *picky = new CountingFactory(&manager, "picky", { "special" });
    auto *global = new CountingFactory(&manager, "global");
    manager.registerExtensions(global); // empty identifier: asked for every identifier
    manager.registerExtensions(old, "id");
    manager.registerExtensions(picky, "id");

    QObject special, plain, other;
    special.setObjectName("special");
    plain.setObjectName("plain");
    // picky is newer and takes the special object; it declines the plain one, which falls to old;
    // an identifier without a list of its own falls to global.
    QCOMPARE(tagOf(manager.extension(&special, "id")), QStringLiteral("picky"));
    QCOMPARE(tagOf(manager.extension(&plain, "id")), QStringLiteral("old"));
    QCOMPARE(tagOf(manager.extension(&other, "unlisted")), QStringLiteral("global"));
    QCOMPARE(global->asked, 1); // never asked while the identifier's own list answered
}

void tst_QExtensionManager::unregister()
{
    QExtensionManager manager;
    auto *a = new CountingFactory(&manager, "a");
    auto *b = new CountingFactory(&manager, "b");
    manager.registerExtensions(a, "id");
    manager.registerExtensions(a, "id");
    manager.registerExtensions(b, "id");
    QObject object;

    manager.unregisterExtensions(a, "id"); // every occurrence goes
    QCOMPARE(tagOf(manager.extension(&object, "id")), QStringLiteral("b"));
    manager.unregisterExtensions(b, "id");
    // This also shows that both entries of a are gone: b was registered last and would have
    // answered above even with an a left. The extension b made earlier for this object no longer
    // counts, since b is not asked.
    QCOMPARE(manager.extension(&object, "id"), nullptr);
    manager.unregisterExtensions(b, "never.registered");

    manager.registerExtensions(a, "id");
    QCOMPARE(tagOf(manager.extension(&object, "id")), QStringLiteral("a"));

    manager.registerExtensions(b);
    QObject other;
    QCOMPARE(tagOf(manager.extension(&other, "x")), QStringLiteral("b"));
    manager.unregisterExtensions(b);
    QCOMPARE(manager.extension(&other, "x"), nullptr);
}

void tst_QExtensionManager::cachePerObjectAndIdentifier()
{
    QExtensionManager manager;
    auto *factory = new CountingFactory(&manager, "f");
    QCOMPARE(factory->extensionManager(), &manager);
    manager.registerExtensions(factory, "id1");
    manager.registerExtensions(factory, "id2");
    QObject one, two;

    QObject *e1 = manager.extension(&one, "id1");
    QVERIFY(e1);
    QCOMPARE(e1->parent(), factory);
    QCOMPARE(manager.extension(&one, "id1"), e1);
    QVERIFY(manager.extension(&one, "id2") != e1);
    QVERIFY(manager.extension(&two, "id1") != e1);
    // The object one with id1 and id2, and two with id1, make three; the repeated request was
    // served from the cache.
    QCOMPARE(factory->created, 3);
}

void tst_QExtensionManager::extensionsAskedForWhileOneIsMade()
{
    QExtensionManager manager;
    std::vector<std::unique_ptr<QObject>> others;
    QList<QObject *> otherList;
    // With 500 nested entries a cache kept in a hash or list grows several times during the outer
    // request, which must still store its own entry under the right key.
    for (int i = 0; i < 500; ++i) {
        others.push_back(std::make_unique<QObject>());
        others.back()->setObjectName(QString::number(i));
        otherList.append(others.back().get());
    }
    auto *factory = new AskingFactory(&manager, otherList);
    manager.registerExtensions(factory, "id");
    QObject asking;
    asking.setObjectName(QStringLiteral("asking"));

    QObject *extension = manager.extension(&asking, "id");
    QCOMPARE(tagOf(extension), QStringLiteral("for asking"));
    QCOMPARE(manager.extension(&asking, "id"), extension);
    for (QObject *other : otherList)
        QCOMPARE(tagOf(manager.extension(other, "id")), QStringLiteral("for ") + other->objectName());
    // The others gone, their extensions go once control is back in the
    // loop; the asking object's stays.
    QPointer<QObject> ofAsking(extension);
    QPointer<QObject> ofOther(manager.extension(otherList.first(), "id"));
    // The pointers in otherList dangle from here on and must not be used.
    others.clear();
    // Naming DeferredDelete delivers the pending deleteLater() calls at once, without entering an
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ofOther);
    QVERIFY(ofAsking);
    QCOMPARE(manager.extension(&asking, "id"), extension);
}

void tst_QExtensionManager::extensionDeleted()
{
    QExtensionManager manager;
    auto *factory = new CountingFactory(&manager, "f");
    manager.registerExtensions(factory, "id");
    QObject object;
    QObject *first = manager.extension(&object, "id");
    delete first;
    QObject *second = manager.extension(&object, "id");
    QVERIFY(second);
    // The count proves the second extension is new. Comparing it with first would not, as the
    // allocator may reuse the address; had the entry stayed, the dead pointer would have been
    // returned.
    QCOMPARE(factory->created, 2);
    QCOMPARE(manager.extension(&object, "id"), second);
}

void tst_QExtensionManager::objectDeleted()
{
    QExtensionManager manager;
    auto *factory = new CountingFactory(&manager, "f");
    manager.registerExtensions(factory, "id");
    auto *object = new QObject;
    QPointer<QObject> extension = manager.extension(object, "id");
    QVERIFY(extension);
    delete object;
    // The entry is gone, the extension stays a child of the factory.
    QVERIFY(extension);
    QCOMPARE(extension->parent(), factory);
    // A new object can land at the address of the deleted one, so a leftover entry would give it
    // the old extension. That one is still alive here, which makes comparing the addresses
    // meaningful.
    auto *fresh = new QObject;
    QObject *again = manager.extension(fresh, "id");
    QVERIFY(again && again != extension.data());
    delete fresh;
    // Deleting the factory takes its children along at once, without waiting for the event loop.
    delete factory;
    QVERIFY(!extension);
}

void tst_QExtensionManager::ownedExtensionGoesAfterItsObject_data()
{
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("owned by the factory") << false;
    QTest::newRow("taken over by another owner") << true;
}

// Objects come and go (every screen closed takes its widgets): the
// extensions the factory owns go with them, once the event loop runs, and
// not while the object is being destroyed.
void tst_QExtensionManager::ownedExtensionGoesAfterItsObject()
{
    QFETCH(bool, takenOver);
    QExtensionManager manager;
    auto *factory = new CountingFactory(&manager, "f");
    manager.registerExtensions(factory, "id");
    QObject owner;
    auto *object = new QObject;
    QPointer<QObject> extension = manager.extension(object, "id");
    QVERIFY(extension);
    if (takenOver)
        extension->setParent(&owner);
    bool aliveWhileDestroyed = false;
    // Connected after the extension was made, so a handler the factory connected then runs before
    // this one. The flag is taken inside the object's destructor and shows that the extension
    // outlives the signal.
    connect(object, &QObject::destroyed, this, [&]() { aliveWhileDestroyed = !extension.isNull(); });
    delete object;
    QVERIFY(aliveWhileDestroyed);
    QVERIFY(extension);
    if (takenOver) {
        // Runs the event loop so that a pending deletion would strike; setParent() has moved
        // ownership to owner, and the factory must leave the extension alone.
        QTest::qWait(1);
        QVERIFY(extension);
        QCOMPARE(extension->parent(), &owner);
    } else {
        QTRY_VERIFY(!extension);
    }
    QCOMPARE(factory->children().size(), 0);
}

void tst_QExtensionManager::destructionForgetsOnlyItsOwnEntries_data()
{
    QTest::addColumn<bool>("deleteObject");
    QTest::addColumn<QString>("deletedIid");
    QTest::newRow("object") << true << QString();
    QTest::newRow("first extension") << false << QStringLiteral("id1");
    QTest::newRow("second extension") << false << QStringLiteral("id2");
}

// Two objects with two extensions each: destroying one object, or one of
// its extensions, forgets exactly those entries; the other object keeps
// its cached extensions, and a later destruction of a surviving extension
// or object finds no stale entry.
void tst_QExtensionManager::destructionForgetsOnlyItsOwnEntries()
{
    QFETCH(bool, deleteObject);
    QFETCH(QString, deletedIid);
    QExtensionManager manager;
    auto *factory = new CountingFactory(&manager, "f");
    const QStringList iids{ QStringLiteral("id1"), QStringLiteral("id2") };
    for (const QString &iid : iids)
        manager.registerExtensions(factory, iid);
    auto *victim = new QObject;
    QObject keeper;
    QHash<QString, QPointer<QObject>> victimExtensions;
    QHash<QString, QObject *> keeperExtensions;
    for (const QString &iid : iids) {
        victimExtensions.insert(iid, manager.extension(victim, iid));
        keeperExtensions.insert(iid, manager.extension(&keeper, iid));
    }
    QCOMPARE(factory->created, 4);

    if (deleteObject) {
        delete victim;
        victim = nullptr;
    } else {
        delete victimExtensions.value(deletedIid).data();
    }
    for (const QString &iid : iids)
        QCOMPARE(manager.extension(&keeper, iid), keeperExtensions.value(iid));
    QCOMPARE(factory->created, 4);
    if (victim) {
        for (const QString &iid : iids) {
            QObject *again = manager.extension(victim, iid);
            if (iid == deletedIid)
                QVERIFY(again && again != keeperExtensions.value(iid));
            else
                QCOMPARE(again, victimExtensions.value(iid).data());
        }
        // Four from the setup plus one made again for the deleted identifier; the other request
        // was a cache hit.
        QCOMPARE(factory->created, 5);
        delete victim;
    }
    // Extensions that outlived their object go without leaving anything
    // behind: a fresh object is served fresh extensions.
    for (const QPointer<QObject> &extension : std::as_const(victimExtensions))
        delete extension.data();
    // Either 4 or 5, depending on the row, so the expected count is relative: the fresh object
    // adds one per identifier.
    const int before = factory->created;
    QObject fresh;
    for (const QString &iid : iids)
        QVERIFY(manager.extension(&fresh, iid));
    QCOMPARE(factory->created, before + 2);
}

void tst_QExtensionManager::nullAnswersAreNotCached()
{
    QExtensionManager manager;
    // The object has no name, so it is declined. Both requests reach the hook, which lets a
    // factory give a different answer later.
    auto *factory = new CountingFactory(&manager, "f", { "nobody" });
    manager.registerExtensions(factory, "id");
    QObject object;
    QCOMPARE(manager.extension(&object, "id"), nullptr);
    QCOMPARE(manager.extension(&object, "id"), nullptr);
    QCOMPARE(factory->asked, 2);
}

void tst_QExtensionManager::metaObjectCasts()
{
    QExtensionManager manager;
    QExtensionFactory factory(&manager);
    QVERIFY(manager.qt_metacast("QExtensionManager") == &manager);
    // The interface is a second base, so its address may differ from the object's; the cast has to
    // yield the pointer to that part. Both the class name and the interface identifier must lead
    // there, the latter being what qobject_cast uses for interfaces.
    QCOMPARE(manager.qt_metacast("QAbstractExtensionManager"), static_cast<void *>(static_cast<QAbstractExtensionManager *>(&manager)));
    QCOMPARE(manager.qt_metacast("com.orvane.Qt.QAbstractExtensionManager"), static_cast<void *>(static_cast<QAbstractExtensionManager *>(&manager)));
    QCOMPARE(factory.qt_metacast("QAbstractExtensionFactory"), static_cast<void *>(static_cast<QAbstractExtensionFactory *>(&factory)));
    QCOMPARE(factory.qt_metacast("com.orvane.Qt.QAbstractExtensionFactory"), static_cast<void *>(static_cast<QAbstractExtensionFactory *>(&factory)));
    QObject plain;
    QCOMPARE(factory.extension(&plain, "any"), nullptr); // the base creates nothing
}

QTEST_MAIN(tst_QExtensionManager)
#include "tst_qextensionmanager.moc"
