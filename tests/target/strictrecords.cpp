// The stand-in's strict records, checked on the machine they run on: every
// byte of a window, instance or property record before the words a
// routine may use cannot be read, the words between and after them hold
// the word of the filling in force (under each of the two fillings an
// address that cannot be read, the two differing in every byte), the
// words a routine may use read and write as usual, and a read past a
// value's storage (wider than its type, or past a text buffer) faults.
// Each read that must fault is made in a child process, which must die of
// it. And the pages the width checks let a read into once
// (strictprobe::Tripwires) are told apart and hold what they stand for.
#include "strictrecords.h"

#include "declaredruns.h"
#include "runner.h"
#include "strictprobe.h"

#include "zqrun.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Whether reading the byte at address kills the process that reads it.
bool readFaults(const void *address)
{
    return strictprobe::diesOfRead([address] { (void)*static_cast<const volatile unsigned char *>(address); });
}

// Every byte of [begin, end) faults when read.
void checkUnreadable(const char *what, const void *begin, const void *end)
{
    for (auto *p = static_cast<const unsigned char *>(begin); p < static_cast<const unsigned char *>(end); ++p)
        TR_CHECK_MSG(readFaults(p), std::string(what) + " byte " + std::to_string(p - static_cast<const unsigned char *>(begin)));
}

size_t pageSize()
{
    const long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? size_t(n) : 4096;
}

// The pointer-sized words of [begin, end) all hold the word of the
// filling in force (or the one given).
void checkPoison(const std::string &what, const void *begin, const void *end, const void *poison = zq_strict_poison())
{
    for (auto *p = static_cast<const unsigned char *>(begin); p + sizeof(void *) <= static_cast<const unsigned char *>(end);
         p += sizeof(void *)) {
        const void *word = nullptr;
        std::memcpy(&word, p, sizeof word);
        if (!TR_CHECK_MSG(word == poison, what + " word at " +
                                              std::to_string(p - static_cast<const unsigned char *>(begin))))
            return;
    }
}

// The rest of the page from address on.
const void *pageEnd(const void *address)
{
    const uintptr_t page = pageSize();
    return reinterpret_cast<const void *>((reinterpret_cast<uintptr_t>(address) / page + 1) * page);
}

int g_drawn = 0;

int countDraw(void *, hmi_widget_t *)
{
    ++g_drawn;
    return 1;
}

const widget_class_ops kOps = {nullptr, countDraw, nullptr, nullptr, nullptr};

void checkWindow()
{
    hmi_window_t *window = zq_window("strict.window");
    TR_CHECK(window && std::strcmp(window->name, "strict.window") == 0);
    if (!window)
        return;
    TR_CHECK(zq_window("strict.window") == window);   // one record per window
    checkUnreadable("window", window, &window->name);
    checkPoison("window after its name", &window->name + 1, window->name);
    // The name's text ends where the unreadable page begins.
    TR_CHECK(readFaults(window->name + std::strlen(window->name) + 1));
    TR_CHECK(hmi_window_hide(window->name) == 1 && zq_window_shown("strict.window") == 0);
}

void checkWidget()
{
    hmi_window_t *window = zq_window("strict.window");
    hmi_widget_t *w = zq_widget_new("strict", "w", window, -5, 7, 300, 20);
    TR_CHECK(w);
    g_drawn = 0;
    if (!w)
        return;
    TR_CHECK(w->window == window);
    TR_CHECK(w->corner[0] == hmi_corner(-5, 7) && w->corner[1] == hmi_corner(300, 20));
    TR_CHECK(w->rect.x1 == -5 && w->rect.y1 == 7 && w->rect.x2 == 300 && w->rect.y2 == 20);
    TR_CHECK(w->priv == nullptr);
    w->priv = &g_drawn;
    w->corner[1] = hmi_corner(40, 50);
    TR_CHECK(zq_widget_draw(w, nullptr) == 1 && g_drawn == 1);
    TR_CHECK(w->priv == &g_drawn && w->rect.x2 == 40);
    TR_CHECK(std::strcmp(zq_widget_class(w), "strict") == 0);
    checkUnreadable("widget", w, &w->window);
    checkPoison("widget between corners and priv", &w->corner[2], &w->priv);
    checkPoison("widget after priv", &w->priv + 1, pageEnd(&w->priv));
    TR_CHECK(readFaults(zq_strict_poison()));
    zq_widget_free(w);
}

void checkProperties()
{
    hmi_widget_t *w = zq_widget_new("strict", "p", nullptr, 0, 0, 9, 9);
    if (!TR_CHECK(w))
        return;
    const struct {
        const char *type;
        const char *text;
        int width;
        const char *bytes;
    } numbers[] = {
        {"ulong", "4294967295", 4, "\xff\xff\xff\xff"}, {"long", "-2", 4, "\xfe\xff\xff\xff"},
        {"float", "1.5", 4, "\x00\x00\xc0\x3f"},         {"double", "2", 8, "\x00\x00\x00\x00\x00\x00\x00\x40"},
        {"ushort", "258", 2, "\x02\x01"},                {"short", "-1", 2, "\xff\xff"},
        {"uchar", "7", 1, "\x07"},                       {"char", "-1", 1, "\xff"},
    };
    for (const auto &n : numbers) {
        const std::string what = std::string("property of type ") + n.type;
        hmi_widget_prop_t *p = zq_widget_set_property(w, n.type, n.type, n.text, 0);
        if (!TR_CHECK_MSG(p && p->value, what))
            continue;
        TR_CHECK_MSG(hmi_widget_get_property(w, n.type) == p, what);
        TR_CHECK_MSG(std::memcmp(p->value, n.bytes, size_t(n.width)) == 0, what);
        checkUnreadable(what.c_str(), p, &p->value);
        checkPoison(what.c_str(), &p->value + 1, p->value);
        // The value ends where the unreadable page begins: a wider read faults.
        TR_CHECK_MSG(readFaults(static_cast<const unsigned char *>(p->value) + n.width), what);
        std::memset(p->value, 0x5a, size_t(n.width));   // a routine may write in place
        TR_CHECK_MSG(static_cast<const unsigned char *>(p->value)[n.width - 1] == 0x5a, what);
    }
    // Texts end with their buffer.
    hmi_widget_prop_t *text = zq_widget_set_property(w, "text", "string", "tank.level", 16);
    if (TR_CHECK(text)) {
        TR_CHECK(std::strcmp(static_cast<const char *>(text->value), "tank.level") == 0);
        TR_CHECK(readFaults(static_cast<const char *>(text->value) + 16));
        checkUnreadable("text property", text, &text->value);
    }
    hmi_widget_prop_t *bytes = zq_widget_set_bytes(w, "bytes", "string", "abc", 3);
    if (TR_CHECK(bytes)) {
        TR_CHECK(std::strcmp(static_cast<const char *>(bytes->value), "ab") == 0);
        TR_CHECK(readFaults(static_cast<const char *>(bytes->value) + 3));
    }
    zq_widget_free(w);
}

void checkSwitch()
{
    TR_CHECK(zq_strict_records(0) == 0);
    hmi_widget_t *plain = zq_widget_new("strict", "plain", nullptr, 0, 0, 1, 1);
    hmi_widget_prop_t *p = plain ? zq_widget_set_ulong(plain, "x", 1) : nullptr;
    TR_CHECK(plain && p);
    // A plain record's own words are readable memory.
    if (plain && p) {
        TR_CHECK(!readFaults(plain));
        TR_CHECK(!readFaults(p));
    }
    TR_CHECK(zq_strict_records(1) == 1);
    zq_widget_free(plain);   // made plain, freed as such

    // The environment decides when asked to.
    const char *before = std::getenv("ZQRUN_STRICT_RECORDS");
    const std::string saved = before ? before : "";
    for (const auto &e : {std::make_pair("1", 1), std::make_pair("0", 0), std::make_pair("", 0), std::make_pair("yes", 1),
                          std::make_pair("2", 2)}) {
        setenv("ZQRUN_STRICT_RECORDS", e.first, 1);
        TR_CHECK_MSG(zq_strict_records(-1) == e.second, e.first);
    }
    unsetenv("ZQRUN_STRICT_RECORDS");
    TR_CHECK(zq_strict_records(-1) == 0);
    if (before)
        setenv("ZQRUN_STRICT_RECORDS", saved.c_str(), 1);
}

// The two fillings: two words that differ in every byte and cannot be
// read; each record keeps the filling it was made with, and a window has a
// record under each.
void checkFillings()
{
    TR_CHECK(zq_strict_records(1) == 1);
    const void *first = zq_strict_poison();
    hmi_window_t *window1 = zq_window("strict.fillings");
    hmi_widget_t *w1 = zq_widget_new("strict", "w1", window1, 0, 0, 9, 9);
    TR_CHECK(zq_strict_records(2) == 2);
    const void *second = zq_strict_poison();
    hmi_window_t *window2 = zq_window("strict.fillings");
    hmi_widget_t *w2 = zq_widget_new("strict", "w2", window2, 0, 0, 9, 9);
    if (!TR_CHECK(window1 && window2 && w1 && w2))
        return;
    uintptr_t a = reinterpret_cast<uintptr_t>(first), b = reinterpret_cast<uintptr_t>(second);
    for (size_t i = 0; i < sizeof a; ++i, a >>= 8, b >>= 8)
        TR_CHECK_MSG((a & 0xFF) != (b & 0xFF), "byte " + std::to_string(i) + " of the two fillings");
    TR_CHECK(readFaults(first));
    TR_CHECK(readFaults(second));
    TR_CHECK(window1 != window2 && std::strcmp(window2->name, "strict.fillings") == 0);
    checkPoison("window of the first filling", &window1->name + 1, window1->name, first);
    checkPoison("window of the second filling", &window2->name + 1, window2->name, second);
    checkPoison("widget of the first filling", &w1->corner[2], &w1->priv, first);
    checkPoison("widget of the second filling", &w2->corner[2], &w2->priv, second);
    TR_CHECK(zq_strict_records(1) == 1 && zq_strict_poison() == first && zq_window("strict.fillings") == window1);
    zq_widget_free(w1);
    zq_widget_free(w2);
}

// A number's record cut to its first two bytes, its last two on the page
// that ends its storage: a read of the whole value reaches that page, gets
// the bytes it stands for and goes on; a page nothing reads stays
// unreached; any other fault is not let through; the handler before is in
// force again after.
void checkTripwires()
{
    hmi_widget_t *w = zq_widget_new("strict", "t", nullptr, 0, 0, 9, 9);
    hmi_widget_prop_t *cut = w ? zq_widget_set_bytes(w, "cut", "ulong", "\x11\x22\x33\x44", 4) : nullptr;
    hmi_widget_prop_t *whole = w ? zq_widget_set_bytes(w, "whole", "ulong", "\x55\x66\x77\x88", 4) : nullptr;
    if (!TR_CHECK(cut && whole)) {
        zq_widget_free(w);
        return;
    }
    struct sigaction before {};
    sigaction(SIGSEGV, nullptr, &before);
    strictprobe::Tripwires wires;
    const int reached = declaredruns::cutRecord(cut, 4, 2, wires);
    const int untouched = wires.add(static_cast<unsigned char *>(whole->value) + 4, "\x00", 1);
    unsigned char read[4] = {};
    wires.watch([&] {
        for (int i = 0; i < 4; ++i)
            read[i] = static_cast<const volatile unsigned char *>(cut->value)[i];
    });
    TR_CHECK(std::memcmp(read, "\x11\x22\x33\x44", 4) == 0);
    TR_CHECK(wires.reached(reached) && !wires.reached(untouched));
    TR_CHECK(strictprobe::diesOfRead([&] {
        strictprobe::Tripwires others;
        others.add(static_cast<unsigned char *>(whole->value) + 4, "\x00", 1);
        others.watch([] { (void)*static_cast<const volatile unsigned char *>(zq_strict_poison()); });
    }));
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    // (The C library may add flags of its own to what it installs.)
    TR_CHECK(after.sa_sigaction == before.sa_sigaction
             && (after.sa_flags & SA_SIGINFO) == (before.sa_flags & SA_SIGINFO));
    zq_widget_free(w);
}

} // namespace

int commandStrict()
{
    hmi_register_widget_class("strict", &kOps);
    for (int filling : {1, 2}) {
        const int before = runner::failures();
        TR_CHECK(zq_strict_records(filling) == filling);
        checkWindow();
        checkWidget();
        checkProperties();
        if (runner::failures() != before)
            std::fprintf(stderr, "(the failures above under filling %d)\n", filling);
    }
    checkFillings();
    checkTripwires();
    checkSwitch();
    zq_strict_records(-1);
    return runner::failures();
}
