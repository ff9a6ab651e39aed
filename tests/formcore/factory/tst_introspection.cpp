/*
 * Checks the editor's introspection wrappers against Qt's own meta-object data. A sample class
 * declares properties, an enumeration, flags, a signal, slots and an invokable method with
 * differing traits; the tests look its parts up by name and compare the answers with its
 * staticMetaObject or with literals. Each test builds its own QDesignerIntrospection, so no test
 * leans on wrappers another one asked for. The last test reads, writes and resets values through
 * the wrappers on a live object.
 */
#include "qdesigner_introspection.h"

#include <QtTest/QtTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

using qdesigner_internal::QDesignerIntrospection;

// Its declarations are the source of the expected values below: a change to a property, key or
// signature here has to be repeated in the table of properties() and in the literals of the other
// tests. The four properties stand for an enumeration, a non-designable flag, a resettable user
// property that is not stored, and a read-only value.
class TestIntrospected : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setMode)
    Q_PROPERTY(Options options READ options WRITE setOptions DESIGNABLE false)
    Q_PROPERTY(int level READ level WRITE setLevel RESET resetLevel STORED false USER true)
    Q_PROPERTY(QString label READ label)
public:
    enum Mode { Off, On, Auto };
    Q_ENUM(Mode)
    enum Option { Bold = 1, Italic = 2 };
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    Mode mode() const { return m_mode; }
    void setMode(Mode m) { m_mode = m; }
    Options options() const { return m_options; }
    void setOptions(Options o) { m_options = o; }
    int level() const { return m_level; }
    void setLevel(int l) { m_level = l; }
    // 42 differs from both the initial 0 and the 7 a test writes, so a reset cannot be mistaken
    // for either.
    void resetLevel() { m_level = 42; }
    QString label() const { return QStringLiteral("label"); }

    // Neither signal nor slot, so it is reported as a plain method. The const reference is dropped
    // when the signature is normalized, giving scaled(int,QString).
    Q_INVOKABLE int scaled(int factor, const QString &unit) { return factor + int(unit.size()); }

signals:
    void levelChanged(int newLevel);

public slots:
    void bump() { ++m_level; }

protected slots:
    void hidden() { }

private:
    Mode m_mode = Off;
    Options m_options;
    int m_level = 0;
};

class TestIntrospection : public QObject
{
    Q_OBJECT

private slots:
    void wrappersAreCachedPerClass();
    void superClassesAreSharedWrappers();
    void properties();
    void enumerations();
    void methods();
    void valuesGoThroughTheWrappers();
};

void TestIntrospection::wrappersAreCachedPerClass()
{
    QDesignerIntrospection introspection;
    TestIntrospected a, b;
    const QDesignerMetaObjectInterface *mo = introspection.metaObject(&a);
    QVERIFY(mo);
    // Pointer equality is the point: two objects of one class, and a lookup by the static meta
    // object, share a single wrapper.
    QCOMPARE(introspection.metaObject(&b), mo);
    QCOMPARE(introspection.metaObjectForQMetaObject(&TestIntrospected::staticMetaObject), mo);
    QCOMPARE(mo->className(), QStringLiteral("TestIntrospected"));
    QVERIFY(!introspection.metaObject(nullptr));
}

void TestIntrospection::superClassesAreSharedWrappers()
{
    QDesignerIntrospection introspection;
    QFrame frame;
    const QDesignerMetaObjectInterface *mo = introspection.metaObject(&frame);
    QStringList chain;
    // The walk ends because the wrapper of QObject has no superclass and returns null.
    for (const QDesignerMetaObjectInterface *c = mo; c; c = c->superClass())
        chain.append(c->className());
    QCOMPARE(chain, QStringList({ "QFrame", "QWidget", "QObject" }));
    QCOMPARE(mo->superClass(), introspection.metaObjectForQMetaObject(&QWidget::staticMetaObject));
    QVERIFY(!introspection.metaObjectForQMetaObject(&QObject::staticMetaObject)->superClass());
}

void TestIntrospection::properties()
{
    QDesignerIntrospection introspection;
    TestIntrospected object;
    const QDesignerMetaObjectInterface *mo = introspection.metaObject(&object);
    const QMetaObject &qmo = TestIntrospected::staticMetaObject;
    QCOMPARE(mo->propertyCount(), qmo.propertyCount());
    QCOMPARE(mo->propertyOffset(), qmo.propertyOffset());
    // Indexes count from the root class, so 0 is objectName of QObject and the class's own
    // properties begin at propertyOffset(). One past the last index gives null.
    QCOMPARE(mo->property(0)->name(), QStringLiteral("objectName"));
    QVERIFY(!mo->property(mo->propertyCount()));

    using P = QDesignerMetaPropertyInterface;
    const struct {
        const char *name;
        P::Kind kind;
        P::AccessFlags access;
        P::Attributes attributes;
        const char *typeName;
    } expected[] = {
        { "mode", P::EnumKind, P::ReadAccess | P::WriteAccess,
          P::DesignableAttribute | P::ScriptableAttribute | P::StoredAttribute, "Mode" },
        { "options", P::FlagKind, P::ReadAccess | P::WriteAccess, P::ScriptableAttribute | P::StoredAttribute,
          "Option" },
        { "level", P::OtherKind, P::ReadAccess | P::WriteAccess | P::ResetAccess,
          P::DesignableAttribute | P::ScriptableAttribute | P::UserAttribute, "int" },
        { "label", P::OtherKind, P::ReadAccess, P::DesignableAttribute | P::ScriptableAttribute | P::StoredAttribute,
          "QString" },
    };
    for (const auto &e : expected) {
        const int index = mo->indexOfProperty(QLatin1String(e.name));
        QCOMPARE(index, qmo.indexOfProperty(e.name));
        const P *p = mo->property(index);
        QCOMPARE(p->name(), QLatin1String(e.name));
        QCOMPARE(p->kind(), e.kind);
        QCOMPARE(p->accessFlags(), e.access);
        QCOMPARE(p->attributes(), e.attributes);
        QCOMPARE(p->attributes(&object), e.attributes);
        QCOMPARE(p->typeName(), QString::fromUtf8(qmo.property(index).typeName()));
        // Qt may report the type with its scope or in another spelling, so the table holds a part
        // of the name: Option also matches Options and TestIntrospected::Options.
        QVERIFY(p->typeName().contains(QLatin1String(e.typeName)));
        QCOMPARE(p->enumerator() != nullptr, e.kind != P::OtherKind);
        QCOMPARE(p->userType(), qmo.property(index).metaType().id());
    }
    QVERIFY(mo->property(mo->indexOfProperty(QStringLiteral("label")))->hasSetter() == false);
    QVERIFY(mo->property(mo->indexOfProperty(QStringLiteral("level")))->hasSetter());

    const P *user = mo->userProperty();
    QVERIFY(user);
    QCOMPARE(user->name(), QStringLiteral("level"));
    // userProperty() has a wrapper of its own, so it is matched by name; comparing pointers with
    // the indexed property would fail.
    QVERIFY(user != mo->property(mo->indexOfProperty(QStringLiteral("level"))));
    QVERIFY(!introspection.metaObjectForQMetaObject(&QObject::staticMetaObject)->userProperty());
}

void TestIntrospection::enumerations()
{
    QDesignerIntrospection introspection;
    const QDesignerMetaObjectInterface *mo = introspection.metaObjectForQMetaObject(&TestIntrospected::staticMetaObject);
    QCOMPARE(mo->enumeratorCount(), TestIntrospected::staticMetaObject.enumeratorCount());
    const QDesignerMetaEnumInterface *mode = mo->enumerator(mo->indexOfEnumerator(QStringLiteral("Mode")));
    QVERIFY(mode);
    QCOMPARE(mode->name(), QStringLiteral("Mode"));
    QCOMPARE(mode->scope(), QStringLiteral("TestIntrospected"));
    QCOMPARE(mode->separator(), QStringLiteral("::"));
    QVERIFY(!mode->isFlag());
    QCOMPARE(mode->keyCount(), 3);
    QCOMPARE(mode->key(2), QStringLiteral("Auto"));
    // value() takes an index, valueToKey() a value and keyToValue() a name. For Mode the index and
    // the value coincide: Off 0, On 1, Auto 2; the value 7 has no key and gives an empty string.
    QCOMPARE(mode->value(1), 1);
    QCOMPARE(mode->keyToValue(QStringLiteral("Auto")), 2);
    QCOMPARE(mode->valueToKey(1), QStringLiteral("On"));
    QVERIFY(mode->valueToKey(7).isEmpty());

    const QDesignerMetaEnumInterface *options = mo->enumerator(mo->indexOfEnumerator(QStringLiteral("Options")));
    QVERIFY(options->isFlag());
    // Bold is 1 and Italic 2, so the two joined by a bar make 3, and 3 splits back into both names
    // in declaration order.
    QCOMPARE(options->keysToValue(QStringLiteral("Bold|Italic")), 3);
    QCOMPARE(options->valueToKeys(3), QStringLiteral("Bold|Italic"));
    QCOMPARE(options->separator(), QStringLiteral("::"));
    // The property's enumeration is a wrapper of its own with the same answers.
    const QDesignerMetaEnumInterface *propertyEnum = mo->property(mo->indexOfProperty(QStringLiteral("mode")))->enumerator();
    QCOMPARE(propertyEnum->name(), QStringLiteral("Mode"));
    QCOMPARE(propertyEnum->keyCount(), 3);
}

void TestIntrospection::methods()
{
    QDesignerIntrospection introspection;
    const QDesignerMetaObjectInterface *mo = introspection.metaObjectForQMetaObject(&TestIntrospected::staticMetaObject);
    QCOMPARE(mo->methodCount(), TestIntrospected::staticMetaObject.methodCount());
    QCOMPARE(mo->methodOffset(), TestIntrospected::staticMetaObject.methodOffset());

    using M = QDesignerMetaMethodInterface;
    // The lookup wants a normalized signature, with types and without parameter names; the index
    // it gives counts inherited methods too.
    const M *signal = mo->method(mo->indexOfSignal(QStringLiteral("levelChanged(int)")));
    QCOMPARE(signal->methodType(), M::Signal);
    QCOMPARE(signal->access(), M::Public);
    QCOMPARE(signal->parameterNames(), QStringList("newLevel"));
    QCOMPARE(signal->parameterTypes(), QStringList("int"));
    QCOMPARE(signal->typeName(), QStringLiteral("void"));

    const M *slot = mo->method(mo->indexOfSlot(QStringLiteral("hidden()")));
    QCOMPARE(slot->methodType(), M::Slot);
    QCOMPARE(slot->access(), M::Protected);

    const int invokable = mo->indexOfMethod(QStringLiteral("scaled(int,QString)"));
    QVERIFY(invokable >= 0);
    const M *method = mo->method(invokable);
    QCOMPARE(method->methodType(), M::Method);
    QCOMPARE(method->signature(), QStringLiteral("scaled(int,QString)"));
    QCOMPARE(method->normalizedSignature(), QStringLiteral("scaled(int,QString)"));
    QCOMPARE(method->parameterNames(), QStringList({ "factor", "unit" }));
    QCOMPARE(method->parameterTypes(), QStringList({ "int", "QString" }));
    QCOMPARE(method->typeName(), QStringLiteral("int"));
    QVERIFY(method->tag().isEmpty());
}

void TestIntrospection::valuesGoThroughTheWrappers()
{
    QDesignerIntrospection introspection;
    TestIntrospected object;
    const QDesignerMetaObjectInterface *mo = introspection.metaObject(&object);
    const QDesignerMetaPropertyInterface *level = mo->property(mo->indexOfProperty(QStringLiteral("level")));
    // write() has to reach setLevel() and reset() resetLevel(): level goes from 0 to 7 and then to
    // 42.
    QVERIFY(level->write(&object, 7));
    QCOMPARE(object.level(), 7);
    QCOMPARE(level->read(&object).toInt(), 7);
    QVERIFY(level->reset(&object));
    QCOMPARE(object.level(), 42);
    QCOMPARE(level->type(), QMetaType::Int);
    const QDesignerMetaPropertyInterface *label = mo->property(mo->indexOfProperty(QStringLiteral("label")));
    // label has neither WRITE nor RESET, so both calls have to report failure.
    QVERIFY(!label->write(&object, QStringLiteral("x")));
    QVERIFY(!label->reset(&object));
}

// QFrame needs an application object, which this macro creates before the tests run. The include
// below brings in the meta-object code, needed here because the Q_OBJECT classes are defined in a
// source file and not in a header.
QTEST_MAIN(TestIntrospection)
#include "tst_introspection.moc"
