/*
 * Gathers the module files a project needs: run parses binary device and widget files, looks up
 * their drivers and widget classes in two XML catalogues, and copies the matching .so files to the
 * project. The binary parsers pass one Reader along, each continuing where the last stopped, so
 * fields must be read in exact file order. The leading tag gives the version, which decides which
 * fields exist. A damaged record ends the parsing, but completed records are kept and still lead
 * to copies.
 */
#include "modcollect.h"

#include "conffilereader.h"
#include "projectpath.h"
#include "savefile.h"
#include "xmlconf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace modcollect {

namespace {

using conffile::Reader;
using conffile::readWhole;
using conffile::tagVersion;

// Reads the settings that follow a link type; false for a type whose
// settings are unknown.
bool linkSettings(Reader &r, const std::string &type)
{
    // The values land in throwaway variables: they are read only to move the reader past the
    // settings to the link's device list.
    uint16_t port;
    int32_t value;
    uint8_t b;
    if (type == "none" || type == "kembra")
        return true;
    if (type == "serial")
        return r.text() && r.i32(value) && r.u8(b) && r.u8(b) && r.u8(b);
    if (type == "tcpclient")
        return r.text() && r.u16(port);
    if (type == "tcpserver")
        return r.u16(port);
    // Without knowing the layout there is no way to find where the devices start, so the caller
    // must stop reading here.
    return false;
}

// Expects the name to be consumed already: readDevice reads it first, because the end-of-list mark
// can stand in its place.
bool readVariable(Reader &r, int version, Variable &v)
{
    if (!r.text(&v.text) || !r.optionalPair() || !r.optionalPair() || !r.u8(v.flag))
        return false;
    if (version >= 14)
        return r.i32(v.number);
    // Version 10 stores no number, so the field keeps its default of 0.
    if (version >= 11) {
        uint8_t b;
        if (!r.u8(b))
            return false;
        v.number = b;
    }
    return true;
}

bool readDevice(Reader &r, int version, Device &d)
{
    for (std::string &t : d.texts)
        if (!r.text(&t))
            return false;
    if (!r.optionalPair() || (version >= 13 && !r.optionalPair()) || !r.text(&d.driver))
        return false;
    // The list has no count in front; it runs until the end-of-list mark turns up where the next
    // variable's name would be.
    for (;;) {
        Variable v;
        Reader::Text t = r.text(v.name);
        if (t == Reader::EndOfList)
            break;
        if (t == Reader::Bad || !readVariable(r, version, v))
            return false;
        d.variables.push_back(std::move(v));
    }
    // Variables were appended in file order; one reversal gives the newest-first order the header
    // promises.
    std::reverse(d.variables.begin(), d.variables.end());
    return true;
}

// Sets ok to false on a bad text but never to true, so the caller must initialise it. The texts
// read before the bad one are still returned.
std::vector<std::string> textList(Reader &r, bool &ok)
{
    std::vector<std::string> list;
    for (;;) {
        std::string t;
        Reader::Text k = r.text(t);
        if (k == Reader::EndOfList)
            return list;
        if (k == Reader::Bad) {
            ok = false;
            return list;
        }
        list.push_back(std::move(t));
    }
}

bool readWidget(Reader &r, Widget &w)
{
    if (!r.text(&w.className))
        return false;
    for (;;) {
        Property p;
        Reader::Text t = r.text(p.name);
        if (t == Reader::EndOfList)
            break;
        int32_t size;
        // The sign of size is tested before the cast, since -1 would turn into an enormous
        // unsigned length. The short-circuit order also ensures size is set before it is used.
        if (t == Reader::Bad || !r.u8(p.type) || !r.i32(size) || size < 0 || !r.bytes(size_t(size), &p.value))
            return false;
        w.properties.push_back(std::move(p));
    }
    bool ok = true;
    w.list1 = textList(r, ok);
    // After a failure in the first list the reader's position means nothing, so the second is not
    // attempted.
    if (ok)
        w.list2 = textList(r, ok);
    return ok;
}

// The version here is the tag's index, 0 to 4, not the 10 to 14 used for devices. Fields absent
// from an older version keep the defaults of Window; version 0, for instance, leaves value2 at
// 0xFFFFFF.
bool readWindow(Reader &r, int version, Window &w)
{
    if (!r.text(&w.text))
        return false;
    if (version >= 1 && !r.i32(w.value1))
        return false;
    if (version >= 2 && !r.i32(w.value2))
        return false;
    if (version >= 3 && !r.u8(w.flag))
        return false;
    if (!r.i32(w.values[0]) || !r.i32(w.values[1]))
        return false;
    for (;;) {
        Widget widget;
        Reader::Text t = r.text(widget.name);
        if (t == Reader::EndOfList)
            return true;
        if (t == Reader::Bad || !readWidget(r, widget))
            return false;
        w.widgets.push_back(std::move(widget));
    }
}

bool canOpen(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// The catalogue beside the installation, else the one in its "config" folder.
std::string cataloguePath(const std::string &installation, const char *name)
{
    // An installation path that is too long gives an empty text, which must not be tried as a
    // file.
    std::string first = joinPath(installation, name);
    if (!first.empty() && canOpen(first))
        return first;
    return joinPath(installation, std::string("config/") + name);
}

} // namespace

namespace {

bool readDeviceData(const std::string &data, DeviceFile &out)
{
    static const char *const kTags[] = { "IODevice 1.0", "IODevice 1.1", "IODevice 1.2", "IODevice 1.3",
                                         "IODevice 1.4" };
    out = DeviceFile();
    Reader r(data);
    // The tag's index becomes the minor version: "IODevice 1.3" has index 3 and gives version 13.
    int v = tagVersion(r, kTags, 5);
    if (v < 0)
        return false;
    out.version = 10 + v;

    std::vector<Link> links; // file order while reading
    while (!r.atEnd()) {
        Link link;
        // Leaving the loop instead of returning false keeps the links completed so far; they still
        // go through the reversal below.
        if (r.text(link.name) != Reader::Value)
            break;
        if (!r.i32(link.numbers[0]) || !r.i32(link.numbers[1]) || !r.optionalPair()
            || (out.version >= 12 && !r.optionalPair()) || !r.u8(link.flag) || !r.text(&link.partnerName)
            || !r.text(&link.other) || !r.text(&link.type) || !linkSettings(r, link.type))
            break;
        // A break inside the device loop leaves only that loop, so this flag carries the failure
        // out and the half-read link is dropped.
        bool ok = true;
        for (;;) {
            Device d;
            Reader::Text t = r.text(d.name);
            if (t == Reader::EndOfList)
                break;
            if (t == Reader::Bad || !readDevice(r, out.version, d)) {
                ok = false;
                break;
            }
            link.devices.push_back(std::move(d));
        }
        if (!ok)
            break;
        std::reverse(link.devices.begin(), link.devices.end());
        // Searches backwards through the links already read, so among equal names the latest wins.
        // A partner that comes later in the file is not found and the index stays -1.
        for (int i = int(links.size()) - 1; i >= 0; --i) {
            if (links[size_t(i)].name == link.partnerName) {
                link.partner = i;
                break;
            }
        }
        links.push_back(std::move(link));
    }
    // Newest first; partner indexes follow the reversal.
    const int n = int(links.size());
    std::reverse(links.begin(), links.end());
    // Reversal moves index i to n - 1 - i. With three links, a partner at index 0 ends up at 3 - 1
    // - 0 = 2; -1 means no partner and must stay untouched.
    for (Link &l : links)
        if (l.partner >= 0)
            l.partner = n - 1 - l.partner;
    out.links = std::move(links);
    return true;
}

// Appends without clearing out, which lets run add the project's windows after the system ones.
bool readWidgetData(const std::string &data, std::vector<Window> &out, int *version)
{
    static const char *const kTags[] = { "WIDGET 1.0", "WIDGET 1.01", "WIDGET 1.02", "WIDGET 1.03", "WIDGET 1.04" };
    Reader r(data);
    int v = tagVersion(r, kTags, 5);
    if (v < 0)
        return false;
    if (version)
        *version = v;
    int32_t extra;
    // Only the newest format has this number before the first window. It must be consumed, or the
    // first window's name would be read from the wrong place; a file ending here counts as one
    // without windows.
    if (v == 4 && !r.i32(extra))
        return true;
    while (!r.atEnd()) {
        Window w;
        if (r.text(w.name) != Reader::Value || !readWindow(r, v, w))
            break;
        out.push_back(std::move(w));
    }
    return true;
}

// The bytes of the file fd was opened on.
bool readAll(int fd, std::string &out)
{
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before any byte was delivered, so the read is simply
        // repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, size_t(n));
    }
}

} // namespace

bool readDeviceFile(const std::string &path, DeviceFile &out)
{
    std::string data;
    // Reset up front, so that a file that does not open also leaves no old links in out.
    out = DeviceFile();
    return !path.empty() && readWhole(path, data) && readDeviceData(data, out);
}

bool readWidgetFile(const std::string &path, std::vector<Window> &out, int *version)
{
    std::string data;
    return !path.empty() && readWhole(path, data) && readWidgetData(data, out, version);
}

bool readDriverCatalogue(const std::string &path, DriverCatalogue &out)
{
    xmlconf::Document doc = xmlconf::parseFile(path);
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!xmlconf::isElement(root, "iodevicedrivers"))
        return false;
    const bool gb = xmlconf::declaresGb2312(doc.get());
    // The children include text nodes such as the white space between elements, hence the element
    // test on each.
    for (xmlNode *link = root->children; link; link = link->next) {
        if (!xmlconf::isElement(link, "link"))
            continue;
        // A link without a name cannot be looked up, so it is skipped along with its drivers.
        std::optional<std::string> type = xmlconf::attribute(link, "name", gb);
        if (!type)
            continue;
        std::vector<DriverEntry> drivers;
        for (xmlNode *d = link->children; d; d = d->next) {
            if (!xmlconf::isElement(d, "devicedriver"))
                continue;
            std::optional<std::string> name = xmlconf::attribute(d, "name", gb);
            std::optional<std::string> file = xmlconf::attribute(d, "filename", gb);
            if (name && file)
                drivers.push_back({ *name, *file });
        }
        // Added even when it has no drivers. driverModule stops at the first link of a type, so
        // such an entry hides later ones of the same type.
        out.emplace_back(*type, std::move(drivers));
    }
    return true;
}

bool readWidgetCatalogue(const std::string &path, WidgetCatalogue &out)
{
    xmlconf::Document doc = xmlconf::parseFile(path);
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!xmlconf::isElement(root, "widgetclasses"))
        return false;
    const bool gb = xmlconf::declaresGb2312(doc.get());
    for (xmlNode *c = root->children; c; c = c->next) {
        if (!xmlconf::isElement(c, "widgetclass"))
            continue;
        std::optional<std::string> name = xmlconf::attribute(c, "name", gb);
        std::optional<std::string> file = xmlconf::attribute(c, "filename", gb);
        // An entry missing either attribute is left out, and its class then has no module.
        if (name && file)
            out.emplace_back(*name, *file);
    }
    return true;
}

std::string driverModule(const DriverCatalogue &catalogue, const std::string &linkType, const std::string &driver)
{
    for (const auto &link : catalogue) {
        if (link.first != linkType)
            continue;
        for (const DriverEntry &e : link.second)
            if (e.driver == driver)
                return e.fileName;
        // Only the first link with this type is searched; a second one with the same name is not
        // consulted.
        return std::string();
    }
    return std::string();
}

std::string widgetModule(const WidgetCatalogue &catalogue, const std::string &className)
{
    // Compares names exactly and takes the first match, so document order decides between
    // duplicate classes.
    for (const auto &entry : catalogue)
        if (entry.first == className)
            return entry.second;
    return std::string();
}

std::string joinPath(const std::string &dir, const std::string &name)
{
    std::string path = dir + "/" + name;
    // The added 1 is the NUL. A 250-character dir and an 8-character name give 259 + 1 = 260,
    // which fits; a 9-character name gives 261 and an empty result.
    return path.size() + 1 > kMaxPath ? std::string() : path;
}

bool isPlainFileName(const std::string &name)
{
    // The explicit length 3 keeps the NUL in the set of refused characters; built from the literal
    // alone, the string would end before it. A NUL inside a name would cut the path short once it
    // is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

CopyResult copyModuleAt(const std::string &sourceDir, int destFd, const std::string &name)
{
    if (!isPlainFileName(name))
        return CopyResult::Refused;
    const std::string source = joinPath(sourceDir, name + ".so");
    const std::string file = name + ".so";
    if (source.empty() || file.size() + 1 > kMaxPath)
        return CopyResult::Refused;
    struct stat st;
    // Links are not followed, so even a dangling symbolic link under this name counts as present
    // and is left alone.
    if (fstatat(destFd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return CopyResult::Present;
    std::FILE *in = std::fopen(source.c_str(), "rb");
    if (!in)
        return CopyResult::Failed;
    save_file_t out;
    bool ok = save_file_openat(&out, destFd, file.c_str());
    char buffer[65536];
    size_t n;
    // Testing ok first stops the reading as soon as the output could not be opened or a write
    // failed.
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = save_file_write(&out, buffer, n);
    // fread returns 0 both at the end and on an error; without this test a partly read module
    // would be committed. It has to come before fclose, which ends the use of the stream.
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (!ok) {
        save_file_cancel(&out);
        return CopyResult::Failed;
    }
    return save_file_commit(&out) ? CopyResult::Copied : CopyResult::Failed;
}

CopyResult copyModule(const std::string &sourceDir, const std::string &destDir, const std::string &name)
{
    if (!isPlainFileName(name) || joinPath(destDir, name + ".so").empty())
        return CopyResult::Refused;
    const std::string source = joinPath(sourceDir, name + ".so");
    if (source.empty())
        return CopyResult::Refused;
    struct stat st;
    // This and the source test below come before the folder is made, so a call with nothing to
    // copy creates no folder.
    if (lstat(joinPath(destDir, name + ".so").c_str(), &st) == 0)
        return CopyResult::Present;
    if (!canOpen(source))
        return CopyResult::Failed;
    std::error_code ec;
    // The error code overload reports failure without throwing. Its result is not examined,
    // because opening the folder next fails if it is not there.
    std::filesystem::create_directories(destDir, ec);
    // O_PATH gives a descriptor that serves only as a base for the calls relative to it, and
    // O_DIRECTORY rejects anything but a folder.
    const int dest = ::open(destDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dest < 0)
        return CopyResult::Failed;
    const CopyResult result = copyModuleAt(sourceDir, dest, name);
    ::close(dest);
    return result;
}

int run(int argc, const char *const argv[], std::vector<std::string> *copied)
{
    if (argc != 3)
        return -1;
    const std::string installation = argv[1];
    const std::string project = argv[2];
    const std::string sourceDir = joinPath(installation, "modules/hmi");
    // Both paths are checked before any file is opened, so -2 means that nothing was touched.
    if (sourceDir.empty() || joinPath(project, "download/modules").empty())
        return -2;

    // A project folder that cannot be opened has nothing to collect.
    pp_project_t folder;
    const bool opened = pp_project_open(&folder, project.c_str());
    // Once set, it stays set: the two helpers below then do nothing, so just the first refusal is
    // printed. Modules copied earlier remain, and the run returns -3.
    int refused = 0;
    const auto refuse = [&](const pp_result_t &result) {
        std::fprintf(stderr, "modcollect: %s\n", pp_reason_string(result).c_str());
        refused = 1;
    };
    // The project's own files, read from what the rule opened: false when
    // one is missing or refused.
    const auto readProjectFile = [&](const char *name, std::string &data) {
        if (!opened || refused)
            return false;
        pp_result_t result;
        const pp_verdict_t verdict = pp_open(&folder, name, PP_WANT_FILE, 0, &result);
        bool ok = verdict == PP_INSIDE && readAll(result.fd, data);
        // A missing file is normal, as a project need not have both; any other verdict except
        // inside is a refusal.
        if (verdict != PP_INSIDE && verdict != PP_MISSING)
            refuse(result);
        pp_result_free(&result);
        return ok;
    };
    // The modules folder, made (with "download") when the first module is
    // copied.
    int dest = -1;
    const auto copy = [&](const std::string &module) {
        // The source is tested before the folder is made, so a project whose modules are all
        // unavailable gets no download folder.
        if (module.empty() || !opened || refused || !isPlainFileName(module)
            || !canOpen(joinPath(sourceDir, module + ".so")))
            return;
        if (dest < 0) {
            pp_result_t result;
            if (pp_open(&folder, "download/modules", PP_WANT_OUTPUT_FOLDER, PP_MAKE_FOLDERS, &result) == PP_INSIDE) {
                dest = result.fd;
                // The descriptor now belongs to dest, which later copies reuse; clearing it here
                // keeps pp_result_free from closing it.
                result.fd = -1;
            } else {
                refuse(result);
            }
            pp_result_free(&result);
            if (dest < 0)
                return;
        }
        // Modules already present or failing to copy are not listed, and neither changes the run's
        // exit status.
        if (copyModuleAt(sourceDir, dest, module) == CopyResult::Copied && copied)
            copied->push_back(module);
    };

    DriverCatalogue drivers;
    // The result is ignored: with an empty catalogue every lookup gives an empty name, which copy
    // skips.
    readDriverCatalogue(cataloguePath(installation, "iodevdrv.xml"), drivers);
    DeviceFile devices;
    std::string data;
    if (readProjectFile("device.bin", data))
        readDeviceData(data, devices);
    for (const Link &link : devices.links)
        for (const Device &device : link.devices)
            if (!device.driver.empty())
                copy(driverModule(drivers, link.type, device.driver));

    std::vector<Window> windows;
    const std::string systemWindows = joinPath(installation, "conffile/widgetfile.bin");
    // The installation's own file is read by its plain path, since the project rule covers only
    // the project's folder.
    if (!systemWindows.empty() && canOpen(systemWindows))
        readWidgetFile(systemWindows, windows);
    if (readProjectFile("widgetfile.bin", data))
        readWidgetData(data, windows, nullptr);
    WidgetCatalogue classes;
    readWidgetCatalogue(cataloguePath(installation, "hmiwidgetclass.xml"), classes);
    // Many widgets share a class. After the first copy the module exists in the folder, so the
    // repeats end as present and the name is reported once.
    for (const Window &window : windows)
        for (const Widget &widget : window.widgets)
            copy(widgetModule(classes, widget.className));
    // Still -1 when no module needed the folder, in which case there is nothing to close.
    if (dest >= 0)
        ::close(dest);
    if (opened)
        pp_project_close(&folder);
    return refused ? -3 : 0;
}

} // namespace modcollect
