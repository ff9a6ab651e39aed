// Strict records: memory between pages that cannot be read, and the
// addresses, which cannot be read either, that fill the words a routine
// may not use.
#include "zq_internal.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// -1: not yet read from the environment; 0 off; 1 and 2 on, with the
// first or the second filling.
std::atomic<int> g_strict{-1};
std::once_flag g_poisonOnce;
std::once_flag g_secondOnce;
void *g_poison = nullptr;
const void *g_second = nullptr;

int fromEnvironment()
{
    const char *text = std::getenv("ZQRUN_STRICT_RECORDS");
    if (!text || !*text || std::strcmp(text, "0") == 0)
        return 0;
    return std::strcmp(text, "2") == 0 ? 2 : 1;
}

int setting()
{
    int on = g_strict.load();
    if (on < 0) {
        on = fromEnvironment();
        int unset = -1;
        if (!g_strict.compare_exchange_strong(unset, on))
            on = g_strict.load();
    }
    return on;
}

size_t roundUp(size_t bytes, size_t page)
{
    return (bytes + page - 1) / page * page;
}

[[noreturn]] void noPage()
{
    std::fputs("ZqRun: no page for strict records\n", stderr);
    std::abort();
}

// Whether every byte of a differs from the byte of b at the same place.
bool differsInEveryByte(uintptr_t a, uintptr_t b)
{
    for (size_t i = 0; i < sizeof a; ++i)
        if (((a >> (8 * i)) & 0xFF) == ((b >> (8 * i)) & 0xFF))
            return false;
    return true;
}

// An address that cannot be read and differs from the first filling in
// every byte, so that a routine whose result depends on any byte of a word
// it may not use gives another result under each filling. Best the
// complement of the first: on a 64-bit machine it lies in the kernel's
// half, which no program can read; else a page of its own is reserved
// there, or where only the top byte differs from it. The offset inside
// that page is the complement's as well.
const void *secondAddress()
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(zq::poisonAddress());
    const uintptr_t complement = ~first;
    if (sizeof(uintptr_t) == 8)
        return reinterpret_cast<const void *>(complement);
    const uintptr_t page = zq::pageSize();
    const int top = int(8 * sizeof(uintptr_t) - 8);
    const uintptr_t low = complement & ~(uintptr_t(0xFF) << top);
    for (uintptr_t t = 0; t < 256; ++t) {
        const uintptr_t byte = ((complement >> top) + t) & 0xFF;
        const uintptr_t want = low | (byte << top);
        if (!differsInEveryByte(want, first))
            continue;
        void *hint = reinterpret_cast<void *>(want & ~(page - 1));
        void *got = mmap(hint, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (got == hint)
            return reinterpret_cast<const void *>(want);
        if (got != MAP_FAILED)
            munmap(got, page);
    }
    // No such page could be had: another unreadable page, which differs
    // from the first at least in its offset bytes.
    void *got = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED)
        noPage();
    return static_cast<const unsigned char *>(got) + (complement & (page - 1));
}

} // namespace

namespace zq {

size_t pageSize()
{
    static const size_t size = [] {
        const long n = sysconf(_SC_PAGESIZE);
        return n > 0 ? size_t(n) : size_t(4096);
    }();
    return size;
}

bool strictOn()
{
    return setting() != 0;
}

int strictFilling()
{
    return setting() == 2 ? 1 : 0;
}

const void *poisonAddress()
{
    std::call_once(g_poisonOnce, [] {
        void *page = mmap(nullptr, pageSize(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            noPage();
        g_poison = page;
    });
    return g_poison;
}

const void *fillingWord()
{
    if (strictFilling() == 0)
        return poisonAddress();
    std::call_once(g_secondOnce, [] { g_second = secondAddress(); });
    return g_second;
}

void fillPoison(void *from, size_t bytes)
{
    const void *poison = fillingWord();
    auto *p = static_cast<unsigned char *>(from);
    for (size_t i = 0; i + sizeof poison <= bytes; i += sizeof poison)
        std::memcpy(p + i, &poison, sizeof poison);
    // A tail shorter than a word (never so in the records) stays as it is.
}

Guarded guardedAlloc(size_t bytes)
{
    Guarded g;
    const size_t page = pageSize();
    const size_t readable = roundUp(bytes ? bytes : 1, page);
    const size_t total = readable + 2 * page;
    void *map = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return g;
    auto *base = static_cast<unsigned char *>(map);
    if (mprotect(base + page, readable, PROT_READ | PROT_WRITE) != 0) {
        munmap(map, total);
        return g;
    }
    g.map = base;
    g.mapSize = total;
    g.begin = base + page;
    g.size = readable;
    fillPoison(g.begin, g.size);
    return g;
}

void guardedFree(Guarded &g)
{
    if (g.map)
        munmap(g.map, g.mapSize);
    g = Guarded();
}

} // namespace zq

extern "C" {

int zq_strict_records(int on)
{
    g_strict.store(on < 0 ? fromEnvironment() : on == 2 ? 2 : on ? 1 : 0);
    return g_strict.load();
}

const void *zq_strict_poison(void)
{
    return zq::fillingWord();
}

} // extern "C"
