// The project path rule (libs/projectpath, which cfggen, the module
// collector and the packing's check keep to) on the names a project's
// files may give: the first byte says what the name is wanted as (a file,
// a folder, anything, an output file or folder), the rest, up to a NUL, is
// the name. The project is one tree made once, with a link of every kind:
// inside, to a folder inside, outside, back in from outside, to nothing,
// through /proc, in a loop, into "upload", by an absolute path, with a
// target that ends in "/", and a FIFO. For every name: the reason is one
// line whose length pp_reason tells; what the rule opens as inside lies in
// the project and outside "upload" and "logo", at the place it says the
// name reaches; an output it takes goes through no link; a file it opens
// is the one the system opens under that name (names too long for the
// system included); and a regular file the system reaches inside the
// project, outside those folders and not through /proc, the rule opens
// too. Nothing in the tree changes.
#include "fuzz_support.h"
#include "projectpath.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fault(const std::string &what)
{
    const std::string line = "project_path: " + what + "\n";
    if (::write(2, line.data(), line.size()) < 0)
        std::abort();
    std::abort();
}

std::string base()
{
    static const std::string dir = fuzz::scratchDir() + "/work";
    return dir;
}

void makeFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        fault("cannot make " + path);
}

void makeFile(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fputs("<hmiwidget/>\n", f) < 0)
        fault("cannot write " + path);
    std::fclose(f);
}

void makeLink(const std::string &target, const std::string &path)
{
    if (::symlink(target.c_str(), path.c_str()) != 0)
        fault("cannot make the link " + path);
}

pp_project_t g_project;
std::string g_real; // the project's real path

void makeTree()
{
    const std::string b = base(), p = b + "/project", o = b + "/outside";
    for (const std::string &folder : { b, p, o, p + "/screens", p + "/upload", p + "/logo", p + "/deep",
                                       p + "/deep/a", p + "/deep/a/b" })
        makeFolder(folder);
    for (const std::string &file : { p + "/main.xml", p + "/screens/second.xml", p + "/upload/leak.xml",
                                     p + "/logo/logo", p + "/deep/a/b/c.xml", o + "/o.xml" })
        makeFile(file);
    if (::mkfifo((p + "/pipe.xml").c_str(), 0600) != 0)
        fault("cannot make the FIFO");
    const std::pair<const char *, std::string> links[] = {
        { "in.xml", "main.xml" },          { "dirlink", "screens" },           { "out.xml", "../outside/o.xml" },
        { "outdir", "../outside" },        { "dangle.xml", "missing.xml" },    { "far.xml", "/nowhere/x.xml" },
        { "proc", "/proc/self/cwd" },      { "procfd", "/proc/self/fd/0" },    { "loop1", "loop2" },
        { "loop2", "loop1" },              { "sub", "upload" },                { "abs.xml", p + "/main.xml" },
        { "round.xml", "../project/main.xml" }, { "updir", ".." },           { "deep/a/up", "../../screens" },
        { "chain1", "chain2" },            { "chain2", "dirlink/second.xml" },
        { "slash.xml", "main.xml/" },      { "dirslash", "screens/" },          { "dl", "." },
    };
    for (const auto &link : links)
        makeLink(link.second, p + "/" + link.first);
    makeLink("../project", o + "/inner");
}

// The real path of what fd is open on.
std::string realOf(int fd)
{
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        fault("cannot tell where a descriptor is open");
    return std::string(path, size_t(n));
}

// Inside the project and outside the folders never packed.
bool packedPlace(const std::string &path)
{
    if (path != g_real && path.compare(0, g_real.size() + 1, g_real + "/") != 0)
        return false;
    for (const char *folder : { "/upload", "/logo" }) {
        const std::string unpacked = g_real + folder;
        if (path == unpacked || path.compare(0, unpacked.size() + 1, unpacked + "/") == 0)
            return false;
    }
    return true;
}

// The path of rel below the folder at path ("" for the folder itself).
std::string below(const std::string &path, const char *rel)
{
    return rel && *rel ? path + "/" + rel : path;
}

// True when a step of the name, taken from the project folder as the
// system takes it, is a symbolic link.
bool throughLink(const std::string &name)
{
    for (size_t end = 0; end <= name.size(); ++end) {
        if (end < name.size() && name[end] != '/')
            continue;
        if (end == 0 || name[end - 1] == '/')
            continue;
        struct stat st;
        if (::fstatat(g_project.fd, name.substr(0, end).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeTree();
    if (!pp_project_open(&g_project, (base() + "/project").c_str()))
        fault("cannot open the project");
    g_real = g_project.path;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const pp_want_t kWants[] = { PP_WANT_FILE, PP_WANT_FOLDER, PP_WANT_ANY, PP_WANT_OUTPUT,
                                        PP_WANT_OUTPUT_FOLDER };
    const pp_want_t want = kWants[fuzz::takeByte(data, size) % 5];
    const std::string name(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));

    pp_result_t result;
    const pp_verdict_t verdict = pp_open(&g_project, name.c_str(), want, 0, &result);
    if (verdict != result.verdict)
        fault("the verdict returned is not the one in the result");

    const int length = pp_reason(&result, nullptr, 0);
    std::string reason(size_t(length) + 1, '\0');
    if (pp_reason(&result, &reason[0], reason.size()) != length || std::strlen(reason.c_str()) != size_t(length)
        || length == 0)
        fault("the reason is not written whole");
    for (const char c : reason.substr(0, size_t(length)))
        if (static_cast<unsigned char>(c) < 0x20)
            fault("the reason is more than one line: " + reason);

    if (verdict == PP_INSIDE) {
        if (want == PP_WANT_OUTPUT && (!result.leaf || !*result.leaf || std::strchr(result.leaf, '/')))
            fault("an output inside has no name of its own in its folder");
        if (result.fd >= 0 && !packedPlace(realOf(result.fd)))
            fault("\"" + name + "\" is said to be inside but lies at " + realOf(result.fd));
        const bool output = want == PP_WANT_OUTPUT || want == PP_WANT_OUTPUT_FOLDER;
        if (result.fd >= 0 && !result.reached)
            fault("\"" + name + "\" is inside and reaches no place");
        if (result.fd >= 0
            && below(g_real, result.reached)
                    != (want == PP_WANT_OUTPUT ? below(realOf(result.fd), result.leaf) : realOf(result.fd)))
            fault("\"" + name + "\" is said to reach " + result.reached + " but lies at " + realOf(result.fd));
        if (output && throughLink(name))
            fault("the output \"" + name + "\" is taken through a link");
        if (result.fd < 0 && !(want == PP_WANT_OUTPUT || want == PP_WANT_OUTPUT_FOLDER))
            fault("\"" + name + "\" is inside with nothing opened");
    } else if (result.fd >= 0) {
        fault("a refused name holds a descriptor");
    }

    // What the system opens under the name, from the project folder.
    if (want == PP_WANT_FILE) {
        const int fd = ::openat(g_project.fd, name.c_str(), O_PATH | O_CLOEXEC);
        struct stat system {}, opened {};
        const bool regular = fd >= 0 && ::fstat(fd, &system) == 0 && S_ISREG(system.st_mode);
        if (verdict == PP_INSIDE) {
            if (!regular || ::fstat(result.fd, &opened) != 0 || opened.st_dev != system.st_dev
                || opened.st_ino != system.st_ino)
                fault("\"" + name + "\" is opened as another file than the system opens");
        } else if (regular && verdict != PP_THROUGH_PROC && packedPlace(realOf(fd))) {
            fault("\"" + name + "\" reaches a file of the project that the rule refuses: " + reason);
        }
        if (fd >= 0)
            ::close(fd);
    }
    pp_result_free(&result);
    return 0;
}
