// A driver module for the driver list's tests, built in variants:
// FAKE_RECORDS    the module lists the records of the scan tests
// FAKE_DUPLICATE  the module lists one record "dupdrv" whose area "W" has
//                 the data type FAKE_DUPLICATE
// FAKE_NULL_LIST  io_device_get_driver answers null
// none of them    a plain library without io_device_get_driver
#include "zqrun_io.h"

#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(FAKE_RECORDS) || defined(FAKE_DUPLICATE)
namespace {

int checkArea(const char *area, const char *address, const char *, int)
{
    return area && address && std::strcmp(area, "W") == 0 ? 1 : 0;
}

int parseAddress(const char *area, const char *, int *type, int *element)
{
    if (!area || std::strcmp(area, "W") != 0)
        return 0;
    *type = 1;
    *element = 0;
    return 1;
}

template <int DataType>
int typeInfo(int type, int *dataType, int *size, int *flagA, int *flagB)
{
    if (type != 1)
        return 0;
    *dataType = DataType;
    *size = 2;
    *flagA = 1;
    *flagB = 1;
    return 1;
}

int reserved()
{
    return 0;
}

io_device_driver record(int kind, int version, const char *name, int dataTypeVariant)
{
    io_device_driver driver = {};
    driver.kind = kind;
    driver.version = version;
    driver.name = name;
    driver.reserved_op = reserved;
    driver.check_area = checkArea;
    driver.parse_address = parseAddress;
    driver.get_type_info = dataTypeVariant == 7 ? typeInfo<7> : typeInfo<5>;
    return driver;
}

} // namespace
#endif

#if defined(FAKE_RECORDS)
namespace {
const io_device_driver kKind9 = record(9, 1, "kind9drv", 5);
const io_device_driver kFirst = record(10, 1, "fakedrv", 5);
const io_device_driver kVersion2 = record(10, 2, "fakev2", 5);
const io_device_driver kKind11 = record(11, 1, "kind11drv", 5);
const io_device_driver kVersion3 = record(10, 3, "v3drv", 5);
const io_device_driver kSecond = record(10, 1, "fakedrv", 7);
const io_device_driver *const kList[] = {&kKind9, &kFirst, &kVersion2, &kKind11, &kVersion3, &kSecond, nullptr};
} // namespace
FAKE_EXPORT const io_device_driver *const *io_device_get_driver(void) { return kList; }
#elif defined(FAKE_DUPLICATE)
namespace {
const io_device_driver kDuplicate = record(10, 1, "dupdrv", FAKE_DUPLICATE);
const io_device_driver *const kList[] = {&kDuplicate, nullptr};
} // namespace
FAKE_EXPORT const io_device_driver *const *io_device_get_driver(void) { return kList; }
#elif defined(FAKE_NULL_LIST)
FAKE_EXPORT const io_device_driver *const *io_device_get_driver(void) { return nullptr; }
#else
FAKE_EXPORT int fake_library_function(void) { return 1; }
#endif
