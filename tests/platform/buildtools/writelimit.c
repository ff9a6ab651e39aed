/*
 * writelimit.c - a disk that fills part way, for the programs a test runs.
 *
 * Preloaded into a child program (LD_PRELOAD), it takes the place of the
 * system's write, writev, pwrite and pwrite64. Writes to files below the
 * folder $PF_WRITE_LIMIT_DIR (an absolute path without links) share a
 * budget of $PF_WRITE_LIMIT_BYTES bytes in the process: the write that
 * crosses it is cut short, as a full disk cuts it, and every later one
 * fails with ENOSPC. Pipes, terminals and files elsewhere are never
 * touched, and without the two variables every call goes through.
 *
 * Built without the sanitizers, so that it loads into any program.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static long long g_budget = -1; /* bytes left; -1: no limit */
static int g_ready;

static const char *limit_folder(void)
{
    const char *folder = getenv("PF_WRITE_LIMIT_DIR");
    return folder && *folder ? folder : NULL;
}

static void read_budget(void)
{
    if (g_ready)
        return;
    g_ready = 1;
    const char *bytes = getenv("PF_WRITE_LIMIT_BYTES");
    if (limit_folder() && bytes && *bytes)
        g_budget = strtoll(bytes, NULL, 10);
}

static int below(int fd)
{
    const char *folder = limit_folder();
    if (!folder || fd < 0)
        return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    const size_t length = strlen(folder);
    if (n <= 0 || (size_t)n <= length)
        return 0;
    return memcmp(path, folder, length) == 0 && path[length] == '/';
}

/* How many of `wanted` bytes the disk takes; -1 with ENOSPC for none. */
static ssize_t granted(int fd, size_t wanted)
{
    read_budget();
    if (g_budget < 0 || wanted == 0 || !below(fd))
        return (ssize_t)wanted;
    if (g_budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = (long long)wanted < g_budget ? wanted : (size_t)g_budget;
    g_budget -= (long long)n;
    return (ssize_t)n;
}

ssize_t write(int fd, const void *data, size_t count)
{
    static ssize_t (*real)(int, const void *, size_t);
    if (!real)
        real = (ssize_t (*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    const ssize_t n = granted(fd, count);
    return n < 0 ? -1 : real(fd, data, (size_t)n);
}

ssize_t pwrite(int fd, const void *data, size_t count, off_t offset)
{
    static ssize_t (*real)(int, const void *, size_t, off_t);
    if (!real)
        real = (ssize_t (*)(int, const void *, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    const ssize_t n = granted(fd, count);
    return n < 0 ? -1 : real(fd, data, (size_t)n, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t count, off64_t offset)
{
    static ssize_t (*real)(int, const void *, size_t, off64_t);
    if (!real)
        real = (ssize_t (*)(int, const void *, size_t, off64_t))dlsym(RTLD_NEXT, "pwrite64");
    const ssize_t n = granted(fd, count);
    return n < 0 ? -1 : real(fd, data, (size_t)n, offset);
}

/* A vector write takes as many whole bytes from the front as the budget
 * allows. */
ssize_t writev(int fd, const struct iovec *vector, int count)
{
    static ssize_t (*real)(int, const struct iovec *, int);
    if (!real)
        real = (ssize_t (*)(int, const struct iovec *, int))dlsym(RTLD_NEXT, "writev");
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += vector[i].iov_len;
    const ssize_t n = granted(fd, total);
    if (n < 0)
        return -1;
    if ((size_t)n == total)
        return real(fd, vector, count);
    size_t left = (size_t)n;
    ssize_t done = 0;
    for (int i = 0; i < count && left > 0; ++i) {
        const size_t part = vector[i].iov_len < left ? vector[i].iov_len : left;
        static ssize_t (*plain)(int, const void *, size_t);
        if (!plain)
            plain = (ssize_t (*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
        const ssize_t w = plain(fd, vector[i].iov_base, part);
        if (w <= 0)
            return done > 0 ? done : w;
        done += w;
        left -= (size_t)w;
        if ((size_t)w < part)
            break;
    }
    return done;
}
