// The runtime side's tests that need no Qt, one program for this machine
// and for the panel (run there under emulation). Each command checks what
// it can by itself and prints a dump that must be byte for byte the same
// on both machines:
//
//   modules DIR BLOCKS   every panel, driver and system-window module of
//                        the build folder DIR and the module of the other
//                        runtime blocks in BLOCKS: load result, classes,
//                        drivers with their type table, exported symbols
//   draw DIR BLOCKS      sample instances of every class of those modules,
//                        with what they drew (each drawn, and checked to
//                        draw and call the same, under both fillings of
//                        the strict records' words)
//   pixels DIR BLOCKS [SCREENS]
//                        the same instances drawn into the stand-in's
//                        screen: a hash of each screen (each also written
//                        into the folder SCREENS when given)
//   widths DIR BLOCKS    every class of those modules with the properties
//                        its class declares at their declared widths, in
//                        strict records (declaredruns.h): under each value
//                        set and both fillings, the names its blocks read
//                        by design given at the width they are read as and
//                        checked to be read as their type, and every
//                        number the blocks look up checked to be read whole
//   history SRC WORK     history files to CSV: the history tests' golden
//                        files, and a file of every type over the years
//   probe                the probe responder on 127.0.0.1
//   strict               the stand-in's strict records fault where they must
//   driver MODULE KEYWORD STATION TTY TYPE ADDRESS
//                        words written and read back through a driver on a
//                        serial line (a simulated controller at its other end)
#include "declaredruns.h"
#include "elfsyms.h"
#include "hiswriter.h"
#include "runner.h"
#include "samples.h"
#include "strictrecords.h"

#include "historyfile.h"
#include "probe_responder.h"
#include "zqrun.h"
#include "zud2ozi.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes the program holds.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

namespace {

bool isLinkerSymbol(const std::string &name)
{
    static const char *const names[] = {"_edata", "_end", "__bss_start", "__bss_start__", "__bss_end__",
                                        "_bss_end__", "__end__", "_init", "_fini"};
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

void dumpExports(const std::string &path, std::string *out)
{
    const elfsyms::Info info = elfsyms::read(path);
    TR_CHECK_MSG(info.ok, info.error);
    for (const std::string &name : info.exports)
        if (!isLinkerSymbol(name))
            *out += "  export " + name + "\n";
}

void dumpDriver(const io_device_driver *d, std::string *out)
{
    char line[256];
    std::snprintf(line, sizeof line, "  driver %s kind %d version %d ops %d%d%d%d%d%d%d%d\n", d->name, d->kind,
                  d->version, !!d->open_device, !!d->close_device, !!d->reserved_op, !!d->check_area,
                  !!d->parse_address, !!d->get_type_info, !!d->read_data, !!d->write_data);
    *out += line;
    if (!d->get_type_info)
        return;
    for (int type = 0; type <= 40; ++type) {
        int data = -1, size = -1, a = -1, b = -1;
        if (d->get_type_info(type, &data, &size, &a, &b)) {
            std::snprintf(line, sizeof line, "    type %d: %d %d %d %d\n", type, data, size, a, b);
            *out += line;
        }
    }
}

// Forgets the registered drivers (before a module is unloaded or so that
// the next module's records are told apart).
void forgetDrivers()
{
    while (const io_device_driver *d = zq_driver_at(0))
        zq_driver_unregister(d);
}

int commandModules(const std::string &dir, const std::string &blocks)
{
    std::string out;
    int classes = 0;
    for (const char *sub : {"panel", "modules", "blocks"}) {
        const std::string folder = std::strcmp(sub, "blocks") == 0 ? blocks : dir + "/" + sub;
        const std::vector<std::string> files = samples::moduleFiles(folder);
        TR_CHECK_MSG(!files.empty(), folder);
        for (const std::string &file : files) {
            forgetDrivers();
            samples::Module m = samples::load(folder + "/" + file);
            TR_CHECK_MSG(m.handle, file + ": " + zq_module_error());
            TR_CHECK_MSG(m.init == 1, file);
            out += std::string(sub) + "/" + file + " init " + std::to_string(m.init) + "\n";
            for (const std::string &c : m.classes)
                out += "  class " + c + "\n";
            const int drivers = zq_driver_count();
            for (int i = 0; i < drivers; ++i)
                dumpDriver(zq_driver_at(i), &out);
            // A panel module brings widget classes, a driver module a driver.
            if (std::strcmp(sub, "modules") != 0)
                TR_CHECK_MSG(!m.classes.empty(), file);
            else
                TR_CHECK_MSG(drivers >= 1, file);
            classes += int(m.classes.size());
            const elfsyms::Info info = elfsyms::read(folder + "/" + file);
            TR_CHECK_MSG(std::find(info.exports.begin(), info.exports.end(), "module_init") != info.exports.end(), file);
            dumpExports(folder + "/" + file, &out);
            forgetDrivers();
            zq_module_unload(m.handle);
        }
    }
    // The system windows' library loads beside the runtime core.
    void *syswindows = zq_module_load((dir + "/libpm_syswindows.so").c_str(), nullptr);
    TR_CHECK_MSG(syswindows, zq_module_error());
    out += "lib/libpm_syswindows.so\n";
    dumpExports(dir + "/libpm_syswindows.so", &out);
    zq_module_unload(syswindows);
    std::fputs(out.c_str(), stdout);
    std::fprintf(stderr, "%d widget classes\n", classes);
    return runner::failures();
}

// Loads every panel module of dir and the blocks' module, in file order,
// and calls each(class) for each class a module registered, after
// module(file) for the module.
void forEachClass(const std::string &dir, const std::string &blocks,
                  const std::function<void(const std::string &file)> &module,
                  const std::function<void(const std::string &className)> &each)
{
    std::vector<std::string> paths;
    for (const std::string &folder : {dir + "/panel", blocks})
        for (const std::string &file : samples::moduleFiles(folder))
            paths.push_back(folder + "/" + file);
    TR_CHECK(paths.size() > 1);
    for (const std::string &path : paths) {
        const std::string file = path.substr(path.rfind('/') + 1);
        samples::Module m = samples::load(path);
        TR_CHECK_MSG(m.handle && m.init == 1, file);
        module(file);
        for (const std::string &c : m.classes)
            each(c);
        zq_module_unload(m.handle);
    }
}

// The first line where two texts differ, of each.
std::string firstDifference(const std::string &a, const std::string &b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const auto lineAt = [at](const std::string &text) {
        const size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
        const size_t end = text.find('\n', from);
        return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    return "\"" + lineAt(a) + "\" against \"" + lineAt(b) + "\"";
}

int commandDraw(const std::string &dir, const std::string &blocks)
{
    std::string out;
    forEachClass(
        dir, blocks, [&](const std::string &file) { out += "module " + file + "\n"; },
        [&](const std::string &c) {
            std::string drawn;
            TR_CHECK_MSG(samples::drawClass(c, &drawn) > 0, c);
            // Every class draws something for some sample.
            TR_CHECK_MSG(drawn.find("  draw ") != std::string::npos, c);
            // The words of the records a block may not use hold another
            // filling: a block that reads one does otherwise.
            zq_strict_records(2);
            std::string again;
            samples::drawClass(c, &again);
            zq_strict_records(1);
            TR_CHECK_MSG(again == drawn, c + " under the second filling: " + firstDifference(drawn, again));
            out += drawn;
        });
    std::fputs(out.c_str(), stdout);
    return runner::failures();
}

// The screen the samples draw into: it holds every sample box, a little
// more on the right and below, and starts each instance dark grey so that
// black drawing shows.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 120;
constexpr uint32_t kBackground = 0x202020;

// FNV-1a over the screen's red, green and blue bytes, pixel by pixel: the
// same on every machine whatever its byte order.
uint64_t screenHash(int *changed)
{
    int w = 0, h = 0;
    const uint32_t *bits = zq_screen_bits(&w, &h);
    uint64_t hash = 14695981039346656037ull;
    *changed = 0;
    for (size_t i = 0; bits && i < size_t(w) * size_t(h); ++i) {
        if (bits[i] != kBackground)
            ++*changed;
        for (int shift : {16, 8, 0})
            hash = (hash ^ ((bits[i] >> shift) & 0xFF)) * 1099511628211ull;
    }
    return hash;
}

std::string fileSafe(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// Every sample instance of every class drawn into the stand-in's screen:
// a line per instance with the hash of the screen and the number of
// pixels it changed; with screens, each screen also as a PPM file there,
// numbered as the lines are.
int commandPixels(const std::string &dir, const std::string &blocks, const std::string &screens)
{
    TR_CHECK(zq_screen_open(kScreenWidth, kScreenHeight) == 1);
    std::string out;
    int index = 0;
    forEachClass(
        dir, blocks, [&](const std::string &file) { out += "module " + file + "\n"; },
        [&](const std::string &c) {
            std::string trace;
            int visible = 0;
            samples::drawClass(
                c, &trace, [] { zq_screen_fill(kBackground); },
                [&](const std::string &head) {
                    int changed = 0;
                    const uint64_t hash = screenHash(&changed);
                    char line[64];
                    std::snprintf(line, sizeof line, "%05d %016llx %6d ", index, (unsigned long long)hash, changed);
                    out += line + head;
                    if (!screens.empty()) {
                        char name[32];
                        std::snprintf(name, sizeof name, "/%05d-", index);
                        TR_CHECK_MSG(zq_screen_save((screens + name + fileSafe(c) + ".ppm").c_str()) == 1, screens);
                    }
                    visible += changed;
                    ++index;
                });
            // Every class shows something for some sample.
            TR_CHECK_MSG(visible > 0, c);
        });
    zq_screen_close();
    std::fputs(out.c_str(), stdout);
    return runner::failures();
}

// Every class as the declared-widths test of this machine's plug-ins runs
// it: the names a block asks for beyond those the instance has are the
// ones its class reads by design, each read as its type; every number it
// looks up is read whole; what it draws, calls and asks for does not
// depend on the filling of the words it may not use.
int commandWidths(const std::string &dir, const std::string &blocks)
{
    int classes = 0, runs = 0;
    forEachClass(
        dir, blocks, [](const std::string &) {},
        [&](const std::string &c) {
            const std::vector<const zq_declared_prop_t *> rows = declaredruns::declared(c);
            if (!TR_CHECK_MSG(!rows.empty(), c + " declares no property"))
                return;
            ++classes;
            for (int pattern = 0; pattern < declaredruns::Patterns; ++pattern) {
                if (!declaredruns::runsWith(c, pattern))
                    continue;
                const std::string what = c + ", " + declaredruns::patternName(pattern);
                for (const std::string &fault : declaredruns::faults(c, rows, pattern))
                    runner::check(false, "declared widths", __FILE__, __LINE__, what + ": " + fault);
                ++runs;
            }
            if (undeclaredlist::of(c).empty())
                return;
            std::vector<std::string> unasked;
            const std::string error = declaredruns::unasked(c, rows, &unasked);
            TR_CHECK_MSG(error.empty(), c + ": " + error);
            for (const std::string &name : unasked)
                runner::check(false, "every name read by design asked for", __FILE__, __LINE__, c + "." + name);
        });
    std::fprintf(stderr, "%d classes, %d runs\n", classes, runs);
    return runner::failures();
}

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeAll(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string convert(const std::string &work, const std::string &name, const std::string &dat)
{
    const std::string datPath = work + "/" + name + ".dat";
    const std::string csvPath = work + "/" + name + ".csv";
    TR_CHECK(writeAll(datPath, dat));
    TR_CHECK_MSG(zud2ozi(csvPath.c_str(), datPath.c_str()) == 1, name);
    return readAll(csvPath);
}

size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// A header of many string columns, each declaring the largest value a
// record holds, and no record: reading it takes memory in proportion to
// the file, not to what the columns declare.
void declaredSizesCostNothing(const std::string &work)
{
    std::vector<hiswriter::Column> cols;
    for (int i = 0; i < 30000; ++i)
        cols.push_back({"s" + std::to_string(i), 11, 65000, "c"});
    const std::string dat = hiswriter::header("ZQHisdat1.2", cols);
    const std::string path = work + "/declared.dat";
    TR_CHECK(writeAll(path, dat));
    const size_t before = allocatedBytes();
    history_file_header_t *h = zqhis_read_history_file_header(path.c_str());
    const size_t used = allocatedBytes() - before;
    TR_CHECK(h && h->column_count == 30000);
    TR_CHECK_MSG(used < 64 * dat.size(), std::to_string(used) + " bytes for a file of " + std::to_string(dat.size()));
    // A record with a value still reads it.
    if (h) {
        FILE *f = std::fopen(path.c_str(), "ab+");
        const std::string rec = hiswriter::record(hiswriter::kT0, 0, 0, hiswriter::change(29999, hiswriter::padded("last", 65000)));
        TR_CHECK(f && std::fwrite(rec.data(), 1, rec.size(), f) == rec.size());
        if (f) {
            std::fseek(f, long(h->data_start), SEEK_SET);
            unsigned char *payload = nullptr;
            TR_CHECK(zqhis_read_history_file_rec(h, f, &payload) == int(rec.size()));
            TR_CHECK(h->columns[29999].value_text && std::strcmp(h->columns[29999].value_text, "last") == 0);
            std::free(payload);
            std::fclose(f);
        }
    }
    zqhis_release_history_file_header(h);

    // A header that declares more columns than the file holds is refused,
    // and says so.
    const std::string cut = dat.substr(0, 16 + 4 + 4 * 30000 + 100);
    TR_CHECK(writeAll(path, cut));
    TR_CHECK(!zqhis_read_history_file_header(path.c_str()));
    TR_CHECK_MSG(std::strstr(zqhis_last_error(), "30000 columns declared"), zqhis_last_error());
    // A numeric column narrower than its type.
    TR_CHECK(writeAll(path, hiswriter::header("ZQHisdat1.1", {{"d", 10, 4, {}}})));
    TR_CHECK(!zqhis_read_history_file_header(path.c_str()));
    TR_CHECK_MSG(std::strstr(zqhis_last_error(), "column 0: 4 bytes are too few"), zqhis_last_error());
}

int commandHistory(const std::string &src, const std::string &work)
{
    const std::string golden = src + "/tests/tools/history/data/";
    const std::string mixed = readAll(golden + "mixed-panel.csv");
    const std::string plain = readAll(golden + "plain-panel.csv");
    TR_CHECK(!mixed.empty() && !plain.empty());
    TR_CHECK(convert(work, "mixed", hiswriter::mixedFile()) == mixed);
    TR_CHECK(convert(work, "plain", hiswriter::plainFile()) == plain);
    declaredSizesCostNothing(work);
    // The runtime core's date-time text of an unsigned second count, past
    // 2038 as well.
    const struct {
        uint32_t count;
        const char *text;
    } times[] = {{0u, "1970-01-01 00:00:00"},
                 {2147483647u, "2038-01-19 03:14:07"},
                 {2147483648u, "2038-01-19 03:14:08"},
                 {4102444799u, "2099-12-31 23:59:59"},
                 {4294967295u, "2106-02-07 06:28:15"}};
    for (const auto &t : times)
        TR_CHECK_MSG(std::strcmp(datetime2str(t.count), t.text) == 0, datetime2str(t.count));
    // Written here, converted here: the other machine must give the same text.
    const std::string wide = convert(work, "wide", hiswriter::wideFile());
    TR_CHECK(wide.find("2106-2-7 6:28:15") != std::string::npos);
    std::fputs(wide.c_str(), stdout);
    return runner::failures();
}

int commandProbe()
{
    int port = 0;
    const int listener = probe_listen(0, &port);
    TR_CHECK(listener >= 0 && port > 0);
    if (listener < 0)
        return runner::failures();
    int answered = -1;
    std::thread server([&] { answered = probe_answer_one(listener, 10); });
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    unsigned char reply[8] = {};
    size_t got = 0;
    if (TR_CHECK(connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0)) {
        const unsigned char probe[5] = {2, 0, 0, 0, 0};
        TR_CHECK(send(s, probe, sizeof probe, 0) == ssize_t(sizeof probe));
        ssize_t n;
        while (got < sizeof reply && (n = recv(s, reply + got, sizeof reply - got, 0)) > 0)
            got += size_t(n);
    }
    close(s);
    server.join();
    close(listener);
    static const unsigned char expected[6] = {2, 0, 0, 0, 1, 0};
    TR_CHECK(answered == 1);
    TR_CHECK(got == sizeof expected && std::memcmp(reply, expected, sizeof expected) == 0);
    return runner::failures();
}

int commandDriver(const std::string &module, const std::string &keyword, const std::string &station,
                  const std::string &tty, int type, int address)
{
    samples::Module m = samples::load(module);
    TR_CHECK_MSG(m.handle && m.init == 1, module + ": " + zq_module_error());
    TR_CHECK_MSG(zq_driver_find(keyword.c_str()), keyword);
    // Emulation is slow; the time-out only ends a failed exchange.
    io_link_t *link = zq_link_new_serial("COM1", tty.c_str(), 9600, 8, IO_PARITY_NONE, 1, 3000);
    TR_CHECK_MSG(link, tty);
    if (!link)
        return runner::failures();
    const char *product = keyword == "vorda" ? "Modbus" : "";
    io_device_t *device = zq_device_new(link, "plc", keyword.c_str(), station.c_str(), product, "");
    TR_CHECK(zq_device_open(device) == 1);
    const uint16_t words[3] = {0x1234, 0xABCD, 0x8001};
    TR_CHECK(zq_device_write(device, type, address, 3, words) == 0);
    uint16_t back[3] = {};
    TR_CHECK(zq_device_read(device, type, address, 3, back) == 0);
    TR_CHECK_MSG(std::memcmp(back, words, sizeof words) == 0,
                 std::to_string(back[0]) + " " + std::to_string(back[1]) + " " + std::to_string(back[2]));
    uint16_t one = 0;
    TR_CHECK(zq_device_read(device, type, address + 1, 1, &one) == 0);
    TR_CHECK(one == 0xABCD);
    zq_link_free(link);
    return runner::failures();
}

int usage()
{
    std::fputs("usage: tgt_runner modules DIR BLOCKS | draw DIR BLOCKS | pixels DIR BLOCKS [SCREENS] |"
               " widths DIR BLOCKS |"
               " history SRC WORK | probe | strict |"
               " driver MODULE KEYWORD STATION TTY TYPE ADDRESS\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    zq_debug_set_port(0);
    if (argc < 2)
        return usage();
    const std::string cmd = argv[1];
    int failed;
    // The widget records are strict: a block that reads more of them than
    // the words it may use, or a value wider than its type, faults.
    if (cmd == "modules" || cmd == "draw" || cmd == "pixels" || cmd == "widths")
        zq_strict_records(1);
    if (cmd == "modules" && argc == 4)
        failed = commandModules(argv[2], argv[3]);
    else if (cmd == "draw" && argc == 4)
        failed = commandDraw(argv[2], argv[3]);
    else if (cmd == "pixels" && (argc == 4 || argc == 5))
        failed = commandPixels(argv[2], argv[3], argc == 5 ? argv[4] : "");
    else if (cmd == "widths" && argc == 4)
        failed = commandWidths(argv[2], argv[3]);
    else if (cmd == "history" && argc == 4)
        failed = commandHistory(argv[2], argv[3]);
    else if (cmd == "probe" && argc == 2)
        failed = commandProbe();
    else if (cmd == "strict" && argc == 2)
        failed = commandStrict();
    else if (cmd == "driver" && argc == 8)
        failed = commandDriver(argv[2], argv[3], argv[4], argv[5], std::atoi(argv[6]), std::atoi(argv[7]));
    else
        return usage();
    std::fprintf(stderr, "%s: %s\n", cmd.c_str(), failed ? "FAILED" : "passed");
    return failed ? 1 : 0;
}
