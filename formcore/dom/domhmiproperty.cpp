/*
 * Converts one HMI property between its live value and the texts a screen file stores. Building an
 * element from a property settles its value and length texts at once; writing then emits either
 * the "property" or the "dynamic" element, preferring a live widget's data over the element's own.
 * getValue() goes the other way and picks its parser by the type word. The free functions below
 * copy bindings and give the form builder its conversions between slots and variants.
 */
#include "domhmiproperty.h"
#include "domui.h"
#include "qhmiwidget.h"
#include "shared_utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaProperty>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QColor>
#include <QtGui/QFont>

namespace {

// The constructor and getValue() share these type word tests, so a word written as a signed number
// is also parsed as one. "bit" belongs here: its value is written as a plain decimal number.
bool isSignedTypeWord(const QString &type)
{
    return type == QLatin1String("bit") || type == QLatin1String("char")
        || type == QLatin1String("short") || type == QLatin1String("long");
}

bool isUnsignedTypeWord(const QString &type)
{
    return type == QLatin1String("uchar") || type == QLatin1String("ushort")
        || type == QLatin1String("ulong");
}

bool isFloatTypeWord(const QString &type)
{
    return type == QLatin1String("float") || type == QLatin1String("double");
}

// Font weights on the older 0..99 scale that screen files carry, for the
// weights 100, 200, ... 900; weights in between are interpolated.
int legacyFontWeight(int weight)
{
    // Entry i stands for weight 100 * (i + 1). Weight 450 gives step 3 and rest 50, so the result
    // is 50 + (57 - 50) * 50 / 100 = 53 in integer arithmetic.
    static const int legacy[] = {0, 12, 25, 50, 57, 63, 75, 81, 87};
    // The clamp keeps the table index within 0..8 for weights outside 100..900.
    const int w = qBound(100, weight, 900);
    const int step = (w - 100) / 100;
    // Step 8 is reached only at 900 and has no next entry to interpolate towards.
    if (step >= 8)
        return legacy[8];
    const int rest = (w - 100) % 100;
    return legacy[step] + (legacy[step + 1] - legacy[step]) * rest / 100;
}

// The ten-field font description of screen files: family, point size, pixel
// size, style hint, weight (0..99), style, underline, strike-out, fixed pitch
// and a reserved 0. The configuration generator reads this form; the toolkit
// reads it back into the same font.
QString fontDescription(const QFont &font)
{
    const QLatin1Char comma(',');
    // A font sized in points reports pixel size -1 and one sized in pixels reports point size -1,
    // so both fields are written and the -1 marks the unused one. The field order is part of the
    // format.
    return font.family() + comma + QString::number(font.pointSizeF()) + comma
        + QString::number(font.pixelSize()) + comma + QString::number(int(font.styleHint())) + comma
        + QString::number(legacyFontWeight(font.weight())) + comma + QString::number(int(font.style())) + comma
        + QString::number(int(font.underline())) + comma + QString::number(int(font.strikeOut())) + comma
        + QString::number(int(font.fixedPitch())) + comma + QLatin1Char('0');
}

// The general format with the fewest significant digits, from six up, that
// reads back to the same value.
template <typename Real>
QString shortestText(Real value, int maxDigits)
{
    // Tries 6 digits, then 7, and so on: 0.1f stops at once with "0.1", while a float third needs
    // 8 digits, "0.33333334". A NaN equals nothing, so it runs through the loop to the last
    // return.
    for (int digits = 6; digits < maxDigits; ++digits) {
        const QString text = QString::number(double(value), 'g', digits);
        // The text is narrowed to Real before comparing. Compared as a double, "0.1" would not
        // match 0.1f, which is about 0.1000000015.
        if (Real(text.toDouble()) == value)
            return text;
    }
    // No check is needed here: 9 significant digits identify every finite float and 17 every
    // finite double, and the callers pass those limits.
    return QString::number(double(value), 'g', maxDigits);
}

} // namespace

DomHmiProperty::DomHmiProperty(const QHmiProperty &property)
{
    m_name = property.name;
    m_type = property.type;
    m_dynProperty = property.dynProperty;

    // Only enumerations are shifted: index 2 with base 1 is written as "3". Other kinds ignore
    // enumBase.
    const int enumBase = property.kind == QHmiProperty::EnumKind ? property.enumBase : 0;
    const QVariant &value = property.value;

    // The type held by the variant is looked at before the type word. The early returns keep
    // colours, lists and fonts away from the number and text branches below.
    switch (value.typeId()) {
    case QMetaType::QColor:
        m_value = QString::number(QHmiDynProperty::packColor(value.value<QColor>()));
        return;
    case QMetaType::QStringList: {
        const QLatin1Char separator(property.kind == QHmiProperty::DisplayFieldKind ? ',' : ';');
        m_value = value.toStringList().join(separator);
        // The length counts UTF-8 bytes, not characters, plus one for the terminator: "a;é" takes
        // 4 bytes and gives 5.
        m_length = QString::number(m_value.toUtf8().size() + 1);
        return;
    }
    case QMetaType::QFont:
        m_value = fontDescription(value.value<QFont>());
        return;
    default:
        break;
    }

    if (isSignedTypeWord(m_type)) {
        // The sum is formed in 64 bits, so adding the base to a value near the int limit cannot
        // overflow.
        m_value = QString::number(qint64(value.toInt()) + enumBase);
    } else if (isUnsignedTypeWord(m_type)) {
        // Unsigned arithmetic wraps, so a negative base still subtracts: 5 with base -1 gives 4.
        m_value = QString::number(quint32(value.toUInt()) + quint32(enumBase));
    } else if (m_type == QLatin1String("float")) {
        m_value = floatText(value.toFloat());
    } else if (m_type == QLatin1String("double")) {
        m_value = doubleText(value.toDouble());
    } else if (m_type == QLatin1String("string")) {
        m_value = value.toString();
        // The panel reserves `length` bytes for the text and its terminator:
        // never fewer than the text needs.
        QHmiProperty reserved = property;
        // Called on a copy because `property` is const. The length found in the copy afterwards is
        // the one stored, not the one passed in.
        reserved.setLength(reserved.length);
        m_length = QString::number(reserved.length);
    }
}

// Takes the texts unchecked; the type word is only interpreted when the element is written or its
// value is asked for.
DomHmiProperty::DomHmiProperty(const QString &name, const QString &type, const QString &length,
                               const QString &value)
    : m_name(name), m_type(type), m_length(length), m_value(value)
{
}

DomHmiProperty::~DomHmiProperty() = default;

// Consumes nothing from the reader. DomProperty::read() parses the attributes and builds the
// element with the constructor above.
void DomHmiProperty::read(QXmlStreamReader &)
{
}

QString DomHmiProperty::floatText(float value)
{
    return shortestText<float>(value, 9);
}

QString DomHmiProperty::doubleText(double value)
{
    return shortestText<double>(value, 17);
}

void DomHmiProperty::write(QXmlStreamWriter &writer, QWidget *widget, const QString &tagWord) const
{
    // The cast gives null both for no widget and for a widget that is not an HMI widget; either
    // way the element's own data is written.
    auto *hmiWidget = qobject_cast<QHmiWidget *>(widget);
    if (tagWord == QLatin1String("dynamic"))
        writeDynamic(writer, hmiWidget, m_name);
    else
        writeProperty(writer, hmiWidget);
}

void DomHmiProperty::writeDynamic(QXmlStreamWriter &writer, QHmiWidget *hmiWidget, const QString &key) const
{
    // With a live widget its state decides alone: if its property has no binding, nothing is
    // written, even when m_dynProperty holds one.
    if (hmiWidget) {
        // The stored property itself: nothing of it is copied to find its binding.
        const QVariant stored = hmiWidget->hmiPropertyVariant(key);
        // constData() is untyped, so this check must come before the cast. `property` points into
        // `stored` and is valid only as long as that variant lives.
        if (stored.metaType() == QMetaType::fromType<QHmiProperty>()) {
            const auto *property = static_cast<const QHmiProperty *>(stored.constData());
            if (property->dynProperty)
                property->dynProperty->write(writer, m_name);
        }
    } else if (m_dynProperty) {
        // A document without live widgets (a file read, clipboard or
        // drag data) keeps the bindings it holds.
        m_dynProperty->write(writer, m_name);
    }
}

void DomHmiProperty::writeProperty(QXmlStreamWriter &writer, QHmiWidget *hmiWidget) const
{
    // A true result ends the call, so that the property is not written a second time.
    if (hmiWidget && hmiWidget->saveProperty(writer, m_name))
        return;
    if (m_type.isEmpty())
        return;

    writer.writeEmptyElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    writer.writeAttribute(QStringLiteral("type"), m_type);
    if (!m_length.isEmpty())
        writer.writeAttribute(QStringLiteral("length"), m_length);
    writer.writeAttribute(QStringLiteral("value"), m_value);
}

// Number texts that do not parse come back as 0. A colour comes back as its packed number when its
// type word is a number word, not as a QColor.
QVariant DomHmiProperty::getValue() const
{
    if (isSignedTypeWord(m_type))
        return QVariant(m_value.toInt());
    if (isUnsignedTypeWord(m_type))
        return QVariant(m_value.toUInt());
    if (isFloatTypeWord(m_type))
        return QVariant(m_value.toDouble());
    if (m_type == QLatin1String("string"))
        return QVariant(m_value);
    if (m_type == QLatin1String("font")) {
        QFont font;
        font.fromString(m_value);
        return QVariant(font);
    }
    return QVariant();
}

// Finds the concrete form by casting, copies that form's own parameters, then the members common
// to all forms. The caller takes over the new object.
QHmiDynProperty *cloneDynProperty(const QHmiDynProperty *binding)
{
    if (!binding)
        return nullptr;

    QHmiDynProperty *copy = nullptr;
    if (const auto *text = qobject_cast<const QHmiDynTextProperty *>(binding)) {
        auto *c = new QHmiDynTextProperty(text->textType);
        c->source = text->source;
        c->intWidth = text->intWidth;
        c->decWidth = text->decWidth;
        copy = c;
    } else if (const auto *digit = qobject_cast<const QHmiDynDigitColorProperty *>(binding)) {
        auto *c = new QHmiDynDigitColorProperty;
        c->source = digit->source;
        c->openColor = digit->openColor;
        c->closeColor = digit->closeColor;
        copy = c;
    } else if (const auto *analog = qobject_cast<const QHmiDynAnalogColorProperty *>(binding)) {
        auto *c = new QHmiDynAnalogColorProperty;
        c->source = analog->source;
        c->defaultColor = analog->defaultColor;
        c->colorList = analog->colorList;
        copy = c;
    } else if (const auto *color = qobject_cast<const QHmiDynColorProperty *>(binding)) {
        auto *c = new QHmiDynColorProperty;
        c->source = color->source;
        copy = c;
    } else {
        // Also reached by a form not listed above, of which only the three common members are
        // kept. A new form with parameters needs its own branch.
        copy = new QHmiDynProperty;
    }
    copy->expression = binding->expression;
    copy->type = binding->type;
    copy->code = binding->code;
    return copy;
}

QVariant domPropertyToVariant(const DomProperty *slot)
{
    if (slot->kind() == DomProperty::HmiProperty) {
        const DomHmiProperty *element = slot->elementHmiProperty();
        // A slot keeps its HmiProperty kind after takeElementHmiProperty() has emptied it, so the
        // element can be null here.
        return element ? element->getValue() : QVariant();
    }
    qdesigner_internal::designerWarning(
        QCoreApplication::translate("QFormBuilder", "Reading properties of the type %1 is not supported yet.")
            .arg(int(slot->kind())));
    return QVariant();
}

QVariant domPropertyToVariant(QAbstractFormBuilder *, const QMetaObject *, const DomProperty *slot)
{
    return domPropertyToVariant(slot);
}

DomProperty *variantToDomProperty(QAbstractFormBuilder *, const QMetaObject *meta,
                                  const QString &name, const QVariant &value)
{
    // The slot gets only its name here. It passes to the caller on return, or is deleted below
    // when the value is not supported.
    auto *slot = new DomProperty;
    slot->setAttributeName(name);

    if (meta) {
        // The index is -1 when the class does not declare the name, so it is tested before the
        // property is looked up.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        const bool isNumber = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt;
        if (index >= 0 && meta->property(index).isEnumType() && isNumber)
            return slot;
    }
    if (value.typeId() == QMetaType::QRect)
        return slot;

    delete slot;
    qdesigner_internal::designerWarning(
        QCoreApplication::translate("QFormBuilder", "The property %1 could not be written. The type %2 is not supported yet.")
            .arg(name, QString::fromLatin1(value.typeName())));
    return nullptr;
}
