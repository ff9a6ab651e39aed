#include "modcollect.h"

#include "conffilereader.h"
#include "savefile.h"
#include "xmlconf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace modcollect {

namespace {

using conffile::Reader;
using conffile::readWhole;
using conffile::tagVersion;

// Reads the settings that follow a link type; false for a type whose
// settings are unknown.
bool linkSettings(Reader &r, const std::string &type)
{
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
    return false;
}

bool readVariable(Reader &r, int version, Variable &v)
{
    if (!r.text(&v.text) || !r.optionalPair() || !r.optionalPair() || !r.u8(v.flag))
        return false;
    if (version >= 14)
        return r.i32(v.number);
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
    for (;;) {
        Variable v;
        Reader::Text t = r.text(v.name);
        if (t == Reader::EndOfList)
            break;
        if (t == Reader::Bad || !readVariable(r, version, v))
            return false;
        d.variables.push_back(std::move(v));
    }
    std::reverse(d.variables.begin(), d.variables.end());
    return true;
}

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
        if (t == Reader::Bad || !r.u8(p.type) || !r.i32(size) || size < 0 || !r.bytes(size_t(size), &p.value))
            return false;
        w.properties.push_back(std::move(p));
    }
    bool ok = true;
    w.list1 = textList(r, ok);
    if (ok)
        w.list2 = textList(r, ok);
    return ok;
}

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
    std::string first = joinPath(installation, name);
    if (!first.empty() && canOpen(first))
        return first;
    return joinPath(installation, std::string("config/") + name);
}

} // namespace

bool readDeviceFile(const std::string &path, DeviceFile &out)
{
    static const char *const kTags[] = { "IODevice 1.0", "IODevice 1.1", "IODevice 1.2", "IODevice 1.3",
                                         "IODevice 1.4" };
    out = DeviceFile();
    std::string data;
    if (path.empty() || !readWhole(path, data))
        return false;
    Reader r(data);
    int v = tagVersion(r, kTags, 5);
    if (v < 0)
        return false;
    out.version = 10 + v;

    std::vector<Link> links; // file order while reading
    while (!r.atEnd()) {
        Link link;
        if (r.text(link.name) != Reader::Value)
            break;
        if (!r.i32(link.numbers[0]) || !r.i32(link.numbers[1]) || !r.optionalPair()
            || (out.version >= 12 && !r.optionalPair()) || !r.u8(link.flag) || !r.text(&link.partnerName)
            || !r.text(&link.other) || !r.text(&link.type) || !linkSettings(r, link.type))
            break;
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
    for (Link &l : links)
        if (l.partner >= 0)
            l.partner = n - 1 - l.partner;
    out.links = std::move(links);
    return true;
}

bool readWidgetFile(const std::string &path, std::vector<Window> &out, int *version)
{
    static const char *const kTags[] = { "WIDGET 1.0", "WIDGET 1.01", "WIDGET 1.02", "WIDGET 1.03", "WIDGET 1.04" };
    std::string data;
    if (path.empty() || !readWhole(path, data))
        return false;
    Reader r(data);
    int v = tagVersion(r, kTags, 5);
    if (v < 0)
        return false;
    if (version)
        *version = v;
    int32_t extra;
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

bool readDriverCatalogue(const std::string &path, DriverCatalogue &out)
{
    xmlconf::Document doc = xmlconf::parseFile(path);
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!xmlconf::isElement(root, "iodevicedrivers"))
        return false;
    const bool gb = xmlconf::declaresGb2312(doc.get());
    for (xmlNode *link = root->children; link; link = link->next) {
        if (!xmlconf::isElement(link, "link"))
            continue;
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
        return std::string();
    }
    return std::string();
}

std::string widgetModule(const WidgetCatalogue &catalogue, const std::string &className)
{
    for (const auto &entry : catalogue)
        if (entry.first == className)
            return entry.second;
    return std::string();
}

std::string joinPath(const std::string &dir, const std::string &name)
{
    std::string path = dir + "/" + name;
    return path.size() + 1 > kMaxPath ? std::string() : path;
}

bool isPlainFileName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

CopyResult copyModule(const std::string &sourceDir, const std::string &destDir, const std::string &name)
{
    if (!isPlainFileName(name))
        return CopyResult::Refused;
    const std::string source = joinPath(sourceDir, name + ".so");
    const std::string dest = joinPath(destDir, name + ".so");
    if (source.empty() || dest.empty())
        return CopyResult::Refused;
    struct stat st;
    if (lstat(dest.c_str(), &st) == 0)
        return CopyResult::Present;
    std::FILE *in = std::fopen(source.c_str(), "rb");
    if (!in)
        return CopyResult::Failed;
    std::error_code ec;
    std::filesystem::create_directories(destDir, ec);
    save_file_t out;
    bool ok = save_file_open(&out, dest.c_str());
    char buffer[65536];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = save_file_write(&out, buffer, n);
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (!ok) {
        save_file_cancel(&out);
        return CopyResult::Failed;
    }
    return save_file_commit(&out) ? CopyResult::Copied : CopyResult::Failed;
}

int run(int argc, const char *const argv[], std::vector<std::string> *copied)
{
    if (argc != 3)
        return -1;
    const std::string installation = argv[1];
    const std::string project = argv[2];
    const std::string sourceDir = joinPath(installation, "modules/hmi");
    const std::string destDir = joinPath(project, "download/modules");
    if (sourceDir.empty() || destDir.empty())
        return -2;

    auto copy = [&](const std::string &module) {
        if (!module.empty() && copyModule(sourceDir, destDir, module) == CopyResult::Copied && copied)
            copied->push_back(module);
    };

    DriverCatalogue drivers;
    readDriverCatalogue(cataloguePath(installation, "iodevdrv.xml"), drivers);
    DeviceFile devices;
    readDeviceFile(joinPath(project, "device.bin"), devices);
    for (const Link &link : devices.links)
        for (const Device &device : link.devices)
            if (!device.driver.empty())
                copy(driverModule(drivers, link.type, device.driver));

    std::vector<Window> windows;
    const std::string systemWindows = joinPath(installation, "conffile/widgetfile.bin");
    if (!systemWindows.empty() && canOpen(systemWindows))
        readWidgetFile(systemWindows, windows);
    readWidgetFile(joinPath(project, "widgetfile.bin"), windows);
    WidgetCatalogue classes;
    readWidgetCatalogue(cataloguePath(installation, "hmiwidgetclass.xml"), classes);
    for (const Window &window : windows)
        for (const Widget &widget : window.widgets)
            copy(widgetModule(classes, widget.className));
    return 0;
}

} // namespace modcollect
