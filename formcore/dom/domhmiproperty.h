#ifndef DOMHMIPROPERTY_H
#define DOMHMIPROPERTY_H

#include "panelforge4_global.h"
#include "qhmiproperty.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class DomProperty;
class QAbstractFormBuilder;
class QHmiWidget;
class QWidget;
class QXmlStreamReader;
class QXmlStreamWriter;
struct QMetaObject;

// The screen-file form of one HMI property: its name (without the "hmi_"
// prefix), its type word, its length and value as texts, and its binding.
//
// Value texts by type word: "bit", "char", "short", "long" and "uchar",
// "ushort", "ulong" as decimal numbers (an enumeration's index plus its
// base), "float" and "double" as the shortest text that reads back to the
// same value ("float" as a 32-bit float), "string" as the text with a
// length that always holds the text's UTF-8 bytes and a terminator, "font"
// as the font's description text. Whatever the type word, a colour is
// written as red | green << 8 | blue << 16 and a string list as its entries
// joined with "," (display fields) or ";" (every other kind).
//
// An element built from a widget's property names the widget's binding; an
// element read from a file holds the binding read with it. Either way the
// element only holds a counted reference: it never ends a binding that a
// widget still names.
class PANELFORGE4_EXPORT DomHmiProperty
{
public:
    explicit DomHmiProperty(const QHmiProperty &property);
    DomHmiProperty(const QString &name, const QString &type, const QString &length,
                   const QString &value);
    ~DomHmiProperty();

    // Reading is done by the property slot that holds the element.
    void read(QXmlStreamReader &reader);

    // With the tag word "dynamic", writes the property's "dynamic" element:
    // the binding of the widget's HMI property of this name when `widget` is
    // an HMI widget, else the binding the element holds. With any other tag
    // word, offers the property to the widget's saveProperty() first, then
    // writes the "property" element unless the type word is empty.
    void write(QXmlStreamWriter &writer, QWidget *widget, const QString &tagWord) const;
    // The two forms of write() for a widget already known as an HMI widget
    // (null for none). The binding is read under `key`, which names the same
    // property as the element's name (a widget reads a value faster by the
    // key it was last read by).
    void writeProperty(QXmlStreamWriter &writer, QHmiWidget *widget) const;
    void writeDynamic(QXmlStreamWriter &writer, QHmiWidget *widget, const QString &key) const;

    // The value text read by the type word: an int, an unsigned int, a
    // double, a text or a font; an invalid value for "array" and any other
    // word. The enumeration base is not subtracted here.
    QVariant getValue() const;

    QString name() const { return m_name; }
    QString type() const { return m_type; }
    QString length() const { return m_length; }
    QString value() const { return m_value; }
    void setType(const QString &type) { m_type = type; }
    void setValue(const QString &value) { m_value = value; }
    void setLength(const QString &length) { m_length = length; }

    QHmiDynProperty *dynProperty() const { return m_dynProperty.data(); }
    const QHmiDynPropertyRef &dynPropertyRef() const { return m_dynProperty; }
    void setDynProperty(const QHmiDynPropertyRef &binding) { m_dynProperty = binding; }

    // Texts of the number types, exposed for the code that writes
    // properties of its own.
    static QString floatText(float value);
    static QString doubleText(double value);

private:
    Q_DISABLE_COPY(DomHmiProperty)

    QString m_name;
    QString m_type;
    QString m_length;
    QString m_value;
    QHmiDynPropertyRef m_dynProperty;
};

// A new binding with the same form and parameters as `binding` (null for
// null). Applying a document to a widget gives the widget its own copy, so
// that a document pasted twice never makes two widgets share one binding.
PANELFORGE4_EXPORT QHmiDynProperty *cloneDynProperty(const QHmiDynProperty *binding);

// The value of a property slot: the held element's getValue(); for a slot
// of any other kind a warning and an invalid value.
PANELFORGE4_EXPORT QVariant domPropertyToVariant(const DomProperty *slot);
PANELFORGE4_EXPORT QVariant domPropertyToVariant(QAbstractFormBuilder *builder,
                                                 const QMetaObject *meta,
                                                 const DomProperty *slot);

// The base conversion of a plain object property into a slot: an empty
// slot for an enumeration property holding a number and for a rectangle,
// null with a warning for every other value.
PANELFORGE4_EXPORT DomProperty *variantToDomProperty(QAbstractFormBuilder *builder,
                                                     const QMetaObject *meta,
                                                     const QString &name,
                                                     const QVariant &value);

#endif
