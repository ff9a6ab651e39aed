// diskfull.cpp - a disk that fills up, for the tests of file writers.
#include "diskfull.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

using WriteFn = ssize_t (*)(int, const void *, size_t);
using WritevFn = ssize_t (*)(int, const struct iovec *, int);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using SyncFn = int (*)(int);
using RenameFn = int (*)(const char *, const char *);
using RenameatFn = int (*)(int, const char *, int, const char *);
using LinkFn = int (*)(const char *, const char *);
using LinkatFn = int (*)(int, const char *, int, const char *, int);
using UnlinkFn = int (*)(const char *);
using UnlinkatFn = int (*)(int, const char *, int);
using MkdirFn = int (*)(const char *, mode_t);
using MkdiratFn = int (*)(int, const char *, mode_t);
using OpenFn = int (*)(const char *, int, ...);
using OpenatFn = int (*)(int, const char *, int, ...);

// Looks up the definition of the name that comes after this object in the search order. The
// wrappers below bear the system's own names, so calling one plainly from inside itself would
// recurse; each keeps the pointer found here in a static, looked up on its first call.
template <typename Fn>
Fn next(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Turns on only the checks that go through below(), that is writes and syncs; the rename, link,
// removal and read-only rules each have a switch of their own. The atomics are
// constant-initialised, so a wrapper called before main() finds them all off.
std::atomic<bool> g_armed{ false };
std::atomic<bool> g_limited{ false };
// Bytes the disk still takes; it counts only while g_limited is set.
std::atomic<long long> g_budget{ 0 };
std::atomic<long long> g_taken{ 0 };
// Counts calls refused by any of the rules, and writes that were cut short as well.
std::atomic<int> g_refusals{ 0 };
std::atomic<int> g_syncError{ 0 };
char g_folder[PATH_MAX];
size_t g_folderLength = 0;
// A rename onto one name that fails, after some went through.
struct RenameRule {
    char path[PATH_MAX];
    char real[PATH_MAX]; // the same with its folder's real path
    int error;
    // Number of matching renames let through before the failing one.
    int passes;
    // Matching renames met so far, the failing one included.
    std::atomic<int> seen;
};
RenameRule g_renames[4];
std::atomic<int> g_renameRules{ 0 };
std::atomic<int> g_linkError{ 0 };
char g_linkFolder[PATH_MAX];
size_t g_linkFolderLength = 0;
std::atomic<int> g_removeError{ 0 };
char g_removePath[PATH_MAX];
char g_removeReal[PATH_MAX]; // the same with its folder's real path
std::atomic<bool> g_readOnly{ false };
char g_readOnlyFolder[PATH_MAX];
size_t g_readOnlyFolderLength = 0;

// Tells whether the descriptor's file lies under the armed folder, by reading the path the kernel
// keeps for it in /proc. readlink() adds no terminator, so lengths are compared first. The slash
// test keeps siblings out: with "/tmp/a" armed, "/tmp/ab/f" has 'b' at index 6 and does not match.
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
    // An empty write succeeds even on a full disk and is not counted as a refusal.
    if (wanted == 0)
        return 0;
    if (!g_limited.load())
        return ssize_t(wanted);
    long long left = g_budget.load();
    // Takes the bytes from the budget before they are written, so that two threads cannot spend
    // the same ones. When another thread changed the budget meanwhile, the failed exchange reloads
    // `left` and the grant is worked out anew.
    for (;;) {
        if (left <= 0) {
            ++g_refusals;
            errno = ENOSPC;
            return -1;
        }
        // With a budget of 10, a first write of 8 gets 8, a second gets the remaining 2 and counts
        // as one refusal, and a third fails with ENOSPC and counts as another.
        const long long granted = std::min<long long>(left, (long long)wanted);
        if (g_budget.compare_exchange_weak(left, left - granted)) {
            if (size_t(granted) < wanted)
                ++g_refusals;
            return ssize_t(granted);
        }
    }
}

// Settles a grant once the system's write has returned: bytes written are added to the total, and
// whatever was granted but not used returns to the budget. A failed write thus costs nothing.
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

// Cuts a name longer than PATH_MAX - 1 bytes, so the copy is terminated in every case.
void copyName(char *to, const QByteArray &name)
{
    const size_t n = std::min(size_t(name.size()), size_t(PATH_MAX) - 1);
    std::memcpy(to, name.constData(), n);
    to[n] = '\0';
}

// The path a name in a folder given by a descriptor stands for: the
// folder's real path and the name; the name itself when it is absolute or
// relative to the working folder. False when it cannot be told.
bool pathAt(int folder, const char *name, char *path)
{
    if (!name)
        return false;
    // Such names are kept as text, without resolving links or the working folder, so the rules
    // compare them just as the caller wrote them.
    if (folder == AT_FDCWD || name[0] == '/') {
        if (std::strlen(name) >= PATH_MAX)
            return false;
        std::strcpy(path, name);
        return true;
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    char dir[PATH_MAX];
    const ssize_t n = readlink(link, dir, sizeof dir - 1);
    if (n <= 0)
        return false;
    dir[n] = '\0';
    const size_t dirLength = size_t(n), nameLength = std::strlen(name);
    if (dirLength + 1 + nameLength >= PATH_MAX)
        return false;
    std::memcpy(path, dir, dirLength);
    path[dirLength] = '/';
    std::memcpy(path + dirLength + 1, name, nameLength + 1);
    return true;
}

// True (errno set) when a rename onto the name is to fail.
bool renameRefused(const char *to)
{
    const int rules = g_renameRules.load();
    int error = 0;
    for (int i = 0; to && i < rules; ++i) {
        RenameRule &rule = g_renames[i];
        // The count moves only when the name matches, because && stops before it otherwise. With
        // passes = 2, the first two renames go through, the third fails, and the fourth goes
        // through again: a rule fires once.
        if ((std::strcmp(to, rule.path) == 0 || std::strcmp(to, rule.real) == 0) && rule.seen++ == rule.passes)
            error = rule.error;
    }
    if (!error)
        return false;
    ++g_refusals;
    errno = error;
    return true;
}

// True (errno set) when a link of the new name is to fail.
bool linkRefused(const char *to)
{
    const int error = g_linkError.load();
    // The prefix comparison has to come first: only when it succeeds is `to` known to reach index
    // g_linkFolderLength, where a slash must follow.
    if (!error || !to || std::strncmp(to, g_linkFolder, g_linkFolderLength) != 0 || to[g_linkFolderLength] != '/')
        return false;
    ++g_refusals;
    errno = error;
    return true;
}

// True (errno EROFS) when an open with these flags of the path (in the
// folder given by a descriptor) is to fail on the read-only folder.
bool openRefused(int folder, const char *name, int flags)
{
    if (!g_readOnly.load())
        return false;
    const int access = flags & O_ACCMODE;
    // Plain reads are let through, but O_RDONLY with O_CREAT or O_TRUNC still changes the folder.
    // O_TMPFILE is made of several bits, one shared with O_DIRECTORY, so the whole mask is
    // compared.
    if (access == O_RDONLY && !(flags & (O_CREAT | O_TRUNC)) && (flags & O_TMPFILE) != O_TMPFILE)
        return false;
    char given[PATH_MAX];
    if (!pathAt(folder, name, given))
        return false;
    // The name's folder as the system resolves it (the name itself may not
    // exist yet; for an unnamed file it is the folder).
    char real[PATH_MAX];
    // A file yet to be created cannot be resolved, so its last part is cut off and its folder
    // resolved instead: "/ro/new" is judged by "/ro", and "/new", which leaves an empty string, by
    // "/". If the folder is missing too, the system's call reports its own error.
    if (!realpath(given, real)) {
        char *slash = std::strrchr(given, '/');
        if (!slash)
            return false;
        *slash = '\0';
        if (!realpath(given[0] ? given : "/", real))
            return false;
    }
    const size_t n = std::strlen(real);
    // Equality with the folder itself counts as inside, which covers the case where only the
    // parent could be resolved.
    const bool inside = n >= g_readOnlyFolderLength
            && std::memcmp(real, g_readOnlyFolder, g_readOnlyFolderLength) == 0
            && (real[g_readOnlyFolderLength] == '\0' || real[g_readOnlyFolderLength] == '/');
    if (!inside)
        return false;
    ++g_refusals;
    errno = EROFS;
    return true;
}

// The mode argument of an open: given only with a file that is created.
mode_t modeOf(int flags, va_list *arguments)
{
    // Reading a variadic argument that the caller did not pass is undefined, so it is fetched only
    // for flags that require it; otherwise 0 is handed on.
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? mode_t(va_arg(*arguments, int)) : 0;
}

// Stores the canonical path because below() compares it with the resolved paths from /proc. The
// folder must already exist, since canonicalPath() is empty for a missing one.
void setFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).canonicalPath());
    const size_t n = std::min(size_t(path.size()), sizeof g_folder - 1);
    std::memcpy(g_folder, path.constData(), n);
    g_folder[n] = '\0';
    g_folderLength = n;
}

// True when the removal rule's name (as given, or with its folder's real
// path) covers the path.
bool removeMatches(const char *path, const char *rule)
{
    // A rule ending in '*' matches by prefix: "/t/a*" compares the four characters "/t/a" and so
    // covers "/t/abc". An empty rule matches nothing.
    const size_t length = std::strlen(rule);
    const bool prefix = length > 0 && rule[length - 1] == '*';
    return length > 0 && (prefix ? std::strncmp(path, rule, length - 1) == 0 : std::strcmp(path, rule) == 0);
}

// True (errno set) when the removal of the path is to fail.
bool removeRefused(const char *path)
{
    const int error = g_removeError.load();
    if (!error || !path || (!removeMatches(path, g_removePath) && !removeMatches(path, g_removeReal)))
        return false;
    ++g_refusals;
    errno = error;
    return true;
}

} // namespace

namespace diskfull {

// Starts a fresh measurement; a negative budget means no limit, though bytes are still counted.
// Checking is off while the folder and the counters change, and on again last. Rename, link,
// removal and read-only rules stay in force.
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
    // arm() clears the sync error, so the error has to be set after it. Syncs below the folder
    // then fail until the next arm() or disarm().
    arm(folder, -1);
    g_syncError = error;
}

// Adds a rule to those already set, up to the size of g_renames; further ones are ignored. The
// rule count is raised last, so renameRefused() does not look at a slot before it is filled.
void armRename(const QString &path, int error, int passes)
{
    const int i = g_renameRules.load();
    if (i >= int(std::size(g_renames)))
        return;
    RenameRule &rule = g_renames[i];
    copyName(rule.path, QFile::encodeName(path));
    const QFileInfo info(path);
    copyName(rule.real, QFile::encodeName(info.dir().canonicalPath() + QLatin1Char('/') + info.fileName()));
    rule.error = error;
    rule.passes = passes;
    rule.seen = 0;
    g_renameRules = i + 1;
}

// Holds a single rule, so a second call replaces the first. The error is zero while the names are
// copied, which keeps the rule off meanwhile.
void armRemove(const QString &path, int error)
{
    g_removeError = 0;
    copyName(g_removePath, QFile::encodeName(path));
    const QFileInfo info(path);
    copyName(g_removeReal, QFile::encodeName(info.dir().canonicalPath() + QLatin1Char('/') + info.fileName()));
    g_removeError = error;
}

void armLink(const QString &folder, int error)
{
    const QByteArray path = QFile::encodeName(QDir(folder).canonicalPath());
    copyName(g_linkFolder, path);
    g_linkFolderLength = std::strlen(g_linkFolder);
    g_linkError = error;
}

// Also resets the refusal count, so call it before the failures that are to be counted.
void armReadOnly(const QString &folder)
{
    g_readOnly = false;
    copyName(g_readOnlyFolder, QFile::encodeName(QDir(folder).canonicalPath()));
    g_readOnlyFolderLength = std::strlen(g_readOnlyFolder);
    g_refusals = 0;
    g_readOnly = true;
}

// Leaves the counters alone, so taken() and refusals() can still be read afterwards.
void disarm()
{
    g_armed = false;
    g_readOnly = false;
    g_limited = false;
    g_syncError = 0;
    g_renameRules = 0;
    g_linkError = 0;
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
    // Covers both a refusal, with errno already set, and an empty write; neither reaches the
    // system.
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
        // Calls the write() above, which charges each piece to the budget. With 10 bytes left and
        // pieces of 6 and 8, it writes 6, then 4, and returns 10.
        const ssize_t n = write(fd, vector[i].iov_base, vector[i].iov_len);
        // An error after some bytes went out is reported as a short count, as writev() callers
        // expect; the next call meets the error itself.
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
    // A refused rename never reaches the system, so both source and target stay as they were.
    return renameRefused(to) ? -1 : real(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static const RenameatFn real = next<RenameatFn>("renameat");
    char path[PATH_MAX];
    // The rule count is tested first, which spares the /proc lookup when no rule is set. A target
    // whose path cannot be told goes to the system unchanged.
    if (g_renameRules.load() > 0 && pathAt(toFolder, to, path) && renameRefused(path))
        return -1;
    return real(fromFolder, from, toFolder, to);
}

int link(const char *from, const char *to)
{
    static const LinkFn real = next<LinkFn>("link");
    return linkRefused(to) ? -1 : real(from, to);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static const LinkatFn real = next<LinkatFn>("linkat");
    char path[PATH_MAX];
    if (g_linkError.load() && pathAt(toFolder, to, path) && linkRefused(path))
        return -1;
    return real(fromFolder, from, toFolder, to, flags);
}


int mkdir(const char *path, mode_t mode)
{
    static const MkdirFn real = next<MkdirFn>("mkdir");
    // Making a folder is judged as creating a file: the flags given here get past the read-only
    // exemption in openRefused().
    return openRefused(AT_FDCWD, path, O_WRONLY | O_CREAT) ? -1 : real(path, mode);
}

int mkdirat(int folder, const char *path, mode_t mode)
{
    static const MkdiratFn real = next<MkdiratFn>("mkdirat");
    return openRefused(folder, path, O_WRONLY | O_CREAT) ? -1 : real(folder, path, mode);
}

int unlink(const char *path)
{
    static const UnlinkFn real = next<UnlinkFn>("unlink");
    return removeRefused(path) ? -1 : real(path);
}

int unlinkat(int folder, const char *name, int flags)
{
    static const UnlinkatFn real = next<UnlinkatFn>("unlinkat");
    char path[PATH_MAX];
    // Calls with AT_REMOVEDIR remove folders and are not subject to the rule.
    if (g_removeError.load() && !(flags & AT_REMOVEDIR) && pathAt(folder, name, path) && removeRefused(path))
        return -1;
    return real(folder, name, flags);
}

// Where the headers give the 64-bit opens the plain names (a 32-bit build
// with 64-bit offsets), the plain names are the 64-bit ones below.
#if !defined(__USE_FILE_OFFSET64)
int open(const char *path, int flags, ...)
{
    static const OpenFn real = next<OpenFn>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, &arguments);
    va_end(arguments);
    // The check comes before the system's open, so a refused call neither creates nor truncates
    // the file.
    return openRefused(AT_FDCWD, path, flags) ? -1 : real(path, flags, mode);
}

int openat(int folder, const char *path, int flags, ...)
{
    static const OpenatFn real = next<OpenatFn>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, &arguments);
    va_end(arguments);
    return openRefused(folder, path, flags) ? -1 : real(folder, path, flags, mode);
}
#endif

// A separate symbol from open(), so it needs its own wrapper for callers built with large-file
// names.
int open64(const char *path, int flags, ...)
{
    static const OpenFn real = next<OpenFn>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, &arguments);
    va_end(arguments);
    return openRefused(AT_FDCWD, path, flags) ? -1 : real(path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    static const OpenatFn real = next<OpenatFn>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, &arguments);
    va_end(arguments);
    return openRefused(folder, path, flags) ? -1 : real(folder, path, flags, mode);
}

} // extern "C"
