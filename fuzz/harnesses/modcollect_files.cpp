// The module collector's inputs: "device.bin" (MODCOLLECT_DEVICE_BIN),
// "widgetfile.bin" (MODCOLLECT_WIDGET_FILE), the driver catalogue
// "iodevdrv.xml" (MODCOLLECT_DRIVERS) or the widget catalogue
// "hmiwidgetclass.xml" (MODCOLLECT_WIDGETS), with the look-ups that follow.
#include "fuzz_support.h"
#include "modcollect.h"

// Runs one reader per build, picked by the preprocessor, on arbitrary bytes. Each input goes
// through a scratch file because the readers take a path, and the parsed result is walked only
// when the reader returns true. The look-ups' answers are discarded, so a run shows only crashes
// and sanitizer reports, not wrong answers.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace modcollect;
#if defined(MODCOLLECT_DEVICE_BIN)
    // Declared per input, so nothing parsed from one input reaches the next.
    DeviceFile file;
    if (readDeviceFile(fuzz::writeScratch("device.bin", data, size), file))
        for (const Link &link : file.links)
            for (const Device &device : link.devices)
                (void)isPlainFileName(device.driver);
#elif defined(MODCOLLECT_WIDGET_FILE)
    std::vector<Window> windows;
    int version = 0;
    if (readWidgetFile(fuzz::writeScratch("widgetfile.bin", data, size), windows, &version))
        for (const Window &window : windows)
            for (const Widget &widget : window.widgets)
                (void)isPlainFileName(widget.className);
#elif defined(MODCOLLECT_DRIVERS)
    // Each driver is looked up under the link key that listed it, so absent names are not tried
    // here.
    DriverCatalogue catalogue;
    if (readDriverCatalogue(fuzz::writeScratch("iodevdrv.xml", data, size), catalogue))
        for (const auto &link : catalogue)
            for (const DriverEntry &entry : link.second)
                (void)driverModule(catalogue, link.first, entry.driver);
#elif defined(MODCOLLECT_WIDGETS)
    WidgetCatalogue catalogue;
    if (readWidgetCatalogue(fuzz::writeScratch("hmiwidgetclass.xml", data, size), catalogue))
        for (const auto &entry : catalogue)
            (void)widgetModule(catalogue, entry.first);
#else
#error "which file?"
#endif
    // A rejected file also ends in 0: refusal is a normal outcome, and libFuzzer may still keep
    // the input in its corpus.
    return 0;
}
