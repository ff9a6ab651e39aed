// Loading a driver module as the runtime core loads it, for the harnesses
// of the drivers.
#ifndef FUZZ_DRIVERS_H
#define FUZZ_DRIVERS_H

#include "zqrun.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace fuzz {

// Loads the module at path through the runtime-core stand-in (module_init
// included) and returns its list of driver records; ends the program when
// the module does not load or lists no record.
inline const io_device_driver *const *loadDriverModule(const std::string &path)
{
    int init = 0;
    void *module = zq_module_load(path.c_str(), &init);
    if (!module) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), zq_module_error());
        std::abort();
    }
    using ListFn = const io_device_driver *const *(*)(void);
    auto list = reinterpret_cast<ListFn>(dlsym(module, "io_device_get_driver"));
    if (!list || !list() || !list()[0]) {
        std::fprintf(stderr, "%s has no driver record\n", path.c_str());
        std::abort();
    }
    return list();
}

} // namespace fuzz

#endif
