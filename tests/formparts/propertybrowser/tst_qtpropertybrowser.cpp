// Properties, the manager base, the editor-factory template and the
// bookkeeping of the abstract browser.

#include "qtpropertybrowser.h"
#include "qtpropertymanager.h"
#include "signallog.h"

#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProxyStyle>

#include <functional>

namespace {

// A manager whose properties carry no value of their own and which counts
// the uninitialisations it sees.
class PlainManager : public QtAbstractPropertyManager
{
public:
    explicit PlainManager(QObject *parent = nullptr) : QtAbstractPropertyManager(parent) {}
    // Clearing here, not in the base destructor, keeps uninitializeProperty() resolving to the
    // override below. Once this destructor has finished, virtual calls no longer reach it and the
    // count would miss them.
    ~PlainManager() override { clear(); }

    int initialized = 0;
    int uninitialized = 0;
    bool refuse = false;
    // Not owned. While it is null, initialisations are counted but not logged.
    QStringList *log = nullptr;

protected:
    void initializeProperty(QtProperty *property) override
    {
        ++initialized;
        // Takes the name as it is at this moment, so an entry shows whether the name was set
        // before or after initialisation.
        if (log)
            log->append(QStringLiteral("init ") + property->propertyName());
    }
    void uninitializeProperty(QtProperty *) override { ++uninitialized; }
    // A null result plays a manager that cannot create a property; addProperty() has to cope with
    // it.
    QtProperty *createProperty() override { return refuse ? nullptr : QtAbstractPropertyManager::createProperty(); }
};

// Logs what the base browser asks a concrete browser to do.
class RecordingBrowser : public QtAbstractPropertyBrowser
{
public:
    // Entries stand in call order, so a test can check the sequence of the notifications as well
    // as their content.
    QStringList log;
    using QtAbstractPropertyBrowser::createEditor;

    // Called while the overrides and the log still exist. During the base destructor, virtual
    // calls would no longer arrive in this class.
    ~RecordingBrowser() override { stopTracking(); }

protected:
    void itemInserted(QtBrowserItem *item, QtBrowserItem *after) override
    {
        // Reads as property, parent, predecessor: "ins b top after a" is b at top level behind a.
        // "top" stands for an item without a parent, "-" for no predecessor.
        log << QStringLiteral("ins %1 %2 after %3")
                   .arg(item->property()->propertyName(),
                        item->parent() ? item->parent()->property()->propertyName() : QStringLiteral("top"),
                        after ? after->property()->propertyName() : QStringLiteral("-"));
    }
    void itemRemoved(QtBrowserItem *item) override
    {
        // Reads the names through the item, so the item, its parent and their properties must
        // still be valid when a removal is reported, even if the property is just being deleted.
        log << QStringLiteral("rem %1 %2").arg(item->property()->propertyName(),
                                              item->parent() ? item->parent()->property()->propertyName()
                                                             : QStringLiteral("top"));
    }
    // Carries the property name but not the place, so two items of one property log two equal
    // lines.
    void itemChanged(QtBrowserItem *item) override { log << QStringLiteral("chg ") + item->property()->propertyName(); }
};

// An editor factory over the integer manager that counts its connections.
class CountingFactory : public QtAbstractEditorFactory<QtIntPropertyManager>
{
public:
    explicit CountingFactory(QObject *parent = nullptr) : QtAbstractEditorFactory<QtIntPropertyManager>(parent) {}

    int connects = 0;
    int disconnects = 0;
    int valueChanges = 0;

protected:
    void connectPropertyManager(QtIntPropertyManager *manager) override
    {
        ++connects;
        // Undone by the matching disconnect in disconnectPropertyManager(). valueChanges therefore
        // tells whether the factory is really listening, apart from what the two hook counters
        // say.
        connect(manager, &QtIntPropertyManager::valueChanged, this, &CountingFactory::onValueChanged);
    }
    QWidget *createEditor(QtIntPropertyManager *manager, QtProperty *property, QWidget *parent) override
    {
        auto *edit = new QLineEdit(parent);
        edit->setText(QString::number(manager->value(property)));
        return edit;
    }
    void disconnectPropertyManager(QtIntPropertyManager *manager) override
    {
        ++disconnects;
        disconnect(manager, &QtIntPropertyManager::valueChanged, this, &CountingFactory::onValueChanged);
    }

private:
    void onValueChanged() { ++valueChanges; }
};

// A style with chosen check-box indicator metrics.
class IndicatorStyle : public QProxyStyle
{
public:
    IndicatorStyle(int w, int h) : QProxyStyle(QStringLiteral("Fusion")), m_w(w), m_h(h) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Replaces just the two indicator metrics; every other one comes from Fusion, so the rest
        // of the look does not depend on the platform's style.
        if (metric == PM_IndicatorWidth)
            return m_w;
        if (metric == PM_IndicatorHeight)
            return m_h;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_w;
    int m_h;
};

// Reports every property as dynamic and lets a test switch between the empty and the filled state
// through one flag, without any stored value.
class DynamicManager : public PlainManager
{
public:
    bool empty = true;
    bool supportsDynamicProperty(const QtProperty *) const override { return true; }
    bool isDynamicPropertyEmpty(const QtProperty *) const override { return empty; }
};

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data is not a
// test of its own: it fills the table for the slot of the same name, which then runs once per row.
class tst_QtPropertyBrowser : public QObject
{
    Q_OBJECT
private slots:
    void setterEmitsOnlyOnChange_data();
    void setterEmitsOnlyOnChange();
    void displayNamePrefersNonEmptyCaption();
    void insertSubPropertyPlacement();
    void insertSubPropertyRefusals_data();
    void insertSubPropertyRefusals();
    void removeNonSubPropertyStillAnnounces();
    void deletingSharedPropertyNotifiesEveryParent();
    void managerDestructionDeletesEveryProperty();
    void addPropertyNotifiesNameOnly();
    void markerIconSizeAndColour_data();
    void markerIconSizeAndColour();

    void factoryAttachDetach();
    void factoryForgetsDestroyedManager();

    void topLevelInsertion();
    void sharedPropertyHasOneItemPerPlace();
    void subPropertyUnderParentShownThrice();
    void managerDisconnectedWithLastProperty();
    void clearRemovesLastFirst();
    void currentItemEmitsOnChange();
    void factoryBindingAcrossBrowsers();
    void rebindingReplacesFactory();
    void bindingsForgetDestroyedObjects();
    void deletingShownPropertyRemovesItsItems();
};

void tst_QtPropertyBrowser::setterEmitsOnlyOnChange_data()
{
    // The number is an index into the setters array of the test, so rows and array entries must
    // keep the same order.
    QTest::addColumn<int>("which");
    QTest::newRow("tool tip") << 0;
    QTest::newRow("status tip") << 1;
    QTest::newRow("what's this") << 2;
    QTest::newRow("name") << 3;
    QTest::newRow("caption") << 4;
    QTest::newRow("enabled") << 5;
    QTest::newRow("modified") << 6;
}

void tst_QtPropertyBrowser::setterEmitsOnlyOnChange()
{
    QFETCH(int, which);
    // Called with false, each entry writes the value that a new property already has; with true, a
    // different one. The enabled entry is inverted because properties start out enabled.
    const std::function<void(QtProperty *, bool)> setters[] = {
        [](QtProperty *p, bool on) { p->setToolTip(on ? QStringLiteral("t") : QString()); },
        [](QtProperty *p, bool on) { p->setStatusTip(on ? QStringLiteral("s") : QString()); },
        [](QtProperty *p, bool on) { p->setWhatsThis(on ? QStringLiteral("w") : QString()); },
        [](QtProperty *p, bool on) { p->setPropertyName(on ? QStringLiteral("n") : QString()); },
        [](QtProperty *p, bool on) { p->setPropertyCaption(on ? QStringLiteral("c") : QString()); },
        [](QtProperty *p, bool on) { p->setEnabled(!on); },
        [](QtProperty *p, bool on) { p->setModified(on); },
    };
    PlainManager manager;
    QtProperty *p = manager.addProperty();
    QSignalSpy spy(&manager, &QtAbstractPropertyManager::propertyChanged);
    // The expected signal counts are 0 for writing the initial value, 1 after the real change and
    // still 1 when the same value is written again.
    setters[which](p, false);
    QCOMPARE(spy.count(), 0);
    setters[which](p, true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QtProperty *>(), p);
    setters[which](p, true);
    QCOMPARE(spy.count(), 1);
}

void tst_QtPropertyBrowser::displayNamePrefersNonEmptyCaption()
{
    PlainManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("name"));
    QCOMPARE(p->displayName(), QStringLiteral("name"));
    // A single space is not empty, so the caption wins without being trimmed. Only an empty
    // caption lets the name through again.
    p->setPropertyCaption(QStringLiteral(" "));
    QCOMPARE(p->displayName(), QStringLiteral(" "));
    p->setPropertyCaption(QString());
    QCOMPARE(p->displayName(), QStringLiteral("name"));
}

void tst_QtPropertyBrowser::insertSubPropertyPlacement()
{
    PlainManager manager;
    QtProperty *parent = manager.addProperty(QStringLiteral("parent"));
    QtProperty *a = manager.addProperty(QStringLiteral("a"));
    QtProperty *b = manager.addProperty(QStringLiteral("b"));
    QtProperty *c = manager.addProperty(QStringLiteral("c"));
    QtProperty *stranger = manager.addProperty(QStringLiteral("stranger"));
    SignalLog log;
    log.recordManager(&manager);

    parent->addSubProperty(a);
    parent->addSubProperty(b);
    // The anchor is the predecessor: the list a, b becomes a, c, b.
    parent->insertSubProperty(c, a);
    QtProperty *d = manager.addProperty(QStringLiteral("d"));
    log.clear();
    // The stranger is not a sub-property here, so it counts as no anchor. The new entry d goes to
    // the front, giving d, a, c, b, and the signal reports "-" as predecessor, not the stranger.
    parent->insertSubProperty(d, stranger);
    QCOMPARE(parent->subProperties(), (QList<QtProperty *>{d, a, c, b}));
    QCOMPARE(log.take(), QStringList{QStringLiteral("inserted d parent -")});
}

void tst_QtPropertyBrowser::insertSubPropertyRefusals_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("itself") << 0;
    QTest::newRow("own ancestor") << 1;
    QTest::newRow("ancestor through a shared sub-tree") << 2;
    QTest::newRow("twice") << 3;
    QTest::newRow("null") << 4;
}

void tst_QtPropertyBrowser::insertSubPropertyRefusals()
{
    QFETCH(int, which);
    PlainManager manager;
    QtProperty *top = manager.addProperty(QStringLiteral("top"));
    QtProperty *mid = manager.addProperty(QStringLiteral("mid"));
    QtProperty *leaf = manager.addProperty(QStringLiteral("leaf"));
    QtProperty *side = manager.addProperty(QStringLiteral("side"));
    // Builds a diamond: top holds mid and side, and both hold leaf. The leaf thus has two parents,
    // and a search for cycles has to follow both branches.
    top->addSubProperty(mid);
    top->addSubProperty(side);
    mid->addSubProperty(leaf);
    side->addSubProperty(leaf);

    QtProperty *target = nullptr;
    QtProperty *inserted = nullptr;
    switch (which) {
    case 0: target = mid; inserted = mid; break;
    // Would close the loop leaf, top, mid, leaf.
    case 1: target = leaf; inserted = top; break;
    // Would close the loop leaf, side, leaf. It is visible only through the second parent of leaf,
    // so a check that follows just the mid branch would let it pass.
    case 2: target = leaf; inserted = side; break;
    case 3: target = top; inserted = mid; break;
    default: target = top; inserted = nullptr; break;
    }
    // Empty when the target is leaf, and mid and side when it is top. Comparing with this copy
    // shows that a refusal leaves the list as it was, besides sending no signal.
    const QList<QtProperty *> before = target->subProperties();
    QSignalSpy spy(&manager, &QtAbstractPropertyManager::propertyInserted);
    target->insertSubProperty(inserted, nullptr);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(target->subProperties(), before);
}

void tst_QtPropertyBrowser::removeNonSubPropertyStillAnnounces()
{
    PlainManager manager;
    QtProperty *parent = manager.addProperty(QStringLiteral("parent"));
    QtProperty *child = manager.addProperty(QStringLiteral("child"));
    QtProperty *other = manager.addProperty(QStringLiteral("other"));
    parent->addSubProperty(child);
    SignalLog log;
    log.recordManager(&manager);
    // The removal is announced although other was never a sub-property and the list stays the
    // same. A listener cannot take the signal as proof that something was removed.
    parent->removeSubProperty(other);
    QCOMPARE(log.take(), QStringList{QStringLiteral("removed other parent")});
    QCOMPARE(parent->subProperties(), QList<QtProperty *>{child});
    parent->removeSubProperty(child);
    QCOMPARE(log.take(), QStringList{QStringLiteral("removed child parent")});
    QVERIFY(parent->subProperties().isEmpty());
}

void tst_QtPropertyBrowser::deletingSharedPropertyNotifiesEveryParent()
{
    // Two managers separate the senders: each removal is announced by the manager of the parent,
    // the destruction by the manager of the deleted property.
    PlainManager first;
    PlainManager second;
    QtProperty *p1 = first.addProperty(QStringLiteral("p1"));
    QtProperty *p2 = second.addProperty(QStringLiteral("p2"));
    QtProperty *shared = second.addProperty(QStringLiteral("shared"));
    QtProperty *below = first.addProperty(QStringLiteral("below"));
    p1->addSubProperty(shared);
    p2->addSubProperty(shared);
    shared->addSubProperty(below);
    SignalLog log;
    log.recordManager(&first, QStringLiteral("1:"));
    log.recordManager(&second, QStringLiteral("2:"));

    delete shared;
    QStringList entries = log.take();
    QCOMPARE(entries.count(), 3);
    // The destruction has to come after both removals, so its place is checked before it is taken
    // off. The order of the two parents is left open, hence the sort.
    QCOMPARE(entries.last(), QStringLiteral("2:destroyed shared"));
    entries.removeLast();
    entries.sort();
    QCOMPARE(entries, (QStringList{QStringLiteral("1:removed shared p1"), QStringLiteral("2:removed shared p2")}));
    QVERIFY(p1->subProperties().isEmpty());
    QVERIFY(p2->subProperties().isEmpty());
    QCOMPARE(second.uninitialized, 1);
    // The sub-property lives on, with no parent left to tell.
    QVERIFY(first.properties().contains(below));
    // Attaching the survivor to a new parent must work without reaching back to the deleted one.
    QtProperty *again = first.addProperty(QStringLiteral("again"));
    again->addSubProperty(below);
    QCOMPARE(again->subProperties(), QList<QtProperty *>{below});
}

void tst_QtPropertyBrowser::managerDestructionDeletesEveryProperty()
{
    auto *manager = new PlainManager;
    int uninitialized = 0;
    // The handler reads a member of the manager that is being deleted. This works because
    // PlainManager's destructor body calls clear(), at which point its members still exist.
    QObject::connect(manager, &QtAbstractPropertyManager::propertyDestroyed, [&uninitialized, manager] {
        uninitialized = manager->uninitialized;
    });
    QList<QtProperty *> props;
    for (int i = 0; i < 5; ++i)
        props << manager->addProperty(QString::number(i));
    // Links two of the five, so one is both a sub-property and owned by the manager. It must still
    // be destroyed exactly once, whichever of the two goes first.
    props.first()->addSubProperty(props.last());
    QSignalSpy destroyed(manager, &QtAbstractPropertyManager::propertyDestroyed);
    delete manager;
    QCOMPARE(destroyed.count(), 5);
    // Each property is announced before it is uninitialised.
    QCOMPARE(uninitialized, 4);
}

void tst_QtPropertyBrowser::addPropertyNotifiesNameOnly()
{
    PlainManager manager;
    QStringList log;
    manager.log = &log;
    // Writes to the same list as initializeProperty(), so the entries show how signal and
    // initialisation follow each other.
    QObject::connect(&manager, &QtAbstractPropertyManager::propertyChanged,
                     [&log](QtProperty *p) { log << QStringLiteral("changed ") + p->propertyName(); });
    manager.addProperty();
    // Without a name nothing changes, so there is no signal, and the entry ends right after "init
    // " because the name is empty.
    QCOMPARE(log, QStringList{QStringLiteral("init ")});
    log.clear();
    manager.addProperty(QStringLiteral("x"));
    // The name is set before the property is initialised. A listener can therefore get
    // propertyChanged for a property that the manager has not set up yet.
    QCOMPARE(log, (QStringList{QStringLiteral("changed x"), QStringLiteral("init x")}));

    manager.refuse = true;
    // A refused creation returns null before any bookkeeping shows: the count stays at the two
    // properties added above.
    QCOMPARE(manager.addProperty(QStringLiteral("y")), static_cast<QtProperty *>(nullptr));
    QCOMPARE(manager.properties().count(), 2);
}

void tst_QtPropertyBrowser::markerIconSizeAndColour_data()
{
    QTest::addColumn<int>("indicatorWidth");
    QTest::addColumn<int>("indicatorHeight");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("square") << 13 << 13 << QSize(13, 13);
    QTest::newRow("narrow") << 10 << 13 << QSize(10, 13);
    // The icon does not become flatter than a square: an indicator of 13 by 10 gives 13 by 13,
    // while the narrow one keeps its 10 by 13.
    QTest::newRow("flat") << 13 << 10 << QSize(13, 13);
}

void tst_QtPropertyBrowser::markerIconSizeAndColour()
{
    QFETCH(int, indicatorWidth);
    QFETCH(int, indicatorHeight);
    QFETCH(QSize, expected);
    // QApplication takes ownership of the style. It must be in place before the icon is requested,
    // since the indicator metrics come from it.
    QApplication::setStyle(new IndicatorStyle(indicatorWidth, indicatorHeight));
    DynamicManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    for (bool empty : {true, false}) {
        manager.empty = empty;
        const QIcon icon = dynamicMarkerIcon(p);
        // Asks the icon for the real size of its pixmap. The pixmap() call below could not show
        // it, since that one is given the expected size.
        const QList<QSize> sizes = icon.availableSizes();
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.first(), expected);
        const QImage image = icon.pixmap(expected).toImage();
        const QColor colour = empty ? QColor(192, 192, 192) : QColor(255, 0, 0);
        // Checks the first and the last pixel, for 10 by 13 these are (0, 0) and (9, 12), so the
        // colour has to reach opposite corners. Grey marks an empty property, red a filled one.
        for (const QPoint &pt : {QPoint(0, 0), QPoint(expected.width() - 1, expected.height() - 1)})
            QCOMPARE(image.pixelColor(pt), colour);
    }
    // Later tests should not run with the altered metrics; installing a new style also deletes the
    // previous one.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void tst_QtPropertyBrowser::factoryAttachDetach()
{
    QtIntPropertyManager manager;
    QtIntPropertyManager neverAttached;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QtProperty *q = neverAttached.addProperty(QStringLiteral("q"));
    CountingFactory factory;
    QWidget parent;

    factory.attachManager(&manager);
    // Attaching a manager again must not connect a second time, or each value change would be
    // counted twice.
    factory.attachManager(&manager);
    QCOMPARE(factory.connects, 1);
    QCOMPARE(factory.managerOf(p), &manager);
    // The cast is needed because the three-argument createEditor() in CountingFactory hides the
    // two-argument one of the base class. The factory finds the manager from the property itself.
    QWidget *editor = static_cast<QtAbstractEditorFactoryBase &>(factory).createEditor(p, &parent);
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    // The manager of q was never attached, so there is no typed manager to pass on and the result
    // is null.
    QCOMPARE(static_cast<QtAbstractEditorFactoryBase &>(factory).createEditor(q, &parent), static_cast<QWidget *>(nullptr));
    manager.setValue(p, 3);
    QCOMPARE(factory.valueChanges, 1);

    static_cast<QtAbstractEditorFactoryBase &>(factory).detachManager(&manager);
    QCOMPARE(factory.disconnects, 1);
    QCOMPARE(static_cast<QtAbstractEditorFactoryBase &>(factory).createEditor(p, &parent), static_cast<QWidget *>(nullptr));
    QCOMPARE(factory.managerOf(p), static_cast<QtIntPropertyManager *>(nullptr));
    // A second change after detaching leaves the counter at 1, which shows that the connection
    // itself is gone and not just the entry in the factory's list.
    manager.setValue(p, 4);
    QCOMPARE(factory.valueChanges, 1);
    factory.detachManager(&manager);
    QCOMPARE(factory.disconnects, 1);
}

void tst_QtPropertyBrowser::factoryForgetsDestroyedManager()
{
    CountingFactory factory;
    auto *manager = new QtIntPropertyManager;
    QtProperty *p = manager->addProperty(QStringLiteral("p"));
    factory.attachManager(manager);
    QCOMPARE(factory.managerOf(p), manager);
    delete manager;
    QVERIFY(factory.propertyManagers().isEmpty());
    // The factory drops a dying manager without calling disconnectPropertyManager(). The typed
    // part of the manager is already destroyed by then, and Qt removes its connections anyway.
    QCOMPARE(factory.disconnects, 0);
    // The pointer is stale and serves as a mere address to look up. As no entry matches, the hook
    // is not called.
    factory.detachManager(manager);
    QCOMPARE(factory.disconnects, 0);
}

void tst_QtPropertyBrowser::topLevelInsertion()
{
    PlainManager manager;
    QtProperty *a = manager.addProperty(QStringLiteral("a"));
    QtProperty *b = manager.addProperty(QStringLiteral("b"));
    QtProperty *c = manager.addProperty(QStringLiteral("c"));
    QtProperty *sub = manager.addProperty(QStringLiteral("sub"));
    QtProperty *d = manager.addProperty(QStringLiteral("d"));
    a->addSubProperty(sub);
    RecordingBrowser browser;

    QtBrowserItem *itemA = browser.addProperty(a);
    QVERIFY(itemA);
    // A property has at most one item at top level, so adding it again yields null and logs
    // nothing.
    QCOMPARE(browser.addProperty(a), static_cast<QtBrowserItem *>(nullptr));
    browser.addProperty(c);
    browser.insertProperty(b, a);
    QCOMPARE(browser.properties(), (QList<QtProperty *>{a, b, c}));
    QCOMPARE(browser.topLevelItems().count(), 3);
    QCOMPARE(browser.topLevelItems().at(1)->property(), b);
    // The log follows the order of the calls, not of the display: c comes before b here though b
    // is shown ahead of it. The sub-property gets its own entry right after its parent.
    QCOMPARE(browser.log, (QStringList{QStringLiteral("ins a top after -"), QStringLiteral("ins sub a after -"),
                                       QStringLiteral("ins c top after a"), QStringLiteral("ins b top after a")}));

    // An after-property that is not shown at top level counts as none.
    browser.log.clear();
    // The anchor sub does have an item, but below a and not at top level, so d is placed first.
    QtBrowserItem *itemD = browser.insertProperty(d, sub);
    QVERIFY(itemD);
    QCOMPARE(browser.properties().first(), d);
    QCOMPARE(browser.topLevelItems().first(), itemD);
    QCOMPARE(browser.log, QStringList{QStringLiteral("ins d top after -")});
    QCOMPARE(browser.topLevelItem(sub), static_cast<QtBrowserItem *>(nullptr));
    QCOMPARE(browser.insertProperty(nullptr, nullptr), static_cast<QtBrowserItem *>(nullptr));
}

void tst_QtPropertyBrowser::sharedPropertyHasOneItemPerPlace()
{
    PlainManager manager;
    QtProperty *group = manager.addProperty(QStringLiteral("group"));
    QtProperty *shared = manager.addProperty(QStringLiteral("shared"));
    // One property is shown in two places, at top level and below group. Each place has an item of
    // its own, and items() lists them in the order of creation.
    group->addSubProperty(shared);
    RecordingBrowser browser;
    QtBrowserItem *top = browser.addProperty(shared);
    QtBrowserItem *groupItem = browser.addProperty(group);
    const QList<QtBrowserItem *> items = browser.items(shared);
    QCOMPARE(items.count(), 2);
    QCOMPARE(items.first(), top);
    QCOMPARE(items.last()->parent(), groupItem);
    QCOMPARE(groupItem->children(), QList<QtBrowserItem *>{items.last()});

    browser.log.clear();
    // A single signal from the manager becomes one itemChanged() call for each item, so the same
    // line appears twice.
    shared->setToolTip(QStringLiteral("tip"));
    QCOMPARE(browser.log, (QStringList{QStringLiteral("chg shared"), QStringLiteral("chg shared")}));
}

void tst_QtPropertyBrowser::subPropertyUnderParentShownThrice()
{
    PlainManager manager;
    QtProperty *a = manager.addProperty(QStringLiteral("a"));
    QtProperty *b = manager.addProperty(QStringLiteral("b"));
    QtProperty *parent = manager.addProperty(QStringLiteral("parent"));
    QtProperty *sub = manager.addProperty(QStringLiteral("sub"));
    QtProperty *x = manager.addProperty(QStringLiteral("x"));
    QtProperty *y = manager.addProperty(QStringLiteral("y"));
    // The sub-tree is complete before it is attached, so one insertion has to bring x and y along
    // with sub.
    sub->addSubProperty(x);
    sub->addSubProperty(y);
    a->addSubProperty(parent);
    b->addSubProperty(parent);
    RecordingBrowser browser;
    // Puts parent in three places: below a, below b and at top level. Adding sub later must reach
    // all three.
    browser.addProperty(a);
    browser.addProperty(b);
    browser.addProperty(parent);
    QCOMPARE(browser.items(parent).count(), 3);

    browser.log.clear();
    parent->addSubProperty(sub);
    QCOMPARE(browser.items(sub).count(), 3);
    QCOMPARE(browser.items(x).count(), 3);
    QStringList expected;
    // The loop just repeats the block three times. Its variable is unused because the log names
    // the parent property, which is the same in every place. Three items per place make nine
    // entries.
    for (const QString &place : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("top")}) {
        Q_UNUSED(place)
        expected << QStringLiteral("ins sub parent after -") << QStringLiteral("ins x sub after -")
                 << QStringLiteral("ins y sub after x");
    }
    QCOMPARE(browser.log, expected);

    browser.log.clear();
    parent->removeSubProperty(sub);
    QVERIFY(browser.items(sub).isEmpty());
    QVERIFY(browser.items(x).isEmpty());
    QCOMPARE(browser.log.count(), 9);
    // Each slice of three is one place. Removal runs opposite to insertion, children before their
    // parent and last child first: y, x, sub.
    for (int i = 0; i < 9; i += 3)
        QCOMPARE(browser.log.mid(i, 3), (QStringList{QStringLiteral("rem y sub"), QStringLiteral("rem x sub"),
                                                      QStringLiteral("rem sub parent")}));
}

void tst_QtPropertyBrowser::managerDisconnectedWithLastProperty()
{
    PlainManager first;
    PlainManager second;
    QtProperty *group = first.addProperty(QStringLiteral("group"));
    QtProperty *foreign = second.addProperty(QStringLiteral("foreign"));
    QtProperty *otherForeign = second.addProperty(QStringLiteral("other"));
    group->addSubProperty(foreign);
    RecordingBrowser browser;
    browser.addProperty(group);
    browser.addProperty(otherForeign);
    // Another property of the second manager is still shown below group, so the browser has to
    // keep listening to that manager, as the next tool tip change proves.
    browser.removeProperty(otherForeign);
    browser.log.clear();
    foreign->setToolTip(QStringLiteral("still shown"));
    QCOMPARE(browser.log, QStringList{QStringLiteral("chg foreign")});

    // Now nothing of the second manager is shown any more. Changes to either of its properties
    // must stay unheard, while group keeps the first manager connected.
    group->removeSubProperty(foreign);
    browser.log.clear();
    foreign->setToolTip(QStringLiteral("gone"));
    otherForeign->setToolTip(QStringLiteral("gone"));
    QVERIFY(browser.log.isEmpty());
    // Removing a property that has no top-level item does nothing and logs nothing.
    browser.removeProperty(foreign);
    QVERIFY(browser.log.isEmpty());
}

void tst_QtPropertyBrowser::clearRemovesLastFirst()
{
    PlainManager manager;
    RecordingBrowser browser;
    for (const char *name : {"A", "B", "C"})
        browser.addProperty(manager.addProperty(QLatin1String(name)));
    browser.log.clear();
    // Items leave in the reverse of their display order, C, B, A, in line with the way sub-trees
    // are taken down.
    browser.clear();
    QCOMPARE(browser.log, (QStringList{QStringLiteral("rem C top"), QStringLiteral("rem B top"), QStringLiteral("rem A top")}));
    QVERIFY(browser.properties().isEmpty());
    QVERIFY(browser.topLevelItems().isEmpty());
}

void tst_QtPropertyBrowser::currentItemEmitsOnChange()
{
    PlainManager manager;
    RecordingBrowser browser;
    QtBrowserItem *a = browser.addProperty(manager.addProperty(QStringLiteral("a")));
    QSignalSpy spy(&browser, &QtAbstractPropertyBrowser::currentItemChanged);
    browser.setCurrentItem(a);
    // Selecting the current item again is silent. Clearing the selection with null counts as a
    // change, which makes the second signal.
    browser.setCurrentItem(a);
    QCOMPARE(spy.count(), 1);
    browser.setCurrentItem(nullptr);
    QCOMPARE(spy.count(), 2);
}

void tst_QtPropertyBrowser::factoryBindingAcrossBrowsers()
{
    QtIntPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    CountingFactory factory;
    auto *first = new RecordingBrowser;
    RecordingBrowser second;
    RecordingBrowser unbound;
    QWidget parent;

    QVERIFY(first->addFactory(&manager, &factory));
    // The result tells whether the pair of manager and factory is new among all browsers, not
    // whether the binding worked: second gets false, yet it creates editors further down.
    QVERIFY(!second.addFactory(&manager, &factory));
    QVERIFY(!second.addFactory(&manager, &factory));
    factory.attachManager(&manager);
    QVERIFY(second.createEditor(p, &parent));
    // The binding belongs to a browser. One that was not given the factory gets null even though
    // the factory knows the manager.
    QCOMPARE(unbound.createEditor(p, &parent), static_cast<QWidget *>(nullptr));

    second.removeFactory(&manager);
    // The first browser still uses the pair, so the factory stays connected; only second loses its
    // editors.
    QCOMPARE(factory.disconnects, 0);
    QCOMPARE(second.createEditor(p, &parent), static_cast<QWidget *>(nullptr));
    QVERIFY(first->createEditor(p, &parent));
    // The last browser that binds the pair makes the factory let go, here
    // through its destruction.
    delete first;
    // Expects one disconnect in total, not one for each browser that had bound the pair.
    QCOMPARE(factory.disconnects, 1);
    QVERIFY(factory.propertyManagers().isEmpty());
}

void tst_QtPropertyBrowser::rebindingReplacesFactory()
{
    QtIntPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    CountingFactory f;
    CountingFactory g;
    RecordingBrowser browser;
    browser.setFactory(&manager, &f);
    QCOMPARE(f.connects, 1);
    // A manager has one factory per browser. As no other browser binds f to this manager, f is
    // detached fully before the end of the call and g takes over.
    browser.setFactory(&manager, &g);
    QCOMPARE(f.disconnects, 1);
    QCOMPARE(g.connects, 1);
    QWidget parent;
    QVERIFY(browser.createEditor(p, &parent));
    QVERIFY(f.propertyManagers().isEmpty());
    QCOMPARE(g.propertyManagers().count(), 1);
}

void tst_QtPropertyBrowser::bindingsForgetDestroyedObjects()
{
    RecordingBrowser browser;
    QWidget parent;
    auto *manager = new QtIntPropertyManager;
    QtProperty *p = manager->addProperty(QStringLiteral("p"));
    auto *factory = new CountingFactory;
    browser.setFactory(manager, factory);
    // The factory goes before its manager, so the browser is left with a live manager whose
    // binding has to vanish. Asking for an editor then gives null instead of using the dead
    // factory.
    delete factory;
    QCOMPARE(browser.createEditor(p, &parent), static_cast<QWidget *>(nullptr));
    delete manager;

    // New objects, wherever they are allocated, start with no binding.
    for (int i = 0; i < 4; ++i) {
        QtIntPropertyManager m;
        QtProperty *q = m.addProperty(QStringLiteral("q"));
        CountingFactory f;
        // Each pass destroys its bound pair while the browser lives on, and the next pass may get
        // the same addresses. A leftover entry would make the pair look known already, and the
        // connect counter would stay at 0.
        browser.setFactory(&m, &f);
        QCOMPARE(f.connects, 1);
        QVERIFY(browser.createEditor(q, &parent));
    }
}

void tst_QtPropertyBrowser::deletingShownPropertyRemovesItsItems()
{
    PlainManager manager;
    QtProperty *group = manager.addProperty(QStringLiteral("group"));
    QtProperty *shared = manager.addProperty(QStringLiteral("shared"));
    QtProperty *leaf = manager.addProperty(QStringLiteral("leaf"));
    group->addSubProperty(shared);
    shared->addSubProperty(leaf);
    RecordingBrowser browser;
    browser.addProperty(group);
    QtBrowserItem *top = browser.addProperty(shared);
    // Makes the item that is about to vanish the current one, so the deletion also has to reset
    // the current item to null.
    browser.setCurrentItem(top);
    browser.log.clear();
    delete shared;
    QCOMPARE(browser.properties(), QList<QtProperty *>{group});
    QVERIFY(browser.items(leaf).isEmpty());
    QCOMPARE(browser.currentItem(), static_cast<QtBrowserItem *>(nullptr));
    // Four removals: shared has an item below group and one at top level, and each of them has a
    // leaf item below it.
    QCOMPARE(browser.log.count(), 4);
    // The leaf itself survives, as deleting a property does not delete its sub-properties. With no
    // item left, its change must not add to the log.
    leaf->setToolTip(QStringLiteral("not shown any more"));
    QCOMPARE(browser.log.count(), 4);
}

// Creates the application object before the tests run, which the widgets, styles and pixmaps used
// above depend on.
QTEST_MAIN(tst_QtPropertyBrowser)
#include "tst_qtpropertybrowser.moc"
