/*
 * Stores property bindings as "dynamic" XML elements, reads them back, and builds panel
 * expressions from their parameters. write() puts out the common attributes and lets the virtual
 * writeTypeParams() add those of the concrete class; load() picks the class by the type word and
 * has it parse the same attributes. The expression is stored as it stands, so generateExpression()
 * has to run after a parameter changes and before write(). Lifetime rests on a count inside each
 * binding, which the QHmiDynPropertyRef methods raise and lower.
 */
#include "qhmidynproperty.h"

#include "shared_utils.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {

// Type words are compared exactly as written, so "Script" is an unknown type to load(). Element
// names, in contrast, are lower-cased before they are compared.
const QLatin1String scriptType("script");

// Raising the error makes hasError() true, which is what ends the reading loops that call this.
void raiseUnexpected(QXmlStreamReader &reader)
{
    reader.raiseError(QStringLiteral("Unexpected element ") + reader.name().toString().toLower());
}

// XML 1.0 characters: tab, line feed, carriage return, U+0020..U+D7FF,
// U+E000..U+FFFD and the planes above through surrogate pairs.
QString withoutForbiddenCharacters(const QString &text, bool *dropped)
{
    // The flag is raised here but never lowered, so one flag can collect the result of several
    // calls; write() resets it beforehand.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A valid pair is copied whole and the index moves past its second half. A surrogate
        // without its partner fails this test and also lies outside both ranges below (U+D800 to
        // U+DFFF is the gap between them), so it is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD)) {
            out.append(c);
        } else {
            *dropped = true;
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- QHmiDynProperty

QHmiDynProperty::QHmiDynProperty() = default;

QHmiDynProperty::~QHmiDynProperty() = default;

// The plain and script forms use this base class and have no parameters, so the parameter hooks do
// nothing here.
void QHmiDynProperty::writeTypeParams(QXmlStreamWriter &)
{
}

void QHmiDynProperty::loadTypeParams(QXmlStreamReader &)
{
}

// A plain expression is already what the user typed, so there is nothing to build and it must stay
// untouched.
void QHmiDynProperty::generateExpression()
{
}

bool QHmiDynProperty::isEmptyProperty() const
{
    // The expression says nothing about a script: write() stores the fixed word "code" there, and
    // after loading it is non-empty even when the script is not.
    if (type == scriptType)
        return code.isEmpty();
    return expression.isEmpty();
}

void QHmiDynProperty::write(QXmlStreamWriter &writer, QString propname)
{
    // Only a binding without a type word is skipped for an empty expression. A text or colour
    // binding is still written in that state, which keeps its parameters.
    if (type.isEmpty() && expression.isEmpty())
        return;
    if (type == scriptType && code.isEmpty())
        return;

    // The flag is a member and would otherwise carry over from an earlier write, giving a warning
    // for text that lost nothing.
    m_droppedCharacters = false;
    writer.writeStartElement(QStringLiteral("dynamic"));
    writeTextAttribute(writer, QStringLiteral("propname"), propname);
    if (type.isEmpty()) {
        writeTextAttribute(writer, QStringLiteral("expression"), expression);
    } else if (type == scriptType) {
        // The binding's own expression field is not written for scripts. Attributes have to come
        // before the child element, because the stream writer accepts them only directly after a
        // start tag.
        writer.writeAttribute(QStringLiteral("expression"), QStringLiteral("code"));
        writeTextAttribute(writer, QStringLiteral("type"), type);
        writer.writeStartElement(QStringLiteral("code"));
        // The writer splits the section at "]]>"; the reader joins it again.
        writer.writeCDATA(storableText(code));
        writer.writeEndElement();
    } else {
        writeTextAttribute(writer, QStringLiteral("expression"), expression);
        writeTextAttribute(writer, QStringLiteral("type"), type);
        // With this element open, the attributes from writeTypeParams() land on it and not on
        // "dynamic". That is why both elements can carry an "expression": the outer one is the
        // generated text, the inner one its source.
        writer.writeStartElement(QStringLiteral("type_params"));
        writeTypeParams(writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    // Checked once the element is complete, so one write gives at most one warning, however many
    // characters or attributes were affected.
    if (m_droppedCharacters) {
        qdesigner_internal::designerWarning(
            QStringLiteral("The dynamic property of '%1' holds characters that a screen file cannot store; "
                           "they were left out.")
                .arg(propname));
    }
}

QString QHmiDynProperty::storableText(const QString &text)
{
    return withoutForbiddenCharacters(text, &m_droppedCharacters);
}

// Free text goes through here. Numbers and colour words are written directly, since their digits
// and letters are always valid in XML.
void QHmiDynProperty::writeTextAttribute(QXmlStreamWriter &writer, const QString &name, const QString &value)
{
    writer.writeAttribute(name, storableText(value));
}

// Where the reader stands afterwards depends on the form: still on the "dynamic" start tag for a
// plain binding or a null result, on the "dynamic" end tag for a script, and on the first end tag
// met for the other types. A binding is returned even when reading its content raised an error, so
// the caller has to check the reader as well as the pointer.
QHmiDynProperty *QHmiDynProperty::load(QXmlStreamReader &reader)
{
    // Taken before any readNext(), because the reader holds attributes only for the current start
    // tag.
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString propname = attributes.value(QLatin1String("propname")).toString();
    const QString expression = attributes.value(QLatin1String("expression")).toString();
    const QString type = attributes.value(QLatin1String("type")).toString();

    // Neither a missing name nor an unknown type raises an error; null alone tells the caller that
    // nothing was created.
    if (propname.isEmpty())
        return nullptr;

    if (type.isEmpty()) {
        auto *binding = new QHmiDynProperty;
        binding->expression = expression;
        return binding;
    }

    if (type == scriptType) {
        auto *binding = new QHmiDynProperty;
        binding->expression = expression;
        binding->type = type;
        while (!reader.hasError()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // readElementText() also consumes the end tag of "code", joins split CDATA
                // sections and raises an error on a nested element. If "code" occurs twice, the
                // later text replaces the earlier.
                if (reader.name().toString().toLower() == QLatin1String("code"))
                    binding->code = reader.readElementText();
                else
                    raiseUnexpected(reader);
            } else if (token == QXmlStreamReader::EndElement) {
                // The end tag of "code" is already behind the reader, so this one closes
                // "dynamic".
                break;
            }
        }
        return binding;
    }

    QHmiDynProperty *binding = nullptr;
    if (type == QLatin1String("color_digit"))
        binding = new QHmiDynDigitColorProperty;
    else if (type == QLatin1String("color_analog"))
        binding = new QHmiDynAnalogColorProperty;
    else if (type == QLatin1String("text_int"))
        binding = new QHmiDynTextProperty(QHmiDynTextProperty::TextInt);
    else if (type == QLatin1String("text_float"))
        binding = new QHmiDynTextProperty(QHmiDynTextProperty::TextFloat);
    else if (type == QLatin1String("text_double"))
        binding = new QHmiDynTextProperty(QHmiDynTextProperty::TextDouble);
    else
        return nullptr;

    // The common fields are set before the parameters are parsed. Setting the type matters for the
    // colour classes, whose constructors leave it empty.
    binding->expression = expression;
    binding->type = type;
    binding->loadTypeParams(reader);
    return binding;
}

// Red takes the lowest byte: (255, 128, 0) gives 255 + 128 * 256 = 33023, or 0x80ff. Alpha is not
// kept, and a default-constructed QColor packs to 0.
quint32 QHmiDynProperty::packColor(const QColor &color)
{
    return quint32(color.red() & 0xFF) | quint32(color.green() & 0xFF) << 8
        | quint32(color.blue() & 0xFF) << 16;
}

// The digits are not padded to six, so the word's length varies: pure green is "0xff00" and pure
// blue "0xff0000".
QString QHmiDynProperty::colorWord(const QColor &color)
{
    return QStringLiteral("0x") + QString::number(packColor(color), 16);
}

// Reverses colorWord(): "0x80ff" gives red 0xff, green 0x80 and blue 0. Bits above the lowest 24
// are ignored, and the result is always opaque.
QColor QHmiDynProperty::colorFromWord(const QString &word)
{
    QString digits = word.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    bool ok = false;
    const uint u = digits.toUInt(&ok, 16);
    // A sign is refused explicitly, whatever toUInt() makes of it. An empty word or one beyond 32
    // bits fails the conversion and also ends as black, so a missing attribute can be passed in
    // directly.
    if (!ok || digits.isEmpty() || digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        return QColor(0, 0, 0, 255);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), 255);
}

void QHmiDynProperty::readTypeParamsElement(QXmlStreamReader &reader)
{
    while (!reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // parseTypeParams() has to read attributes only and leave the reader where it is. The
            // next end tag is then that of "type_params", which ends the loop; an override that
            // moved the reader on would shift that stop.
            if (reader.name().toString().toLower() == QLatin1String("type_params"))
                parseTypeParams(reader);
            else
                raiseUnexpected(reader);
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
}

void QHmiDynProperty::parseTypeParams(QXmlStreamReader &)
{
}

// ---------------------------------------------------------------- QHmiDynPropertyRef

QHmiDynPropertyRef::QHmiDynPropertyRef(QHmiDynProperty *binding)
    : m_binding(binding)
{
    // The count lives in the binding, so references built separately from the same raw pointer
    // still share one count. A new binding starts at 0 and has no owner until this runs.
    acquire();
}

QHmiDynPropertyRef::QHmiDynPropertyRef(const QHmiDynPropertyRef &other)
    : m_binding(other.m_binding)
{
    acquire();
}

QHmiDynPropertyRef::QHmiDynPropertyRef(QHmiDynPropertyRef &&other) noexcept
    : m_binding(std::move(other.m_binding))
{
    // The count does not change, as this reference takes over the other's share. Clearing the
    // source keeps its destructor from giving that share back a second time.
    other.m_binding.clear();
}

QHmiDynPropertyRef::~QHmiDynPropertyRef()
{
    release();
}

QHmiDynPropertyRef &QHmiDynPropertyRef::operator=(const QHmiDynPropertyRef &other)
{
    // Goes through the raw-pointer assignment, whose order of steps also covers assigning a
    // reference to itself.
    return *this = other.data();
}

QHmiDynPropertyRef &QHmiDynPropertyRef::operator=(QHmiDynPropertyRef &&other) noexcept
{
    // Without this test, moving a reference onto itself would release the binding and might delete
    // it. Two different references to one binding are fine: the count falls from 2 to 1, and the
    // remaining share moves over.
    if (this != &other) {
        release();
        m_binding = std::move(other.m_binding);
        other.m_binding.clear();
    }
    return *this;
}

QHmiDynPropertyRef &QHmiDynPropertyRef::operator=(QHmiDynProperty *binding)
{
    // Take the new reference before dropping the old one, so that assigning
    // a binding to itself never deletes it.
    QPointer<QHmiDynProperty> previous = m_binding;
    m_binding = binding;
    acquire();
    // The guarded pointer reads null if the old binding was deleted elsewhere, so its count is
    // then left alone. For self-assignment the count goes from 1 to 2 and back to 1, and nothing
    // is deleted.
    if (previous) {
        if (--previous->m_refCount <= 0)
            delete previous.data();
    }
    return *this;
}

QHmiDynPropertyRef &QHmiDynPropertyRef::operator=(std::nullptr_t)
{
    release();
    return *this;
}

int QHmiDynPropertyRef::useCount() const
{
    return m_binding ? m_binding->m_refCount : 0;
}

void QHmiDynPropertyRef::acquire()
{
    if (m_binding)
        ++m_binding->m_refCount;
}

void QHmiDynPropertyRef::release()
{
    QHmiDynProperty *binding = m_binding.data();
    // The reference is emptied before the delete, so it already reads as null while the binding's
    // destructor runs.
    m_binding.clear();
    if (binding && --binding->m_refCount <= 0)
        delete binding;
}

// ---------------------------------------------------------------- QHmiDynTextProperty

QHmiDynTextProperty::QHmiDynTextProperty(TextPropType t)
    : textType(t)
{
    // The type word lets load() recreate the same class and variant later. It is set only here, so
    // code that changes textType afterwards has to change the word too.
    switch (t) {
    case TextInt:
        type = QStringLiteral("text_int");
        break;
    case TextFloat:
        type = QStringLiteral("text_float");
        break;
    case TextDouble:
        type = QStringLiteral("text_double");
        break;
    }
}

void QHmiDynTextProperty::writeTypeParams(QXmlStreamWriter &writer)
{
    writeTextAttribute(writer, QStringLiteral("expression"), source);
    writer.writeAttribute(QStringLiteral("int_width"), QString::number(intWidth));
    // An integer has no decimal places, so the attribute is left out, and on reading decWidth
    // keeps its initial 0.
    if (textType == TextFloat || textType == TextDouble)
        writer.writeAttribute(QStringLiteral("dec_width"), QString::number(decWidth));
}

void QHmiDynTextProperty::loadTypeParams(QXmlStreamReader &reader)
{
    readTypeParamsElement(reader);
}

void QHmiDynTextProperty::parseTypeParams(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // An absent attribute leaves the field as it was, while a width that is not a number becomes 0
    // through toInt().
    if (attributes.hasAttribute(QLatin1String("expression")))
        source = attributes.value(QLatin1String("expression")).toString();
    if (attributes.hasAttribute(QLatin1String("int_width")))
        intWidth = attributes.value(QLatin1String("int_width")).toInt();
    if (attributes.hasAttribute(QLatin1String("dec_width")))
        decWidth = attributes.value(QLatin1String("dec_width")).toInt();
}

void QHmiDynTextProperty::generateExpression()
{
    // One substitution pass: a "%2" inside the source text stays as written.
    switch (textType) {
    case TextInt:
        expression = QStringLiteral("(long2str2((%1),%2))").arg(source, QString::number(intWidth));
        break;
    case TextFloat:
        // With source "a+b" and widths 5 and 2 this gives "(float2str3((a+b),5,2))". The inner
        // parentheses keep the source together as one argument.
        expression = QStringLiteral("(float2str3((%1),%2,%3))")
                         .arg(source, QString::number(intWidth), QString::number(decWidth));
        break;
    case TextDouble:
        expression = QStringLiteral("(double2str3((%1),%2,%3))")
                         .arg(source, QString::number(intWidth), QString::number(decWidth));
        break;
    }
}

// ---------------------------------------------------------------- colour bindings

QHmiDynColorProperty::QHmiDynColorProperty() = default;

// The type word stays empty here. Whoever creates a colour binding other than through load() has
// to set it, or write() treats the binding as a plain expression and stores no parameters.
QHmiDynDigitColorProperty::QHmiDynDigitColorProperty() = default;

void QHmiDynDigitColorProperty::writeTypeParams(QXmlStreamWriter &writer)
{
    writeTextAttribute(writer, QStringLiteral("expression"), source);
    writer.writeAttribute(QStringLiteral("opencolor"), colorWord(openColor));
    writer.writeAttribute(QStringLiteral("closecolor"), colorWord(closeColor));
}

void QHmiDynDigitColorProperty::loadTypeParams(QXmlStreamReader &reader)
{
    readTypeParamsElement(reader);
}

void QHmiDynDigitColorProperty::parseTypeParams(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (attributes.hasAttribute(QLatin1String("expression")))
        source = attributes.value(QLatin1String("expression")).toString();
    // The check matters because colorFromWord() turns an empty word into black, which would
    // overwrite the current colour.
    if (attributes.hasAttribute(QLatin1String("opencolor")))
        openColor = colorFromWord(attributes.value(QLatin1String("opencolor")).toString());
    if (attributes.hasAttribute(QLatin1String("closecolor")))
        closeColor = colorFromWord(attributes.value(QLatin1String("closecolor")).toString());
}

void QHmiDynDigitColorProperty::generateExpression()
{
    // Source "x" with red and black gives "(x)?0xff:0x0". The parentheses keep an operator in the
    // source from binding to the "?".
    expression = QLatin1Char('(') + source + QLatin1String(")?") + colorWord(openColor)
        + QLatin1Char(':') + colorWord(closeColor);
}

QHmiDynAnalogColorProperty::QHmiDynAnalogColorProperty() = default;

void QHmiDynAnalogColorProperty::writeTypeParams(QXmlStreamWriter &writer)
{
    writeTextAttribute(writer, QStringLiteral("expression"), source);
    // The count tells the reader how many numbered pairs to look for; they run from limit_value0
    // and color0 upwards.
    writer.writeAttribute(QStringLiteral("count"), QString::number(colorList.size()));
    writer.writeAttribute(QStringLiteral("defaultcolor"), colorWord(defaultColor));
    for (int i = 0; i < colorList.size(); ++i) {
        const QString n = QString::number(i);
        writeTextAttribute(writer, QStringLiteral("limit_value") + n, colorList.at(i).limit);
        writer.writeAttribute(QStringLiteral("color") + n, colorWord(colorList.at(i).color));
    }
}

void QHmiDynAnalogColorProperty::loadTypeParams(QXmlStreamReader &reader)
{
    readTypeParamsElement(reader);
}

void QHmiDynAnalogColorProperty::parseTypeParams(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // Unlike in the other classes, absent attributes are not skipped: the source becomes empty and
    // the default colour black.
    source = attributes.value(QLatin1String("expression")).toString();
    defaultColor = colorFromWord(attributes.value(QLatin1String("defaultcolor")).toString());
    const int count = attributes.value(QLatin1String("count")).toInt();
    // Tested before the loop, so an excessive count in a file adds no entry at all. A missing,
    // unreadable or negative count simply gives an empty list.
    if (count > MaxColorEntries) {
        reader.raiseError(QStringLiteral("Too many colour thresholds: %1 (at most %2)")
                              .arg(count)
                              .arg(MaxColorEntries));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // Entries are appended to whatever the list holds, so this expects a fresh binding such as
        // load() creates. A missing pair still adds an entry, with an empty limit and black.
        addColor(attributes.value(QStringLiteral("limit_value") + n).toString(),
                 colorFromWord(attributes.value(QStringLiteral("color") + n).toString()));
    }
}

// Entries are not sorted. Their order decides how the tests nest in generateExpression(), so
// limits should be added in ascending order.
void QHmiDynAnalogColorProperty::addColor(const QString &limit, QColor color)
{
    colorList.append(ColorEntry{ limit, color });
}

QString QHmiDynAnalogColorProperty::GetSingValueExp(const QString &limit) const
{
    // Both sides get their own parentheses because each may be a whole expression and not just a
    // name or number.
    return QLatin1String("((") + source + QLatin1String(")>=(") + limit + QLatin1String("))");
}

void QHmiDynAnalogColorProperty::generateExpression()
{
    const int n = colorList.size();
    QString text;
    // Nests the tests, so each one is reached only when all before it held. Source "x" with limits
    // 10 (red) and 20 (green) and a black default gives
    // "((x)>=(10))?(((x)>=(20))?0xff00:0xff):0x0"; 15 then selects red and 25 green.
    for (int i = 0; i < n; ++i)
        text += GetSingValueExp(colorList.at(i).limit) + (i + 1 < n ? QLatin1String("?(") : QLatin1String("?"));
    // Colours follow in reverse, since the innermost test belongs to the last entry. Each colour
    // after the first closes one parenthesis opened above. With no entries, both loops are skipped
    // and the expression is just the default colour.
    for (int j = 0; j < n; ++j)
        text += colorWord(colorList.at(n - 1 - j).color) + (j == 0 ? QLatin1String(":") : QLatin1String("):"));
    text += colorWord(defaultColor);
    expression = text;
}
