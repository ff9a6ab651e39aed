/*
 * projectpath.c - what lies inside a project, decided on what is opened.
 *
 * The walk holds a descriptor of the folder it stands in (O_PATH) and takes
 * one step of the name at a time with openat(O_PATH | O_NOFOLLOW): a link
 * is read where it stands and its target walked in its place, ".." is the
 * folder above as the system has it. While it walks it counts how deep
 * below the project folder it stands (-1: outside), from the identities of
 * the folders it enters, and which of the name's steps took it outside or
 * into a folder that is never packed, for the reason. Once it has arrived,
 * the folders above what it reached are walked up to the project folder
 * again: what decides is where the object lies now.
 */
#define _GNU_SOURCE

#include "projectpath.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#ifndef PROC_SUPER_MAGIC
#define PROC_SUPER_MAGIC 0x9fa0
#endif

/* The tests' seam between the walk's steps (projectpath_seam.h); nothing
 * in any other build. */
#ifdef PP_WALK_SEAM
#include "projectpath_seam.h"

static pp_walk_seam_t seam;
static void *seam_data;

void pp_set_walk_seam(pp_walk_seam_t fn, void *data)
{
    seam = fn;
    seam_data = data;
}

#define SEAM(point, w, name, step_end) (seam ? seam((point), (w)->attempt, (name), (step_end), seam_data) : (void)0)
#else
#define SEAM(point, w, name, step_end) ((void)0)
#endif

/* ---- texts ------------------------------------------------------------- */

typedef struct text {
    char *s;
    size_t len, cap;
    int failed; /* no memory: the text is not to be trusted */
} text_t;

static void text_free(text_t *t)
{
    free(t->s);
    memset(t, 0, sizeof *t);
}

static void text_append(text_t *t, const char *s, size_t n)
{
    if (t->failed)
        return;
    if (t->len + n + 1 > t->cap) {
        size_t cap = t->cap ? t->cap : 64;
        while (cap < t->len + n + 1)
            cap *= 2;
        char *grown = realloc(t->s, cap);
        if (!grown) {
            t->failed = 1;
            return;
        }
        t->s = grown;
        t->cap = cap;
    }
    memcpy(t->s + t->len, s, n);
    t->len += n;
    t->s[t->len] = '\0';
}

static void text_set(text_t *t, const char *s)
{
    t->len = 0;
    if (t->s)
        t->s[0] = '\0';
    text_append(t, s, strlen(s));
}

/* One step more: "a" + "b" is "a/b", "" + "b" is "b", "/" + "b" is "/b". */
static void text_push(text_t *t, const char *step, size_t n)
{
    if (t->len > 0 && t->s[t->len - 1] != '/')
        text_append(t, "/", 1);
    text_append(t, step, n);
}

/* One step less: "a/b" is "a", "a" is "", "/a" and "/" are "/". */
static void text_pop(text_t *t)
{
    if (t->failed || t->len == 0)
        return;
    char *slash = strrchr(t->s, '/');
    if (!slash)
        t->len = 0;
    else if (slash == t->s)
        t->len = 1;
    else
        t->len = (size_t)(slash - t->s);
    t->s[t->len] = '\0';
}

/* A copy of the text, or of "" for an empty one; NULL without memory. */
static char *text_take(const text_t *t)
{
    return t->failed ? NULL : strdup(t->s ? t->s : "");
}

/* ---- the project ------------------------------------------------------- */

const char *const *pp_never_packed(void)
{
    static const char *const names[] = {
        [PP_DOWNLOAD_FOLDER] = "download",
        [PP_UPLOAD_FOLDER] = "upload",
        [PP_LOGO_FOLDER] = "logo",
        [PP_STALE_MARK] = "zqupdate.stale",
        NULL,
    };
    return names;
}

int pp_project_open(pp_project_t *project, const char *path)
{
    memset(project, 0, sizeof *project);
    project->fd = -1;
    if (!path || !*path) {
        errno = ENOENT;
        return 0;
    }
    const int fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    char *real = NULL;
    if (fstat(fd, &st) != 0 || !((real = realpath(path, NULL)) || (real = strdup(path)))) {
        const int error = errno;
        close(fd);
        errno = error;
        return 0;
    }
    project->fd = fd;
    project->dev = st.st_dev;
    project->ino = st.st_ino;
    project->path = real;
    return 1;
}

void pp_project_close(pp_project_t *project)
{
    if (!project)
        return;
    if (project->fd >= 0)
        close(project->fd);
    free(project->path);
    memset(project, 0, sizeof *project);
    project->fd = -1;
}

/* ---- the walk ---------------------------------------------------------- */

typedef struct walker {
    const pp_project_t *project;
    int attempt;        /* which walk of the name this is, from 0 */
    int dir;            /* the folder the walk stands in (O_PATH) */
    dev_t dev;          /* its file system, to see when another is entered */
    int obj;            /* what was reached when it is no folder (O_PATH), -1 */
    struct stat obj_st;
    text_t leaf;        /* its name in dir */
    size_t obj_step;    /* the end of the step of the name that reached it */
    int depth;          /* below the project folder; -1 outside */
    int unpacked;       /* 0, or the folder it stands in: PP_UPLOAD_FOLDER, PP_LOGO_FOLDER */
    struct stat upload, logo;
    int have_upload, have_logo;
    text_t abs;         /* where it stands */
    text_t rel;         /* the same from the project folder, while inside */
    int links;
    size_t step_end;    /* the end of the name's step being walked */
    int step_is_link;   /* that step is a link */
    text_t step_link;   /* the text of the link that step is */
    /* Why the walk stopped. */
    pp_verdict_t stop;  /* PP_INSIDE: it did not */
    int stop_level;     /* 0: at a step of the name, else inside a link's target */
    int error;
    text_t rest;        /* PP_MISSING: the path from the step that is missing on */
    text_t link_text;   /* the text of the link read last */
} walker_t;

static int same(const struct stat *st, dev_t dev, ino_t ino)
{
    return st->st_dev == dev && st->st_ino == ino;
}

static int which_unpacked(const walker_t *w, const struct stat *st)
{
    if (w->have_upload && same(st, w->upload.st_dev, w->upload.st_ino))
        return PP_UPLOAD_FOLDER;
    if (w->have_logo && same(st, w->logo.st_dev, w->logo.st_ino))
        return PP_LOGO_FOLDER;
    return 0;
}

/* Finds the folders of the project that are never read, as they stand. */
static void find_unread_folders(walker_t *w)
{
    const pp_project_t *project = w->project;
    w->have_upload = fstatat(project->fd, pp_never_packed()[PP_UPLOAD_FOLDER], &w->upload, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(w->upload.st_mode);
    w->have_logo = fstatat(project->fd, pp_never_packed()[PP_LOGO_FOLDER], &w->logo, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(w->logo.st_mode);
}

static int stopped(walker_t *w, pp_verdict_t verdict, int level)
{
    w->stop = verdict;
    w->stop_level = level;
    return 1;
}

static int failed(walker_t *w, int error, int level)
{
    w->error = error ? error : EIO;
    return stopped(w, PP_SYSTEM_ERROR, level);
}

/* Whether the folder lies in the project (1), outside it (0), or cannot
 * be told (-1, errno set); *unpacked: the folder directly in the project
 * that holds it (or is it) is "upload" or "logo" (which_unpacked). */
static int walk_up(const walker_t *w, int dir, int *unpacked)
{
    *unpacked = 0;
    int fd = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    struct stat st, below;
    int have_below = 0;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    for (int i = 0; i < 4096; ++i) {
        if (same(&st, w->project->dev, w->project->ino)) {
            if (have_below)
                *unpacked = which_unpacked(w, &below);
            close(fd);
            return 1;
        }
        const int up = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat up_st;
        if (up < 0 || fstat(up, &up_st) != 0) {
            const int error = errno;
            if (up >= 0)
                close(up);
            close(fd);
            errno = error;
            return -1;
        }
        close(fd);
        if (same(&up_st, st.st_dev, st.st_ino)) {
            /* "/", its own folder above. */
            close(up);
            return 0;
        }
        below = st;
        have_below = 1;
        st = up_st;
        fd = up;
    }
    close(fd);
    errno = ELOOP;
    return -1;
}

enum move { DOWN, UP, TOP };

/* Stands in the folder fd (taken) now, reached from where the walk stood
 * by a step down (named step), up, or to "/". */
static int move_to(walker_t *w, int fd, const struct stat *st, enum move how, const char *step, size_t n, int level)
{
    if (st->st_dev != w->dev) {
        struct statfs fs;
        if (fstatfs(fd, &fs) != 0) {
            const int error = errno;
            close(fd);
            return failed(w, error, level);
        }
        if (fs.f_type == PROC_SUPER_MAGIC) {
            close(fd);
            return stopped(w, PP_THROUGH_PROC, level);
        }
    }
    switch (how) {
    case DOWN:
        if (w->depth >= 0) {
            if (++w->depth == 1)
                w->unpacked = which_unpacked(w, st);
            text_push(&w->rel, step, n);
        }
        text_push(&w->abs, step, n);
        break;
    case UP:
        if (w->depth > 0) {
            if (--w->depth == 0)
                w->unpacked = 0;
            text_pop(&w->rel);
        } else {
            w->depth = -1;
        }
        text_pop(&w->abs);
        break;
    case TOP:
        w->depth = -1;
        w->unpacked = 0;
        text_set(&w->abs, "/");
        break;
    }
    if (same(st, w->project->dev, w->project->ino)) {
        w->depth = 0;
        w->unpacked = 0;
        text_set(&w->rel, "");
        text_set(&w->abs, w->project->path);
    }
    close(w->dir);
    w->dir = fd;
    w->dev = st->st_dev;
    return 0;
}

/* Goes to the folder path of at: "/" or "..". */
static int go(walker_t *w, int at, const char *path, enum move how, int level)
{
    const int fd = openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        return failed(w, error, level);
    }
    return move_to(w, fd, &st, how, NULL, 0, level);
}

static int go_top(walker_t *w, int level)
{
    return go(w, AT_FDCWD, "/", TOP, level);
}

static int go_up(walker_t *w, int level)
{
    return go(w, w->dir, "..", UP, level);
}

/* The target of the link fd (O_PATH), of the size fstat gave it (some
 * file systems give 0); NULL with errno set. */
static char *read_link(int fd, size_t size)
{
    const size_t capacity = (size > 0 && size < PATH_MAX ? size : PATH_MAX) + 1;
    char *target = malloc(capacity);
    if (!target)
        return NULL;
    const ssize_t n = readlinkat(fd, "", target, capacity);
    if (n < 0 || (size_t)n >= capacity) {
        /* Longer than it was a moment ago, or longer than any path. */
        const int error = n < 0 ? errno : size > 0 && size < PATH_MAX ? EAGAIN : ENAMETOOLONG;
        free(target);
        errno = error;
        return NULL;
    }
    target[n] = '\0';
    return target;
}

static int walk(walker_t *w, const char *path, int level);

/* One step (n bytes at step, the rest of its path following). */
static int take_step(walker_t *w, const char *step, size_t n, int level)
{
    if (w->obj >= 0)
        return stopped(w, PP_NOT_FOLDER, level);
    if (n == 1 && step[0] == '.')
        return 0;
    if (n == 2 && step[0] == '.' && step[1] == '.')
        return go_up(w, level);
    if (n > NAME_MAX)
        return failed(w, ENAMETOOLONG, level);
    char name[NAME_MAX + 1];
    memcpy(name, step, n);
    name[n] = '\0';
    const int fd = openat(w->dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            return failed(w, errno, level);
        text_set(&w->rest, step);
        return stopped(w, PP_MISSING, level);
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return failed(w, error, level);
    }
    if (S_ISDIR(st.st_mode))
        return move_to(w, fd, &st, DOWN, step, n, level);
    if (!S_ISLNK(st.st_mode)) {
        w->obj = fd;
        w->obj_st = st;
        w->obj_step = w->step_end;
        text_set(&w->leaf, name);
        return 0;
    }
    if (level == 0)
        w->step_is_link = 1;
    if (++w->links > PP_MAX_LINKS) {
        close(fd);
        return stopped(w, PP_LINK_LOOP, level);
    }
    char *target = read_link(fd, (size_t)st.st_size);
    const int error = errno;
    close(fd);
    if (!target)
        return failed(w, error, level);
    text_set(&w->link_text, target);
    if (level == 0)
        text_set(&w->step_link, target);
    int result;
    if (!*target) {
        /* An empty target leads to nothing. */
        text_set(&w->rest, "");
        result = stopped(w, PP_MISSING, level + 1);
    } else {
        result = (target[0] == '/' && go_top(w, level + 1)) || walk(w, target, level + 1);
    }
    free(target);
    return result;
}

/* The steps of a link's target, from where the link stands. */
static int walk(walker_t *w, const char *path, int level)
{
    const char *p = path;
    for (;;) {
        while (*p == '/')
            ++p;
        if (!*p)
            return 0;
        const char *end = strchr(p, '/');
        if (!end)
            end = p + strlen(p);
        if (take_step(w, p, (size_t)(end - p), level))
            return 1;
        /* A step followed by "/" is a folder, or the system refuses the
         * path: also the last step of a target that ends in "/". */
        if (*end == '/' && w->obj >= 0)
            return stopped(w, PP_NOT_FOLDER, level);
        p = end;
    }
}

/* ---- results ----------------------------------------------------------- */

static void result_reset(pp_result_t *r)
{
    memset(r, 0, sizeof *r);
    r->fd = -1;
}

void pp_result_free(pp_result_t *r)
{
    if (!r)
        return;
    if (r->fd >= 0)
        close(r->fd);
    free(r->name);
    free(r->link);
    free(r->target);
    free(r->reached);
    free(r->leaf);
    result_reset(r);
}

int pp_identity(const pp_result_t *r, pp_identity_t *identity)
{
    memset(identity, 0, sizeof *identity);
    struct stat st;
    if (!r || r->fd < 0) {
        errno = EBADF;
        return 0;
    }
    if (fstat(r->fd, &st) != 0)
        return 0;
    identity->dev = st.st_dev;
    identity->ino = st.st_ino;
    return 1;
}

static pp_verdict_t give_error(pp_result_t *r, int error)
{
    r->verdict = PP_SYSTEM_ERROR;
    r->error = error ? error : EIO;
    return r->verdict;
}

/* Where the walk stands (abs or rel), with what it reached in that folder
 * and, when missing, the rest that is not there. */
static char *position(const walker_t *w, const text_t *where, int with_rest)
{
    text_t t = { 0 };
    text_set(&t, where->s ? where->s : "");
    if (w->obj >= 0)
        text_push(&t, w->leaf.s, w->leaf.len);
    if (with_rest && w->rest.len > 0)
        text_push(&t, w->rest.s, w->rest.len);
    char *out = text_take(&t);
    text_free(&t);
    return out;
}

static int has_up_step(const char *path)
{
    for (const char *p = path; *p;) {
        while (*p == '/')
            ++p;
        const char *end = strchr(p, '/');
        if (!end)
            end = p + strlen(p);
        if (end - p == 2 && p[0] == '.' && p[1] == '.')
            return 1;
        p = end;
    }
    return 0;
}

/* The last step of a path, in a copy; NULL when it has none. */
static char *last_step(const char *path)
{
    size_t end = strlen(path);
    while (end > 0 && path[end - 1] == '/')
        --end;
    size_t start = end;
    while (start > 0 && path[start - 1] != '/')
        --start;
    return end > start ? strndup(path + start, end - start) : NULL;
}

enum { RETRY = -1 };

typedef struct blame {
    int set;
    size_t end;   /* the end of the step of the name */
    int is_link;
    char *target; /* where that step led */
} blame_t;

static int is_output(pp_want_t want)
{
    return want == PP_WANT_OUTPUT || want == PP_WANT_OUTPUT_FOLDER;
}

/* True when the last step of the path is "." or "..": it names a folder,
 * never a file of its own. */
static int dots_leaf(const char *path)
{
    char *leaf = last_step(path);
    const int dots = leaf && (strcmp(leaf, ".") == 0 || strcmp(leaf, "..") == 0);
    free(leaf);
    return dots;
}

/* True when the path holds one step only (slashes may follow it). */
static int single_step(const char *path)
{
    const char *slash = strchr(path, '/');
    return !slash || !slash[strspn(slash, "/")];
}

/* One walk of the name; RETRY when what it reached moved meanwhile. */
static int resolve(walker_t *w, const char *name, pp_want_t want, int flags, int last_attempt, pp_result_t *r)
{
    const pp_project_t *project = w->project;
    SEAM(PP_SEAM_ATTEMPT, w, name, 0);
    w->dir = fcntl(project->fd, F_DUPFD_CLOEXEC, 0);
    if (w->dir < 0)
        return give_error(r, errno);
    w->dev = project->dev;
    w->obj = -1;
    text_set(&w->abs, project->path);
    text_set(&w->rel, "");
    /* Without the folders never packed, nothing lies in them. */
    if (!(is_output(want) && (flags & PP_IN_NEVER_PACKED)))
        find_unread_folders(w);

    const size_t length = strlen(name);
    const int folder_wanted = length > 0 && name[length - 1] == '/';
    /* A file to write whose last step is "." or "..": there is never a
     * file to write there, and no folder is made for it. */
    const int no_leaf = want == PP_WANT_OUTPUT && dots_leaf(name);
    blame_t out = { 0 }, unpacked = { 0 };
    /* The first step of an output's name that is a link: nothing is
     * written, made or emptied through it, wherever it leads. */
    blame_t linked = { 0 };
    int result = PP_INSIDE;
    int error = 0;
    int halted = 0;
    if (!*name) {
        text_set(&w->rest, "");
        halted = stopped(w, PP_MISSING, 0);
    } else if (name[0] == '/') {
        halted = go_top(w, 0);
        if (w->depth < 0) {
            out.set = 1;
            out.end = 1;
        }
    }
    for (const char *p = name; !halted;) {
        while (*p == '/')
            ++p;
        if (!*p)
            break;
        const char *end = strchr(p, '/');
        if (!end)
            end = p + strlen(p);
        const size_t n = (size_t)(end - p);
        const int was_inside = w->depth >= 0, was_unpacked = w->unpacked;
        w->step_end = (size_t)(end - name);
        w->step_is_link = 0;
        halted = take_step(w, p, n, 0);
        if (w->step_is_link && is_output(want) && !linked.set)
            linked = (blame_t) { 1, w->step_end, 1, text_take(&w->step_link) };
        /* A folder missing on the way to an output is made, in a folder
         * that lies in the project now, never through a link. */
        const int is_last = !end[strspn(end, "/")];
        if (halted && w->stop == PP_MISSING && w->stop_level == 0 && is_output(want) && (flags & PP_MAKE_FOLDERS)
            && (!is_last || want == PP_WANT_OUTPUT_FOLDER) && !no_leaf && !linked.set && w->depth >= 0
            && !w->unpacked) {
            SEAM(PP_SEAM_MAKE, w, name, w->step_end);
            int inside_unpacked;
            const int inside = walk_up(w, w->dir, &inside_unpacked);
            if (inside < 0) {
                error = errno;
                break;
            }
            if (inside && !inside_unpacked) {
                char step[NAME_MAX + 1];
                memcpy(step, p, n);
                step[n] = '\0';
                if (mkdirat(w->dir, step, 0777) != 0 && errno != EEXIST) {
                    error = errno;
                    break;
                }
                w->stop = PP_INSIDE;
                halted = take_step(w, p, n, 0);
            }
        }
        const int missing_here = halted && w->stop == PP_MISSING;
        if (was_inside && w->depth < 0) {
            free(out.target);
            out = (blame_t) { 1, w->step_end, w->step_is_link, position(w, &w->abs, missing_here) };
        }
        if (!was_unpacked && w->unpacked)
            unpacked = (blame_t) { 1, w->step_end, w->step_is_link, NULL };
        SEAM(PP_SEAM_STEP, w, name, w->step_end);
        p = end;
    }
    if (error) {
        result = give_error(r, error);
        goto done;
    }

    /* Where the walk stands, as it went and as the folders above say now:
     * when they differ, something moved while the name was walked, and
     * it is walked again; the last walk goes by the folders above. */
    SEAM(PP_SEAM_ARRIVED, w, name, length);
    int inside = w->depth >= 0, in_unpacked = w->unpacked;
    const int walked_inside = inside;
    if (inside) {
        int now_unpacked;
        const int now = walk_up(w, w->dir, &now_unpacked);
        if (now < 0) {
            result = give_error(r, errno);
            goto done;
        }
        if ((!now || now_unpacked != in_unpacked) && !last_attempt) {
            result = RETRY;
            goto done;
        }
        inside = now;
        in_unpacked = in_unpacked ? in_unpacked : now_unpacked;
    }

    const int halted_missing = halted && w->stop == PP_MISSING;
    const char *rest = w->rest.s ? w->rest.s : "";
    pp_verdict_t verdict = PP_INSIDE;
    if (halted && (w->stop == PP_THROUGH_PROC || w->stop == PP_LINK_LOOP || w->stop == PP_SYSTEM_ERROR)) {
        verdict = w->stop;
        r->error = w->error;
        if (w->stop == PP_LINK_LOOP || (w->stop == PP_THROUGH_PROC && w->stop_level > 0))
            r->link = strndup(name, w->step_end);
        if (w->stop == PP_THROUGH_PROC)
            r->target = w->stop_level > 0 ? text_take(&w->link_text) : strdup("/proc");
    } else if (!inside) {
        verdict = PP_OUTSIDE;
        if (walked_inside) {
            /* The walk went inside, the folders above now lead elsewhere. */
            r->target = strdup("a folder moved out of the project while it was opened");
        } else if (out.set && out.is_link) {
            r->link = strndup(name, out.end);
            r->target = out.target;
            out.target = NULL;
        } else {
            r->target = position(w, &w->abs, halted_missing);
        }
    } else if (in_unpacked) {
        verdict = PP_NOT_PACKED;
        if (unpacked.set && unpacked.is_link)
            r->link = strndup(name, unpacked.end);
        r->target = strdup(pp_never_packed()[in_unpacked]);
    } else if (halted_missing && w->stop_level > 0) {
        verdict = PP_DANGLING;
        r->link = strndup(name, w->step_end);
        r->target = position(w, &w->rel, 1);
    } else if (halted_missing) {
        /* At a step of the name: an output may be missing, and so may the
         * folders it goes in when they are to be made later. */
        if (!is_output(want) || !*name || has_up_step(rest) || no_leaf || (want == PP_WANT_OUTPUT && folder_wanted)) {
            verdict = PP_MISSING;
        } else {
            if (want == PP_WANT_OUTPUT)
                r->leaf = last_step(rest);
            if (want == PP_WANT_OUTPUT && single_step(rest)) {
                r->fd = w->dir;
                w->dir = -1;
            }
            r->reached = position(w, &w->rel, 1);
        }
    } else if (halted) {
        verdict = PP_NOT_FOLDER;
        r->link = strndup(name, w->obj_step);
        r->mode = w->obj_st.st_mode & S_IFMT;
        /* In a link's target: the target tells where. */
        if (w->stop_level > 0)
            r->target = text_take(&w->link_text);
    } else {
        const int is_folder = w->obj < 0;
        const mode_t mode = is_folder ? S_IFDIR : (w->obj_st.st_mode & S_IFMT);
        r->mode = mode;
        if (folder_wanted && !is_folder) {
            verdict = PP_NOT_FOLDER;
        } else if (want == PP_WANT_FILE || want == PP_WANT_OUTPUT) {
            if (is_folder) {
                verdict = PP_FOLDER;
            } else if (!S_ISREG(mode)) {
                verdict = PP_NOT_REGULAR;
            } else if (want == PP_WANT_OUTPUT) {
                r->leaf = text_take(&w->leaf);
                r->fd = w->dir;
                w->dir = -1;
            } else {
                SEAM(PP_SEAM_REOPEN, w, name, length);
                const int fd = openat(w->dir, w->leaf.s, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
                struct stat st;
                if (fd < 0 || fstat(fd, &st) != 0 || !same(&st, w->obj_st.st_dev, w->obj_st.st_ino)) {
                    /* Another file stands under its name since it was reached. */
                    const int why = fd < 0 && errno != ENOENT && errno != ELOOP ? errno : EAGAIN;
                    if (fd >= 0)
                        close(fd);
                    result = !last_attempt && why == EAGAIN ? RETRY : (int)give_error(r, why);
                    goto done;
                }
                r->fd = fd;
            }
        } else if (want == PP_WANT_ANY) {
            if (is_folder) {
                r->fd = w->dir;
                w->dir = -1;
            } else {
                /* Where it lies, the object itself in its folder. */
                r->reached = position(w, &w->rel, 0);
                r->fd = w->obj;
                w->obj = -1;
            }
        } else if (!is_folder) {
            verdict = PP_NOT_FOLDER;
        } else {
            r->fd = w->dir;
            w->dir = -1;
        }
        if (verdict == PP_INSIDE && !r->reached)
            r->reached = position(w, &w->rel, 0);
    }
    if (verdict == PP_INSIDE && linked.set) {
        /* An output that a link of its name would lead to, inside or not. */
        verdict = PP_LINKED_OUTPUT;
        if (r->fd >= 0)
            close(r->fd);
        r->fd = -1;
        free(r->reached);
        free(r->leaf);
        r->reached = r->leaf = NULL;
        r->mode = 0;
        r->link = strndup(name, linked.end);
        r->target = linked.target;
        linked.target = NULL;
    }
    r->verdict = verdict;
    result = verdict;
    if (w->abs.failed || w->rel.failed || w->rest.failed || w->link_text.failed || w->leaf.failed
        || w->step_link.failed || (linked.set && verdict == PP_LINKED_OUTPUT && !r->target))
        result = give_error(r, ENOMEM);
done:
    free(out.target);
    free(linked.target);
    return result;
}

static void walker_free(walker_t *w)
{
    if (w->dir >= 0)
        close(w->dir);
    if (w->obj >= 0)
        close(w->obj);
    text_free(&w->leaf);
    text_free(&w->abs);
    text_free(&w->rel);
    text_free(&w->rest);
    text_free(&w->link_text);
    text_free(&w->step_link);
}

pp_verdict_t pp_open(const pp_project_t *project, const char *name, pp_want_t want, int flags, pp_result_t *r)
{
    result_reset(r);
    if (!name)
        return give_error(r, EINVAL);
    r->name = strdup(name);
    if (!r->name)
        return give_error(r, ENOMEM);
    if (!project || project->fd < 0 || !project->path)
        return give_error(r, EBADF);
    /* The system takes no longer path, whatever it would lead to. */
    if (strlen(name) >= PATH_MAX)
        return give_error(r, ENAMETOOLONG);
    for (int attempt = 0;; ++attempt) {
        walker_t w;
        memset(&w, 0, sizeof w);
        w.project = project;
        w.attempt = attempt;
        w.dir = w.obj = -1;
        w.stop = PP_INSIDE;
        const int last = attempt == 2;
        const int verdict = resolve(&w, name, want, flags, last, r);
        walker_free(&w);
        if (verdict != RETRY)
            return r->verdict;
        /* What was reached moved while it was walked: once more. */
        char *given = r->name;
        r->name = NULL;
        pp_result_free(r);
        r->name = given;
    }
}

pp_verdict_t pp_check_folder(const pp_project_t *project, int fd, const char *name, const char *where,
                             pp_result_t *r)
{
    result_reset(r);
    r->name = strdup(name ? name : "");
    if (!r->name)
        return give_error(r, ENOMEM);
    if (!project || project->fd < 0)
        return give_error(r, EBADF);
    walker_t w;
    memset(&w, 0, sizeof w);
    w.project = project;
    find_unread_folders(&w);
    int unpacked;
    const int inside = walk_up(&w, fd, &unpacked);
    if (inside < 0)
        return give_error(r, errno);
    r->mode = S_IFDIR;
    if (!inside) {
        r->verdict = PP_OUTSIDE;
        r->target = strdup(where ? where : "another folder");
    } else if (unpacked) {
        r->verdict = PP_NOT_PACKED;
        r->target = strdup(pp_never_packed()[unpacked]);
    } else {
        r->verdict = PP_INSIDE;
    }
    return r->verdict;
}

/* ---- the reason -------------------------------------------------------- */

typedef struct out {
    char *buffer;
    size_t size, length;
} out_t;

static void put_raw(out_t *o, const char *s, size_t n)
{
    if (o->length < o->size) {
        const size_t room = o->size - o->length - 1;
        memcpy(o->buffer + o->length, s, n < room ? n : room);
    }
    o->length += n;
}

static void put(out_t *o, const char *s)
{
    put_raw(o, s, strlen(s));
}

/* A name or path, its control characters as \xNN: the reason stays one line. */
static void put_name(out_t *o, const char *s)
{
    for (const unsigned char *p = (const unsigned char *)(s ? s : ""); *p; ++p) {
        if (*p < 0x20 || *p == 0x7f) {
            char escaped[5];
            snprintf(escaped, sizeof escaped, "\\x%02x", *p);
            put_raw(o, escaped, 4);
        } else {
            put_raw(o, (const char *)p, 1);
        }
    }
}

/* The name, and the link in it when the link is a leading part of it. */
static void put_subject(out_t *o, const pp_result_t *r)
{
    put_name(o, r->name);
    if (r->link && strcmp(r->link, r->name ? r->name : "") != 0) {
        put(o, ": ");
        put_name(o, r->link);
    }
}

static const char *kind(mode_t mode)
{
    return S_ISFIFO(mode) ? "a FIFO"
            : S_ISSOCK(mode) ? "a socket"
            : S_ISCHR(mode) ? "a character device"
            : S_ISBLK(mode) ? "a block device"
            : "of another kind";
}

/* The words of each verdict: after the subject when the verdict is about a
 * link, and when it is about the name itself; then what it names (the
 * target, the kind of file, the system's reason) and the end. */
static const struct {
    const char *about_link, *about_name, *end;
} kWords[] = {
    [PP_INSIDE] = { NULL, " lies inside the project", "" },
    [PP_MISSING] = { NULL, " is missing", "" },
    [PP_DANGLING] = { " is a link that leads to nothing (", NULL, " does not exist)" },
    [PP_OUTSIDE] = { " is a link that leads outside the project, to ", " leads outside the project, to ", "" },
    [PP_NOT_PACKED] = { " is a link that leads into the folder \"", " lies in the folder \"", "\", which is never packed" },
    [PP_THROUGH_PROC] = { " is a link that leads through /proc, to ", " lies in ", ", which is another place in each program" },
    /* PP_MAX_LINKS */
    [PP_LINK_LOOP] = { " is a link in a loop of links, or in a chain of more than 40", NULL, "" },
    [PP_FOLDER] = { NULL, " is a folder, not a file", "" },
    [PP_NOT_FOLDER] = { " is not a folder", " is not a folder", "" },
    [PP_NOT_REGULAR] = { NULL, " is ", ", not a regular file" },
    [PP_SYSTEM_ERROR] = { NULL, " cannot be opened: ", "" },
    [PP_LINKED_OUTPUT] = { " is a link to ", NULL, ", and the tools never write through a link" },
};

int pp_reason(const pp_result_t *r, char *buffer, size_t size)
{
    out_t o = { buffer, size, 0 };
    const pp_verdict_t verdict = (unsigned)r->verdict < sizeof kWords / sizeof *kWords ? r->verdict : PP_SYSTEM_ERROR;
    const char *about_link = kWords[verdict].about_link, *about_name = kWords[verdict].about_name;
    put_subject(&o, r);
    if (verdict == PP_NOT_FOLDER && r->target) {
        /* A link whose target goes through what is no folder. */
        put(&o, " is a link that leads to ");
        put_name(&o, r->target);
        put(&o, ", where a file stands in place of a folder");
    } else {
        put(&o, (r->link && about_link) || !about_name ? about_link : about_name);
        char message[256];
        if (verdict == PP_NOT_REGULAR)
            put(&o, kind(r->mode));
        else if (verdict == PP_SYSTEM_ERROR)
            put(&o, strerror_r(r->error, message, sizeof message));
        else
            put_name(&o, r->target);
        put(&o, kWords[verdict].end);
    }
    if (size > 0)
        buffer[o.length < size ? o.length : size - 1] = '\0';
    return o.length > INT_MAX ? INT_MAX : (int)o.length;
}

char *pp_reason_text(const pp_result_t *result)
{
    const int n = pp_reason(result, NULL, 0);
    char *text = n < 0 ? NULL : malloc((size_t)n + 1);
    if (text)
        pp_reason(result, text, (size_t)n + 1);
    return text;
}

const char *pp_verdict_word(pp_verdict_t verdict)
{
    static const char *const words[] = { "inside", "missing",    "dangling",    "outside", "not-packed",   "proc",
                                         "loop",   "folder",     "not-folder",  "not-regular", "error",   "linked-output" };
    return (unsigned)verdict < sizeof words / sizeof *words ? words[verdict] : "error";
}
