#ifndef QHMIPROPERTY_H
#define QHMIPROPERTY_H

#include "panelforge4_global.h"
#include "qhmidynproperty.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// The value of one HMI property of an HMI widget. Widgets keep each HMI
// property as the dynamic object property "hmi_" + name holding a
// QHmiProperty in a QVariant (meta-type "QHmiProperty").
//
// Kinds: 0 plain value, 1 enumeration (value: index into enumNames),
// 2 event script, 3 variable name, 4 file name, 5 display fields (value: the
// chosen fields as a QStringList). Any other number behaves as 0.
//
// `dynProperty` names the property's binding, if any. Copies share it; it is
// deleted when the last value naming it is gone.
class PANELFORGE4_EXPORT QHmiProperty
{
public:
    enum Kind {
        PlainKind = 0,
        EnumKind = 1,
        EventKind = 2,
        VariableKind = 3,
        FileKind = 4,
        DisplayFieldKind = 5
    };

    // Bytes reserved for a text that can carry a binding.
    static constexpr int DefaultDynamicTextLength = 32;

    QHmiProperty();
    QHmiProperty(const QString &name, const QString &caption, const QString &group,
                 const QString &type, const QVariant &value, bool supportsDynamic);

    // Stores v converted to the type of the current value: a boolean stays a
    // boolean; a colour takes a colour, or a number packed as
    // red | green << 8 | blue << 16; a string list takes a list, or a text
    // split at "," (kind 5) or ";" (other kinds); any other value is
    // replaced by v with its own type.
    void setValue(const QVariant &v);

    // Sets the reserved length for the current text: n (the current length
    // when n is 0) if it exceeds the text's UTF-8 size, else that size + 1.
    void setLength(int n);

    // The text whose size setLength() reserves: the value as text, list
    // values joined with the separator of their kind.
    QString valueText() const;

    bool isEmptyDynamicProp() const;

    bool operator==(const QHmiProperty &other) const;
    bool operator!=(const QHmiProperty &other) const { return !(*this == other); }

    QString name;
    QString caption;
    QString group;
    QString type;
    QVariant value;
    int kind = 0;
    bool supportsDynamic = false;
    int length = 0;
    QStringList enumNames;
    int enumBase = 0;
    QStringList fieldList;
    int fieldKind = 0;
    QHmiDynPropertyRef dynProperty;
};

Q_DECLARE_METATYPE(QHmiProperty)

// The values a number type word holds on the panel, which reads each
// property at the width its type word gives: "bit", "char", "uchar",
// "short", "ushort", "long" and "ulong" whole numbers of 1, 8, 16 and 32
// bits, "float" and "double" finite numbers of single and double
// precision (up to `realMax` in size).
struct PANELFORGE4_EXPORT QHmiNumberRange
{
    bool integer = true;
    qint64 min = 0;
    qint64 max = 0;
    double realMax = 0;

    // False for a type word that is no number's ("string", "font", none).
    static bool ofType(const QString &type, QHmiNumberRange *range);
};

// The meta-type id of QHmiProperty; the library registers the type when it
// is loaded, so every library of the process shares this id.
PANELFORGE4_EXPORT int qHmiPropertyMetaTypeId();

#endif
