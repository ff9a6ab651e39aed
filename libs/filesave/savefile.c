/*
 * savefile.c - files written whole.
 *
 * The bytes go straight to the file descriptor through a buffer of our own:
 * every write the system takes short or refuses is seen here, and the
 * rename happens only after the last byte was written and synced.
 */
#define _GNU_SOURCE

#include "savefile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { SAVE_BUFFER_SIZE = 16384 };

static atomic_uint temp_counter;

static void reset(save_file_t *file)
{
    if (file->has_folder)
        close(file->folder);
    free(file->final_path);
    free(file->temp_path);
    free(file->buffer);
    memset(file, 0, sizeof *file);
    file->fd = -1;
}

/* The folder the record's names are in: its own, or the working one. */
static int folder_of(const save_file_t *file)
{
    return file->has_folder ? file->folder : AT_FDCWD;
}

/* Hands every byte to the system; a short write is retried with the rest,
 * a refused one fails. */
static int write_all(int fd, const unsigned char *data, size_t count)
{
    while (count > 0) {
        ssize_t n = write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (n == 0) {
            errno = ENOSPC;
            return 0;
        }
        data += n;
        count -= (size_t)n;
    }
    return 1;
}

static int drain(save_file_t *file)
{
    int ok = write_all(file->fd, file->buffer, file->used);
    file->used = 0;
    return ok;
}

/* The target of the symbolic link at path, as the link holds it; NULL (errno
 * set) when it cannot be read. size_hint is the link's size as lstat gives
 * it, which some file systems leave at 0. */
static char *read_link(const char *path, size_t size_hint)
{
    size_t capacity = size_hint + 1 > 256 ? size_hint + 1 : 256;
    for (;;) {
        char *target = malloc(capacity);
        if (!target)
            return NULL;
        ssize_t n = readlink(path, target, capacity);
        if (n < 0) {
            free(target);
            return NULL;
        }
        if ((size_t)n < capacity) {
            target[n] = '\0';
            return target;
        }
        free(target);
        if (capacity > ((size_t)1 << 20)) {
            errno = ENAMETOOLONG;
            return NULL;
        }
        capacity *= 2;
    }
}

/* Where a link's target lies: an absolute target as it is, a relative one
 * in the link's own folder. */
static char *target_path(const char *link, const char *target)
{
    const char *slash = strrchr(link, '/');
    if (target[0] == '/' || !slash)
        return strdup(target);
    const size_t folder = (size_t)(slash - link) + 1;
    char *joined = malloc(folder + strlen(target) + 1);
    if (joined) {
        memcpy(joined, link, folder);
        strcpy(joined + folder, target);
    }
    return joined;
}

/* The file a save to path replaces: path with every symbolic link under its
 * last name followed. A link whose target does not exist names the file to
 * create. NULL (errno set) for links that go round in a loop or chain too
 * long, or when a link cannot be read. */
static char *resolve_links(const char *path)
{
    enum { MAX_LINKS = 40 };
    char *current = strdup(path);
    for (int depth = 0; current; ++depth) {
        struct stat st;
        if (lstat(current, &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char *next = NULL;
        if (depth == MAX_LINKS) {
            errno = ELOOP;
        } else {
            char *target = read_link(current, (size_t)st.st_size);
            if (target)
                next = target_path(current, target);
            free(target);
        }
        free(current);
        current = next;
    }
    return NULL;
}

/* Makes the new file beside file->final_path (in its folder). */
static int make_temp(save_file_t *file)
{
    const size_t n = strlen(file->final_path);
    file->temp_path = malloc(n + 48);
    file->buffer = malloc(SAVE_BUFFER_SIZE);
    if (!file->temp_path || !file->buffer) {
        reset(file);
        return 0;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        snprintf(file->temp_path, n + 48, "%s.%ld.%u.part", file->final_path, (long)getpid(),
                 atomic_fetch_add(&temp_counter, 1u));
        const int fd = openat(folder_of(file), file->temp_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        file->fd = fd;
        file->is_open = 1;
        return 1;
    }
    const int error = errno;
    reset(file);
    errno = error;
    return 0;
}

int save_file_open(save_file_t *file, const char *final_path)
{
    memset(file, 0, sizeof *file);
    file->fd = -1;
    if (!final_path || !*final_path)
        return 0;
    /* A link under the final name stays a link: the new file goes beside
     * its target, in the target's folder, and is renamed over the target. */
    file->final_path = resolve_links(final_path);
    if (!file->final_path) {
        reset(file);
        return 0;
    }
    return make_temp(file);
}

/* A copy of the folder folder_fd for a record of the file name in it; -1
 * (errno set: EINVAL for a name that is none) when there is none. */
static int folder_for(int folder_fd, const char *name)
{
    if (!name || !*name || strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) {
        errno = EINVAL;
        return -1;
    }
    return fcntl(folder_fd, F_DUPFD_CLOEXEC, 0);
}

int save_file_openat(save_file_t *file, int folder_fd, const char *name)
{
    memset(file, 0, sizeof *file);
    file->fd = -1;
    file->folder = folder_for(folder_fd, name);
    if (file->folder < 0)
        return 0;
    file->has_folder = 1;
    file->final_path = strdup(name);
    if (!file->final_path) {
        reset(file);
        errno = ENOMEM;
        return 0;
    }
    return make_temp(file);
}

int save_file_write(save_file_t *file, const void *data, size_t count)
{
    if (!file->is_open || file->failed)
        return 0;
    const unsigned char *bytes = data;
    if (count > SAVE_BUFFER_SIZE - file->used) {
        if (!drain(file)) {
            file->failed = errno ? errno : EIO;
            return 0;
        }
        if (count >= SAVE_BUFFER_SIZE) {
            if (!write_all(file->fd, bytes, count)) {
                file->failed = errno ? errno : EIO;
                return 0;
            }
            return 1;
        }
    }
    if (count)
        memcpy(file->buffer + file->used, bytes, count);
    file->used += count;
    return 1;
}

/* Writes what waits, gives the new file the permissions of the one it
 * replaces, syncs and closes it; the new file stays under its own name.
 * 0 (errno set) on failure, the new file then removed. */
static int finish(save_file_t *file)
{
    int ok = !file->failed && drain(file);
    int error = ok ? 0 : file->failed ? file->failed : errno;
    /* The new file keeps the permissions of the one it replaces. */
    struct stat old;
    if (ok && fstatat(folder_of(file), file->final_path, &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)
        && fchmod(file->fd, old.st_mode & 07777) != 0) {
        ok = 0;
        error = errno;
    }
    if (ok && fsync(file->fd) != 0) {
        ok = 0;
        error = errno;
    }
    if (close(file->fd) != 0 && ok) {
        ok = 0;
        error = errno;
    }
    file->fd = -1;
    file->is_open = 0;
    if (!ok) {
        unlinkat(folder_of(file), file->temp_path, 0);
        errno = error;
    }
    return ok;
}

int save_file_commit(save_file_t *file)
{
    if (!file->is_open) {
        reset(file);
        return 0;
    }
    int ok = finish(file);
    if (ok && renameat(folder_of(file), file->temp_path, folder_of(file), file->final_path) != 0) {
        const int error = errno;
        unlinkat(folder_of(file), file->temp_path, 0);
        errno = error;
        ok = 0;
    }
    reset(file);
    return ok;
}

/* What stood under a final name before a group commit renamed over it. */
typedef struct kept_file {
    char *path;  /* the kept file, or NULL when there was none */
    int moved;   /* moved aside (the final name then stood empty) */
} kept_file_t;

/* Keeps the file under the name final in folder aside: a second name for
 * it where the file system gives one, else the file renamed to that name. 1
 * on success (also when there is no file to keep); 0 with errno set. */
static int keep_aside(int folder, const char *final, kept_file_t *kept)
{
    kept->path = NULL;
    kept->moved = 0;
    struct stat st;
    if (fstatat(folder, final, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    /* A folder under the final name takes no file in its place. */
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return 0;
    }
    const size_t n = strlen(final) + 48;
    char *path = malloc(n);
    if (!path)
        return 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        snprintf(path, n, "%s.%ld.%u.old", final, (long)getpid(), atomic_fetch_add(&temp_counter, 1u));
        if (linkat(folder, final, folder, path, 0) == 0) {
            kept->path = path;
            return 1;
        }
        if (errno == EEXIST)
            continue;
        /* No second names here (or none for this file): move it aside,
         * unless that name is taken already. */
        struct stat taken;
        if (fstatat(folder, path, &taken, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        if (renameat(folder, final, folder, path) == 0) {
            kept->path = path;
            kept->moved = 1;
            return 1;
        }
        break;
    }
    const int error = errno;
    free(path);
    errno = error;
    return 0;
}

/* Puts what was kept back under the final name, or removes the new file
 * there when nothing stood under it before; 1 when the name holds what it
 * held. A kept file that cannot be put back stays beside it, and so does
 * its name in kept. */
static int put_back(const save_file_t *file, kept_file_t *kept)
{
    const int folder = folder_of(file);
    if (!kept->path) {
        if (unlinkat(folder, file->final_path, 0) != 0 && errno != ENOENT)
            return 0;
    } else if (renameat(folder, kept->path, folder, file->final_path) != 0) {
        return 0;
    }
    free(kept->path);
    kept->path = NULL;
    return 1;
}

/* Says what the final name of file holds. */
static void tell(save_file_outcome_t *outcome, const save_file_t *file, save_file_state_t state, char **earlier)
{
    if (!outcome)
        return;
    outcome->state = state;
    if (!outcome->final_path && file->final_path)
        outcome->final_path = strdup(file->final_path);
    free(outcome->earlier_path);
    outcome->earlier_path = earlier ? *earlier : NULL;
    if (earlier)
        *earlier = NULL;
}

int save_files_commit(save_file_t *files, size_t count, size_t *failed, save_file_outcome_t *outcomes)
{
    size_t bad = 0;
    int error = 0;
    int ok = 1;
    if (outcomes)
        memset(outcomes, 0, count * sizeof *outcomes);
    for (size_t i = 0; outcomes && i < count; ++i)
        tell(&outcomes[i], &files[i], SAVE_FILE_AS_BEFORE, NULL);
    kept_file_t *kept = calloc(count ? count : 1, sizeof *kept);
    if (!kept) {
        error = errno;
        ok = 0;
    }
    /* Every new file whole, none yet in place. */
    for (size_t i = 0; ok && i < count; ++i) {
        const int was_open = files[i].is_open;
        if (!was_open || !finish(&files[i])) {
            error = was_open ? errno : EBADF;
            ok = 0;
            bad = i;
        }
    }
    /* Then each in place, what it replaces kept until all are. */
    size_t placed = 0;
    for (; ok && placed < count; ++placed) {
        save_file_t *file = &files[placed];
        if (!keep_aside(folder_of(file), file->final_path, &kept[placed])) {
            error = errno;
            ok = 0;
        } else if (renameat(folder_of(file), file->temp_path, folder_of(file), file->final_path) != 0) {
            error = errno;
            /* Moved aside, the name stands empty until it is put back. */
            if (kept[placed].moved && !put_back(file, &kept[placed]))
                tell(outcomes ? &outcomes[placed] : NULL, file, SAVE_FILE_GONE, &kept[placed].path);
            ok = 0;
        } else {
            tell(outcomes ? &outcomes[placed] : NULL, file, SAVE_FILE_NEW, NULL);
        }
        if (!ok) {
            bad = placed;
            break;
        }
    }
    if (ok) {
        for (size_t i = 0; i < count; ++i)
            if (kept[i].path)
                unlinkat(folder_of(&files[i]), kept[i].path, 0);
    } else {
        for (size_t i = placed; kept && i-- > 0;) {
            if (put_back(&files[i], &kept[i]))
                tell(outcomes ? &outcomes[i] : NULL, &files[i], SAVE_FILE_AS_BEFORE, NULL);
            else
                tell(outcomes ? &outcomes[i] : NULL, &files[i], SAVE_FILE_NEW, &kept[i].path);
        }
        if (kept && placed < count && kept[placed].path && !kept[placed].moved)
            unlinkat(folder_of(&files[placed]), kept[placed].path, 0);
        for (size_t i = 0; i < count; ++i) {
            if (files[i].is_open)
                close(files[i].fd);
            if (files[i].temp_path)
                unlinkat(folder_of(&files[i]), files[i].temp_path, 0);
        }
    }
    for (size_t i = 0; kept && i < count; ++i)
        free(kept[i].path);
    free(kept);
    for (size_t i = 0; i < count; ++i)
        reset(&files[i]);
    if (!ok) {
        if (failed)
            *failed = bad;
        errno = error;
    }
    return ok;
}

void save_file_outcomes_free(save_file_outcome_t *outcomes, size_t count)
{
    for (size_t i = 0; outcomes && i < count; ++i) {
        free(outcomes[i].final_path);
        free(outcomes[i].earlier_path);
        memset(&outcomes[i], 0, sizeof outcomes[i]);
    }
}

char *save_file_outcome_text(const save_file_outcome_t *outcome, const char *shown)
{
    if (!outcome || outcome->state == SAVE_FILE_AS_BEFORE)
        return NULL;
    if (!shown)
        shown = outcome->final_path ? outcome->final_path : "";
    char *text = NULL;
    if (!outcome->earlier_path) {
        if (asprintf(&text, "%s holds the new content, where there was no file before", shown) < 0)
            return NULL;
        return text;
    }
    /* The earlier content lies beside the name as it is shown. */
    const char *slash = strrchr(shown, '/');
    const int folder = slash ? (int)(slash - shown) + 1 : 0;
    const char *own = strrchr(outcome->earlier_path, '/');
    own = own ? own + 1 : outcome->earlier_path;
    if (asprintf(&text, "%s %s, its earlier content is in %.*s%s", shown,
                 outcome->state == SAVE_FILE_NEW ? "holds the new content" : "is gone", folder, shown, own)
        < 0)
        return NULL;
    return text;
}

void save_file_cancel(save_file_t *file)
{
    if (file->is_open) {
        close(file->fd);
        unlinkat(folder_of(file), file->temp_path, 0);
    }
    reset(file);
}

static void reset_kept(save_kept_t *kept)
{
    if (kept->has_folder)
        close(kept->folder);
    free(kept->final_path);
    free(kept->kept_path);
    memset(kept, 0, sizeof *kept);
}

void save_file_forget_kept(save_kept_t *kept)
{
    reset_kept(kept);
}

/* The folder the kept record's names are in: its own, or the working one. */
static int kept_folder(const save_kept_t *kept)
{
    return kept->has_folder ? kept->folder : AT_FDCWD;
}

/* Keeps what stands under kept->final_path in its folder aside. */
static int keep_final(save_kept_t *kept)
{
    kept_file_t aside = { NULL, 0 };
    if (!kept->final_path || !keep_aside(kept_folder(kept), kept->final_path, &aside)) {
        const int error = errno;
        reset_kept(kept);
        errno = error;
        return 0;
    }
    kept->kept_path = aside.path;
    kept->moved = aside.moved;
    return 1;
}

int save_file_keep(save_kept_t *kept, const char *final_path)
{
    memset(kept, 0, sizeof *kept);
    if (!final_path || !*final_path) {
        errno = EINVAL;
        return 0;
    }
    kept->final_path = resolve_links(final_path);
    return keep_final(kept);
}

int save_file_keepat(save_kept_t *kept, int folder_fd, const char *name)
{
    memset(kept, 0, sizeof *kept);
    kept->folder = folder_for(folder_fd, name);
    if (kept->folder < 0)
        return 0;
    kept->has_folder = 1;
    kept->final_path = strdup(name);
    return keep_final(kept);
}

int save_file_put_back(save_kept_t *kept)
{
    if (!kept->final_path) {
        errno = EINVAL;
        return 0;
    }
    const int folder = kept_folder(kept);
    int ok;
    struct stat aside, now;
    if (!kept->kept_path) {
        ok = unlinkat(folder, kept->final_path, 0) == 0 || errno == ENOENT;
    } else if (!kept->moved && fstatat(folder, kept->kept_path, &aside, AT_SYMLINK_NOFOLLOW) == 0
               && fstatat(folder, kept->final_path, &now, AT_SYMLINK_NOFOLLOW) == 0 && aside.st_dev == now.st_dev
               && aside.st_ino == now.st_ino) {
        /* Nothing replaced it: a rename between two names of one file
         * would leave both. */
        ok = unlinkat(folder, kept->kept_path, 0) == 0;
    } else {
        ok = renameat(folder, kept->kept_path, folder, kept->final_path) == 0;
    }
    if (!ok)
        return 0;
    reset_kept(kept);
    return 1;
}

int save_file_drop_kept(save_kept_t *kept)
{
    const int folder = kept_folder(kept);
    struct stat now;
    int ok = 1;
    if (kept->kept_path) {
        /* Nothing took the name of a file moved aside: it is all there is. */
        if (kept->moved && fstatat(folder, kept->final_path, &now, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            ok = renameat(folder, kept->kept_path, folder, kept->final_path) == 0;
        else
            ok = unlinkat(folder, kept->kept_path, 0) == 0;
    }
    const int error = errno;
    reset_kept(kept);
    if (!ok)
        errno = error;
    return ok;
}
