// Strict records: memory between pages that cannot be read, and the
// address of such a page for the words a routine may not use.
#include "zq_internal.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// -1: not yet read from the environment.
std::atomic<int> g_strict{-1};
std::once_flag g_poisonOnce;
void *g_poison = nullptr;

int fromEnvironment()
{
    const char *text = std::getenv("ZQRUN_STRICT_RECORDS");
    return text && *text && std::strcmp(text, "0") != 0 ? 1 : 0;
}

size_t roundUp(size_t bytes, size_t page)
{
    return (bytes + page - 1) / page * page;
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
    int on = g_strict.load();
    if (on < 0) {
        on = fromEnvironment();
        int unset = -1;
        if (!g_strict.compare_exchange_strong(unset, on))
            on = g_strict.load();
    }
    return on == 1;
}

const void *poisonAddress()
{
    std::call_once(g_poisonOnce, [] {
        void *page = mmap(nullptr, pageSize(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) {
            std::fputs("ZqRun: no page for strict records\n", stderr);
            std::abort();
        }
        g_poison = page;
    });
    return g_poison;
}

void fillPoison(void *from, size_t bytes)
{
    const void *poison = poisonAddress();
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
    g_strict.store(on < 0 ? fromEnvironment() : (on ? 1 : 0));
    return g_strict.load();
}

const void *zq_strict_poison(void)
{
    return zq::poisonAddress();
}

} // extern "C"
