/*
 * Loads the driver modules of a directory, copies their records into a list and wraps one record
 * for checks and grouping. loadDeviceDrivers() fills the process-wide list once, and the
 * DeviceDriver constructor calls it before looking up its keyword. With a link kind, the
 * constructor also turns the catalogue's area names into area types by asking the driver itself.
 * From then on checkArea(), parseAddress() and areaInfo() refuse area types outside that set.
 * Entries hold pointers into the modules, so a module whose records were copied must stay loaded.
 */
#include "devicedriver.h"

#include "devicemodel.h"
#include "installationdirectory.h"
#include "systemdeviceinfo.h"
#include "zqrun.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>

#include <climits>
#include <new>

namespace {

// A list that never ends is read no further than this.
constexpr int kMaxRecordsPerModule = 1024;

using GetDriverList = const io_device_driver *const *(*)();

struct ProcessDriverList {
    DeviceDriverList list;
    bool scanned = false;
};

// The list is built on the first call and shared by loadDeviceDrivers() and
// DeviceDriverList::instance().
ProcessDriverList &processDrivers()
{
    static ProcessDriverList drivers;
    return drivers;
}

} // namespace

DeviceDriverList::DeviceDriverList() = default;

DeviceDriverList::~DeviceDriverList() = default;

void DeviceDriverList::scan(const QString &directory)
{
    const QFileInfoList files = QDir(directory).entryInfoList();
    for (const QFileInfo &file : files) {
        if (!file.isFile())
            continue;
        // The loader adds the platform's prefix and suffix to the base name.
        QLibrary library(file.absolutePath() + QLatin1Char('/') + file.baseName());
        if (!library.load())
            continue;
        // A library without this function gives a null pointer. It is then treated like one that
        // hands out no list: nothing was copied from it, so it can be unloaded.
        auto getDriver = reinterpret_cast<GetDriverList>(library.resolve("io_device_get_driver"));
        const io_device_driver *const *records = getDriver ? getDriver() : nullptr;
        if (!records) {
            library.unload();
            continue;
        }
        // The entries point into the module: it stays loaded.
        copyRecords(records);
    }
}

void DeviceDriverList::copyRecords(const io_device_driver *const *records)
{
    // The list ends with a null pointer; the limit stops the loop if that is absent.
    for (int i = 0; i < kMaxRecordsPerModule && records[i]; ++i) {
        const io_device_driver *record = records[i];
        if (record->kind < IO_DEVICE_DRIVER_KIND)
            continue;
        std::unique_ptr<DeviceDriverEntry> entry(new (std::nothrow) DeviceDriverEntry);
        if (!entry)
            continue;
        entry->kind = record->kind;
        entry->version = record->version;
        // A record of another kind or version is still listed, but with kind and version alone,
        // because the meaning of its other fields is not known here. Having no name, it cannot be
        // found by keyword, yet count() includes it.
        if (record->kind == IO_DEVICE_DRIVER_KIND && (record->version == 1 || record->version == 2)) {
            entry->name = record->name;
            entry->open_device = record->open_device;
            entry->close_device = record->close_device;
            entry->reserved_op = record->reserved_op;
            entry->check_area = record->check_area;
            if (record->version == 1) {
                entry->get_type_info = record->get_type_info;
                entry->parse_address = record->parse_address;
                entry->read_data = record->read_data;
                entry->write_data = record->write_data;
            } else {
                // In version 2 this slot does not hold the read function, so it is kept as a plain
                // pointer. The type and address operations stay null, and such a driver can
                // therefore be neither grouped nor checked for clashes.
                entry->extra_op = reinterpret_cast<void *>(record->read_data);
            }
        }
        m_entries.push_back(std::move(entry));
    }
}

const DeviceDriverEntry *DeviceDriverList::find(const QString &keyword) const
{
    for (const auto &entry : m_entries) {
        if (entry->name && QString::fromLatin1(entry->name) == keyword)
            return entry.get();
    }
    return nullptr;
}

QStringList DeviceDriverList::keywords() const
{
    QStringList names;
    // Entries without a name are kept as empty texts, so that positions here match entryAt().
    for (const auto &entry : m_entries)
        names.append(entry->name ? QString::fromLatin1(entry->name) : QString());
    return names;
}

// This does not scan by itself: before loadDeviceDrivers() has run, the list is empty.
DeviceDriverList &DeviceDriverList::instance()
{
    return processDrivers().list;
}

void loadDeviceDrivers()
{
    ProcessDriverList &drivers = processDrivers();
    // scan() appends to the list, so a second run would enter the drivers twice.
    if (drivers.scanned)
        return;
    drivers.scanned = true;
    // The driver modules import the runtime core's services: a use of one
    // keeps the core a dependency of the program, so that they resolve.
    static long (*volatile coreService)(const char *) = &str2long;
    (void)coreService;
    drivers.list.scan(installation::modulesDirectory());
}

int deviceAccessCode(int accessMode)
{
    switch (accessMode) {
    case DataAccessMode::Read:
        return 1;
    case DataAccessMode::Write:
        return 2;
    case DataAccessMode::ReadAndSingleWrite:
        // The code for both is the sum of cyclic read (1) and single write (4).
        return 5;
    case DataAccessMode::SingleWrite:
        return 4;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------

DeviceDriver::DeviceDriver(const QString &keyword, const QString &linkKind)
{
    loadDeviceDrivers();
    m_entry = DeviceDriverList::instance().find(keyword);
    // areaTypeOf() calls parse_address without testing it, so the constructor leaves here when it
    // is null. The driver then stays unlimited.
    if (!m_entry || !m_entry->parse_address || linkKind.isEmpty())
        return;
    const CatalogDriver *listed = SystemDeviceInfo::instance()->findDriver(linkKind, keyword);
    if (!listed || listed->dataTypes.empty())
        return;
    for (const CatalogDataType &type : listed->dataTypes) {
        int areaType = 0;
        // Names the driver does not know are skipped. Several names that lead to one area type
        // count once in the set.
        if (areaTypeOf(type.name.toLatin1(), &areaType))
            m_offeredAreas.insert(areaType);
    }
    // An entry that names no area of the driver tells nothing of it.
    m_limited = !m_offeredAreas.isEmpty();
}

// Needs an entry with a parse_address operation. It does not consult servesArea(), as the
// constructor uses it to build the very set that servesArea() looks in.
bool DeviceDriver::areaTypeOf(const QByteArray &area, int *areaType) const
{
    // A known area name has its type stored before the address is parsed,
    // so a type comes back even when "0" is no address of the area.
    int type = INT_MIN;
    int element = 0;
    const int parsed = m_entry->parse_address(area.constData(), "0", &type, &element);
    // INT_MIN marks a type the driver has not stored. If parsing fails but the type has changed,
    // the area is known and just the address "0" was refused; if it is still INT_MIN, the area is
    // unknown.
    if (!parsed && type == INT_MIN)
        return false;
    *areaType = type;
    return true;
}

DeviceDriverEntry::CheckArea DeviceDriver::addressCheckFunction() const
{
    return m_entry ? m_entry->check_area : nullptr;
}

DeviceDriverEntry::TypeInfo DeviceDriver::typeInfoFunction() const
{
    return m_entry ? m_entry->get_type_info : nullptr;
}

DeviceDriverEntry::ParseAddress DeviceDriver::parseAddressFunction() const
{
    return m_entry ? m_entry->parse_address : nullptr;
}

bool DeviceDriver::checkArea(const DeviceData &data) const
{
    DeviceDriverEntry::CheckArea check = addressCheckFunction();
    if (!check)
        return false;
    // The converted texts are held in variables so that the pointers given to the driver stay
    // valid during the call.
    const QByteArray area = data.type.toLatin1();
    const QByteArray address = data.address.toLatin1();
    const QByteArray variable = data.dataName.toUtf8();
    if (check(area.constData(), address.constData(), variable.constData(), deviceAccessCode(data.mode.index()))
        == 0)
        return false;
    // An area the link does not offer is refused, whatever its address.
    int areaType = 0;
    // The driver has accepted the item; what remains is whether the link offers its area. Without
    // a limit the extra parse is skipped.
    return !m_limited || (areaTypeOf(area, &areaType) && servesArea(areaType));
}

bool DeviceDriver::parseAddress(const DeviceData &data, int *areaType, int *element) const
{
    DeviceDriverEntry::ParseAddress parse = parseAddressFunction();
    if (!parse)
        return false;
    const QByteArray area = data.type.toLatin1();
    const QByteArray address = data.address.toLatin1();
    int type = 0;
    int elementAddress = 0;
    // The results go to local variables first, so the caller's values stay unchanged when the
    // driver fails or the area is not served.
    if (!parse(area.constData(), address.constData(), &type, &elementAddress) || !servesArea(type))
        return false;
    *areaType = type;
    *element = elementAddress;
    return true;
}

bool DeviceDriver::dataType(int areaType, int *dataType) const
{
    int size = 0;
    return areaInfo(areaType, dataType, &size);
}

bool DeviceDriver::areaInfo(int areaType, int *dataType, int *size) const
{
    DeviceDriverEntry::TypeInfo info = typeInfoFunction();
    if (!info || !servesArea(areaType))
        return false;
    // The driver's function fills four values; the two flags are taken to satisfy its signature
    // and then dropped.
    int type = 0, bytes = 0, flagA = 0, flagB = 0;
    if (!info(areaType, &type, &bytes, &flagA, &flagB))
        return false;
    *dataType = type;
    *size = bytes;
    return true;
}
