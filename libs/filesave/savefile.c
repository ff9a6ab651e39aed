/*
 * savefile.c - files written whole.
 */
#define _POSIX_C_SOURCE 200809L

#include "savefile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static atomic_uint temp_counter;

static void reset(save_file_t *file)
{
    free(file->final_path);
    free(file->temp_path);
    memset(file, 0, sizeof *file);
}

int save_file_open(save_file_t *file, const char *final_path)
{
    memset(file, 0, sizeof *file);
    if (!final_path || !*final_path)
        return 0;
    size_t n = strlen(final_path);
    file->final_path = strdup(final_path);
    file->temp_path = malloc(n + 48);
    if (!file->final_path || !file->temp_path) {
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
        file->fp = fdopen(fd, "wb");
        if (!file->fp) {
            close(fd);
            unlink(file->temp_path);
            break;
        }
        return 1;
    }
    reset(file);
    return 0;
}

int save_file_write(save_file_t *file, const void *data, size_t count)
{
    if (!file->fp || file->failed)
        return 0;
    if (count && fwrite(data, 1, count, file->fp) != count) {
        file->failed = 1;
        return 0;
    }
    return 1;
}

int save_file_commit(save_file_t *file)
{
    if (!file->fp) {
        reset(file);
        return 0;
    }
    int ok = !file->failed && fflush(file->fp) == 0 && fsync(fileno(file->fp)) == 0;
    if (fclose(file->fp) != 0)
        ok = 0;
    file->fp = NULL;
    if (ok && rename(file->temp_path, file->final_path) != 0)
        ok = 0;
    if (!ok)
        unlink(file->temp_path);
    reset(file);
    return ok;
}

void save_file_cancel(save_file_t *file)
{
    if (file->fp) {
        fclose(file->fp);
        unlink(file->temp_path);
    }
    reset(file);
}
