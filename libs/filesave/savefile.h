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
 * save_file_openat writes a file by its name in a folder already open
 * instead: the new file is made in that folder and renamed there, and
 * nothing under the name is followed (what stands there is replaced), so
 * that a folder checked once is the one written in.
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
    int has_folder;    /* saved in a folder of its own (save_file_openat) */
    int folder;        /* that folder, a descriptor of the record's own */
    char *final_path;  /* the final name (in that folder) */
    char *temp_path;
    unsigned char *buffer; /* bytes not yet handed to the system */
    size_t used;
    int failed;        /* set by save_file_write after a failed write: its errno */
} save_file_t;

/* Creates the new file for final_path (beside the file its links lead to);
 * 1 on success, 0 on failure with errno set (nothing is left behind). */
int save_file_open(save_file_t *file, const char *final_path);

/* Creates the new file for the file name in the folder folder_fd (a
 * descriptor of a folder, O_PATH ones too; the record takes a copy of its
 * own). name is a name in that folder, without "/". 1 on success, 0 with
 * errno set (EINVAL for a name that is none). */
int save_file_openat(save_file_t *file, int folder_fd, const char *name);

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

/* What a final name holds after save_files_commit. */
typedef enum save_file_state {
    SAVE_FILE_AS_BEFORE = 0, /* what it held before (nothing, when it held nothing) */
    SAVE_FILE_NEW,           /* the new content */
    SAVE_FILE_GONE           /* nothing: what it held lies aside (earlier_path) */
} save_file_state_t;

typedef struct save_file_outcome {
    save_file_state_t state;
    char *final_path;   /* the final name, as the record held it */
    char *earlier_path; /* where the content it held before lies now, beside
                           it, when not under its own name; NULL when it held
                           nothing or holds it again */
} save_file_outcome_t;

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
 * files new and the later ones old (with the kept files beside them), and
 * a file that cannot be put back stays as it is: outcomes (may be null,
 * else count records, to be freed with save_file_outcomes_free) then says
 * of each final name what it holds and where its earlier content lies.
 * After a success every name holds its new content. */
int save_files_commit(save_file_t *files, size_t count, size_t *failed, save_file_outcome_t *outcomes);

void save_file_outcomes_free(save_file_outcome_t *outcomes, size_t count);

/* What a failed commit left under one name, for a message: "<shown> holds
 * the new content, its earlier content is in <beside>", "<shown> is gone,
 * its earlier content is in <beside>", "<shown> holds the new content,
 * where there was no file before", with shown the name as the caller shows
 * it (NULL: the final name) and beside the earlier content's name in the
 * same folder. NULL for a name as it was (or without memory); free() it. */
char *save_file_outcome_text(const save_file_outcome_t *outcome, const char *shown);

/* A file kept aside while later saves replace it, so that a run of work
 * that fails part way can put it back as it was: the same means a group
 * commit keeps the files it replaces by. */
typedef struct save_kept {
    char *final_path; /* the file a save to the name replaces (links followed;
                         save_file_keepat: the name in its folder) */
    char *kept_path;  /* what stood there, kept aside; NULL when nothing did */
    int moved;        /* moved aside (the name then stood empty) */
    int has_folder;   /* kept in a folder of its own (save_file_keepat) */
    int folder;       /* that folder, a descriptor of the record's own */
} save_kept_t;

/* Keeps what stands under final_path (the file a save to that name would
 * replace) aside: a second name of it where the file system gives one,
 * else the file itself moved to that name. 1 on success, also when nothing
 * stands there; 0 with errno set (a folder under the name: EISDIR), the
 * record then reset. */
int save_file_keep(save_kept_t *kept, const char *final_path);

/* The same for the file name in the folder folder_fd (a descriptor of a
 * folder, O_PATH ones too; the record takes a copy of its own), as
 * save_file_openat writes it: nothing under the name is followed, a link
 * there is kept, put back and dropped as the link it is, and the kept file
 * lies in that folder. EINVAL for a name that is none. */
int save_file_keepat(save_kept_t *kept, int folder_fd, const char *name);

/* Lets go of the record without touching a file: what was kept stays at
 * kept->kept_path (take a copy of that name first to tell it). */
void save_file_forget_kept(save_kept_t *kept);

/* Puts the kept file back under its name, over whatever stands there now,
 * or removes what stands there when nothing did before. 1 on success, the
 * record then reset; 0 with errno set, the kept file then still at
 * kept->kept_path. */
int save_file_put_back(save_kept_t *kept);

/* The name keeps what stands there now: the kept file is dropped (a file
 * moved aside goes back when nothing took its name). 1 on success; 0 with
 * errno set when the kept file could not be removed or put back, and it
 * stays at kept->kept_path (take a copy of that name first to tell it).
 * Resets the record either way. */
int save_file_drop_kept(save_kept_t *kept);

#ifdef __cplusplus
}
#endif

#endif
