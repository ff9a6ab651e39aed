#ifndef DEVICEAUTOGROUP_H
#define DEVICEAUTOGROUP_H

#include "devicedriver.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <vector>

class DeviceData;

// Numbers the group texts of one device's data: items of the same area
// type and access class whose element addresses lie within one span of the
// first item of their group share a number; numbers run from 0 over the
// whole device. The device's driver parses the addresses and tells each
// area's data type, which chooses the span.
class DeviceAutoGroup
{
public:
    // `linkKind`: as for the device data check, the areas the driver
    // catalogue offers on the device's kind of link (DeviceDriver).
    DeviceAutoGroup(const QString &driverName, QList<DeviceData *> *items, int digitalMaxRange,
                    int analogMaxRange, bool includeDisabledData, const QString &linkKind = QString());
    ~DeviceAutoGroup();

    // True when the items were grouped (their group texts rewritten); false
    // with errorString() set when the driver cannot group.
    bool autoGroup();
    QString errorString() const { return m_errorString; }

    // 0 placed; -1 the address does not parse; -2 no type information for
    // the area; -3 the access mode has no access class.
    int addData(DeviceData *item);

    // 0 cyclic read (also with single write), 1 cyclic write, 2 single
    // write; -1 for any other access mode row.
    static int accessClass(int accessMode);
    // The span of a data type (real-time database type ids), never below 1.
    int groupSpan(int dataType) const;

private:
    struct Entry {
        DeviceData *item;
        int address;
    };
    struct Group {
        int areaType;
        int accessClass;
        int dataType;
        bool setAside;
        std::vector<Entry> entries;
    };

    Group *findGroup(int areaType, int accessClass, int dataType, bool setAside);
    static size_t insertPosition(const Group &group, int address, bool setAside);
    void numberGroups();

    DeviceDriver m_driver;
    QList<DeviceData *> *m_items;
    std::vector<std::unique_ptr<Group>> m_groups;
    int m_digitalMaxRange;
    int m_analogMaxRange;
    bool m_includeDisabledData;
    QString m_errorString;
};

#endif // DEVICEAUTOGROUP_H
