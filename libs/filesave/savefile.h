/*
 * savefile.h - files written whole.
 *
 * The content goes to a new file beside the final one; only a successful
 * commit renames it over the final name. Cancelling, or any failure, removes
 * the new file and leaves whatever stood under the final name untouched.
 * A file that replaces another keeps the other's permissions.
 *
 * A symbolic link under the final name is followed, through a chain of links
 * too: what is replaced is the file the links lead to, and the links stay.
 * A link whose target does not exist yet makes the save create that target.
 * Links that go round in a loop make the open fail (ELOOP).
 *
 * Plain C with C linkage.
 */
#ifndef SAVEFILE_H
#define SAVEFILE_H

#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct save_file {
    int is_open;       /* the new file is open while the save runs */
    int fd;
    char *final_path;
    char *temp_path;
    unsigned char *buffer; /* bytes not yet handed to the system */
    size_t used;
    int failed;        /* set by save_file_write after a failed write: its errno */
} save_file_t;

/* Creates the new file for final_path (beside the file its links lead to);
 * 1 on success, 0 on failure with errno set (nothing is left behind). */
int save_file_open(save_file_t *file, const char *final_path);

/* Writes count bytes; 1 on success. A failure also makes the commit fail.
 * Bytes may wait in the record's buffer: only the commit says whether all
 * of them reached the file. */
int save_file_write(save_file_t *file, const void *data, size_t count);

/* Writes what waits, syncs, closes and renames the new file over the final
 * name; 1 on success. On failure the new file is removed. The record is
 * reset either way. */
int save_file_commit(save_file_t *file);

/* Closes and removes the new file; harmless on a reset record. */
void save_file_cancel(save_file_t *file);

/* Commits count open files together, so that either every final name gets
 * its new content or none does. Each new file is written whole (what waits,
 * then synced and closed) before any is renamed; then the files are renamed
 * over their final names in order, each file they replace kept aside first
 * (a second name of it, or the file itself moved aside where the file
 * system has no second names). When a file cannot be written, or a rename
 * fails, the files replaced before it are put back, every new file is
 * removed and 0 is returned with errno set and *failed (may be null) the
 * index of the file that failed; 1 when all are in place. The records are
 * reset either way. Only a crash between two renames can leave the earlier
 * files new and the later ones old (with the kept files beside them). */
int save_files_commit(save_file_t *files, size_t count, size_t *failed);

/* A file kept aside while later saves replace it, so that a run of work
 * that fails part way can put it back as it was: the same means a group
 * commit keeps the files it replaces by. */
typedef struct save_kept {
    char *final_path; /* the file a save to the name replaces (links followed) */
    char *kept_path;  /* what stood there, kept aside; NULL when nothing did */
    int moved;        /* moved aside (the name then stood empty) */
} save_kept_t;

/* Keeps what stands under final_path (the file a save to that name would
 * replace) aside: a second name of it where the file system gives one,
 * else the file itself moved to that name. 1 on success, also when nothing
 * stands there; 0 with errno set (a folder under the name: EISDIR), the
 * record then reset. */
int save_file_keep(save_kept_t *kept, const char *final_path);

/* Puts the kept file back under its name, over whatever stands there now,
 * or removes what stands there when nothing did before. 1 on success, the
 * record then reset; 0 with errno set, the kept file then still at
 * kept->kept_path. */
int save_file_put_back(save_kept_t *kept);

/* The name keeps what stands there now: the kept file is dropped (a file
 * moved aside goes back when nothing took its name). Resets the record. */
void save_file_drop_kept(save_kept_t *kept);

#ifdef __cplusplus
}
#endif

#endif
