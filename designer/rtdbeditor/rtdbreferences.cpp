#include "rtdbreferences.h"

#include "rtdbnameindex.h"
#include "rtdbvalidator.h"

#include <algorithm>
#include <functional>

namespace rtdbreferences {

namespace {

// What a variable's name in a reference runs over: the characters of the
// rule, and letters and digits of any script, which no name the rule
// allows ends with (a name that holds them is no variable's, and named
// whole).
bool isVariableCharacter(QChar c)
{
    return isDataNameCharacter(c) || c.isLetterOrNumber();
}

// Where the name of a database that none holds ends: blanks, "$" and the
// punctuation of C but "-", which names take ("Tank-1").
bool endsUnknownName(QChar c)
{
    static const QString punctuation = QStringLiteral(";,(){}[]=<>!&|+*/%^~?:\"'\\$.");
    return c.isSpace() || punctuation.contains(c);
}

// Walks the code of a script or an expression, passing over "//" and
// "/* */" comments and string and character literals: `code` is called at
// each other place and answers how many characters it took there (1 or
// more).
template <typename Code>
void walkCode(const QString &text, Code code)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == u'/' && next == u'/') {
            i = text.indexOf(u'\n', i + 2);
            if (i < 0)
                break;
        } else if (c == u'/' && next == u'*') {
            i = text.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            i += 2;
        } else if (c == u'"' || c == u'\'') {
            // A literal ends at its closing quote, or at the end of its line.
            for (++i; i < n && text.at(i) != c && text.at(i) != u'\n'; ++i) {
                if (text.at(i) == u'\\')
                    ++i;
            }
            ++i;
        } else {
            i += code(i);
        }
    }
}

} // namespace

ReferenceNames ReferenceNames::of(RtdbNameIndex *index)
{
    ReferenceNames names;
    if (!index)
        return names;
    for (const QString &name : index->databaseNames()) {
        if (const QHash<QString, RtdbData *> *variables = index->variables(name))
            names.addDatabase(name, unusualVariableNames(variables->keyBegin(), variables->keyEnd()));
    }
    return names;
}

bool ReferenceNames::holdsOnlyNameCharacters(const QString &name)
{
    return std::all_of(name.cbegin(), name.cend(), isDataNameCharacter);
}

void ReferenceNames::addDatabase(const QString &name, const QStringList &unusualVariables)
{
    // A qualified name ends its database's name at the first full stop.
    if (name.isEmpty() || name.contains(QLatin1Char('.')) || m_databases.contains(name))
        return;
    m_databases.insert(name);
    if (!m_lengths.contains(name.size())) {
        m_lengths.append(name.size());
        std::sort(m_lengths.begin(), m_lengths.end(), std::greater<qsizetype>());
    }
    QStringList unusual = unusualVariables;
    if (unusual.isEmpty())
        return;
    std::sort(unusual.begin(), unusual.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    m_unusualVariables.insert(name, unusual);
}

qsizetype ReferenceNames::variableEnd(QStringView text, qsizetype from, const QString &database) const
{
    const qsizetype n = text.size();
    qsizetype end = from;
    while (end < n && isVariableCharacter(text.at(end)))
        ++end;
    // A variable of the database whose name holds other characters, where
    // it stands whole.
    const auto unusual = m_unusualVariables.constFind(database);
    if (unusual != m_unusualVariables.cend()) {
        for (const QString &variable : unusual.value()) {
            const qsizetype after = from + variable.size();
            if (after > end && text.mid(from).startsWith(variable)
                && (after == n || !isVariableCharacter(text.at(after)))) {
                end = after;
                break;
            }
        }
    }
    return end;
}

qsizetype ReferenceNames::knownReferenceLength(QStringView text, qsizetype from) const
{
    const qsizetype n = text.size();
    // A database's name that a full stop follows; the longest there is.
    for (const qsizetype length : m_lengths) {
        const qsizetype dot = from + length;
        if (dot < n && text.at(dot) == u'.' && m_databases.contains(text.mid(from, length).toString()))
            return variableEnd(text, dot + 1, text.mid(from, length).toString()) - from;
    }
    return 0;
}

qsizetype ReferenceNames::referenceLength(QStringView text, qsizetype from) const
{
    if (const qsizetype known = knownReferenceLength(text, from))
        return known;
    // The name of a database that none holds, up to its full stop; one
    // that begins with punctuation runs on over all but blanks, ";", "$"
    // and quotes.
    const qsizetype n = text.size();
    qsizetype end = from;
    while (end < n && !endsUnknownName(text.at(end)))
        ++end;
    if (end == from) {
        static const QString stops = QStringLiteral(";$\"'\\.");
        while (end < n && !text.at(end).isSpace() && !stops.contains(text.at(end)))
            ++end;
    }
    if (end > from && end < n && text.at(end) == u'.')
        return variableEnd(text, end + 1, QString()) - from;
    // No full stop: a name of one part.
    end = from;
    while (end < n && isVariableCharacter(text.at(end)))
        ++end;
    return end - from;
}

QStringList scriptReferences(const QString &text, const ReferenceNames &names)
{
    QStringList references;
    walkCode(text, [&](qsizetype i) -> qsizetype {
        if (text.at(i) != u'$')
            return 1;
        const qsizetype length = names.referenceLength(text, i + 1);
        if (length > 0)
            references.append(text.mid(i + 1, length));
        return 1 + length;
    });
    return references;
}

QStringList bareReferences(const QString &text, const ReferenceNames &names)
{
    QStringList references;
    walkCode(text, [&](qsizetype i) -> qsizetype {
        const QChar c = text.at(i);
        if (c == u'$')
            return 1 + names.referenceLength(text, i + 1);
        const QChar before = i > 0 ? text.at(i - 1) : QChar();
        if (c.isDigit() || (i > 0 && (before == u'.' || isVariableCharacter(before))))
            return 1;
        const qsizetype length = names.knownReferenceLength(text, i);
        if (length == 0)
            return 1;
        references.append(text.mid(i, length));
        return length;
    });
    return references;
}

} // namespace rtdbreferences
