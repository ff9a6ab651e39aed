#ifndef DEVICEDRIVER_H
#define DEVICEDRIVER_H

#include "zqrun_io.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class DeviceData;

// The designer's copy of one driver record of a driver module. Fields that
// the copy does not set stay null. The name points into the module, which
// stays loaded for as long as the entry exists.
struct DeviceDriverEntry {
    using CheckArea = int (*)(const char *area, const char *address, const char *variable, int access);
    using ParseAddress = int (*)(const char *area, const char *address, int *type, int *element_address);
    using TypeInfo = int (*)(int type, int *data_type, int *size, int *flag_a, int *flag_b);

    int kind = 0;
    int version = 0;
    const char *name = nullptr;
    int (*open_device)(io_device_t *) = nullptr;
    void (*close_device)(io_device_t *) = nullptr;
    int (*reserved_op)(void) = nullptr;
    CheckArea check_area = nullptr;
    TypeInfo get_type_info = nullptr;
    ParseAddress parse_address = nullptr;
    int (*read_data)(io_device_t *, int, int, int, void *) = nullptr;
    int (*write_data)(io_device_t *, int, int, int, const void *) = nullptr;
    // The tenth word of a version-2 record; never called.
    void *extra_op = nullptr;
};

// The driver records of the modules of one directory, in order of discovery:
// modules by file name (ignoring case), records in the order of each
// module's list. Modules that handed out a list stay loaded until the
// process ends; the others are released at once.
class DeviceDriverList
{
public:
    DeviceDriverList();
    ~DeviceDriverList();

    // Tries every plain file of `directory` once; adds to what is listed.
    void scan(const QString &directory);

    // The first entry whose keyword equals `keyword` exactly, or null.
    const DeviceDriverEntry *find(const QString &keyword) const;
    int count() const { return int(m_entries.size()); }
    const DeviceDriverEntry *entryAt(int index) const { return m_entries[size_t(index)].get(); }
    // The keywords of all entries in order; an entry without a name gives
    // an empty text.
    QStringList keywords() const;

    // The process-wide list of the installation's "modules" directory,
    // scanned on its first use (see loadDeviceDrivers()).
    static DeviceDriverList &instance();

private:
    void copyRecords(const io_device_driver *const *records);

    std::vector<std::unique_ptr<DeviceDriverEntry>> m_entries;
    Q_DISABLE_COPY(DeviceDriverList)
};

// Scans the installation's modules directory (installation::
// modulesDirectory()) into the process-wide list, at most once per process
// whatever it finds: the folder the installation names at the first scan is
// the one read.
void loadDeviceDrivers();

// The access code that check_area takes for an access mode row: 1 cyclic
// read, 2 cyclic write, 5 cyclic read and single write, 4 single write, 0
// for any other row.
int deviceAccessCode(int accessMode);

// The driver of one keyword, for one check or grouping run. Its three
// operations are null when no entry has the keyword or the entry lacks them.
//
// Given the kind of the device's link ("serial", "tcpclient", ...), it
// serves only the areas that the driver catalogue offers for the driver on
// that kind of link: where the catalogue's entry lists data types, an item
// of an area type none of them names is refused by checkArea() and
// parseAddress(), and areaInfo() tells nothing of such a type. Area texts
// count by the area type the driver parses them to, so that another
// spelling of an offered area stays accepted. Without a link kind, or
// without a catalogue entry that lists an area of the driver, every area
// of the driver is served.
class DeviceDriver : public QObject
{
    Q_OBJECT
public:
    explicit DeviceDriver(const QString &keyword, const QString &linkKind = QString());

    const DeviceDriverEntry *entry() const { return m_entry; }
    DeviceDriverEntry::CheckArea addressCheckFunction() const;
    DeviceDriverEntry::TypeInfo typeInfoFunction() const;
    DeviceDriverEntry::ParseAddress parseAddressFunction() const;

    // The driver's calls for one device data item, each false also when the
    // driver lacks the operation. Area and address go to the driver in
    // Latin-1, the variable name in UTF-8.
    bool checkArea(const DeviceData &data) const;
    bool parseAddress(const DeviceData &data, int *areaType, int *element) const;
    bool dataType(int areaType, int *dataType) const;
    // The data type id and element size in bytes that the driver gives for
    // an area type.
    bool areaInfo(int areaType, int *dataType, int *size) const;

    // True when the area type is served on the device's link.
    bool servesArea(int areaType) const { return !m_limited || m_offeredAreas.contains(areaType); }

private:
    // The area type the driver gives an area name, whatever the address.
    bool areaTypeOf(const QByteArray &area, int *areaType) const;

    const DeviceDriverEntry *m_entry = nullptr;
    bool m_limited = false;
    QSet<int> m_offeredAreas;
};

#endif // DEVICEDRIVER_H
