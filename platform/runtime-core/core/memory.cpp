// Memory services of the runtime core.
#include "zqrun.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {
// Successful allocations less non-null frees, counted in blocks, not bytes.
std::atomic<long> g_outstanding{0};
}

extern "C" {

void *sys_calloc(size_t count, size_t size)
{
    // Dividing avoids a wrapped product: with a 32-bit size_t, 65536 times 65536 would give 0.
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    void *block = std::calloc(count, size);
    if (block)
        ++g_outstanding;
    return block;
}

void *sys_malloc(size_t size)
{
    void *block = std::malloc(size);
    if (block)
        ++g_outstanding;
    return block;
}

void sys_free(void *block)
{
    // Failed allocations were not counted, so a null must not lower the count.
    if (!block)
        return;
    --g_outstanding;
    std::free(block);
}

long zq_mem_outstanding(void)
{
    return g_outstanding.load();
}

} // extern "C"
