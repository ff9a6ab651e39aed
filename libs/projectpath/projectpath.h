/*
 * projectpath.h - what lies inside a project, decided on what is opened.
 *
 * The project's files name other files of the project: the screen list its
 * screens, the packing its folders and outputs. pp_open takes such a name
 * and resolves it from the project folder as the system would resolve it
 * for the program that opens it, one step at a time: every symbolic link
 * on the way is read and followed as the system follows it (a relative
 * target from the link's own folder, an absolute one from "/", ".." to the
 * folder above, at most PP_MAX_LINKS links). It then opens what the name
 * leads to and says whether that lies inside the project:
 *
 *  - what was reached lies below the project folder (checked on the object
 *    reached: the folders above it, walked up by "..", lead to the project
 *    folder);
 *  - it lies outside the folders of the project that are never packed
 *    and never read, "upload" and "logo" (pp_never_packed: the real
 *    folders of those names directly in the project: whatever name reaches
 *    into them, through links too, is refused; a link named "upload" is no
 *    such folder);
 *  - no step went through /proc, whose links (/proc/self/cwd and its like)
 *    lead to another place in each program: such a name is refused.
 *
 * A tool reads what pp_open opened, through the descriptor it gives, and
 * writes through the folder descriptor it gives, so that a link put in the
 * way after the check is not followed. A name the tools write or empty (an
 * output) is never written through a link: when any step of it is one, it
 * is refused, also when the link leads to a place inside the project
 * (PP_LINKED_OUTPUT, unless the link is refused for where it leads), so
 * that nothing at a link's target is ever written, emptied or packed.
 *
 * Every tool tells a refusal with the text of pp_reason, so that the
 * designer, the configuration generator and the packing say the same.
 *
 * Plain C with C linkage; no state of its own (threads may share a project
 * record once it is open).
 */
#ifndef PROJECTPATH_H
#define PROJECTPATH_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Links followed for one name at most; one more is taken for a loop. */
enum { PP_MAX_LINKS = 40 };

/* The names directly in the project folder that no package carries, by
 * their places in the list pp_never_packed gives (NULL ends it): the folder the tools
 * write in (a package carries only the modules they collect there), the
 * two folders no tool reads from either (PP_NOT_PACKED), and the mark of
 * a package that must not be sent, which the designer keeps beside the
 * project file. Every tool takes them from here. */
enum {
    PP_DOWNLOAD_FOLDER, /* "download" */
    PP_UPLOAD_FOLDER,   /* "upload" */
    PP_LOGO_FOLDER,     /* "logo" */
    PP_STALE_MARK       /* "zqupdate.stale" */
};
const char *const *pp_never_packed(void);

/* The project folder, opened once. */
typedef struct pp_project {
    int fd;     /* the folder (O_PATH | O_DIRECTORY), -1 when not open */
    dev_t dev;  /* its identity */
    ino_t ino;
    char *path; /* its real path, for messages */
} pp_project_t;

/* Opens the project folder at path (links in path followed); 1 on success,
 * 0 with errno set (ENOTDIR when it is no folder). */
int pp_project_open(pp_project_t *project, const char *path);
/* Closes it; harmless on a record that is not open. */
void pp_project_close(pp_project_t *project);

/* What the name is wanted as. */
typedef enum pp_want {
    PP_WANT_FILE,          /* a regular file to read: opened O_RDONLY | O_NONBLOCK | O_CLOEXEC */
    PP_WANT_FOLDER,        /* a folder: opened O_PATH | O_DIRECTORY */
    PP_WANT_ANY,           /* whatever it is, not opened for reading: O_PATH */
    PP_WANT_OUTPUT,        /* a file to write: the folder it lies in (no step of the name a link) */
    PP_WANT_OUTPUT_FOLDER  /* a folder to write in: the folder (no step of the name a link) */
} pp_want_t;

/* For the two outputs: folders on the way that do not exist yet (and, for
 * PP_WANT_OUTPUT_FOLDER, the folder itself) are made. Never through a link.
 * PP_IN_NEVER_PACKED: the output may lie in "upload" or "logo", which no
 * tool reads or packs and only the designer writes in (what an upload
 * fetches, the start-up logo it converts); every other rule holds for it,
 * the one on links included. */
enum { PP_MAKE_FOLDERS = 1, PP_IN_NEVER_PACKED = 2 };

typedef enum pp_verdict {
    PP_INSIDE = 0,     /* inside the project; see fd */
    PP_MISSING,        /* nothing under the name, no link on the way leading to nothing */
    PP_DANGLING,       /* link leads to nothing; target: where, in the project */
    PP_OUTSIDE,        /* the name (through link, when set) leads outside; target: where */
    PP_NOT_PACKED,     /* it lies in "upload" or "logo" (target), through link when set */
    PP_THROUGH_PROC,   /* it leads through /proc (through link when set; target: the link's text) */
    PP_LINK_LOOP,      /* link starts a loop, or a chain of more than PP_MAX_LINKS links */
    PP_FOLDER,         /* a folder where a file is wanted */
    PP_NOT_FOLDER,     /* no folder where one is wanted (link: the step that is none, when not the name;
                          target: the text of the link whose target goes on past it, "t -> main.xml/") */
    PP_NOT_REGULAR,    /* a FIFO, socket or device where a file is wanted (mode); never opened */
    PP_SYSTEM_ERROR,   /* a step failed with error */
    PP_LINKED_OUTPUT   /* an output whose name is (or goes through) link, wherever it leads; target: its text */
} pp_verdict_t;

typedef struct pp_result {
    pp_verdict_t verdict;
    /* PP_INSIDE: the file opened for reading (PP_WANT_FILE), the folder
     * (PP_WANT_FOLDER, PP_WANT_OUTPUT_FOLDER), the object (PP_WANT_ANY), or
     * the folder the file goes in (PP_WANT_OUTPUT, with leaf). -1 for an
     * output whose folder is still to be made (PP_MAKE_FOLDERS not given),
     * and for every other verdict. Owned by the result: take it (set the
     * field to -1) to keep it past pp_result_free. */
    int fd;
    char *name;     /* the name as it was given */
    char *link;     /* the leading part of the name the verdict is about (the
                       link that leads outside, ...); NULL: the name itself */
    char *target;   /* where that link, or the name, leads; see the verdicts */
    char *reached;  /* PP_INSIDE: where the name leads, relative to the project ("" for the folder itself) */
    char *leaf;     /* PP_WANT_OUTPUT: the file's own name in the folder fd */
    mode_t mode;    /* the kind of what was reached (S_IFMT bits), 0 when nothing was */
    int error;      /* PP_SYSTEM_ERROR: the errno */
} pp_result_t;

/* Resolves name (as the project's files give it: relative to the project
 * folder, or absolute) and fills in result; returns result->verdict. A
 * name that ends in "/" is wanted as a folder, as is every step followed
 * by "/" in a link's target; a name of PATH_MAX bytes or more is refused
 * as the system refuses it (PP_SYSTEM_ERROR, ENAMETOOLONG); a file to
 * write whose last step is "." or ".." is never inside (PP_MISSING, or
 * PP_FOLDER when it is there). flags: 0, PP_MAKE_FOLDERS and for the
 * outputs PP_IN_NEVER_PACKED, or'ed.
 * The result is always filled in (PP_SYSTEM_ERROR with ENOMEM when even
 * that fails); free it with pp_result_free. */
pp_verdict_t pp_open(const pp_project_t *project, const char *name, pp_want_t want, int flags,
                     pp_result_t *result);

/* The same verdict for a folder already open (fd, any kind of descriptor
 * of a folder; it stays the caller's): PP_INSIDE, PP_OUTSIDE or
 * PP_NOT_PACKED. name and where tell it in the reason (where: the folder's
 * path, may be NULL). */
pp_verdict_t pp_check_folder(const pp_project_t *project, int fd, const char *name, const char *where,
                             pp_result_t *result);

/* Closes the descriptor the result holds and frees its texts. */
void pp_result_free(pp_result_t *result);

/* What a file is, whatever name reached it: one identity for every name
 * of one file, its hard links included, so that every tool keeps files
 * apart alike (a file that several names reach is read once). */
typedef struct pp_identity {
    dev_t dev;
    ino_t ino;
} pp_identity_t;

/* The identity of what the result opened (its fd, taken from the
 * descriptor, not from a name): 1, or 0 with errno set when it holds no
 * descriptor (EBADF) or the system cannot tell. */
int pp_identity(const pp_result_t *result, pp_identity_t *identity);

/* The one-line reason every tool tells, written as snprintf writes (the
 * length it needs is returned, the text cut to size). Control characters
 * of names are written as \xNN. E.g.
 *   download is a link that leads to nothing (missing does not exist)
 *   sub/leak.xml: sub is a link that leads into the folder "upload", which is never packed
 *   device.bin is a link that leads through /proc, to /proc/self/cwd/victim.txt, which is another place in each program
 *   download/modules: download is a link to sub, and the tools never write through a link
 */
int pp_reason(const pp_result_t *result, char *buffer, size_t size);

/* The same reason in a string of its own (free it with free()); NULL
 * without memory. */
char *pp_reason_text(const pp_result_t *result);

/* A word for the verdict, for tests and listings: "inside", "missing",
 * "dangling", "outside", "not-packed", "proc", "loop", "folder",
 * "not-folder", "not-regular", "error", "linked-output". */
const char *pp_verdict_word(pp_verdict_t verdict);

#ifdef __cplusplus
}

#include <cstdlib>
#include <memory>
#include <string>

/* The reason, for C++ callers; empty without memory. */
inline std::string pp_reason_string(const pp_result_t &result)
{
    const std::unique_ptr<char, void (*)(void *)> text(pp_reason_text(&result), std::free);
    return text ? std::string(text.get()) : std::string();
}
#endif

#endif
