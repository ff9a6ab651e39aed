/*
 * Sorts device data into groups and then writes group numbers into the items. autoGroup() first
 * places the items through addData(), which asks the driver for area type, address and data type
 * and keeps the entries of a group ordered by address. numberGroups() then walks the groups in the
 * order they were created and starts a new number wherever a span is used up. The numbering relies
 * on that ordering, so it has to come after the placing.
 */
#include "deviceautogroup.h"

#include "devicemodel.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstdint>

DeviceAutoGroup::DeviceAutoGroup(const QString &driverName, QList<DeviceData *> *items, int digitalMaxRange,
                                 int analogMaxRange, bool includeDisabledData, const QString &linkKind)
    : m_driver(driverName, linkKind)
    , m_items(items)
    , m_digitalMaxRange(digitalMaxRange)
    , m_analogMaxRange(analogMaxRange)
    , m_includeDisabledData(includeDisabledData)
{
}

DeviceAutoGroup::~DeviceAutoGroup() = default;

bool DeviceAutoGroup::autoGroup()
{
    // Both operations are needed to place an item. The test comes before any item is touched, so a
    // refusal leaves the group texts as they were.
    if (!m_driver.typeInfoFunction() || !m_driver.parseAddressFunction()) {
        m_errorString = QCoreApplication::translate("DeviceAutoGroup", "The datas no need group in this device!");
        return false;
    }
    if (m_items) {
        // The result is not looked at: an item that cannot be placed joins no group and keeps its
        // old group text.
        for (DeviceData *item : *m_items)
            addData(item);
    }
    numberGroups();
    return true;
}

int DeviceAutoGroup::addData(DeviceData *item)
{
    int areaType = 0;
    int address = 0;
    if (!m_driver.parseAddress(*item, &areaType, &address))
        return -1;
    int dataType = 0;
    if (!m_driver.dataType(areaType, &dataType))
        return -2;
    const int access = accessClass(item->mode.index());
    if (access < 0)
        return -3;
    // A disabled item is set aside unless disabled data are included. It gets no number and does
    // not affect where spans begin.
    const bool setAside = !item->enable && !m_includeDisabledData;
    Group *group = findGroup(areaType, access, dataType, setAside);
    group->entries.insert(group->entries.begin() + std::ptrdiff_t(insertPosition(*group, address, setAside)),
                          Entry{ item, address });
    return 0;
}

int DeviceAutoGroup::accessClass(int accessMode)
{
    switch (accessMode) {
    case DataAccessMode::Read:
    case DataAccessMode::ReadAndSingleWrite:
        return 0;
    case DataAccessMode::Write:
        return 1;
    case DataAccessMode::SingleWrite:
        return 2;
    default:
        return -1;
    }
}

DeviceAutoGroup::Group *DeviceAutoGroup::findGroup(int areaType, int accessClass, int dataType, bool setAside)
{
    // All items set aside share one group, whatever their area. The data type is not compared
    // because the driver derives it from the area type.
    for (const auto &group : m_groups) {
        if (setAside ? group->setAside
                     : (!group->setAside && group->areaType == areaType && group->accessClass == accessClass))
            return group.get();
    }
    // The groups are held by pointer, so a pointer returned earlier stays valid when the vector
    // grows.
    m_groups.push_back(std::make_unique<Group>(Group{ areaType, accessClass, dataType, setAside, {} }));
    return m_groups.back().get();
}

size_t DeviceAutoGroup::insertPosition(const Group &group, int address, bool setAside)
{
    // The order among items set aside does not matter, since numberGroups() skips their group.
    if (setAside)
        return 0;
    // Before the first entry with a greater address: equal addresses keep
    // their list order.
    const auto position = std::upper_bound(group.entries.begin(), group.entries.end(), address,
                                           [](int value, const Entry &entry) { return value < entry.address; });
    return size_t(position - group.entries.begin());
}

int DeviceAutoGroup::groupSpan(int dataType) const
{
    int span = 1;
    switch (dataType) {
    case 1:
        span = m_digitalMaxRange;
        break;
    case 2:
    case 3:
        // The analog limit is scaled by data type: a limit of 100 gives spans of 200, 100, 50 and
        // 25 in the cases from here down.
        span = m_analogMaxRange * 2;
        break;
    case 4:
    case 5:
        span = m_analogMaxRange;
        break;
    case 6:
    case 7:
    case 9:
        span = m_analogMaxRange / 2;
        break;
    case 10:
        span = m_analogMaxRange / 4;
        break;
    default:
        span = 1;
        break;
    }
    // Division can round down to 0, as 3 / 4 does. A span of 0 would split at every entry, and a
    // negative one would turn into a huge unsigned value and not split as intended.
    return span <= 0 ? 1 : span;
}

void DeviceAutoGroup::numberGroups()
{
    long long number = -1;
    for (const auto &group : m_groups) {
        if (group->setAside || group->entries.empty())
            continue;
        const uint32_t span = uint32_t(groupSpan(group->dataType));
        ++number;
        uint32_t start = uint32_t(group->entries.front().address);
        for (const Entry &entry : group->entries) {
            const uint32_t address = uint32_t(entry.address);
            // With span 100, the addresses 0, 99, 100 and 250 get the numbers 0, 0, 1 and 2: 100
            // opens a new span, and 250 is 150 past it. The next group starts at 3. Entries
            // ascend, so the unsigned difference is the true distance even when the first address
            // is negative.
            if (address - start >= span) {
                ++number;
                start = address;
            }
            entry.item->group = QString::number(number);
        }
    }
}
