#ifndef RTDBREFERENCES_H
#define RTDBREFERENCES_H

// The reader of the variables that scripts and expressions name: "$" and a
// qualified name, and the same name written without its "$" (a slip the
// panel never reads as a variable). The check before a package and the
// binding dialogs (through the real-time database manager) read with it.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

class RtdbNameIndex;

namespace rtdbreferences {

// What the "$" reader knows of the names a reference may run over: the
// databases' names (those a qualified name can reach, without a full stop)
// and, for each database, its variables' names that hold characters beyond
// a variable name's rule.
class ReferenceNames
{
public:
    // The databases the index searches, with their variables.
    static ReferenceNames of(RtdbNameIndex *index);

    // The database and those of its variables' names that hold characters
    // beyond a variable name's rule (unusualVariableNames()).
    void addDatabase(const QString &name, const QStringList &unusualVariables);
    template <typename Iterator>
    static QStringList unusualVariableNames(Iterator begin, Iterator end)
    {
        QStringList unusual;
        for (Iterator it = begin; it != end; ++it) {
            if (!it->isEmpty() && !holdsOnlyNameCharacters(*it))
                unusual.append(*it);
        }
        return unusual;
    }
    static bool holdsOnlyNameCharacters(const QString &name);

    // The length of the reference that starts at `from` (just behind a
    // "$"); 0 when no name follows.
    qsizetype referenceLength(QStringView text, qsizetype from) const;
    // The length of the qualified name of a database it knows that starts
    // at `from`; 0 when none does.
    qsizetype knownReferenceLength(QStringView text, qsizetype from) const;
    // The databases' names it knows.
    QStringList databases() const { return m_databases.values(); }

private:
    qsizetype variableEnd(QStringView text, qsizetype from, const QString &database) const;

    QSet<QString> m_databases;
    QList<qsizetype> m_lengths; // of the databases' names, longest first
    // Longest first.
    QHash<QString, QStringList> m_unusualVariables;
};

// The qualified names of the "$" references in a script or an expression,
// in order of appearance (repeats included), without those inside "//" and
// "/* */" comments and string and character literals.
//
// A database's name may hold any character, and the event editor inserts
// "$" and the picked name as they are: what a reference is, the databases'
// names decide. Behind a "$" stands the longest name of a database that a
// full stop follows; behind that full stop the variable's name, which runs
// over the characters of a variable name's rule (ASCII letters, digits,
// "_", "." and the CJK ideographs U+4E00 to U+9FA5) and the letters and
// digits of any other script, or over the whole name of a variable of that
// database that holds other characters. So "$Tank-1.level+1" names
// "Tank-1.level" where there is a database "Tank-1", and the operator
// behind a name is never part of it. A name of no database runs up to its
// first full stop, over every character but blanks, "$" and the
// punctuation of C other than "-" (a name that begins with punctuation
// over all but blanks, ";", "$" and quotes); where no full stop ends it, the
// reference is the run of a variable name's characters, as a name of one
// part. A database whose name holds a full stop is never reached: a
// qualified name ends its database's name at the first full stop.
QStringList scriptReferences(const QString &text, const ReferenceNames &names = ReferenceNames());

// The qualified names written without "$" in the same places: the name of
// one of the databases `names` knows that a full stop follows, with the
// variable's name behind it read as in a "$" reference, where a name
// begins (not behind "$", a full stop or a character of a variable's name,
// so not inside "s.plant.level" or "myplant.level") and outside "$"
// references. A database's name that begins with a digit is not read so:
// a number begins there ("1.5").
QStringList bareReferences(const QString &text, const ReferenceNames &names);

} // namespace rtdbreferences

#endif // RTDBREFERENCES_H
