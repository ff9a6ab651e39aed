/*
 * savefile.c - files written whole.
 *
 * The bytes go straight to the file descriptor through a buffer of our own:
 * every write the system takes short or refuses is seen here, and the
 * rename happens only after the last byte was written and synced.
 */
#define _POSIX_C_SOURCE 200809L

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
    free(file->final_path);
    free(file->temp_path);
    free(file->buffer);
    memset(file, 0, sizeof *file);
    file->fd = -1;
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

int save_file_open(save_file_t *file, const char *final_path)
{
    memset(file, 0, sizeof *file);
    file->fd = -1;
    if (!final_path || !*final_path)
        return 0;
    size_t n = strlen(final_path);
    file->final_path = strdup(final_path);
    file->temp_path = malloc(n + 48);
    file->buffer = malloc(SAVE_BUFFER_SIZE);
    if (!file->final_path || !file->temp_path || !file->buffer) {
        reset(file);
        return 0;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        snprintf(file->temp_path, n + 48, "%s.%ld.%u.part", final_path, (long)getpid(),
                 atomic_fetch_add(&temp_counter, 1u));
        int fd = open(file->temp_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        file->fd = fd;
        file->is_open = 1;
        return 1;
    }
    reset(file);
    return 0;
}

int save_file_write(save_file_t *file, const void *data, size_t count)
{
    if (!file->is_open || file->failed)
        return 0;
    const unsigned char *bytes = data;
    if (count > SAVE_BUFFER_SIZE - file->used) {
        if (!drain(file)) {
            file->failed = 1;
            return 0;
        }
        if (count >= SAVE_BUFFER_SIZE) {
            if (!write_all(file->fd, bytes, count)) {
                file->failed = 1;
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

int save_file_commit(save_file_t *file)
{
    if (!file->is_open) {
        reset(file);
        return 0;
    }
    int ok = !file->failed && drain(file);
    /* The new file keeps the permissions of the one it replaces. */
    struct stat old;
    if (ok && stat(file->final_path, &old) == 0 && fchmod(file->fd, old.st_mode & 07777) != 0)
        ok = 0;
    if (ok && fsync(file->fd) != 0)
        ok = 0;
    if (close(file->fd) != 0)
        ok = 0;
    if (ok && rename(file->temp_path, file->final_path) != 0)
        ok = 0;
    if (!ok)
        unlink(file->temp_path);
    reset(file);
    return ok;
}

void save_file_cancel(save_file_t *file)
{
    if (file->is_open) {
        close(file->fd);
        unlink(file->temp_path);
    }
    reset(file);
}
