/*
 * Holds one property value together with its descriptive data and converts whatever is stored into
 * it. setValue() lets the type already held decide how new input is read, so the value given at
 * construction fixes the type for booleans, colours and string lists. valueText() joins a list
 * with the separator setValue() splits at, and setLength() measures that joined text.
 * Independently of this, ofType() maps a type word to its numeric range.
 */
#include "qhmiproperty.h"

#include <QtGui/QColor>

#include <cfloat>
#include <limits>

namespace {

const int s_hmiPropertyTypeId = qRegisterMetaType<QHmiProperty>("QHmiProperty");

} // namespace

int qHmiPropertyMetaTypeId()
{
    return s_hmiPropertyTypeId;
}

QHmiProperty::QHmiProperty() = default;

// Only a text that can carry a binding starts with a reserved length (32); a text without binding
// support, like any other value, starts at 0.
QHmiProperty::QHmiProperty(const QString &name_, const QString &caption_, const QString &group_,
                           const QString &type_, const QVariant &value_, bool supportsDynamic_)
    : name(name_),
      caption(caption_),
      group(group_),
      type(type_),
      value(value_),
      supportsDynamic(supportsDynamic_),
      length(supportsDynamic_ && value_.typeId() == QMetaType::QString ? DefaultDynamicTextLength : 0)
{
}

void QHmiProperty::setValue(const QVariant &v)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        value = QVariant(v.toBool());
        break;
    case QMetaType::QColor:
        if (v.typeId() == QMetaType::QColor) {
            value = v;
        } else {
            // Red sits in the lowest byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0,
            // 255). Bits above the third byte are ignored and the result is opaque.
            const uint u = v.toUInt();
            value = QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), 255);
        }
        break;
    case QMetaType::QStringList:
        if (v.typeId() == QMetaType::QStringList) {
            value = v;
        } else if (v.typeId() == QMetaType::QString) {
            // Empty parts keep their position: "a;;b" gives three entries. A value that is neither
            // list nor text leaves the old list in place.
            const QString separator = kind == DisplayFieldKind ? QStringLiteral(",") : QStringLiteral(";");
            value = v.toString().split(separator, Qt::KeepEmptyParts);
        }
        break;
    default:
        value = v;
        break;
    }
}

QString QHmiProperty::valueText() const
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(kind == DisplayFieldKind ? QLatin1Char(',') : QLatin1Char(';'));
    return value.toString();
}

void QHmiProperty::setLength(int n)
{
    if (n == 0)
        n = length;
    // The length must exceed the byte count: with 32 reserved, a 5-byte text keeps 32 and a
    // 32-byte text gets 33.
    const qsizetype bytes = valueText().toUtf8().size();
    length = n > bytes ? n : int(bytes + 1);
}

bool QHmiProperty::isEmptyDynamicProp() const
{
    if (!dynProperty)
        return true;
    return dynProperty->isEmptyProperty();
}

bool QHmiProperty::operator==(const QHmiProperty &other) const
{
    return name == other.name && caption == other.caption && group == other.group
        && type == other.type && value == other.value && kind == other.kind
        && supportsDynamic == other.supportsDynamic && length == other.length
        && enumNames == other.enumNames && enumBase == other.enumBase
        && fieldList == other.fieldList && fieldKind == other.fieldKind
        && dynProperty == other.dynProperty;
}

// Matching is exact and case-sensitive. On false *range is left untouched, so check the result
// before using it.
bool QHmiNumberRange::ofType(const QString &type, QHmiNumberRange *range)
{
    static const struct {
        const char *word;
        qint64 min;
        qint64 max;
    } integers[] = {
        { "bit", 0, 1 },
        { "char", std::numeric_limits<qint8>::min(), std::numeric_limits<qint8>::max() },
        { "uchar", 0, std::numeric_limits<quint8>::max() },
        { "short", std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max() },
        { "ushort", 0, std::numeric_limits<quint16>::max() },
        { "long", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max() },
        { "ulong", 0, std::numeric_limits<quint32>::max() },
    };
    for (const auto &entry : integers) {
        if (type == QLatin1String(entry.word)) {
            *range = { true, entry.min, entry.max, 0 };
            return true;
        }
    }
    if (type == QLatin1String("float")) {
        *range = { false, 0, 0, double(FLT_MAX) };
        return true;
    }
    if (type == QLatin1String("double")) {
        *range = { false, 0, 0, DBL_MAX };
        return true;
    }
    return false;
}
