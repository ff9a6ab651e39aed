// The configuration generator behind cfggen (dll_mcgen): writes a project's
// runtime configuration files "device.bin" and "widgetfile.bin" from its
// XML files, so that a download package carries what the panel runtime and
// the module collector read.
//
//   cfggen <project directory>
//
// "device.bin" (tag "IODevice 1.4") is made from "device.xml": every link
// with its settings, the enabled devices of each link with their driver
// keywords, and the enabled data bindings of each device. "widgetfile.bin"
// (tag "WIDGET 1.04") is made from "hmiwindow.xml" and the screen file of
// every screen it lists: one window per screen, with every widget of the
// screen file in file order, its class name, its typed properties, the
// names of its dynamic properties and its event scripts. A project without
// "device.xml" has no links; one without "hmiwindow.xml" has no screens.
//
// Every file read or written lies inside the project as the project path
// rule has it (libs/projectpath): each name is resolved from the project
// folder, opened once, and read from what was opened; both files are
// written in the folder that was checked, never through a link (a
// "device.bin" that is a link, even to a file of the project, is refused).
// A name that leads outside the project, into its "upload" or "logo"
// folder, through /proc, or to nothing is refused with the rule's reason. Every input is a regular file
// of at most 64 MiB (a FIFO, a device or a larger file is refused before
// it is read). Both files are made in memory first, and only then written
// through the checked writer, together: unreadable or malformed input, a
// property that the widget's class does not take under its type word (see
// checkTaken), a file that would be larger than 64 MiB, or memory that
// runs out writes nothing, and a failed write of either file leaves both
// files that were there, or names each one that is not as it was and where
// its earlier content lies.
// The result is 0 when both files were written, 2 for wrong arguments and 1
// for any other failure, which is told on the standard error stream as
// "cfggen: <reason>". The call is also recorded in the call log.
//
// The layout of every record, as written here (texts: 32-bit length that
// counts the stored NUL, then the bytes; an optional pair: a text and, when
// it is not empty, a second one; a variable reference is an optional pair
// of the variable's name and its database, the part before the first full
// stop):
//
// link:     name; period, timeout (32-bit); status variable, control
//           variable (references); enable (byte); master link (for a slave
//           link, else empty); parameters; link type keyword; settings:
//           serial: port, baud rate (32-bit), data bits, parity, stop bits
//           (bytes); tcpclient: server address, server port (16-bit);
//           tcpserver: server port (16-bit); then its devices and -1.
// device:   name; address, manufacturer, product, parameters; status
//           variable, control variable (references); driver keyword; then
//           its data bindings and -1.
// binding:  the bound variable; the address in the device; the data type
//           (area) of the driver, followed by the access mode keyword when
//           it is given; the status variable (reference); the access mode
//           (byte: 0 read, 1 write, 2 hmireadwrite, 3 hmiwrite); the
//           communication group (32-bit).
// window:   (after the tag, the number of windows, 32-bit) name; caption;
//           shown at start-up (32-bit 0 or 1); background colour of the
//           screen window (32-bit, 0xFFFFFF when it has none); enable
//           (byte); width and height of the screen window (32-bit); then its
//           widgets and -1.
// widget:   name; class name; properties, each a name, a type code (byte),
//           a size (32-bit) and that many bytes of value, ended by -1; the
//           names of the properties that carry a dynamic property, ended by
//           -1; per event its name and its script, ended by -1.
//
// Property values by type word (type code): bit (1), char (2), uchar (3):
// one byte; short (4), ushort (5): two bytes; long (6), ulong (7): four
// bytes, each little-endian and taking signed or unsigned values of its
// width; float (9): four bytes, double (10): eight bytes, IEEE little-endian;
// string (11): the text and a NUL, padded with NULs to its "length"; array
// (12): the value text as it stands; font (15): the font description text
// and a NUL.
#include "zq_internal.h"

#include "savefile.h"

#ifdef ZQRUN_MCGEN_XML
#include "projectpath.h"
#include "xmlconf.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char *programName(int argc, char **argv)
{
    if (argc < 1 || !argv || !argv[0] || !*argv[0])
        return "cfggen";
    const char *slash = std::strrchr(argv[0], '/');
    return slash && slash[1] ? slash + 1 : argv[0];
}

void traceTheCall(int argc, char **argv)
{
    std::string line = "dll_mcgen(" + std::to_string(argc);
    for (int i = 0; argv && i < argc; ++i)
        line += "," + zq::quoted(argv[i]);
    zq::traceCall(line + ")");
}

#ifdef ZQRUN_MCGEN_XML

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string &message)
{
    throw Failure { message };
}

// The largest configuration file written: a project whose file would be
// larger (a screen listed a great many times, a text of a huge "length")
// is refused before its bytes are held in memory.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

// The largest project file read (the device list, the screen list, a
// screen): its values go into a configuration file, which holds at most
// kMaxFileBytes, and the parsed document takes many times the file's size
// in memory. A larger file is refused before it is read.
constexpr size_t kMaxInputBytes = kMaxFileBytes;

// The binary form of a configuration file, named in the message of a file
// that would grow past kMaxFileBytes.
class Bin
{
public:
    explicit Bin(const char *fileName) : m_fileName(fileName) {}

    void tag(const char *tag)
    {
        std::string t(tag);
        t.resize(16, '\0');
        raw(t);
    }
    void u8(uint8_t v)
    {
        room(1);
        m_bytes += char(v);
    }
    void u16(uint16_t v)
    {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            u8(uint8_t(v >> shift));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u64(uint64_t v)
    {
        for (int shift = 0; shift < 64; shift += 8)
            u8(uint8_t(v >> shift));
    }
    void text(const std::string &t)
    {
        room(t.size() + 5);
        i32(int32_t(t.size() + 1));
        m_bytes += t;
        m_bytes += '\0';
    }
    void end() { i32(-1); }
    // A text, then the second one only when the first is not empty.
    void pair(const std::string &first, const std::string &second)
    {
        text(first);
        if (!first.empty())
            text(second);
    }
    void variable(const std::string &name)
    {
        const size_t dot = name.find('.');
        pair(name, dot == std::string::npos ? std::string() : name.substr(0, dot));
    }
    void raw(const std::string &bytes)
    {
        room(bytes.size());
        m_bytes += bytes;
    }
    void zeros(size_t count)
    {
        room(count);
        m_bytes.append(count, '\0');
    }
    const std::string &bytes() const { return m_bytes; }
    std::string take() { return std::move(m_bytes); }

private:
    void room(size_t count) const
    {
        if (count > kMaxFileBytes - m_bytes.size())
            fail(std::string(m_fileName) + " would be larger than " + std::to_string(kMaxFileBytes)
                 + " bytes, more than a configuration file may hold");
    }

    const char *m_fileName;
    std::string m_bytes;
};

// ---- reading the XML files ------------------------------------------------

struct XmlFile {
    std::string name; // as told in messages: the path inside the project
    xmlconf::Document doc;
    bool gb2312 = false;
};

// libxml2 tells some faults of a file (a broken encoding, a failed read) on
// the standard error stream as well as in its last error, which the run's
// own message carries: while the files are read, it tells them nowhere.
void ignoreXmlMessage(void *, const char *, ...)
{
}

class QuietXml
{
public:
    QuietXml() : m_handler(xmlGenericError), m_context(xmlGenericErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, ignoreXmlMessage);
    }
    ~QuietXml() { xmlSetGenericErrorFunc(m_context, m_handler); }
    QuietXml(const QuietXml &) = delete;
    QuietXml &operator=(const QuietXml &) = delete;

private:
    xmlGenericErrorFunc m_handler;
    void *m_context;
};

std::string tooLarge(const std::string &name)
{
    return name + " is larger than " + std::to_string(kMaxInputBytes)
            + " bytes, more than a project file read here may hold";
}

// The project folder, opened once; every name is resolved from it.
class Project
{
public:
    explicit Project(const std::string &path)
    {
        if (!pp_project_open(&m_project, path.c_str())) {
            // Taken before anything else may change it.
            const int error = errno;
            if (error == ENOTDIR)
                fail("the project folder " + path + " is not a folder");
            fail("the project folder " + path + " cannot be used: " + std::strerror(error));
        }
    }
    ~Project() { pp_project_close(&m_project); }
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;
    const pp_project_t *get() const { return &m_project; }

private:
    pp_project_t m_project;
};

// What the project path rule says of a name, held for the life of the
// object (the descriptor it opened included).
class Opened
{
public:
    Opened(const Project &project, const std::string &name, pp_want_t want)
    {
        pp_open(project.get(), name.c_str(), want, 0, &m_result);
    }
    ~Opened() { pp_result_free(&m_result); }
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;

    pp_verdict_t verdict() const { return m_result.verdict; }
    int fd() const { return m_result.fd; }
    // What was opened, as every tool keeps files apart (hard links of one
    // file are one); false, with errno set, when the system cannot tell.
    bool identity(std::pair<dev_t, ino_t> &out) const
    {
        pp_identity_t id;
        if (!pp_identity(&m_result, &id))
            return false;
        out = { id.dev, id.ino };
        return true;
    }
    const char *leaf() const { return m_result.leaf; }
    // Where the name leads in the project, for a message.
    std::string reached() const { return m_result.reached ? m_result.reached : ""; }
    std::string reason() const { return pp_reason_string(m_result); }

private:
    pp_result_t m_result {};
};

// The bytes of a project file opened for reading (fd): a regular file of
// at most kMaxInputBytes, refused before its bytes are read when it is
// larger (a file that grows while it is read is refused as well).
std::string readBounded(int fd, const std::string &name)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        fail(name + " cannot be read: " + std::strerror(error));
    }
    if (uint64_t(st.st_size) > kMaxInputBytes)
        fail(tooLarge(name));
    std::string bytes;
    try {
        bytes.resize(size_t(st.st_size));
    } catch (const std::bad_alloc &) {
        fail(name + " cannot be read: there is not enough memory for its " + std::to_string(st.st_size) + " bytes");
    }
    size_t have = 0;
    for (;;) {
        // One byte past the end tells a file that grew past its bound.
        if (have == bytes.size()) {
            if (have > kMaxInputBytes)
                break;
            try {
                bytes.resize(std::min(kMaxInputBytes + 1, std::max(have * 2, have + 4096)));
            } catch (const std::bad_alloc &) {
                fail(name + " cannot be read: there is not enough memory for more than " + std::to_string(have)
                     + " bytes of it");
            }
        }
        const ssize_t n = ::read(fd, &bytes[have], bytes.size() - have);
        const int error = n < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        if (n < 0)
            fail(name + " cannot be read: " + std::strerror(error));
        if (n == 0)
            break;
        have += size_t(n);
    }
    bytes.resize(have);
    if (have > kMaxInputBytes)
        fail(tooLarge(name));
    return bytes;
}

// Parses the bytes of a project file that was opened.
void parseXml(const std::string &bytes, const std::string &name, XmlFile &out)
{
    out.name = name;
    xmlResetLastError();
    out.doc = xmlconf::parseMemory(bytes, name);
    if (!out.doc) {
        const xmlError *error = xmlGetLastError();
        std::string reason = error && error->message ? error->message : "it is not well-formed XML";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        if (error && error->line > 0)
            fail(name + " line " + std::to_string(error->line) + ": " + reason);
        fail(name + " is not well-formed XML: " + reason);
    }
    out.gb2312 = xmlconf::declaresGb2312(out.doc.get());
}

// False when the file is not there; a file that the rule refuses, that is
// there but does not read or is not well-formed fails.
bool readXml(const Project &project, const std::string &name, XmlFile &out)
{
    const Opened file(project, name, PP_WANT_FILE);
    if (file.verdict() == PP_MISSING)
        return false;
    if (file.verdict() != PP_INSIDE)
        fail(file.reason());
    parseXml(readBounded(file.fd(), name), name, out);
    return true;
}

std::string lower(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string nameOf(const xmlNode *node)
{
    return reinterpret_cast<const char *>(node->name);
}

// A place in a file for a message: "device.xml line 4".
std::string where(const XmlFile &file, const xmlNode *node)
{
    const long line = xmlGetLineNo(node);
    return line > 0 ? file.name + " line " + std::to_string(line) : file.name;
}

std::string attribute(const XmlFile &file, const xmlNode *node, const char *name, const std::string &absent = {})
{
    std::optional<std::string> value = xmlconf::attribute(node, name, file.gb2312);
    return value ? *value : absent;
}

// The element children of a node.
std::vector<xmlNode *> elements(xmlNode *node)
{
    std::vector<xmlNode *> out;
    for (xmlNode *child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            out.push_back(child);
    return out;
}

// A whole decimal number between min and max.
long long number(const std::string &text, long long min, long long max, const std::string &what)
{
    const char *begin = text.c_str();
    const char *digits = begin + ((*begin == '-' || *begin == '+') ? 1 : 0);
    bool ok = *digits != '\0';
    for (const char *p = digits; ok && *p; ++p)
        ok = *p >= '0' && *p <= '9';
    long long value = 0;
    if (ok) {
        errno = 0;
        value = std::strtoll(begin, nullptr, 10);
        ok = errno == 0;
    }
    if (!ok)
        fail(what + " \"" + text + "\" is not a whole number");
    if (value < min || value > max)
        fail(what + " " + text + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    return value;
}

// True when the text is an integer other than 0, read as the designer
// reads an "enable" attribute (QString::toLongLong): spaces, tabs and line
// ends around it aside, a sign, decimal digits, within 64 bits.
bool enabled(const std::string &text)
{
    const char *const space = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return false;
    const std::string number = text.substr(first, text.find_last_not_of(space) - first + 1);
    const size_t digits = number[0] == '+' || number[0] == '-' ? 1 : 0;
    if (number.size() == digits || number.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    errno = 0;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    return errno == 0 && value != 0;
}

// ---- device.bin -------------------------------------------------------------

void writeLinkSettings(Bin &out, const XmlFile &file, const xmlNode *link, const std::string &type,
                       const std::string &context)
{
    if (type == "none" || type == "kembra")
        return;
    if (type == "serial") {
        out.text(attribute(file, link, "devname", "COM1"));
        out.i32(int32_t(number(attribute(file, link, "baudrate", "9600"), 1, INT32_MAX, context + ": the baud rate")));
        out.u8(uint8_t(number(attribute(file, link, "data_bits", "8"), 0, 255, context + ": the data bits")));
        out.u8(uint8_t(number(attribute(file, link, "parity", "0"), 0, 255, context + ": the parity")));
        out.u8(uint8_t(number(attribute(file, link, "stop_bits", "1"), 0, 255, context + ": the stop bits")));
        return;
    }
    if (type == "tcpclient")
        out.text(attribute(file, link, "server_ip"));
    out.u16(uint16_t(number(attribute(file, link, "server_port"), 0, 65535, context + ": the server port")));
}

uint8_t accessMode(const std::string &mode, const std::string &context)
{
    static const char *const kModes[] = { "read", "write", "hmireadwrite", "hmiwrite" };
    for (uint8_t i = 0; i < 4; ++i)
        if (mode == kModes[i])
            return i;
    fail(context + ": the access mode \"" + mode + "\" is none of read, write, hmireadwrite, hmiwrite");
}

void writeBinding(Bin &out, const XmlFile &file, const xmlNode *data)
{
    const std::string context = where(file, data);
    const std::string type = attribute(file, data, "type");
    const std::string mode = attribute(file, data, "mode", "read");
    const uint8_t code = accessMode(mode, context);
    out.text(attribute(file, data, "dataname"));
    out.text(attribute(file, data, "address"));
    out.pair(type, mode);
    out.variable(attribute(file, data, "status_var"));
    out.u8(code);
    out.i32(int32_t(number(attribute(file, data, "group", "0"), INT32_MIN, INT32_MAX, context + ": the group")));
}

void writeDevice(Bin &out, const XmlFile &file, xmlNode *device)
{
    out.text(attribute(file, device, "name"));
    for (const char *name : { "address", "manufacturer", "product", "params" })
        out.text(attribute(file, device, name));
    out.variable(attribute(file, device, "status_var"));
    out.variable(attribute(file, device, "control_var"));
    out.text(attribute(file, device, "driver"));
    for (xmlNode *data : elements(device)) {
        if (lower(nameOf(data)) != "data")
            fail(where(file, data) + ": unexpected element <" + lower(nameOf(data)) + "> in a device");
        if (enabled(attribute(file, data, "enable", "1")))
            writeBinding(out, file, data);
    }
    out.end();
}

void writeLink(Bin &out, const XmlFile &file, xmlNode *link)
{
    static const char *const kTypes[] = { "none", "serial", "tcpclient", "tcpserver", "kembra" };
    const std::string name = attribute(file, link, "name");
    const std::string context = where(file, link) + ": the link " + name;
    std::optional<std::string> type = xmlconf::attribute(link, "driver", file.gb2312);
    if (!type)
        fail(context + " has no link type (attribute \"driver\")");
    bool known = false;
    for (const char *t : kTypes)
        known = known || *type == t;
    if (!known)
        fail(context + ": the link type \"" + *type + "\" is none of none, serial, tcpclient, tcpserver, kembra");

    out.text(name);
    out.i32(int32_t(number(attribute(file, link, "period", "500"), INT32_MIN, INT32_MAX, context + ": the period")));
    out.i32(int32_t(number(attribute(file, link, "timeout", "500"), INT32_MIN, INT32_MAX, context + ": the timeout")));
    out.variable(attribute(file, link, "status_var"));
    out.variable(attribute(file, link, "control_var"));
    out.u8(enabled(attribute(file, link, "enable", "1")) ? 1 : 0);
    out.text(attribute(file, link, "redundtype") == "slave" ? attribute(file, link, "masterlink") : std::string());
    out.text(attribute(file, link, "params"));
    out.text(*type);
    writeLinkSettings(out, file, link, *type, context);
    for (xmlNode *device : elements(link)) {
        if (lower(nameOf(device)) != "device")
            fail(where(file, device) + ": unexpected element <" + lower(nameOf(device)) + "> in a link");
        if (enabled(attribute(file, device, "enable", "1")))
            writeDevice(out, file, device);
    }
    out.end();
}

std::string deviceFile(const Project &project)
{
    Bin out("device.bin");
    out.tag("IODevice 1.4");
    XmlFile file;
    if (!readXml(project, "device.xml", file))
        return out.bytes();
    xmlNode *root = xmlDocGetRootElement(file.doc.get());
    if (!root || nameOf(root) != "devices")
        fail(file.name + ": the root element is <" + (root ? nameOf(root) : std::string()) + ">, not <devices>");
    for (xmlNode *link : elements(root)) {
        if (nameOf(link) != "link")
            fail(where(file, link) + ": unexpected element <" + nameOf(link) + "> among the links");
        writeLink(out, file, link);
    }
    return out.bytes();
}

// ---- widgetfile.bin ---------------------------------------------------------

struct Property {
    std::string name, type, length, value;
    std::string where; // its place in the screen file, for messages
};

struct Widget {
    std::string name, className;
    std::vector<Property> properties;
    std::vector<std::string> dynamics;
    std::vector<std::pair<std::string, std::string>> events;
};

void readWidget(const XmlFile &file, xmlNode *node, std::vector<Widget> &widgets);

void readProperties(const XmlFile &file, xmlNode *node, Widget &widget, std::vector<Widget> &widgets)
{
    for (xmlNode *child : elements(node)) {
        const std::string name = lower(nameOf(child));
        if (name == "property") {
            Property p { attribute(file, child, "name"), attribute(file, child, "type"),
                         attribute(file, child, "length"), attribute(file, child, "value"), where(file, child) };
            if (p.name.empty())
                fail(where(file, child) + ": a property of the widget " + widget.name + " has no name");
            widget.properties.push_back(std::move(p));
        } else if (name == "widget") {
            readWidget(file, child, widgets);
        } else if (name != "class") {
            fail(where(file, child) + ": unexpected element <" + name + "> in the properties of " + widget.name);
        }
    }
}

void readWidget(const XmlFile &file, xmlNode *node, std::vector<Widget> &widgets)
{
    Widget widget;
    widget.name = attribute(file, node, "name");
    widget.className = attribute(file, node, "class");
    std::vector<Widget> nested;
    for (xmlNode *child : elements(node)) {
        const std::string name = lower(nameOf(child));
        if (name == "properties") {
            readProperties(file, child, widget, nested);
        } else if (name == "dynamics") {
            for (xmlNode *dynamic : elements(child)) {
                if (lower(nameOf(dynamic)) != "dynamic")
                    fail(where(file, dynamic) + ": unexpected element <" + lower(nameOf(dynamic)) + "> in the dynamics of "
                         + widget.name);
                widget.dynamics.push_back(attribute(file, dynamic, "propname"));
            }
        } else if (name == "events") {
            for (xmlNode *event : elements(child)) {
                if (lower(nameOf(event)) != "event")
                    fail(where(file, event) + ": unexpected element <" + lower(nameOf(event)) + "> in the events of "
                         + widget.name);
                xmlChar *content = xmlNodeGetContent(event);
                std::string script = content ? reinterpret_cast<const char *>(content) : "";
                xmlFree(content);
                widget.events.emplace_back(attribute(file, event, "name"),
                                           file.gb2312 ? xmlconf::utf8ToGb2312(script) : script);
            }
        } else {
            fail(where(file, child) + ": unexpected element <" + name + "> in the widget " + widget.name);
        }
    }
    widgets.push_back(std::move(widget));
    for (Widget &w : nested)
        widgets.push_back(std::move(w));
}

void writeProperty(Bin &out, const Widget &widget, const Property &p)
{
    const std::string what = "the property " + p.name + " of the widget " + widget.name;
    struct Integer {
        const char *word;
        uint8_t code;
        int bytes;
    };
    static const Integer kIntegers[] = { { "bit", 1, 1 },   { "char", 2, 1 },   { "uchar", 3, 1 }, { "short", 4, 2 },
                                         { "ushort", 5, 2 }, { "long", 6, 4 }, { "ulong", 7, 4 } };
    out.text(p.name);
    for (const Integer &type : kIntegers) {
        if (p.type != type.word)
            continue;
        const long long span = 1LL << (8 * type.bytes);
        const uint64_t value = uint64_t(number(p.value, -span / 2, span - 1, what));
        out.u8(type.code);
        out.i32(type.bytes);
        for (int i = 0; i < type.bytes; ++i)
            out.u8(uint8_t(value >> (8 * i)));
        return;
    }
    if (p.type == "float" || p.type == "double") {
        // Read as the designer writes it, whatever the locale.
        double value = 0;
        const char *end = p.value.data() + p.value.size();
        const std::from_chars_result read = std::from_chars(p.value.data(), end, value);
        if (p.value.empty() || read.ec != std::errc() || read.ptr != end)
            fail(what + ": \"" + p.value + "\" is not a number");
        if (p.type == "float") {
            const float f = float(value);
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            out.u8(9);
            out.i32(4);
            out.u32(bits);
        } else {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            out.u8(10);
            out.i32(8);
            out.u64(bits);
        }
        return;
    }
    if (p.type == "string" || p.type == "font") {
        size_t size = p.value.size() + 1;
        if (p.type == "string" && !p.length.empty())
            size = std::max(size, size_t(number(p.length, 0, INT32_MAX, what + ": the length")));
        out.u8(p.type == "string" ? 11 : 15);
        out.i32(int32_t(size));
        out.raw(p.value);
        out.zeros(size - p.value.size());
        return;
    }
    if (p.type == "array") {
        out.u8(12);
        out.i32(int32_t(p.value.size()));
        out.raw(p.value);
        return;
    }
    fail(what + " has the type \"" + p.type + "\", which is none of bit, char, uchar, short, ushort, long, ulong, "
                "float, double, string, array, font");
}

// A panel reads every property of a widget of a class it knows at the
// width its class declares, and some routines read names their class does
// not declare at widths of their own: a property goes to the panel only
// when the class takes it under its type word, as the designer's screen
// check has it (zq_element_verdict). Anything else fails the run rather
// than be left out, so that no package carries another screen than the one
// on disk. Of a class the tables do not hold nothing is known (no panel
// module registers it, and the screen check refuses a class no plug-in
// provides): its properties go as they stand.
void checkTaken(const Widget &widget, const Property &p)
{
    const char *expected = nullptr;
    const int verdict = zq_element_verdict(widget.className.c_str(), p.name.c_str(), p.type.c_str(), &expected);
    const std::string what = p.where + ": the property " + p.name + " of the widget " + widget.name + " (class "
            + widget.className + ")";
    if (verdict == ZQ_ELEMENT_OTHER_TYPE)
        fail(what + (p.type.empty() ? std::string(" is stored without a type word") : " is stored as \"" + p.type + "\"")
             + ", the class declares \"" + (expected ? expected : "") + "\"");
    if (verdict == ZQ_ELEMENT_UNDECLARED)
        fail(what + ": the class has no such property (the designer leaves it out when it saves the screen)");
}

// A number property of a widget as its screen file gives it, or the
// fallback when it has none.
long long widgetNumber(const Widget &widget, const char *name, long long fallback)
{
    for (const Property &p : widget.properties)
        if (p.name == name)
            return number(p.value, INT32_MIN, UINT32_MAX, "the property " + p.name + " of the widget " + widget.name);
    return fallback;
}

// A screen file in its binary form: the records of its widgets and the
// background colour and size of its screen window.
struct ScreenRecord {
    uint32_t color = 0xFFFFFF;
    int32_t width = 0, height = 0;
    std::string widgets;
};

ScreenRecord readScreenFile(const std::string &bytes, const std::string &fileName)
{
    XmlFile file;
    parseXml(bytes, fileName, file);
    xmlNode *top = xmlDocGetRootElement(file.doc.get());
    if (!top || lower(nameOf(top)) != "hmiwidget")
        fail(file.name + ": the root element is <" + (top ? nameOf(top) : std::string()) + ">, not <hmiwidget>");
    std::vector<Widget> widgets;
    for (xmlNode *node : elements(top)) {
        if (lower(nameOf(node)) != "widget")
            fail(where(file, node) + ": unexpected element <" + lower(nameOf(node)) + "> in a screen");
        readWidget(file, node, widgets);
    }

    ScreenRecord record;
    const Widget *window = nullptr;
    for (const Widget &w : widgets)
        if (w.className == "window")
            window = &w;
    if (window) {
        record.color = uint32_t(widgetNumber(*window, "bkcolor", 0xFFFFFF));
        record.width = int32_t(widgetNumber(*window, "right", 0) - widgetNumber(*window, "left", 0) + 1);
        record.height = int32_t(widgetNumber(*window, "bottom", 0) - widgetNumber(*window, "top", 0) + 1);
    }
    Bin out("widgetfile.bin");
    for (const Widget &widget : widgets) {
        out.text(widget.name);
        out.text(widget.className);
        for (const Property &p : widget.properties) {
            checkTaken(widget, p);
            writeProperty(out, widget, p);
        }
        out.end();
        for (const std::string &name : widget.dynamics)
            out.text(name);
        out.end();
        for (const auto &event : widget.events) {
            out.text(event.first);
            out.text(event.second);
        }
        out.end();
    }
    record.widgets = out.take();
    return record;
}

// One window for every screen of "hmiwindow.xml", written as its screen is
// read. A screen file that several screens name, by one name or by
// several, is read once; what the file takes in memory is bounded by the
// file it goes into.
std::string widgetFile(const Project &project)
{
    Bin out("widgetfile.bin");
    out.tag("WIDGET 1.04");
    XmlFile list;
    if (!readXml(project, "hmiwindow.xml", list)) {
        out.i32(0);
        return out.bytes();
    }
    xmlNode *root = xmlDocGetRootElement(list.doc.get());
    if (!root || nameOf(root) != "hmiwindow")
        fail(list.name + ": the root element is <" + (root ? nameOf(root) : std::string()) + ">, not <hmiwindow>");
    std::vector<xmlNode *> windows;
    for (xmlNode *window : elements(root))
        if (nameOf(window) == "window")
            windows.push_back(window);
    out.i32(int32_t(windows.size()));
    std::map<std::pair<dev_t, ino_t>, ScreenRecord> files;
    for (xmlNode *window : windows) {
        const std::string name = attribute(list, window, "name");
        const std::string fileName = attribute(list, window, "filename");
        const std::string context = where(list, window) + ": the screen " + name;
        if (fileName.empty())
            fail(context + " names no screen file");
        const Opened opened(project, fileName, PP_WANT_FILE);
        if (opened.verdict() != PP_INSIDE)
            fail(context + ": " + opened.reason());
        std::pair<dev_t, ino_t> identity;
        if (!opened.identity(identity)) {
            const int error = errno;
            fail(context + ": " + fileName + " cannot be read: " + std::strerror(error));
        }
        auto file = files.find(identity);
        if (file == files.end())
            file = files.emplace(identity, readScreenFile(readBounded(opened.fd(), fileName), fileName)).first;
        const ScreenRecord &screen = file->second;
        out.text(name);
        out.text(attribute(list, window, "caption"));
        out.i32(attribute(list, window, "display_on_startup") == "1" ? 1 : 0);
        out.u32(screen.color);
        out.u8(attribute(list, window, "enable") == "1" ? 1 : 0);
        out.i32(screen.width);
        out.i32(screen.height);
        out.raw(screen.widgets);
        out.end();
    }
    return out.bytes();
}

// ---- writing ----------------------------------------------------------------

std::string writeError(const std::string &path, int error)
{
    return path + " cannot be written: " + (error ? std::strerror(error) : "the write failed");
}

// The records of a save, cancelled unless they were committed (also when
// the run ends by an exception).
struct SaveRecords {
    save_file_t files[2];
    SaveRecords() { std::memset(files, 0, sizeof files); }
    ~SaveRecords()
    {
        for (save_file_t &file : files)
            save_file_cancel(&file);
    }
    SaveRecords(const SaveRecords &) = delete;
    SaveRecords &operator=(const SaveRecords &) = delete;
};

struct Outcomes {
    save_file_outcome_t of[2] {};
    ~Outcomes() { save_file_outcomes_free(of, 2); }
};

// Both files or neither: each is written whole beside its final name, in
// the folder the rule checked, and only then are both put in place; when
// the second cannot be, the first is put back (save_files_commit). A file
// that cannot be put back is named, with where its earlier content lies.
void writeBoth(const Project &project, const std::string &path, const std::string &devices,
               const std::string &widgets)
{
    static const char *const kNames[2] = { "device.bin", "widgetfile.bin" };
    const std::string *contents[2] = { &devices, &widgets };
    std::string shown[2];
    SaveRecords records;
    for (int i = 0; i < 2; ++i) {
        const Opened output(project, kNames[i], PP_WANT_OUTPUT);
        if (output.verdict() != PP_INSIDE)
            fail(output.reason());
        shown[i] = path + "/" + output.reached();
        errno = 0;
        const bool ok = output.fd() >= 0 && save_file_openat(&records.files[i], output.fd(), output.leaf())
                && save_file_write(&records.files[i], contents[i]->data(), contents[i]->size());
        if (!ok)
            fail(writeError(shown[i], output.fd() >= 0 ? errno : ENOENT));
    }
    size_t failed = 0;
    Outcomes outcomes;
    errno = 0;
    if (!save_files_commit(records.files, 2, &failed, outcomes.of)) {
        std::string message = writeError(shown[failed < 2 ? failed : 0], errno);
        for (int i = 0; i < 2; ++i) {
            if (char *left = save_file_outcome_text(&outcomes.of[i], shown[i].c_str())) {
                message += std::string("; ") + left;
                std::free(left);
            }
        }
        fail(message);
    }
}

int generate(const char *program, int argc, char **argv)
{
    if (argc != 2 || !argv || !argv[1] || !*argv[1]) {
        std::fprintf(stderr, "%s: usage: %s <project directory>\n", program, program);
        return 2;
    }
    std::string project = argv[1];
    while (project.size() > 1 && project.back() == '/')
        project.pop_back();
    try {
        const Project folder(project);
        std::string devices, widgets;
        {
            const QuietXml quiet;
            devices = deviceFile(folder);
            widgets = widgetFile(folder);
        }
        writeBoth(folder, project, devices, widgets);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "%s: %s\n", program, failure.message.c_str());
        return 1;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "%s: there is not enough memory to make the configuration files\n", program);
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: the configuration files cannot be made: %s\n", program, error.what());
        return 1;
    }
    return 0;
}

#else // the panel's runtime core has no XML reader; the generator runs beside the designer

int generate(const char *program, int, char **)
{
    std::fprintf(stderr, "%s: the configuration generator runs beside the designer, not on the panel\n", program);
    return 1;
}

#endif

} // namespace

extern "C" int dll_mcgen(int argc, char **argv)
{
    traceTheCall(argc, argv);
    return generate(programName(argc, argv), argc, argv);
}
