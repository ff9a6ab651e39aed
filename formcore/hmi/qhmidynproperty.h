#ifndef QHMIDYNPROPERTY_H
#define QHMIDYNPROPERTY_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <cstddef>

class QXmlStreamReader;
class QXmlStreamWriter;

// A binding of one HMI property to an expression that the panel evaluates
// at run time. The type word tells the forms apart:
//   ""             a plain expression typed by the user
//   "script"       a script kept in `code`
//   "text_int", "text_float", "text_double"   QHmiDynTextProperty
//   "color_digit"  QHmiDynDigitColorProperty
//   "color_analog" QHmiDynAnalogColorProperty
//
// Bindings are created without a parent and are held through
// QHmiDynPropertyRef (the `dynProperty` field of QHmiProperty), which counts
// its holders: the binding is deleted when the last value naming it goes.
// Never delete a binding that a QHmiDynPropertyRef holds.
class PANELFORGE4_EXPORT QHmiDynProperty : public QObject
{
    Q_OBJECT
public:
    QHmiDynProperty();
    ~QHmiDynProperty() override;

    virtual void writeTypeParams(QXmlStreamWriter &writer);
    virtual void loadTypeParams(QXmlStreamReader &reader);
    virtual void generateExpression();

    // "script": empty when there is no code; every other form: empty when
    // there is no expression (text and colour bindings stay empty until
    // generateExpression() has run).
    bool isEmptyProperty() const;

    // Writes the "dynamic" element for the HMI property `propname` (name
    // without prefix), or nothing for an empty binding.
    void write(QXmlStreamWriter &writer, QString propname);

    // Reads a binding from the "dynamic" start tag the reader stands on.
    // Returns a new binding (the caller owns it; hand it to a
    // QHmiDynPropertyRef) or null. Errors are raised on the reader.
    static QHmiDynProperty *load(QXmlStreamReader &reader);

    // Colour words: red | green << 8 | blue << 16 in lower-case hexadecimal
    // behind "0x" ("0xff" for red, "0x0" for black). Reading accepts the
    // text with or without "0x"; anything else reads as black.
    static QString colorWord(const QColor &color);
    static QColor colorFromWord(const QString &word);
    static quint32 packColor(const QColor &color);

    QString expression;
    QString type;
    QString code;

protected:
    // Writes an attribute, leaving out characters that XML cannot hold (the
    // file would not read back otherwise); write() reports it.
    void writeTextAttribute(QXmlStreamWriter &writer, const QString &name, const QString &value);
    QString storableText(const QString &text);

    // Shared reading loop of the parameter classes: parses the attributes of
    // the "type_params" child through parseTypeParams() and stops at the
    // first end tag (that of "type_params", or of "dynamic" without one).
    void readTypeParamsElement(QXmlStreamReader &reader);
    virtual void parseTypeParams(QXmlStreamReader &reader);

private:
    friend class QHmiDynPropertyRef;
    int m_refCount = 0;
    bool m_droppedCharacters = false;
};

// Counted reference to a binding. Every copy names the same binding; the
// binding is deleted when the last reference is dropped. A binding deleted
// by anyone else reads as null in every reference, so no reference dangles.
class PANELFORGE4_EXPORT QHmiDynPropertyRef
{
public:
    QHmiDynPropertyRef() noexcept = default;
    QHmiDynPropertyRef(std::nullptr_t) noexcept { }
    QHmiDynPropertyRef(QHmiDynProperty *binding);
    QHmiDynPropertyRef(const QHmiDynPropertyRef &other);
    QHmiDynPropertyRef(QHmiDynPropertyRef &&other) noexcept;
    ~QHmiDynPropertyRef();

    QHmiDynPropertyRef &operator=(const QHmiDynPropertyRef &other);
    QHmiDynPropertyRef &operator=(QHmiDynPropertyRef &&other) noexcept;
    QHmiDynPropertyRef &operator=(QHmiDynProperty *binding);
    QHmiDynPropertyRef &operator=(std::nullptr_t);

    QHmiDynProperty *data() const { return m_binding.data(); }
    QHmiDynProperty *get() const { return m_binding.data(); }
    QHmiDynProperty *operator->() const { return m_binding.data(); }
    QHmiDynProperty &operator*() const { return *m_binding.data(); }
    explicit operator bool() const { return !m_binding.isNull(); }
    bool operator!() const { return m_binding.isNull(); }

    // The binding cast to one of its classes, or null.
    template <class T>
    T *as() const { return qobject_cast<T *>(m_binding.data()); }

    // Number of references that hold the binding (0 for a null reference).
    int useCount() const;

    friend bool operator==(const QHmiDynPropertyRef &a, const QHmiDynPropertyRef &b)
    { return a.data() == b.data(); }
    friend bool operator!=(const QHmiDynPropertyRef &a, const QHmiDynPropertyRef &b)
    { return a.data() != b.data(); }
    friend bool operator==(const QHmiDynPropertyRef &a, const QHmiDynProperty *b)
    { return a.data() == b; }
    friend bool operator!=(const QHmiDynPropertyRef &a, const QHmiDynProperty *b)
    { return a.data() != b; }
    friend bool operator==(const QHmiDynProperty *a, const QHmiDynPropertyRef &b)
    { return a == b.data(); }
    friend bool operator!=(const QHmiDynProperty *a, const QHmiDynPropertyRef &b)
    { return a != b.data(); }
    friend bool operator==(const QHmiDynPropertyRef &a, std::nullptr_t)
    { return !a; }
    friend bool operator!=(const QHmiDynPropertyRef &a, std::nullptr_t)
    { return bool(a); }

private:
    void acquire();
    void release();

    QPointer<QHmiDynProperty> m_binding;
};

// A number shown as text with a given number of integer and decimal places.
class PANELFORGE4_EXPORT QHmiDynTextProperty : public QHmiDynProperty
{
    Q_OBJECT
public:
    enum TextPropType { TextInt = 0, TextFloat = 1, TextDouble = 2 };

    explicit QHmiDynTextProperty(TextPropType t);

    void writeTypeParams(QXmlStreamWriter &writer) override;
    void loadTypeParams(QXmlStreamReader &reader) override;
    void generateExpression() override;

    QString source;
    TextPropType textType;
    int intWidth = 0;
    int decWidth = 0;

protected:
    void parseTypeParams(QXmlStreamReader &reader) override;
};

// Base of the colour bindings: the expression that selects the colour.
class PANELFORGE4_EXPORT QHmiDynColorProperty : public QHmiDynProperty
{
    Q_OBJECT
public:
    QHmiDynColorProperty();

    QString source;
};

// One of two colours: `openColor` while the source is true, else `closeColor`.
class PANELFORGE4_EXPORT QHmiDynDigitColorProperty : public QHmiDynColorProperty
{
    Q_OBJECT
public:
    QHmiDynDigitColorProperty();

    void writeTypeParams(QXmlStreamWriter &writer) override;
    void loadTypeParams(QXmlStreamReader &reader) override;
    void generateExpression() override;

    QColor openColor;
    QColor closeColor;

protected:
    void parseTypeParams(QXmlStreamReader &reader) override;
};

// One of several colours, chosen by comparing the source with thresholds:
// the last listed entry whose limit the source reaches wins, the default
// colour stands below the first limit.
class PANELFORGE4_EXPORT QHmiDynAnalogColorProperty : public QHmiDynColorProperty
{
    Q_OBJECT
public:
    struct ColorEntry
    {
        QString limit;
        QColor color;
    };

    // Most thresholds a file may declare; a larger count is a read error.
    static constexpr int MaxColorEntries = 1024;

    QHmiDynAnalogColorProperty();

    void writeTypeParams(QXmlStreamWriter &writer) override;
    void loadTypeParams(QXmlStreamReader &reader) override;
    void generateExpression() override;

    void addColor(const QString &limit, QColor color);
    // "((" source ")>=(" limit "))"
    QString GetSingValueExp(const QString &limit) const;

    QColor defaultColor;
    QList<ColorEntry> colorList;

protected:
    void parseTypeParams(QXmlStreamReader &reader) override;
};

#endif
