/*
 * Answers, from one table, which lengths and initial values a variable of each real-time database
 * type may have. The factory turns a keyword into a row index, makes that row's type object on the
 * first request and keeps it. The object builds its validators from the row once and then answers
 * from them and from the row. A row's position links the table, the class indexes in the header,
 * the switch in dataType and the name lists, so the order must be the same in all of them.
 */
#include "rtdbdatatype.h"

#include "rtdbvalidator.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QDoubleValidator>
#include <QtGui/QRegularExpressionValidator>

#include <limits>

namespace {

// Chooses which validator the RtdbTableDataType constructor makes for initial values; AnyText
// makes none.
enum class ValueRule { Signed, Unsigned, Floating, AnyText };

// bottom and top are read for Signed and Unsigned rows only. They are qint64 so that -2147483648
// and 4294967295 both fit the same field.
struct TypeRow {
    const char *keyword;
    const char *displayName;
    bool lengthFixed;
    const char *defaultLength;
    const char *defaultValue;
    const char *lengthRule; // null: any length text passes
    ValueRule valueRule;
    qint64 bottom;
    qint64 top;
};

constexpr qint64 i32min = std::numeric_limits<qint32>::min();
constexpr qint64 i32max = std::numeric_limits<qint32>::max();
constexpr qint64 u32max = std::numeric_limits<quint32>::max();

// The empty default length of "string" and "array" does not pass their own rule, which wants a
// whole number from 1 up; a length has to be supplied. For "bit" the length is a single digit from
// 1 to 7.
const TypeRow typeTable[RtdbDataTypeFactory::TypeCount] = {
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "bit"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Bit"),
      false, "1", "0", "^[1-7]$", ValueRule::Signed, 0, 255 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "char"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Char"),
      true, "1", "0", nullptr, ValueRule::Signed, -128, 127 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "uchar"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Unsigned Char"),
      true, "1", "0", nullptr, ValueRule::Unsigned, 0, 255 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "short"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Short"),
      true, "2", "0", nullptr, ValueRule::Signed, -32768, 32767 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "ushort"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Unsigned Short"),
      true, "2", "0", nullptr, ValueRule::Unsigned, 0, 65535 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "long"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Long"),
      true, "4", "0", nullptr, ValueRule::Signed, i32min, i32max },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "ulong"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Unsigned Long"),
      true, "4", "0", nullptr, ValueRule::Unsigned, 0, u32max },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "float"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Float"),
      true, "4", "0.0", nullptr, ValueRule::Floating, 0, 0 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "double"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Double"),
      true, "8", "0.0", nullptr, ValueRule::Floating, 0, 0 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "string"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "String"),
      false, "", "0", "[1-9]\\d*", ValueRule::AnyText, 0, 0 },
    { QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "array"), QT_TRANSLATE_NOOP("RtdbDataTypeFactory", "Array"),
      false, "", "0", "[1-9]\\d*", ValueRule::AnyText, 0, 0 },
};

// Only a finished entry counts: Intermediate, which an input field tolerates during typing, is
// refused here. The text is copied because validate takes a non-const reference and may change it.
bool accepts(const QValidator *validator, const QString &text)
{
    QString copy = text;
    int pos = 0;
    return validator->validate(copy, pos) == QValidator::Acceptable;
}

} // namespace

// The base class has no length rule; RtdbTableDataType overrides this together with checkLength,
// and the two must agree.
QValidator *RtdbDataType::lengthValidator() const
{
    return nullptr;
}

QValidator *RtdbDataType::valueValidator() const
{
    return m_valueValidator;
}

bool RtdbDataType::checkLength(const QString &) const
{
    return true;
}

// Without a validator every text passes, the empty one too; this is the case for "string" and
// "array".
bool RtdbDataType::checkValue(const QString &value) const
{
    return !m_valueValidator || accepts(m_valueValidator, value);
}

// index must be a row of the table, 0 to 10, as the classes in the header pass it. The validators
// get this object as their parent and are deleted with it.
RtdbTableDataType::RtdbTableDataType(int index, QObject *parent)
    : QObject(parent), m_index(index)
{
    const TypeRow &row = typeTable[index];
    switch (row.valueRule) {
    case ValueRule::Signed:
        // The casts lose nothing as long as the limits of a row fit 32 bits of the matching sign.
        m_valueValidator = new RtdbIntValidator(qint32(row.bottom), qint32(row.top), this);
        break;
    case ValueRule::Unsigned:
        m_valueValidator = new RtdbUIntValidator(quint32(row.bottom), quint32(row.top), this);
        break;
    case ValueRule::Floating: {
        // Initial values end up in C code: always the C locale's notation.
        auto *validator = new QDoubleValidator(this);
        validator->setLocale(QLocale::c());
        m_valueValidator = validator;
        break;
    }
    case ValueRule::AnyText:
        break;
    }
    // The validator matches the whole text, so the rule of "string" takes "12" but neither "12a"
    // nor "012", although its pattern has no anchors.
    if (row.lengthRule)
        m_lengthValidator = new QRegularExpressionValidator(QRegularExpression(QLatin1String(row.lengthRule)), this);
}

RtdbTableDataType::~RtdbTableDataType() = default;

bool RtdbTableDataType::isLengthFixed() const
{
    return typeTable[m_index].lengthFixed;
}

QString RtdbTableDataType::defaultLength() const
{
    return QLatin1String(typeTable[m_index].defaultLength);
}

QString RtdbTableDataType::defaultValue() const
{
    return QLatin1String(typeTable[m_index].defaultValue);
}

QValidator *RtdbTableDataType::lengthValidator() const
{
    return m_lengthValidator;
}

bool RtdbTableDataType::checkLength(const QString &length) const
{
    return !m_lengthValidator || accepts(m_lengthValidator, length);
}

// Both lists are filled in table order and translated once, so a translator installed after the
// first call of instance no longer changes them.
RtdbDataTypeFactory::RtdbDataTypeFactory()
{
    for (const TypeRow &row : typeTable) {
        m_keywords.append(tr(row.keyword));
        m_displayNames.append(tr(row.displayName));
    }
}

RtdbDataTypeFactory *RtdbDataTypeFactory::instance()
{
    // Lives until the program ends, with its type objects and validators.
    static RtdbDataTypeFactory *factory = new RtdbDataTypeFactory;
    return factory;
}

// Compares with the untranslated keyword of the table, case-sensitively.
RtdbDataType *RtdbDataTypeFactory::dataType(const QString &keyword)
{
    int index = -1;
    for (int i = 0; i < TypeCount; ++i) {
        if (keyword == QLatin1String(typeTable[i].keyword)) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return nullptr;
    if (m_types[index])
        return m_types[index];
    RtdbDataType *type = nullptr;
    // A row added to the table needs a case of its own here, or it would fall to the default and
    // become an RtdbArrayDataType.
    switch (index) {
    case 0: type = new RtdbBitDataType(this); break;
    case 1: type = new RtdbCharDataType(this); break;
    case 2: type = new RtdbUcharDataType(this); break;
    case 3: type = new RtdbShortDataType(this); break;
    case 4: type = new RtdbUshortDataType(this); break;
    case 5: type = new RtdbLongDataType(this); break;
    case 6: type = new RtdbUlongDataType(this); break;
    case 7: type = new RtdbFloatDataType(this); break;
    case 8: type = new RtdbDoubleDataType(this); break;
    case 9: type = new RtdbStringDataType(this); break;
    default: type = new RtdbArrayDataType(this); break;
    }
    // The factory is the parent and owns the object; callers must not delete it.
    m_types[index] = type;
    return type;
}

// An index outside the list, such as -1, gives an empty string; displayNameAt does the same.
QString RtdbDataTypeFactory::keywordAt(int index) const
{
    return m_keywords.value(index);
}

QString RtdbDataTypeFactory::displayNameAt(int index) const
{
    return m_displayNames.value(index);
}

int RtdbDataTypeFactory::indexOfDisplayName(const QString &displayName) const
{
    return int(m_displayNames.indexOf(displayName));
}

int RtdbDataTypeFactory::indexOfKeyword(const QString &keyword) const
{
    return int(m_keywords.indexOf(keyword));
}

// An unknown name becomes index -1, for which value returns an empty string, so no check is needed
// in between. displayNameOf relies on the same in the other direction.
QString RtdbDataTypeFactory::keywordOf(const QString &displayName) const
{
    return m_keywords.value(indexOfDisplayName(displayName));
}

QString RtdbDataTypeFactory::displayNameOf(const QString &keyword) const
{
    return m_displayNames.value(indexOfKeyword(keyword));
}
