/*
 * Describes a class's enumerations, properties and methods through abstract wrappers modelled on
 * Qt's meta-object system. A caller asks for an object's class wrapper, picks an entry by index,
 * and reads names, kinds or flags from the wrapper it gets back. Superclass links lead from there
 * up to the root. The wrappers describe classes, so calls that touch a value take the target
 * object as an argument.
 */
#ifndef QDESIGNERINTROSPECTIONINTERFACE_H
#define QDESIGNERINTROSPECTIONINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QFlags>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class QObject;

// Converts between the key names and the numbers of one enumeration. An index selects a key and
// its value together, so key(i) belongs to value(i).
class PANELFORGE4_EXPORT QDesignerMetaEnumInterface
{
public:
    QDesignerMetaEnumInterface();
    virtual ~QDesignerMetaEnumInterface();

    virtual bool isFlag() const = 0;
    virtual QString key(int index) const = 0;
    virtual int keyCount() const = 0;
    virtual int keyToValue(const QString &key) const = 0;
    // By QMetaEnum's convention the text may join keys with a vertical bar; keys worth 1 and 4
    // then give 5.
    virtual int keysToValue(const QString &keys) const = 0;
    virtual QString name() const = 0;
    virtual QString scope() const = 0;
    // The text between scope and key ("::").
    virtual QString separator() const = 0;
    virtual int value(int index) const = 0;
    virtual QString valueToKey(int value) const = 0;
    virtual QString valueToKeys(int value) const = 0;
};

// One property of a class. The wrapper stores no target, so the same one serves different objects
// of that class.
class PANELFORGE4_EXPORT QDesignerMetaPropertyInterface
{
public:
    // OtherKind goes with a null enumerator(), so check the kind or the pointer before asking for
    // keys.
    enum Kind { EnumKind = 0, FlagKind = 1, OtherKind = 2 };
    // Single bits meant to be combined: a property that can be read and written but not reset has
    // 0x1 | 0x2 = 0x3.
    enum AccessFlag { ReadAccess = 0x1, WriteAccess = 0x2, ResetAccess = 0x4 };
    // Also single bits, but not interchangeable with AccessFlag: 0x4 means stored here and
    // resettable there.
    enum Attribute { DesignableAttribute = 0x1, ScriptableAttribute = 0x2, StoredAttribute = 0x4, UserAttribute = 0x8 };
    Q_DECLARE_FLAGS(AccessFlags, AccessFlag)
    Q_DECLARE_FLAGS(Attributes, Attribute)

    QDesignerMetaPropertyInterface();
    virtual ~QDesignerMetaPropertyInterface();

    // Null unless the property is an enumeration or flags.
    virtual const QDesignerMetaEnumInterface *enumerator() const = 0;
    virtual Kind kind() const = 0;
    virtual AccessFlags accessFlags() const = 0;
    // Attribute flags computed for the object, which may be null.
    virtual Attributes attributes(const QObject *object = nullptr) const = 0;
    // The value type as a meta-type id.
    virtual QMetaType::Type type() const = 0;
    virtual QString name() const = 0;
    virtual QString typeName() const = 0;
    // Needed beside type() because QMetaType::Type names only built-in types, while custom types
    // get their ids at run time.
    virtual int userType() const = 0;
    virtual bool hasSetter() const = 0;
    virtual QVariant read(const QObject *object) const = 0;
    virtual bool reset(QObject *object) const = 0;
    // Const because the change lands in the object, not in this wrapper.
    virtual bool write(QObject *object, const QVariant &value) const = 0;
};

// Placed outside the class so that joining two enumerators with | yields the flags type instead of
// a plain int.
Q_DECLARE_OPERATORS_FOR_FLAGS(QDesignerMetaPropertyInterface::AccessFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(QDesignerMetaPropertyInterface::Attributes)

class PANELFORGE4_EXPORT QDesignerMetaMethodInterface
{
public:
    // The numbers of both enumerations equal those of QMetaMethod, so keep the order.
    enum MethodType { Method = 0, Signal = 1, Slot = 2, Constructor = 3 };
    enum Access { Private = 0, Protected = 1, Public = 2 };

    QDesignerMetaMethodInterface();
    virtual ~QDesignerMetaMethodInterface();

    virtual Access access() const = 0;
    virtual MethodType methodType() const = 0;
    virtual QStringList parameterNames() const = 0;
    virtual QStringList parameterTypes() const = 0;
    virtual QString signature() const = 0;
    // Qt's normalized form drops needless spaces and const references: f( const QString & )
    // becomes f(QString).
    virtual QString normalizedSignature() const = 0;
    virtual QString tag() const = 0;
    // The return type.
    virtual QString typeName() const = 0;
};

class PANELFORGE4_EXPORT QDesignerMetaObjectInterface
{
public:
    QDesignerMetaObjectInterface();
    virtual ~QDesignerMetaObjectInterface();

    virtual QString className() const = 0;
    virtual const QDesignerMetaEnumInterface *enumerator(int index) const = 0;
    virtual int enumeratorCount() const = 0;
    // In Qt's scheme inherited entries come first and the offset counts them. With an offset of 3
    // and a count of 5, the class itself declares entries 3 and 4.
    virtual int enumeratorOffset() const = 0;
    // By Qt's convention a failed lookup gives -1, so test the result before using it as an index.
    virtual int indexOfEnumerator(const QString &name) const = 0;
    virtual int indexOfMethod(const QString &method) const = 0;
    virtual int indexOfProperty(const QString &name) const = 0;
    virtual int indexOfSignal(const QString &signal) const = 0;
    virtual int indexOfSlot(const QString &slot) const = 0;
    virtual const QDesignerMetaMethodInterface *method(int index) const = 0;
    virtual int methodCount() const = 0;
    virtual int methodOffset() const = 0;
    virtual const QDesignerMetaPropertyInterface *property(int index) const = 0;
    virtual int propertyCount() const = 0;
    virtual int propertyOffset() const = 0;
    // Null at the root.
    virtual const QDesignerMetaObjectInterface *superClass() const = 0;
    // Null when the class has none.
    virtual const QDesignerMetaPropertyInterface *userProperty() const = 0;
};

// Reads an object's meta-object through the wrappers above.
class PANELFORGE4_EXPORT QDesignerIntrospectionInterface
{
public:
    QDesignerIntrospectionInterface();
    virtual ~QDesignerIntrospectionInterface();

    virtual const QDesignerMetaObjectInterface *metaObject(const QObject *object) const = 0;
};

#endif
