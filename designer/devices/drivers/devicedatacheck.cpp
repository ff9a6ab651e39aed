/*
 * Judges device data in two passes over the rows. The first looks for empty fields; the second,
 * run when the driver offers its three address operations, asks the driver about the binding,
 * compares value types and looks for clashes through two hash tables that fill up row by row. The
 * helpers write the fault text into m_message, and check() decides whether the fault counts and
 * ends the run. Because the first pass finishes before the second starts, an empty field in a late
 * row is reported ahead of a bad address in an early one.
 */
#include "devicedatacheck.h"

#include "devicedriver.h"
#include "devicemodel.h"
#include "devicesupport.h"

namespace {

// What a real-time variable or a controller area holds.
enum class ValueKind { None, Bit, Integer, Real };

// The size is in bytes.
struct ValueShape {
    ValueKind kind = ValueKind::None;
    int size = 0;
};

// The shape of a variable type keyword; texts and arrays have none.
ValueShape variableShape(const QString &keyword)
{
    // Signed and unsigned keywords have the same shape, so checkType() treats a short and a ushort
    // alike.
    static const struct {
        const char *keyword;
        ValueKind kind;
        int size;
    } shapes[] = {
        { "bit", ValueKind::Bit, 1 },       { "char", ValueKind::Integer, 1 },  { "uchar", ValueKind::Integer, 1 },
        { "short", ValueKind::Integer, 2 }, { "ushort", ValueKind::Integer, 2 }, { "long", ValueKind::Integer, 4 },
        { "ulong", ValueKind::Integer, 4 }, { "float", ValueKind::Real, 4 },     { "double", ValueKind::Real, 8 },
    };
    for (const auto &shape : shapes) {
        if (keyword == QLatin1String(shape.keyword))
            return { shape.kind, shape.size };
    }
    return {};
}

// The kind of a real-time database type id as drivers report it.
ValueKind areaKind(int dataType)
{
    // An id outside this list, such as 8, gives None, and checkType() then lets the item pass
    // untested.
    switch (dataType) {
    case 1:
        return ValueKind::Bit;
    case 2: case 3: case 4: case 5: case 6: case 7:
        return ValueKind::Integer;
    case 9: case 10:
        return ValueKind::Real;
    default:
        return ValueKind::None;
    }
}

QString areaText(ValueKind kind, int size)
{
    // A size of 2 gives "16-bit integer". The last branch stands for Real, as checkType() returns
    // before it would ask for the text of None.
    switch (kind) {
    case ValueKind::Bit:
        return DeviceDataCheck::tr("bit");
    case ValueKind::Integer:
        return DeviceDataCheck::tr("%1-bit integer").arg(size * 8);
    default:
        return DeviceDataCheck::tr("%1-bit floating-point").arg(size * 8);
    }
}

} // namespace

DeviceDataCheck::DeviceDataCheck(const QString &driverName, QList<DeviceData *> *items, const QString &linkKind)
    : m_driverName(driverName)
    , m_linkKind(linkKind)
    , m_items(items)
{
}

DeviceDataCheck::~DeviceDataCheck() = default;

bool DeviceDataCheck::check(bool groupOptional, const QSet<int> *judged)
{
    if (!m_items)
        return true;
    // Without a set of judged rows, all rows count.
    const auto counts = [judged](int row) { return !judged || judged->contains(row); };
    const auto fail = [this](int row) {
        m_errorRow = row;
        return false;
    };
    // Rows that are not judged and break a rule by themselves.
    QSet<int> passedOver;
    for (int row = 0; row < m_items->size(); ++row) {
        if (checkFields(*m_items->at(row), groupOptional))
            continue;
        if (counts(row))
            return fail(row);
        // The row is left out of the second pass. Otherwise two unjudged rows with empty variable
        // names could be taken for a clash over the same variable.
        passedOver.insert(row);
    }
    const DeviceDriver driver(m_driverName, m_linkKind);
    // Without these operations there is nothing to compare addresses with, so filled-in fields are
    // enough.
    if (!driver.addressCheckFunction() || !driver.typeInfoFunction() || !driver.parseAddressFunction())
        return true;
    for (int row = 0; row < m_items->size(); ++row) {
        if (passedOver.contains(row))
            continue;
        DeviceData *item = m_items->at(row);
        int areaType = 0;
        int element = 0;
        if (!driver.checkArea(*item) || !driver.parseAddress(*item, &areaType, &element)) {
            m_message = tr("Invalid device data, please check!\n\nData name: %1%2, Realtime database name: %3, Access mode: %4")
                                .arg(item->type, item->address, item->dataName, item->mode.displayText());
            if (counts(row))
                return fail(row);
            // No area type and element are known for this row, so it cannot enter the clash
            // tables.
            continue;
        }
        if (!checkType(driver, *item, areaType, row) && counts(row))
            return fail(row);
        int clash = -1;
        // Single writes are not compared with anything. An item with cyclic read and single write
        // counts as a read.
        switch (item->mode.index()) {
        case DataAccessMode::Read:
        case DataAccessMode::ReadAndSingleWrite:
            clash = checkRead(row, ElementKey(areaType, element));
            break;
        case DataAccessMode::Write:
            clash = checkWrite(row, ElementKey(areaType, element));
            break;
        default:
            break;
        }
        // A clash is found at the later row, but the earlier one may be the judged one. If just
        // row 2 is judged and row 7 reads the same variable from another address, the clash turns
        // up at row 7 and errorRow() becomes 2.
        if (clash >= 0 && (counts(row) || counts(clash)))
            return fail(counts(row) ? row : clash);
    }
    // Faults of rows that did not count may have left a text behind.
    m_message.clear();
    return true;
}

bool DeviceDataCheck::checkFields(const DeviceData &item, bool groupOptional)
{
    // The tests run in this order and the first empty field sets the message, so an item lacking
    // both type and address is reported for its type.
    if (item.type.isEmpty())
        m_message = tr("Data type can not be empty!");
    else if (item.address.isEmpty())
        m_message = tr("Data address can not be empty!");
    else if (item.group.isEmpty() && !groupOptional)
        m_message = tr("Data group can not be empty!");
    else if (item.dataName.isEmpty())
        m_message = tr("Realtime data name can not be empty!");
    else
        return true;
    return false;
}

bool DeviceDataCheck::checkType(const DeviceDriver &driver, const DeviceData &item, int areaType, int row)
{
    int dataType = 0;
    int size = 0;
    // An area the driver tells nothing about is not tested, rather than refused.
    if (!driver.areaInfo(areaType, &dataType, &size))
        return true;
    const ValueKind area = areaKind(dataType);
    const QString keyword = devicesupport::rtdbDataType(item.dataName);
    const ValueShape variable = variableShape(keyword);
    if (area == ValueKind::None || variable.kind == ValueKind::None)
        return true;
    // For bits the kind alone decides. Otherwise the size must match too: a ushort (integer, 2
    // bytes) fits an integer area of size 2 but not one of size 4, and a float does not fit an
    // integer area of size 4.
    if (variable.kind == area && (area == ValueKind::Bit || variable.size == size))
        return true;
    // Rows count from 0 inside and from 1 in the message. The texts are filled in by one arg()
    // call, so a percent sign in a name is not taken for a placeholder.
    m_message = tr("Data type mismatch in row %1, please check!\n\nData name: %2%3 holds %4 values, "
                   "Realtime database name: %5 is of type %6")
                        .arg(QString::number(row + 1), item.type, item.address, areaText(area, size),
                             item.dataName, keyword);
    return false;
}

// Reads are keyed by variable: two variables may read one element, but one variable may not be
// read twice. The same element again is a duplicate, another element a conflict. The first row
// keeps its place in the table, so later rows are compared with it.
int DeviceDataCheck::checkRead(int row, ElementKey key)
{
    DeviceData *item = m_items->at(row);
    const auto listed = m_reads.constFind(item->dataName);
    if (listed == m_reads.constEnd()) {
        m_reads.insert(item->dataName, qMakePair(row, key));
        return -1;
    }
    const DeviceData &earlier = *m_items->at(listed->first);
    if (listed->second == key)
        setDuplicate(*item, earlier);
    else
        setConflict(*item, earlier);
    return listed->first;
}

// Writes are keyed by element, the reverse of checkRead(): one variable may be written to several
// elements, but an element takes one writing item. The same variable again is a duplicate, another
// variable a conflict.
int DeviceDataCheck::checkWrite(int row, ElementKey key)
{
    DeviceData *item = m_items->at(row);
    const auto listed = m_writes.constFind(key);
    if (listed == m_writes.constEnd()) {
        m_writes.insert(key, row);
        return -1;
    }
    const DeviceData &earlier = *m_items->at(*listed);
    if (earlier.dataName == item->dataName)
        setDuplicate(*item, earlier);
    else
        setConflict(*item, earlier);
    return *listed;
}

// The joined text is for messages. It cannot serve as a key, since type "D1" with address "23" and
// type "D12" with address "3" both give "D123".
QString DeviceDataCheck::keyText(const DeviceData &item)
{
    return item.type + item.address;
}

void DeviceDataCheck::setDuplicate(const DeviceData &item, const DeviceData &listed)
{
    m_message = tr("Device data duplicate, please check!\n\nData name: %1, Realtime database name: %2, Access mode: %3")
                        .arg(keyText(item), item.dataName, listed.mode.displayText());
}

void DeviceDataCheck::setConflict(const DeviceData &item, const DeviceData &listed)
{
    m_message = tr("Device data conflict, please check!\n\nData name: %1, Realtime database name: %2, Access mode: %3\n And \nData name: %4, Realtime database name: %5, Access mode: %6\nConflict")
                        .arg(keyText(item), item.dataName, item.mode.displayText(), keyText(listed),
                             listed.dataName, listed.mode.displayText());
}
