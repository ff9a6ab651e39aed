// Module collector: finds the panel modules a project needs (the driver of
// every configured device, the module of every widget class on the system
// windows and the project's screens) and copies them from the installation
// into the project's download folder.
#ifndef MODCOLLECT_H
#define MODCOLLECT_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace modcollect {

// Longest path, with its NUL, that the collector builds.
constexpr size_t kMaxPath = 260;

// "device.bin": links, their devices and the devices' variables. Every list
// holds its entries newest first, as the collector walks them.
struct Variable {
    std::string name;
    std::string text;
    uint8_t flag = 0;
    int32_t number = 0; // version 14: a 32-bit value; 11 to 13: one byte
};

struct Device {
    std::string name;
    std::string texts[4];
    std::string driver; // driver keyword
    std::vector<Variable> variables;
};

struct Link {
    std::string name;
    int32_t numbers[2] = { 0, 0 };
    uint8_t flag = 0;
    std::string partnerName;
    int partner = -1;   // index of the partner among the links, -1: none
    std::string other;
    std::string type;   // link type keyword
    std::vector<Device> devices;
};

struct DeviceFile {
    int version = 0;    // 10 to 14
    std::vector<Link> links;
};

// Reads the file; false when it does not open or has another tag. A damaged
// record or an unknown link type ends the reading with the links read
// completely before it.
bool readDeviceFile(const std::string &path, DeviceFile &out);

// "widgetfile.bin": windows and their widgets, in file order.
struct Property {
    std::string name;
    uint8_t type = 0;
    std::string value;
};

struct Widget {
    std::string name;
    std::string className;
    std::vector<Property> properties;
    std::vector<std::string> list1, list2;
};

struct Window {
    std::string name;
    std::string text;
    int32_t value1 = 0;
    int32_t value2 = 0xFFFFFF; // versions without it
    uint8_t flag = 0;
    int32_t values[2] = { 0, 0 };
    std::vector<Widget> widgets;
};

// Appends the windows of the file to out; false when it does not open or
// has another tag (version receives 0 to 4). A damaged window ends the
// reading; the windows before it are kept.
bool readWidgetFile(const std::string &path, std::vector<Window> &out, int *version = nullptr);

// "iodevdrv.xml": per link type keyword, the driver keywords with their
// module file names, in document order.
struct DriverEntry {
    std::string driver;
    std::string fileName;
};
using DriverCatalogue = std::vector<std::pair<std::string, std::vector<DriverEntry>>>;
bool readDriverCatalogue(const std::string &path, DriverCatalogue &out);

// "hmiwidgetclass.xml": widget class names with their module file names.
using WidgetCatalogue = std::vector<std::pair<std::string, std::string>>;
bool readWidgetCatalogue(const std::string &path, WidgetCatalogue &out);

// The module file of the first catalogue entry, or an empty text.
std::string driverModule(const DriverCatalogue &catalogue, const std::string &linkType, const std::string &driver);
std::string widgetModule(const WidgetCatalogue &catalogue, const std::string &className);

// dir + "/" + name, or an empty text when it would not fit in kMaxPath.
std::string joinPath(const std::string &dir, const std::string &name);

// True for a name that stays inside its folder: not empty, no separator,
// not "." or "..".
bool isPlainFileName(const std::string &name);

enum class CopyResult { Copied, Present, Refused, Failed };

// Copies sourceDir/name.so to destDir/name.so unless that exists; the
// destination folder is made when missing.
CopyResult copyModule(const std::string &sourceDir, const std::string &destDir, const std::string &name);
// The same into the folder destFd (a descriptor of it), by the module's
// name there.
CopyResult copyModuleAt(const std::string &sourceDir, int destFd, const std::string &name);

// The whole run: arguments are the installation and the project folder.
// The project's files are read, and its "download/modules" folder made and
// written, through the project path rule (libs/projectpath): a name the
// rule refuses ends the run with the rule's reason on the standard error
// stream. Returns 0 after a run, -1 for a wrong number of arguments, -2
// when a module folder path would not fit, -3 for a name the rule refuses.
// copied, when given, receives the module names copied in this run.
int run(int argc, const char *const argv[], std::vector<std::string> *copied = nullptr);

} // namespace modcollect

#endif
