/*
 * Presents the toolkit's meta-objects through the form editor's own introspection interfaces. A
 * request for an object or class goes to a cache keyed by the QMetaObject. On a miss, a wrapper is
 * built together with wrappers for all enumerators, methods and properties of the class. Names and
 * signatures are converted to QString at that point, while property values and key look-ups go to
 * the toolkit on every call. Superclasses are wrapped only when asked for, through the same cache,
 * which owns the class wrappers until it is destroyed.
 */
#include "qdesigner_introspection.h"

#include <QtCore/QMetaEnum>
#include <QtCore/QMetaMethod>
#include <QtCore/QMetaObject>
#include <QtCore/QMetaProperty>
#include <QtCore/QObject>
#include <QtCore/QVector>

#include <memory>

namespace {

// The toolkit returns a null pointer for a key it does not have, such as one for an index out of
// range; that becomes a null QString.
QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QStringList fromByteArrayList(const QList<QByteArray> &list)
{
    QStringList result;
    result.reserve(list.size());
    for (const QByteArray &item : list)
        result.append(QString::fromUtf8(item));
    return result;
}

// Name and scope are converted once; keys and values are fetched from the held QMetaEnum on each
// call.
class QDesignerMetaEnum : public QDesignerMetaEnumInterface
{
public:
    explicit QDesignerMetaEnum(const QMetaEnum &qEnum)
        : m_enum(qEnum), m_name(fromUtf8(qEnum.name())), m_scope(fromUtf8(qEnum.scope()))
    {
    }

    bool isFlag() const override { return m_enum.isFlag(); }
    QString key(int index) const override { return fromUtf8(m_enum.key(index)); }
    int keyCount() const override { return m_enum.keyCount(); }
    // An unknown key gives -1. No success flag is passed on, so an enumerator whose value is -1
    // looks the same to the caller.
    int keyToValue(const QString &key) const override { return m_enum.keyToValue(key.toUtf8().constData()); }
    // Takes keys joined by "|" and combines their values with OR: "A|B" with A = 1 and B = 4 gives
    // 5.
    int keysToValue(const QString &keys) const override { return m_enum.keysToValue(keys.toUtf8().constData()); }
    QString name() const override { return m_name; }
    QString scope() const override { return m_scope; }
    QString separator() const override
    {
        static const QString sep = QStringLiteral("::");
        return sep;
    }
    int value(int index) const override { return m_enum.value(index); }
    QString valueToKey(int value) const override { return fromUtf8(m_enum.valueToKey(value)); }
    // The reverse of keysToValue(): with A = 1 and B = 4, the value 5 names both keys, joined by
    // "|". The toolkit returns a byte array here, so no null check is needed.
    QString valueToKeys(int value) const override { return QString::fromUtf8(m_enum.valueToKeys(value)); }

private:
    const QMetaEnum m_enum;
    const QString m_name;
    const QString m_scope;
};

// Kind, access and attributes are worked out once in the constructor, because they belong to the
// class. Reading, writing and resetting act on the object passed in.
class QDesignerMetaProperty : public QDesignerMetaPropertyInterface
{
public:
    explicit QDesignerMetaProperty(const QMetaProperty &property)
        : m_property(property), m_name(fromUtf8(property.name())), m_typeName(fromUtf8(property.typeName()))
    {
        // A flag type also counts as an enum type, so the flag test has to decide the kind. For
        // other types the enumerator stays null and the kind stays OtherKind, so callers must
        // check enumerator() before using it.
        if (m_property.isFlagType() || m_property.isEnumType()) {
            m_enumerator.reset(new QDesignerMetaEnum(m_property.enumerator()));
            m_kind = m_property.isFlagType() ? FlagKind : EnumKind;
        }
        if (m_property.isReadable())
            m_access |= ReadAccess;
        if (m_property.isWritable())
            m_access |= WriteAccess;
        if (m_property.isResettable())
            m_access |= ResetAccess;
        m_attributes = evaluateAttributes();
    }

    const QDesignerMetaEnumInterface *enumerator() const override { return m_enumerator.get(); }
    Kind kind() const override { return m_kind; }
    AccessFlags accessFlags() const override { return m_access; }
    // The toolkit decides these attributes per class; a value that depended
    // on the object no longer exists, so both forms ask the class.
    Attributes attributes(const QObject *object) const override
    {
        return object ? evaluateAttributes() : m_attributes;
    }
    // The same id as userType(), cast to the enum of built-in types. A type registered by an
    // application has an id that matches no named enumerator, so compare such types through
    // userType().
    QMetaType::Type type() const override { return QMetaType::Type(m_property.metaType().id()); }
    QString name() const override { return m_name; }
    QString typeName() const override { return m_typeName; }
    int userType() const override { return m_property.metaType().id(); }
    bool hasSetter() const override { return m_property.hasStdCppSet(); }
    QVariant read(const QObject *object) const override { return m_property.read(object); }
    bool reset(QObject *object) const override { return m_property.reset(object); }
    // The result is the toolkit's: false when the object is null or the property is not writable.
    bool write(QObject *object, const QVariant &value) const override { return m_property.write(object, value); }

private:
    Attributes evaluateAttributes() const
    {
        Attributes attributes;
        if (m_property.isDesignable())
            attributes |= DesignableAttribute;
        if (m_property.isScriptable())
            attributes |= ScriptableAttribute;
        if (m_property.isStored())
            attributes |= StoredAttribute;
        if (m_property.isUser())
            attributes |= UserAttribute;
        return attributes;
    }

    const QMetaProperty m_property;
    const QString m_name;
    const QString m_typeName;
    Kind m_kind = OtherKind;
    AccessFlags m_access;
    Attributes m_attributes;
    std::unique_ptr<QDesignerMetaEnum> m_enumerator;
};

// Everything is copied out of the QMetaMethod on construction, and the QMetaMethod itself is not
// kept.
class QDesignerMetaMethod : public QDesignerMetaMethodInterface
{
public:
    // The casts carry the toolkit's numbers over unchanged, so Access and MethodType must number
    // their enumerators as QMetaMethod does.
    explicit QDesignerMetaMethod(const QMetaMethod &method)
        : m_access(Access(int(method.access()))),
          m_methodType(MethodType(int(method.methodType()))),
          m_parameterNames(fromByteArrayList(method.parameterNames())),
          m_parameterTypes(fromByteArrayList(method.parameterTypes())),
          m_signature(QString::fromUtf8(method.methodSignature())),
          m_normalizedSignature(QString::fromUtf8(QMetaObject::normalizedSignature(method.methodSignature()))),
          m_tag(fromUtf8(method.tag())),
          m_typeName(fromUtf8(method.typeName()))
    {
    }

    Access access() const override { return m_access; }
    MethodType methodType() const override { return m_methodType; }
    QStringList parameterNames() const override { return m_parameterNames; }
    QStringList parameterTypes() const override { return m_parameterTypes; }
    QString signature() const override { return m_signature; }
    QString normalizedSignature() const override { return m_normalizedSignature; }
    QString tag() const override { return m_tag; }
    QString typeName() const override { return m_typeName; }

private:
    const Access m_access;
    const MethodType m_methodType;
    const QStringList m_parameterNames;
    const QStringList m_parameterTypes;
    const QString m_signature;
    const QString m_normalizedSignature;
    const QString m_tag;
    const QString m_typeName;
};

class QDesignerMetaObject : public QDesignerMetaObjectInterface
{
public:
    // The counts include inherited members, so a subclass gets its own wrappers for them. Index i
    // here is therefore index i in the QMetaObject, and the loops must append every entry in order
    // to keep it so.
    QDesignerMetaObject(const qdesigner_internal::QDesignerIntrospection *introspection,
                        const QMetaObject *metaObject)
        : m_className(fromUtf8(metaObject->className())), m_introspection(introspection), m_metaObject(metaObject)
    {
        const int enumeratorCount = metaObject->enumeratorCount();
        m_enumerators.reserve(enumeratorCount);
        for (int i = 0; i < enumeratorCount; ++i)
            m_enumerators.append(new QDesignerMetaEnum(metaObject->enumerator(i)));
        const int methodCount = metaObject->methodCount();
        m_methods.reserve(methodCount);
        for (int i = 0; i < methodCount; ++i)
            m_methods.append(new QDesignerMetaMethod(metaObject->method(i)));
        const int propertyCount = metaObject->propertyCount();
        m_properties.reserve(propertyCount);
        for (int i = 0; i < propertyCount; ++i)
            m_properties.append(new QDesignerMetaProperty(metaObject->property(i)));
        // A class without a user property yields an invalid QMetaProperty, which is not readable,
        // so the pointer stays null. Otherwise this is a second wrapper, distinct from the one in
        // the property list; compare the two by name, not by address.
        const QMetaProperty userProperty = metaObject->userProperty();
        if (userProperty.isReadable())
            m_userProperty.reset(new QDesignerMetaProperty(userProperty));
    }

    ~QDesignerMetaObject() override
    {
        qDeleteAll(m_enumerators);
        qDeleteAll(m_methods);
        qDeleteAll(m_properties);
    }

    QString className() const override { return m_className; }
    // value() returns null for an index out of range, so a -1 from a failed indexOfEnumerator()
    // can be passed in. The method and property accessors work the same way.
    const QDesignerMetaEnumInterface *enumerator(int index) const override { return m_enumerators.value(index); }
    int enumeratorCount() const override { return int(m_enumerators.size()); }
    // The index of the first enumerator the class declares itself: with 2 inherited and 1 of its
    // own, the count is 3 and the offset 2.
    int enumeratorOffset() const override { return m_metaObject->enumeratorOffset(); }
    int indexOfEnumerator(const QString &name) const override
    {
        return m_metaObject->indexOfEnumerator(name.toUtf8().constData());
    }
    int indexOfMethod(const QString &method) const override
    {
        // The toolkit matches a normalized signature with parameter types, such as
        // "setValue(int)", not a bare name.
        return m_metaObject->indexOfMethod(method.toUtf8().constData());
    }
    int indexOfProperty(const QString &name) const override
    {
        return m_metaObject->indexOfProperty(name.toUtf8().constData());
    }
    int indexOfSignal(const QString &signal) const override
    {
        // Signals and slots share the numbering of methods, so the result is an index for
        // method().
        return m_metaObject->indexOfSignal(signal.toUtf8().constData());
    }
    int indexOfSlot(const QString &slot) const override
    {
        return m_metaObject->indexOfSlot(slot.toUtf8().constData());
    }
    const QDesignerMetaMethodInterface *method(int index) const override { return m_methods.value(index); }
    int methodCount() const override { return int(m_methods.size()); }
    int methodOffset() const override { return m_metaObject->methodOffset(); }
    const QDesignerMetaPropertyInterface *property(int index) const override { return m_properties.value(index); }
    int propertyCount() const override { return int(m_properties.size()); }
    int propertyOffset() const override { return m_metaObject->propertyOffset(); }
    const QDesignerMetaObjectInterface *superClass() const override
    {
        // The wrapper comes from the shared cache and is not owned here. The root class has no
        // superclass and gives null.
        const QMetaObject *super = m_metaObject->superClass();
        return super ? m_introspection->metaObjectForQMetaObject(super) : nullptr;
    }
    const QDesignerMetaPropertyInterface *userProperty() const override { return m_userProperty.get(); }

private:
    const QString m_className;
    // Not owned. It must outlive this wrapper, since superClass() calls back into it.
    const qdesigner_internal::QDesignerIntrospection *m_introspection;
    const QMetaObject *m_metaObject;
    QVector<QDesignerMetaEnumInterface *> m_enumerators;
    QVector<QDesignerMetaMethodInterface *> m_methods;
    QVector<QDesignerMetaPropertyInterface *> m_properties;
    std::unique_ptr<QDesignerMetaProperty> m_userProperty;
};

} // namespace

namespace qdesigner_internal {

QDesignerIntrospection::QDesignerIntrospection() = default;

QDesignerIntrospection::~QDesignerIntrospection()
{
    // The order of deletion does not matter: a class wrapper's destructor touches only its own
    // member wrappers, not the cache or other classes.
    qDeleteAll(m_metaObjectMap);
}

const QDesignerMetaObjectInterface *QDesignerIntrospection::metaObject(const QObject *object) const
{
    // metaObject() is virtual, so the wrapper describes the object's actual class even through a
    // base pointer.
    return object ? metaObjectForQMetaObject(object->metaObject()) : nullptr;
}

const QDesignerMetaObjectInterface *QDesignerIntrospection::metaObjectForQMetaObject(const QMetaObject *metaObject) const
{
    if (!metaObject)
        return nullptr;
    auto it = m_metaObjectMap.find(metaObject);
    // The wrapper's constructor only stores the introspection pointer and does not ask for the
    // superclass, so the map is not changed while the new entry is being made. Later calls for the
    // same QMetaObject return the same pointer.
    if (it == m_metaObjectMap.end())
        it = m_metaObjectMap.insert(metaObject, new QDesignerMetaObject(this, metaObject));
    return it.value();
}

} // namespace qdesigner_internal
