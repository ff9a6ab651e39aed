/*
 * Keeps a row, its display text and its value text in step by finding a row in one of two parallel
 * lists and reading the same position of the other. The setters reach the lists through the
 * virtual displayList() and valueList(), which the templates in the header route to the static
 * displays() and values() of each kind. These static lists are built at first call and then
 * shared. Translated kinds build their display and source lists from one array, so a row means the
 * same entry in both.
 */
#include "comboboxdataobject.h"

#include <QtCore/QCoreApplication>

namespace {

// Row order is the contract with values(): row 1, "Odd", is stored as "1". The macro only marks
// the text for translation, so its context must equal the one passed to translatedList(), or the
// lookup finds nothing and the source text is shown.
const char *const kParitySources[] = { QT_TRANSLATE_NOOP("SerialParity", "None"),
                                       QT_TRANSLATE_NOOP("SerialParity", "Odd"),
                                       QT_TRANSLATE_NOOP("SerialParity", "Even") };
const char *const kRedundancySources[] = { QT_TRANSLATE_NOOP("RedundantType", "Master Link"),
                                           QT_TRANSLATE_NOOP("RedundantType", "Slave Link") };
// The rows follow both DataAccessMode::Mode and DataAccessMode::values(), so reorder all three
// together.
const char *const kAccessModeSources[] = {
    QT_TRANSLATE_NOOP("DataAccessMode", "Cycle Read"),
    QT_TRANSLATE_NOOP("DataAccessMode", "Cycle Write"),
    QT_TRANSLATE_NOOP("DataAccessMode", "Cycle Read and Single Write"),
    QT_TRANSLATE_NOOP("DataAccessMode", "Single Write"),
};

template <size_t N>
QStringList sourceList(const char *const (&texts)[N])
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

// The display list of a translated kind, translated once, at its first use.
template <size_t N>
QStringList translatedList(const char *context, const char *const (&texts)[N])
{
    QStringList list;
    for (const char *text : texts)
        list.append(QCoreApplication::translate(context, text));
    return list;
}

} // namespace

ComboBoxDataObject::ComboBoxDataObject(QObject *parent)
    : QObject(parent)
{
}

void ComboBoxDataObject::initRow(int row)
{
    // The row is not checked: one outside the list would be kept with two empty texts. The virtual
    // calls work here because the ComboBoxDataKind constructor makes the call, when its overrides
    // are already in place; from the base constructor they would be pure. For SerialBaud, row 6
    // gives "9600".
    m_index = row;
    m_display = displayList().value(row);
    m_value = valueList().value(row);
}

void ComboBoxDataObject::setByValue(const QString &text)
{
    const int row = valueList().indexOf(text);
    if (row < 0)
        return;
    m_index = row;
    m_value = text;
    m_display = displayList().value(row);
}

void ComboBoxDataObject::setByDisplay(const QString &text)
{
    // The search covers the translated texts, so a source text such as "Odd" matches only if its
    // translation reads the same.
    const int row = displayList().indexOf(text);
    if (row < 0)
        return;
    m_index = row;
    m_display = text;
    m_value = valueList().value(row);
}

void ComboBoxDataObject::setByIndex(int row)
{
    // This also turns away the -1 that a failed indexOf() passes on from setBySourceDisplay().
    if (row < 0 || row >= valueList().size())
        return;
    m_index = row;
    m_display = displayList().value(row);
    m_value = valueList().value(row);
}

void ComboBoxDataObject::setBySourceDisplay(const QString &text)
{
    setByIndex(sourceDisplayList().indexOf(text));
}

// ---------------------------------------------------------------------------


const QStringList &SerialPort::displays()
{
    static const QStringList list = { QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                      QStringLiteral("COM4"), QStringLiteral("COM5") };
    return list;
}


const QStringList &SerialBaud::displays()
{
    static const QStringList list = { QStringLiteral("110"),   QStringLiteral("300"),   QStringLiteral("600"),
                                      QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
                                      QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200") };
    return list;
}


const QStringList &SerialDatabit::displays()
{
    static const QStringList list = { QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                      QStringLiteral("8") };
    return list;
}


const QStringList &SerialStopbit::displays()
{
    static const QStringList list = { QStringLiteral("1"), QStringLiteral("2") };
    return list;
}


const QStringList &SerialParity::displays()
{
    // The language is fixed at the first call, which constructing the first object already makes
    // through initRow(). Translators must be installed before that.
    static const QStringList list = translatedList("SerialParity", kParitySources);
    return list;
}

const QStringList &SerialParity::values()
{
    static const QStringList list = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };
    return list;
}

QStringList SerialParity::sourceDisplays()
{
    return sourceList(kParitySources);
}


const QStringList &RedundantType::displays()
{
    static const QStringList list = translatedList("RedundantType", kRedundancySources);
    return list;
}

const QStringList &RedundantType::values()
{
    static const QStringList list = { QStringLiteral("master"), QStringLiteral("slave") };
    return list;
}

QStringList RedundantType::sourceDisplays()
{
    return sourceList(kRedundancySources);
}


const QStringList &DataAccessMode::displays()
{
    static const QStringList list = translatedList("DataAccessMode", kAccessModeSources);
    return list;
}

const QStringList &DataAccessMode::values()
{
    // Stored texts, matched by position: row 2 is ReadAndSingleWrite and "hmireadwrite".
    static const QStringList list = { QStringLiteral("read"), QStringLiteral("write"),
                                      QStringLiteral("hmireadwrite"), QStringLiteral("hmiwrite") };
    return list;
}

QStringList DataAccessMode::sourceDisplays()
{
    return sourceList(kAccessModeSources);
}
