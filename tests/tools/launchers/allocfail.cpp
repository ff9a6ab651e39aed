// allocfail.cpp - memory that runs out, for the tests of the configuration
// generator.
#include "allocfail.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <new>

namespace {

std::atomic<std::size_t> g_limit{ 0 };
std::atomic<int> g_refused{ 0 };
std::atomic<int> g_errnoLeft{ 0 };

using NewFn = void *(*)(std::size_t);

// The operator new this one stands in front of (the sanitizers' or the
// C++ library's), found by its mangled name.
NewFn replaced()
{
    static_assert(sizeof(std::size_t) == sizeof(unsigned long), "operator new(unsigned long)");
    static const NewFn next = reinterpret_cast<NewFn>(dlsym(RTLD_NEXT, "_Znwm"));
    return next;
}

} // namespace

namespace allocfail {

void arm(std::size_t atLeast)
{
    g_refused = 0;
    g_limit = atLeast;
}

void disarm()
{
    g_limit = 0;
}

int refused()
{
    return g_refused.load();
}

void setErrnoLeft(int error)
{
    g_errnoLeft = error;
}

} // namespace allocfail

void *operator new(std::size_t size)
{
    const std::size_t limit = g_limit.load(std::memory_order_relaxed);
    if (limit && size >= limit) {
        ++g_refused;
        throw std::bad_alloc();
    }
    void *p = replaced()(size);
    if (const int error = g_errnoLeft.load(std::memory_order_relaxed))
        errno = error;
    return p;
}
