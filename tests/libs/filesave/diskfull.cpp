// diskfull.cpp - a disk that fills up, for the tests of file writers.
#include "diskfull.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

using WriteFn = ssize_t (*)(int, const void *, size_t);
using WritevFn = ssize_t (*)(int, const struct iovec *, int);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using SyncFn = int (*)(int);
using RenameFn = int (*)(const char *, const char *);
using UnlinkFn = int (*)(const char *);

template <typename Fn>
Fn next(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

std::atomic<bool> g_armed{ false };
std::atomic<bool> g_limited{ false };
std::atomic<long long> g_budget{ 0 };
std::atomic<long long> g_taken{ 0 };
std::atomic<int> g_refusals{ 0 };
std::atomic<int> g_syncError{ 0 };
char g_folder[PATH_MAX];
size_t g_folderLength = 0;
std::atomic<int> g_renameError{ 0 };
char g_renamePath[PATH_MAX];
std::atomic<int> g_removeError{ 0 };
char g_removePath[PATH_MAX];

bool below(int fd)
{
    if (!g_armed.load() || fd < 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0 || size_t(n) <= g_folderLength)
        return false;
    return std::memcmp(path, g_folder, g_folderLength) == 0 && path[g_folderLength] == '/';
}

// How many of `wanted` bytes the disk takes; -1 (errno ENOSPC) for none.
ssize_t allowance(size_t wanted)
{
    if (wanted == 0)
        return 0;
    if (!g_limited.load())
        return ssize_t(wanted);
    long long left = g_budget.load();
    for (;;) {
        if (left <= 0) {
            ++g_refusals;
            errno = ENOSPC;
            return -1;
        }
        const long long granted = std::min<long long>(left, (long long)wanted);
        if (g_budget.compare_exchange_weak(left, left - granted)) {
            if (size_t(granted) < wanted)
                ++g_refusals;
            return ssize_t(granted);
        }
    }
}

void account(ssize_t written, size_t granted)
{
    if (written > 0) {
        g_taken += written;
        // Bytes granted but not written go back to the budget.
        if (g_limited.load() && size_t(written) < granted)
            g_budget += (long long)(granted - size_t(written));
    } else if (g_limited.load()) {
        g_budget += (long long)granted;
    }
}

// True (errno set) when a sync of the file is to fail.
bool syncRefused(int fd)
{
    if (g_syncError.load() == 0 || !below(fd))
        return false;
    errno = g_syncError.load();
    ++g_refusals;
    return true;
}

// Keeps `path` in `place` for a call that is to fail on that name.
void setPath(char (&place)[PATH_MAX], const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const size_t n = std::min(size_t(name.size()), sizeof place - 1);
    std::memcpy(place, name.constData(), n);
    place[n] = '\0';
}

void setFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).canonicalPath());
    const size_t n = std::min(size_t(path.size()), sizeof g_folder - 1);
    std::memcpy(g_folder, path.constData(), n);
    g_folder[n] = '\0';
    g_folderLength = n;
}

} // namespace

namespace diskfull {

void arm(const QString &folder, qint64 budget)
{
    g_armed = false;
    setFolder(folder);
    g_budget = budget;
    g_limited = budget >= 0;
    g_taken = 0;
    g_refusals = 0;
    g_syncError = 0;
    g_armed = true;
}

void armSync(const QString &folder, int error)
{
    arm(folder, -1);
    g_syncError = error;
}

void armRename(const QString &path, int error)
{
    g_renameError = 0;
    setPath(g_renamePath, path);
    g_renameError = error;
}

void armRemove(const QString &path, int error)
{
    g_removeError = 0;
    setPath(g_removePath, path);
    g_removeError = error;
}

void disarm()
{
    g_armed = false;
    g_limited = false;
    g_syncError = 0;
    g_renameError = 0;
    g_removeError = 0;
}

qint64 taken()
{
    return g_taken.load();
}

int refusals()
{
    return g_refusals.load();
}

} // namespace diskfull

extern "C" {

ssize_t write(int fd, const void *data, size_t count)
{
    static const WriteFn real = next<WriteFn>("write");
    if (!below(fd))
        return real(fd, data, count);
    const ssize_t granted = allowance(count);
    if (granted <= 0)
        return granted;
    const ssize_t n = real(fd, data, size_t(granted));
    account(n, size_t(granted));
    return n;
}

ssize_t pwrite(int fd, const void *data, size_t count, off_t offset)
{
    static const PwriteFn real = next<PwriteFn>("pwrite");
    if (!below(fd))
        return real(fd, data, count, offset);
    const ssize_t granted = allowance(count);
    if (granted <= 0)
        return granted;
    const ssize_t n = real(fd, data, size_t(granted), offset);
    account(n, size_t(granted));
    return n;
}

ssize_t pwrite64(int fd, const void *data, size_t count, off_t offset)
{
    return pwrite(fd, data, count, offset);
}

ssize_t writev(int fd, const struct iovec *vector, int count)
{
    static const WritevFn real = next<WritevFn>("writev");
    if (!below(fd))
        return real(fd, vector, count);
    // Written piece by piece: the budget may end inside any of them.
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        const ssize_t n = write(fd, vector[i].iov_base, vector[i].iov_len);
        if (n < 0)
            return total > 0 ? total : n;
        total += n;
        if (size_t(n) < vector[i].iov_len)
            break;
    }
    return total;
}

int fsync(int fd)
{
    static const SyncFn real = next<SyncFn>("fsync");
    return syncRefused(fd) ? -1 : real(fd);
}

int fdatasync(int fd)
{
    static const SyncFn real = next<SyncFn>("fdatasync");
    return syncRefused(fd) ? -1 : real(fd);
}

int rename(const char *from, const char *to)
{
    static const RenameFn real = next<RenameFn>("rename");
    const int error = g_renameError.load();
    if (error && to && std::strcmp(to, g_renamePath) == 0) {
        ++g_refusals;
        errno = error;
        return -1;
    }
    return real(from, to);
}

int unlink(const char *path)
{
    static const UnlinkFn real = next<UnlinkFn>("unlink");
    const int error = g_removeError.load();
    if (error && std::strcmp(path, g_removePath) == 0) {
        ++g_refusals;
        errno = error;
        return -1;
    }
    return real(path);
}

} // extern "C"
