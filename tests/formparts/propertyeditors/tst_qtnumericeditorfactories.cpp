// Spin boxes, sliders, scroll bars, check boxes and double spin boxes made
// by their factories: filled from the manager, kept in step with it, and
// handing the user's edits back to it.

#include "qteditorfactory.h"
#include "qtpropertybrowserutils.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace {

// Runs factories against live managers and checks traffic in both directions: an edit in one
// editor reaches the manager and the other editors of that property, and a change in the manager
// reaches the editors without being written back. The three integer editors share their tests; the
// kind comes from the data row, makeIntFactory turns it into a factory, and IntEditor hides the
// difference between spin boxes and sliders. Signal spies on the managers show up surplus writes.
// The remaining tests cover detaching, check boxes, decimals and an editor whose property has been
// deleted.
enum IntEditorKind { SpinBox, Slider, ScrollBar };

// The three factories are returned as their common base, which has the attach, detach and create
// calls the tests need. Ownership passes to the caller, so a test can destroy the factory at a
// moment it picks.
std::unique_ptr<QtAbstractEditorFactory<QtIntPropertyManager>> makeIntFactory(int kind)
{
    switch (kind) {
    case Slider:
        return std::make_unique<QtSliderFactory>();
    case ScrollBar:
        return std::make_unique<QtScrollBarFactory>();
    // SpinBox lands here, as would a number outside the enum.
    default:
        return std::make_unique<QtSpinBoxFactory>();
    }
}

// The integer editors seen through one face.
struct IntEditor
{
    // Not owned: the widget belongs to its parent, and the pointer dangles once a test or the
    // factory has deleted it.
    QWidget *widget;
    int value() const
    {
        if (auto *s = qobject_cast<QSpinBox *>(widget))
            return s->value();
        // QSlider and QScrollBar both derive from QAbstractSlider, so one cast covers them. The
        // widget must be one of the three kinds, since the cast result is not checked.
        return qobject_cast<QAbstractSlider *>(widget)->value();
    }
    void setValue(int v) const
    {
        if (auto *s = qobject_cast<QSpinBox *>(widget))
            s->setValue(v);
        else
            qobject_cast<QAbstractSlider *>(widget)->setValue(v);
    }
    // The order is minimum, maximum, step, as in the expected lists: {0, 10, 2} means 0 to 10 in
    // steps of 2.
    QList<int> rangeAndStep() const
    {
        if (auto *s = qobject_cast<QSpinBox *>(widget))
            return {s->minimum(), s->maximum(), s->singleStep()};
        auto *a = qobject_cast<QAbstractSlider *>(widget);
        return {a->minimum(), a->maximum(), a->singleStep()};
    }
};

} // namespace

class tst_QtNumericEditorFactories : public QObject
{
    Q_OBJECT
private slots:
    void intEditorsFollowTheManager_data();
    void intEditorsFollowTheManager();
    // The detach test runs over the same three rows; it fetches the kind and leaves the class name
    // unused.
    void intEditorsAfterTheManagerIsDetached_data() { intEditorsFollowTheManager_data(); }
    void intEditorsAfterTheManagerIsDetached();
    void checkBoxFollowsTheManager();
    void doubleSpinBoxAppliesDecimalsFirst();
    void editorOutlivingItsProperty();
};

void tst_QtNumericEditorFactories::intEditorsFollowTheManager_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("editorClass");
    QTest::newRow("spin box") << int(SpinBox) << QByteArray("QSpinBox");
    QTest::newRow("slider") << int(Slider) << QByteArray("QSlider");
    QTest::newRow("scroll bar") << int(ScrollBar) << QByteArray("QScrollBar");
}

void tst_QtNumericEditorFactories::intEditorsFollowTheManager()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, editorClass);

    QtIntPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    // Range, step and value are set before the factory knows the manager, so a new editor has to
    // read them itself rather than learn them from change signals.
    manager.setRange(p, 0, 10);
    manager.setSingleStep(p, 2);
    manager.setValue(p, 4);
    auto factory = makeIntFactory(kind);
    factory->attachManager(&manager);

    QWidget parent;
    const IntEditor one{factory->createEditor(p, &parent)};
    const IntEditor two{factory->createEditor(p, &parent)};
    QVERIFY(one.widget && two.widget);
    QCOMPARE(one.widget->parentWidget(), &parent);
    // Comparing the class name is stricter than a cast, which would also accept a subclass.
    QCOMPARE(QByteArray(one.widget->metaObject()->className()), editorClass);
    QCOMPARE(one.rangeAndStep(), (QList<int>{0, 10, 2}));
    QCOMPARE(one.value(), 4);
    if (auto *spin = qobject_cast<QSpinBox *>(one.widget))
        QVERIFY(!spin->keyboardTracking());
    if (auto *slider = qobject_cast<QAbstractSlider *>(one.widget))
        QCOMPARE(slider->orientation(), Qt::Horizontal);

    // An edit reaches the manager and the other editor. A manager that
    // stores another value than the one sent brings both editors to it.
    QObject snapper;
    connect(&manager, &QtIntPropertyManager::valueChanged, &snapper, [&manager](QtProperty *property, int v) {
        // Rounds odd values up to the next even one from inside the change signal, so the manager
        // is changed again while it is still reporting the first change.
        if (v % 2)
            manager.setValue(property, v + 1);
    });
    // 6 is even and stored as sent, so this step shows the plain path from one editor to the
    // other.
    one.setValue(6);
    QCOMPARE(manager.value(p), 6);
    QCOMPARE(two.value(), 6);
    // 7 is stored, reported and at once replaced by 8, so even the editor that sent 7 has to end
    // up at 8.
    two.setValue(7);
    QCOMPARE(manager.value(p), 8);
    QCOMPARE(one.value(), 8);
    QCOMPARE(two.value(), 8);

    // A narrower range moves the value; the editors follow without writing
    // anything back.
    QSignalSpy values(&manager, &QtIntPropertyManager::valueChanged);
    manager.setRange(p, 0, 5);
    // The range cuts 8 down to 5. As 5 is odd, the slot above asks for 6, which lies outside the
    // range, so the value stays 5 and there is no second signal.
    QCOMPARE(values.size(), 1);
    QCOMPARE(one.rangeAndStep(), (QList<int>{0, 5, 2}));
    QCOMPARE(two.value(), 5);
    manager.setSingleStep(p, 3);
    QCOMPARE(two.rangeAndStep(), (QList<int>{0, 5, 3}));

    // An editor destroyed by its parent is forgotten; the factory deletes the
    // editors it still has when it goes.
    delete two.widget;
    // The factory must no longer reach for the deleted editor. The value 1 is odd and becomes 2,
    // which the remaining editor shows.
    manager.setValue(p, 1);
    QCOMPARE(one.value(), 2);
    QPointer<QWidget> survivor = one.widget;
    // The parent widget is still alive at this point, so the editor can have been deleted only by
    // the factory.
    factory.reset();
    QVERIFY(!survivor);
}

void tst_QtNumericEditorFactories::intEditorsAfterTheManagerIsDetached()
{
    QFETCH(int, kind);

    QtIntPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    auto factory = makeIntFactory(kind);
    QWidget parent;
    // Without an attached manager the factory has nothing to fill an editor from: it returns null
    // and leaves no stray widget in the parent.
    QVERIFY(!factory->createEditor(p, &parent));
    QVERIFY(parent.children().isEmpty());

    factory->attachManager(&manager);
    const IntEditor editor{factory->createEditor(p, &parent)};
    factory->detachManager(&manager);
    // After detaching, the editor still changes for the user, but 3 does not reach the manager,
    // and the manager's 9 does not reach the editor.
    editor.setValue(3);
    QCOMPARE(manager.value(p), 0);
    manager.setValue(p, 9);
    QCOMPARE(editor.value(), 3);
    // A detached manager is treated like one that was never attached.
    QVERIFY(!factory->createEditor(p, &parent));
}

void tst_QtNumericEditorFactories::checkBoxFollowsTheManager()
{
    QtBoolPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QtCheckBoxFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    auto *one = qobject_cast<QtBoolEdit *>(factory.createEditor(p, &parent));
    auto *two = qobject_cast<QtBoolEdit *>(factory.createEditor(p, &parent));
    QVERIFY(one && two);
    QVERIFY(!one->isChecked());
    // The text beside the box spells out the state and has to change along with it.
    QCOMPARE(one->checkBox()->text(), QStringLiteral("False"));

    QSignalSpy toggles(one, &QtBoolEdit::toggled);
    QSignalSpy values(&manager, &QtBoolPropertyManager::valueChanged);
    manager.setValue(p, true);
    QVERIFY(one->isChecked() && two->isChecked());
    QCOMPARE(one->checkBox()->text(), QStringLiteral("True"));
    // The editor is updated silently: a toggled signal here would look like a click by the user
    // and be sent back to the manager.
    QCOMPARE(toggles.size(), 0);
    QCOMPARE(values.size(), 1);

    // Clicking the inner check box is the user's path: the second editor reports it, the manager
    // turns false and the first editor follows without a signal.
    two->checkBox()->click();
    QVERIFY(!manager.value(p));
    QVERIFY(!one->isChecked());
    QCOMPARE(toggles.size(), 0);
    // Blocking must not outlast an update, or later clicks on this box would go unreported.
    QVERIFY(!one->checkBox()->signalsBlocked());
}

// Decimals set after the value would round it; a decimals change re-applies
// the manager's value and writes nothing back.
void tst_QtNumericEditorFactories::doubleSpinBoxAppliesDecimalsFirst()
{
    QtDoublePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    manager.setDecimals(p, 4);
    // The value set below has to lie within the range, so the range comes first.
    manager.setRange(p, -5.0, 5.0);
    manager.setSingleStep(p, 0.25);
    manager.setValue(p, 1.2345);
    QtDoubleSpinBoxFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    auto *editor = qobject_cast<QDoubleSpinBox *>(factory.createEditor(p, &parent));
    QVERIFY(editor);
    QCOMPARE(editor->decimals(), 4);
    QCOMPARE(editor->value(), 1.2345);
    QCOMPARE(editor->singleStep(), 0.25);
    QCOMPARE(editor->minimum(), -5.0);
    QVERIFY(!editor->keyboardTracking());

    QSignalSpy values(&manager, &QtDoublePropertyManager::valueChanged);
    manager.setDecimals(p, 1);
    QCOMPARE(editor->decimals(), 1);
    // The editor can show one decimal, so 1.2345 appears as 1.2. That rounded number must not be
    // sent back: the manager keeps 1.2345 and emits nothing.
    QCOMPARE(editor->value(), 1.2);
    QCOMPARE(values.size(), 0);
    QCOMPARE(manager.value(p), 1.2345);

    manager.setDecimals(p, 4);
    // The lost digits return because the value is taken from the manager again and not from the
    // rounded 1.2 in the spin box.
    QCOMPARE(editor->value(), 1.2345);
    manager.setSingleStep(p, 0.5);
    QCOMPARE(editor->singleStep(), 0.5);
    editor->setValue(-2.5);
    QCOMPARE(manager.value(p), -2.5);
}

// Once its property is gone an open editor edits nothing, not even a new
// property the manager makes later.
void tst_QtNumericEditorFactories::editorOutlivingItsProperty()
{
    QtIntPropertyManager manager;
    QtSpinBoxFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    auto *editor = qobject_cast<QSpinBox *>(factory.createEditor(p, &parent));
    // The editor belongs to the parent widget and so stays open without its property.
    delete p;
    // The new property may be allocated at the address of the deleted one. A factory that still
    // kept the old pointer would then tie the old editor to q.
    QtProperty *q = manager.addProperty(QStringLiteral("q"));
    editor->setValue(5);
    QCOMPARE(manager.value(q), 0);
    manager.setValue(q, 7);
    // The link must be cut the other way as well: q changes to 7 and the old editor keeps its 5.
    QCOMPARE(editor->value(), 5);
}

QTEST_MAIN(tst_QtNumericEditorFactories)
#include "tst_qtnumericeditorfactories.moc"
