// Every driver's address check and address parser, as the designer calls
// them for a device variable and the driver for a read: the driver modules
// (DRIVER_MODULES, file names separated by commas, in the modules folder)
// are loaded through the runtime-core stand-in, and each input is one area
// name, address text and variable name with an access code, given to one
// driver.
//
// Besides the sanitizers, the check and the parser must agree: an address
// the check accepts (for any access) is one the parser accepts, and one
// the parser accepts passes the check for reading (access code 1), so that
// the designer accepts exactly the bindings the driver can serve.
//
// Input: driver selector (a byte, or 0xff and the driver's keyword), access
// code, then the area name, the address and the variable name, each ended
// by a zero byte (the last by the input's end).
#include "fuzz_drivers.h"
#include "fuzz_support.h"
#include "zqrun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<const io_device_driver *> g_drivers;

void load(const std::string &file)
{
    for (const io_device_driver *const *d = fuzz::loadDriverModule(std::string(PF_MODULES_DIR) + "/" + file); *d; ++d)
        if ((*d)->check_area && (*d)->parse_address)
            g_drivers.push_back(*d);
}

// The next text of the input: up to a zero byte (taken) or the end.
std::string takeText(const uint8_t *&data, size_t &size)
{
    const void *end = std::memchr(data, 0, size);
    const size_t n = end ? size_t(static_cast<const uint8_t *>(end) - data) : size;
    std::string text(reinterpret_cast<const char *>(data), n);
    const size_t taken = end ? n + 1 : n;
    data += taken;
    size -= taken;
    return text;
}

[[noreturn]] void disagree(const io_device_driver *driver, const std::string &area, const std::string &address,
                           int access, int checked, int parsed)
{
    std::fprintf(stderr, "%s: check_area(\"%s\", \"%s\", access %d) gives %d, parse_address gives %d\n",
                 driver->name, area.c_str(), address.c_str(), access, checked, parsed);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zq_debug_set_port(0);
    std::string modules = DRIVER_MODULES;
    size_t start = 0;
    while (start <= modules.size()) {
        const size_t end = modules.find(',', start);
        const std::string file = modules.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!file.empty())
            load(file);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (g_drivers.empty()) {
        std::fprintf(stderr, "no driver records\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Selector byte 0xff names the driver by its keyword (a text ended by a
    // zero byte), so that a saved input keeps its driver.
    const uint8_t selector = fuzz::takeByte(data, size);
    const io_device_driver *driver = nullptr;
    if (selector == 0xff) {
        const std::string keyword = takeText(data, size);
        for (const io_device_driver *d : g_drivers)
            if (keyword == d->name)
                driver = d;
        if (!driver)
            return 0;
    } else {
        driver = g_drivers[selector % g_drivers.size()];
    }
    static const int kAccess[] = {1, 2, 4, 5, 0};
    const int access = kAccess[fuzz::takeByte(data, size) % (sizeof kAccess / sizeof kAccess[0])];
    const std::string area = takeText(data, size);
    const std::string address = takeText(data, size);
    const std::string variable = takeText(data, size);

    int type = -1, element = -1;
    const int parsed = driver->parse_address(area.c_str(), address.c_str(), &type, &element);
    const int checked = driver->check_area(area.c_str(), address.c_str(), variable.c_str(), access);
    if (parsed != 0 && parsed != 1)
        disagree(driver, area, address, access, checked, parsed);
    if (checked != 0 && parsed != 1)
        disagree(driver, area, address, access, checked, parsed);
    if (parsed == 1 && access != 1) {
        const int forReading = driver->check_area(area.c_str(), address.c_str(), variable.c_str(), 1);
        if (forReading == 0)
            disagree(driver, area, address, 1, forReading, parsed);
    } else if (parsed == 1 && checked == 0) {
        disagree(driver, area, address, access, checked, parsed);
    }
    // A binding without an address text.
    if (driver->check_area(area.c_str(), nullptr, variable.c_str(), access) != 0)
        disagree(driver, area, "(none)", access, 1, 0);
    return 0;
}
