// widgetclasses <catalogue> <panel module>...
//
// Writes the widget class catalogue "hmiwidgetclass.xml" that the module
// collector reads: every widget class that a panel module registers when
// the runtime core loads it, with the module's file name (without its
// extension). The modules are loaded as the runtime core loads them, through
// the runtime-core stand-in; a module that does not load, or two modules
// that register the same class, fail the run, so that the catalogue never
// sends a screen's class to the wrong module. The catalogue is written
// whole.
#include "savefile.h"
#include "zqrun.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The file name of a path without its folder and its extension.
std::string moduleName(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: widgetclasses <catalogue> <panel module>...\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> classes; // class, module
    std::map<std::string, std::string> carrier;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        const std::string module = moduleName(path);
        int initResult = 0;
        void *handle = zq_module_load(path.c_str(), &initResult);
        if (!handle) {
            std::fprintf(stderr, "widgetclasses: %s does not load: %s\n", path.c_str(), zq_module_error());
            return 1;
        }
        const int count = zq_class_count();
        for (int c = 0; c < count; ++c) {
            char name[256];
            const int length = zq_class_name(c, name, sizeof name);
            if (length < 0 || size_t(length) >= sizeof name) {
                std::fprintf(stderr, "widgetclasses: %s registers a class whose name is not readable\n", path.c_str());
                zq_module_unload(handle);
                return 1;
            }
            const auto known = carrier.find(name);
            if (known != carrier.end()) {
                std::fprintf(stderr, "widgetclasses: the class %s is registered by both %s and %s\n", name,
                             known->second.c_str(), module.c_str());
                zq_module_unload(handle);
                return 1;
            }
            carrier.emplace(name, module);
            classes.emplace_back(name, module);
        }
        zq_module_unload(handle);
        zq_class_clear();
    }

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- The widget classes of the panel modules, with the module that carries each. -->\n"
                      "<widgetclasses>\n";
    for (const auto &entry : classes)
        xml += "    <widgetclass name=\"" + escaped(entry.first) + "\" filename=\"" + escaped(entry.second)
                + "\"/>\n";
    xml += "</widgetclasses>\n";

    save_file_t out;
    if (!save_file_open(&out, argv[1])) {
        std::fprintf(stderr, "widgetclasses: cannot write %s\n", argv[1]);
        return 1;
    }
    if (!save_file_write(&out, xml.data(), xml.size()) || !save_file_commit(&out)) {
        save_file_cancel(&out);
        std::fprintf(stderr, "widgetclasses: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
