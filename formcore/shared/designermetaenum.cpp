/*
 * Translates between integer values and key names for enumerations and flag types described at run
 * time. Keys are registered with addKey(); the conversions then search the key map, which is
 * sorted by name, so results follow name order and not the order of registration. Writing can put
 * the scope in front of each key, and flag parsing accepts keys with or without it. Failure is
 * reported through an optional ok pointer, and the message functions supply translated text for
 * it.
 */
#include "designermetaenum.h"

namespace qdesigner_internal {

DesignerMetaEnumBase::DesignerMetaEnumBase(const QString &name, const QString &scope,
                                           const QString &separator)
    : m_name(name), m_scope(scope), m_separator(separator)
{
}

// Adding a known name again replaces its value but keeps its single place in keys(). Two names may
// share one value.
void DesignerMetaEnumBase::addKey(int value, const QString &name)
{
    if (!m_keyMap.contains(name))
        m_keys.append(name);
    m_keyMap.insert(name, value);
}

QString DesignerMetaEnumBase::qualifiedKey(const QString &key, SerializationMode mode) const
{
    if (mode == Qualified && !m_scope.isEmpty())
        return m_scope + m_separator + key;
    return key;
}

DesignerMetaEnum::DesignerMetaEnum(const QString &name, const QString &scope, const QString &separator)
    : DesignerMetaEnumBase(name, scope, separator)
{
}

QString DesignerMetaEnum::toString(int value, SerializationMode mode, bool *ok) const
{
    const QMap<QString, int> &map = keyMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value() == value) {
            if (ok)
                *ok = true;
            return qualifiedKey(it.key(), mode);
        }
    }
    if (ok)
        *ok = false;
    return QString();
}

QString DesignerMetaEnum::messageToStringFailed(int value) const
{
    return tr("%1 is not a valid enumeration value of '%2'.").arg(value).arg(name());
}

QString DesignerMetaEnum::messageParseFailed(const QString &s) const
{
    return tr("'%1' could not be converted to an enumeration value of type '%2'.").arg(s, name());
}

DesignerMetaFlags::DesignerMetaFlags(const QString &name, const QString &scope, const QString &separator)
    : DesignerMetaEnumBase(name, scope, separator)
{
}

// With A=1, B=2 and C=3, the value 3 collects A and B, then meets C and returns C alone. With D=4
// added, 7 has no exact key and gives A, B, C and D. A zero-valued key is listed only for the
// value 0.
QStringList DesignerMetaFlags::flags(int value) const
{
    QStringList rc;
    const QMap<QString, int> &map = keyMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const int keyValue = it.value();
        if (keyValue == value)
            return QStringList(it.key());
        if (keyValue != 0 && (value & keyValue) == keyValue)
            rc.append(it.key());
    }
    return rc;
}

// Bits that no key covers do not appear in the text. An empty result reads back through
// parseFlags() as 0.
QString DesignerMetaFlags::toString(int value, SerializationMode mode) const
{
    QStringList parts;
    for (const QString &key : flags(value))
        parts.append(qualifiedKey(key, mode));
    return parts.join(QLatin1Char('|'));
}

int DesignerMetaFlags::parseFlags(const QString &s, bool *ok) const
{
    if (s.isEmpty()) {
        if (ok)
            *ok = true;
        return 0;
    }
    // Scope "Qt" and separator "::" give 4, which turns "Qt::AlignLeft" into "AlignLeft".
    const qsizetype prefixLength = scope().size() + separator().size();
    int rc = 0;
    // Empty parts are kept and looked up like others, so "A||B" fails unless an empty key was
    // registered. Spaces around a key are not trimmed.
    const QStringList parts = s.split(QLatin1Char('|'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (QString part : parts) {
        if (!scope().isEmpty() && part.startsWith(scope(), Qt::CaseSensitive))
            part.remove(0, prefixLength);
        const auto it = keyMap().constFind(part);
        if (it == keyMap().constEnd()) {
            if (ok)
                *ok = false;
            return 0;
        }
        rc |= it.value();
    }
    if (ok)
        *ok = true;
    return rc;
}

QString DesignerMetaFlags::messageParseFailed(const QString &s) const
{
    return tr("'%1' could not be converted to a flag value of type '%2'.").arg(s, name());
}

PropertySheetEnumValue::PropertySheetEnumValue()
    : value(0)
{
}

PropertySheetEnumValue::PropertySheetEnumValue(int v, const DesignerMetaEnum &me)
    : value(v), metaEnum(me)
{
}

} // namespace qdesigner_internal
