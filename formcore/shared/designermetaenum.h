#ifndef DESIGNERMETAENUM_H
#define DESIGNERMETAENUM_H

#include "panelforge4_global.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace qdesigner_internal {

// What DesignerMetaEnum and DesignerMetaFlags share: a type name, a scope
// that qualifies keys in text, the separator between the two, and the keys
// with their values (ordered by key).
class PANELFORGE4_EXPORT DesignerMetaEnumBase
{
public:
    // Qualified writes scope + separator + key when the scope is not empty.
    enum SerializationMode { Qualified = 0, KeyOnly = 1 };

    DesignerMetaEnumBase(const QString &name, const QString &scope, const QString &separator);

    void addKey(int value, const QString &name);

    QString name() const { return m_name; }
    QString scope() const { return m_scope; }
    QString separator() const { return m_separator; }
    const QStringList &keys() const { return m_keys; }
    const QMap<QString, int> &keyMap() const { return m_keyMap; }

protected:
    QString qualifiedKey(const QString &key, SerializationMode mode) const;

private:
    QString m_name;
    QString m_scope;
    QString m_separator;
    QMap<QString, int> m_keyMap;
    QStringList m_keys;
};

// An enumeration described by name, scope and its keys.
class PANELFORGE4_EXPORT DesignerMetaEnum : public DesignerMetaEnumBase
{
    Q_DECLARE_TR_FUNCTIONS(DesignerMetaEnum)
public:
    DesignerMetaEnum(const QString &name = QString(), const QString &scope = QString(),
                     const QString &separator = QString());

    // The first key (in key order) with that value; empty with ok false
    // when there is none.
    QString toString(int value, SerializationMode mode, bool *ok = nullptr) const;

    QString messageToStringFailed(int value) const;
    QString messageParseFailed(const QString &s) const;
};

// A flag type described by name, scope and its keys.
class PANELFORGE4_EXPORT DesignerMetaFlags : public DesignerMetaEnumBase
{
    Q_DECLARE_TR_FUNCTIONS(DesignerMetaFlags)
public:
    DesignerMetaFlags(const QString &name = QString(), const QString &scope = QString(),
                      const QString &separator = QString());

    // A key whose value equals `value` exactly, alone; otherwise every key
    // with a non-zero value whose bits are all set in `value`.
    QStringList flags(int value) const;
    // The keys of flags() joined with "|".
    QString toString(int value, SerializationMode mode) const;
    // Parts separated by "|"; the first unknown part gives 0 with ok false.
    int parseFlags(const QString &s, bool *ok = nullptr) const;

    QString messageParseFailed(const QString &s) const;
};

// An enumeration value carried together with its enumeration.
class PANELFORGE4_EXPORT PropertySheetEnumValue
{
public:
    PropertySheetEnumValue();
    PropertySheetEnumValue(int value, const DesignerMetaEnum &metaEnum);

    int value;
    DesignerMetaEnum metaEnum;
};

} // namespace qdesigner_internal

Q_DECLARE_METATYPE(qdesigner_internal::PropertySheetEnumValue)

#endif
