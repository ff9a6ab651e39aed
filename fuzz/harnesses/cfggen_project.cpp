// The configuration generator (dll_mcgen, which cfggen runs when a project
// is packed) on the project files it reads: the input holds "device.xml",
// "hmiwindow.xml" and the screen file "main.xml", in that order, separated
// by #~next~#; an empty part, or one the input ends before, leaves that
// file out, and a part that is exactly #~fifo~# makes that file a FIFO
// that nothing writes to. Every input gets an empty project folder. A run
// either fails with a message ("cfggen: " and the reason) and writes
// nothing (a FIFO it reads fails it, at once), or writes "device.bin" and
// "widgetfile.bin", and nothing else, which the module collector's readers
// read back completely: every record read, each list closed and nothing
// left over (a record appended after the last one is read as it was
// written), every property value of its type's size, and every property
// of a widget of a class the runtime core knows one that the class takes
// under its type word. The project also holds, in every run, names that
// the project path rule refuses (a link outside, a screen in "upload", a
// link into it, a link through /proc/self/cwd) to a screen whose widget
// "leaked_widget" no written file may carry (unless an input names it
// itself, in a script say). No allocation takes more than
// 256 MiB: the files the generator may write are far smaller.
#include "fuzz_support.h"
#include "modcollect.h"
#include "zqrun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The sanitizers' allocation hooks; absent in a build without them.
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void *, size_t), void (*free_hook)(const volatile void *));

namespace {

constexpr size_t kMaxAllocation = size_t(256) << 20;

const char *const kInputs[] = { "device.xml", "hmiwindow.xml", "main.xml" };

// Told on the descriptor: the stream may be the generator's while it runs.
[[noreturn]] void fault(const std::string &what)
{
    const std::string line = "cfggen_project: " + what + "\n";
    if (::write(2, line.data(), line.size()) < 0)
        std::abort();
    std::abort();
}

const std::string &projectDir()
{
    static const std::string dir = fuzz::scratchDir() + "/project";
    return dir;
}

std::set<std::string> entries(const std::string &dir)
{
    std::set<std::string> names;
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        fault("cannot list " + dir);
    while (dirent *e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    ::closedir(d);
    return names;
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()))
        fault("cannot write " + path);
    std::fclose(f);
}

// A screen that lies outside the project, or in a folder never packed.
constexpr std::string_view kLeakedName = "leaked_widget";
const char kLeakedScreen[] = "<hmiwidget>\n <widget name=\"leaked_widget\" class=\"gadget\">\n  <properties>\n"
                             "   <property name=\"p\" type=\"uchar\" value=\"1\"/>\n  </properties>\n </widget>\n"
                             "</hmiwidget>\n";

// The names in every project that the project path rule refuses.
const std::set<std::string> &refusedNames()
{
    static const std::set<std::string> names = { "leak.xml", "upload", "sub", "cwd.xml" };
    return names;
}

// An empty project folder but for the names the rule refuses; only files
// and FIFOs are ever left in it besides.
void emptyProject()
{
    const std::string &dir = projectDir();
    if (::access(dir.c_str(), F_OK) != 0) {
        if (::mkdir(dir.c_str(), 0700) != 0 || ::mkdir((dir + "/upload").c_str(), 0700) != 0)
            fault("cannot make " + dir);
        writeFile(fuzz::scratchDir() + "/outside.xml", kLeakedScreen);
        writeFile(dir + "/upload/leak.xml", kLeakedScreen);
        if (::symlink("../outside.xml", (dir + "/leak.xml").c_str()) != 0 || ::symlink("upload", (dir + "/sub").c_str()) != 0
            || ::symlink("/proc/self/cwd/outside.xml", (dir + "/cwd.xml").c_str()) != 0)
            fault("cannot make the links of " + dir);
    }
    for (const std::string &name : entries(dir))
        if (!refusedNames().count(name) && ::unlink((dir + "/" + name).c_str()) != 0)
            fault("cannot remove " + dir + "/" + name);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fault("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Run {
    int result;
    std::string errors;
};

// The generator's run on the project, with what it said on the standard
// error stream (through the stream only: sanitizer reports still reach the
// descriptor).
Run generate()
{
    char *buffer = nullptr;
    size_t length = 0;
    std::FILE *said = ::open_memstream(&buffer, &length);
    if (!said)
        fault("no stream for the messages");
    std::string program = "cfggen", project = projectDir();
    char *argv[] = { program.data(), project.data(), nullptr };
    std::FILE *saved = stderr;
    stderr = said;
    const int result = dll_mcgen(2, argv);
    stderr = saved;
    std::fclose(said);
    Run run { result, std::string(buffer, length) };
    std::free(buffer);
    return run;
}

// ---- the records as the collector reads them --------------------------------

std::string le32(uint32_t v)
{
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += char(uint8_t(v >> shift));
    return out;
}

std::string text(const std::string &t)
{
    return le32(uint32_t(t.size() + 1)) + t + '\0';
}

const std::string kEnd = le32(0xFFFFFFFFu);

bool sameDevice(const modcollect::Device &a, const modcollect::Device &b)
{
    if (a.name != b.name || a.driver != b.driver || a.variables.size() != b.variables.size())
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.texts[i] != b.texts[i])
            return false;
    for (size_t i = 0; i < a.variables.size(); ++i) {
        const modcollect::Variable &x = a.variables[i], &y = b.variables[i];
        if (x.name != y.name || x.text != y.text || x.flag != y.flag || x.number != y.number)
            return false;
    }
    return true;
}

// `b` read with one link more in front of the list (newest first).
bool sameLink(const modcollect::Link &a, const modcollect::Link &b)
{
    if (a.name != b.name || a.numbers[0] != b.numbers[0] || a.numbers[1] != b.numbers[1] || a.flag != b.flag
        || a.partnerName != b.partnerName || a.other != b.other || a.type != b.type
        || (a.partner < 0 ? b.partner >= 0 : b.partner != a.partner + 1) || a.devices.size() != b.devices.size())
        return false;
    for (size_t i = 0; i < a.devices.size(); ++i)
        if (!sameDevice(a.devices[i], b.devices[i]))
            return false;
    return true;
}

void checkDeviceFile(const std::string &path)
{
    modcollect::DeviceFile file;
    if (!modcollect::readDeviceFile(path, file) || file.version != 14)
        fault("device.bin does not read as a device file of version 1.4");
    // A link of no device appended: read after every link written, it
    // shows that the reading ended where the last link does.
    const std::string appended = fuzz::scratchDir() + "/appended.bin";
    const std::string link = text("appended link") + le32(1) + le32(2) + text("") + text("") + '\x01' + text("")
            + text("") + text("none") + kEnd;
    writeFile(appended, readFile(path) + link);
    modcollect::DeviceFile more;
    if (!modcollect::readDeviceFile(appended, more) || more.links.size() != file.links.size() + 1
        || more.links[0].name != "appended link" || more.links[0].type != "none" || !more.links[0].devices.empty())
        fault("device.bin is not read to its end: " + std::to_string(file.links.size()) + " links read");
    for (size_t i = 0; i < file.links.size(); ++i)
        if (!sameLink(file.links[i], more.links[i + 1]))
            fault("the link " + file.links[i].name + " of device.bin reads otherwise with a link after it");
}

// The type word of a property's type code.
const char *typeWord(uint8_t type)
{
    static const char *const kWords[] = { "", "bit", "char", "uchar", "short", "ushort", "long", "ulong", "",
                                          "float", "double", "string", "array", "", "", "font" };
    return type < std::size(kWords) ? kWords[type] : "";
}

// The size that a property value of the type code takes; 0: any.
size_t valueSize(uint8_t type)
{
    switch (type) {
    case 1: case 2: case 3: return 1;
    case 4: case 5: return 2;
    case 6: case 7: case 9: return 4;
    case 10: return 8;
    case 11: case 12: case 15: return 0;
    default: fault("a property of the type code " + std::to_string(type));
    }
}

bool sameWindow(const modcollect::Window &a, const modcollect::Window &b)
{
    if (a.name != b.name || a.text != b.text || a.value1 != b.value1 || a.value2 != b.value2 || a.flag != b.flag
        || a.values[0] != b.values[0] || a.values[1] != b.values[1] || a.widgets.size() != b.widgets.size())
        return false;
    for (size_t i = 0; i < a.widgets.size(); ++i) {
        const modcollect::Widget &x = a.widgets[i], &y = b.widgets[i];
        if (x.name != y.name || x.className != y.className || x.list1 != y.list1 || x.list2 != y.list2
            || x.properties.size() != y.properties.size())
            return false;
        for (size_t j = 0; j < x.properties.size(); ++j)
            if (x.properties[j].name != y.properties[j].name || x.properties[j].type != y.properties[j].type
                || x.properties[j].value != y.properties[j].value)
                return false;
    }
    return true;
}

void checkWidgetFile(const std::string &path)
{
    std::vector<modcollect::Window> windows;
    int version = -1;
    if (!modcollect::readWidgetFile(path, windows, &version) || version != 4)
        fault("widgetfile.bin does not read as a widget file of version 1.04");
    const std::string bytes = readFile(path);
    if (bytes.size() < 20)
        fault("widgetfile.bin has no count of windows");
    uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = (count << 8) | uint8_t(bytes[16 + size_t(i)]);
    if (windows.size() != count)
        fault("widgetfile.bin counts " + std::to_string(count) + " windows and " + std::to_string(windows.size())
              + " read");
    for (const modcollect::Window &window : windows)
        for (const modcollect::Widget &widget : window.widgets) {
            if (widget.list2.size() % 2 != 0)
                fault("an event of the widget " + widget.name + " has no script");
            for (const modcollect::Property &p : widget.properties) {
                const int verdict = zq_element_verdict(widget.className.c_str(), p.name.c_str(), typeWord(p.type),
                                                       nullptr);
                if (verdict != ZQ_ELEMENT_PASSES && verdict != ZQ_ELEMENT_UNKNOWN_CLASS)
                    fault("the property " + p.name + " of the widget " + widget.name + " (class " + widget.className
                          + ") was written as \"" + typeWord(p.type) + "\", which its class does not take");
                const size_t size = valueSize(p.type);
                if (size && p.value.size() != size)
                    fault("the property " + p.name + " of the widget " + widget.name + " takes "
                          + std::to_string(p.value.size()) + " bytes for its type code " + std::to_string(p.type));
                if ((p.type == 11 || p.type == 15) && (p.value.empty() || p.value.back() != '\0'))
                    fault("the text of the property " + p.name + " of the widget " + widget.name + " has no NUL");
            }
        }
    const std::string appended = fuzz::scratchDir() + "/appended.bin";
    const std::string window = text("appended window") + text("") + le32(0) + le32(0xFFFFFF) + '\x01' + le32(1)
            + le32(1) + kEnd;
    writeFile(appended, bytes + window);
    std::vector<modcollect::Window> more;
    if (!modcollect::readWidgetFile(appended, more) || more.size() != windows.size() + 1
        || more.back().name != "appended window" || !more.back().widgets.empty())
        fault("widgetfile.bin is not read to its end: " + std::to_string(windows.size()) + " windows read");
    for (size_t i = 0; i < windows.size(); ++i)
        if (!sameWindow(windows[i], more[i]))
            fault("the window " + windows[i].name + " of widgetfile.bin reads otherwise with a window after it");
}

void checkAllocation(const volatile void *, size_t size)
{
    if (size > kMaxAllocation) {
        char line[80];
        const int n = std::snprintf(line, sizeof line, "cfggen_project: one allocation of %zu bytes\n", size);
        if (n > 0 && ::write(2, line, size_t(n)) < 0)
            std::abort();
        std::abort();
    }
}

void ignoreFree(const volatile void *)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zq_trace_enable(0);
    // The sanitizers take the two hooks only together.
    if (__sanitizer_install_malloc_and_free_hooks)
        __sanitizer_install_malloc_and_free_hooks(checkAllocation, ignoreFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitReplies(data, size);
    const bool inputsName = std::string_view(reinterpret_cast<const char *>(data), size).find(kLeakedName)
            != std::string_view::npos;
    emptyProject();
    const std::string &dir = projectDir();
    std::set<std::string> written;
    bool fifo = false; // a FIFO the run always reads
    for (size_t i = 0; i < std::size(kInputs) && i < parts.size(); ++i) {
        if (parts[i].empty())
            continue;
        const std::string content(parts[i].begin(), parts[i].end());
        const std::string path = dir + "/" + kInputs[i];
        if (content == "#~fifo~#") {
            if (::mkfifo(path.c_str(), 0600) != 0)
                fault("cannot make the FIFO " + path);
            fifo = fifo || i < 2;
        } else {
            writeFile(path, content);
        }
        written.insert(kInputs[i]);
    }

    const Run run = generate();
    if (fifo && run.result == 0)
        fault("a run with a FIFO for a project file wrote the files");
    std::set<std::string> expected = written;
    expected.insert(refusedNames().begin(), refusedNames().end());
    if (run.result == 0) {
        if (!run.errors.empty())
            fault("a run that wrote the files said: " + run.errors);
        expected.insert("device.bin");
        expected.insert("widgetfile.bin");
    } else if (run.result == 1) {
        const std::string prefix = "cfggen: ";
        if (run.errors.size() <= prefix.size() + 1 || run.errors.compare(0, prefix.size(), prefix) != 0
            || run.errors.back() != '\n')
            fault("a failed run said no message of its own: \"" + run.errors + "\"");
    } else {
        fault("the run ended with " + std::to_string(run.result));
    }
    const std::set<std::string> found = entries(dir);
    if (found != expected) {
        std::string names;
        for (const std::string &name : found)
            names += " " + name;
        fault("after a run that ended with " + std::to_string(run.result) + " the project holds" + names);
    }
    if (run.result == 0) {
        checkDeviceFile(dir + "/device.bin");
        checkWidgetFile(dir + "/widgetfile.bin");
        // The inputs may carry the name themselves (in a script, say); then
        // finding it tells nothing.
        if (!inputsName && readFile(dir + "/widgetfile.bin").find(kLeakedName) != std::string::npos)
            fault("widgetfile.bin carries a screen that the project path rule refuses");
    }
    return 0;
}
