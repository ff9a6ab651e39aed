/*
 * projectpath - the project path rule (libs/projectpath) for the packing
 * tool's shell script.
 *
 *   projectpath <project folder> [--tree] [--WANT <name>...]... [--here <name>]
 *   projectpath --never-packed
 *
 * WANT is what each name after it is wanted as:
 *   --file           a regular file to read, that must be there
 *   --folder         a folder, that must be there
 *   --any            anything, that must be there
 *   --output         a file to write (it, and the folders it goes in, may
 *                    still be missing)
 *   --output-folder  a folder to write in (it may still be missing)
 *   --make-folder    the same, made when it is missing
 * --tree checks every link in the project that a package would carry (all
 * but the names directly in it that no package carries, pp_never_packed()):
 * a link that leads to nothing in the project is packed as it stands, any
 * other that the rule refuses is named. --here checks that the working
 * folder, reached as <name>, lies in the project. "--" makes every later
 * argument a name.
 *
 * --never-packed tells those names that no package carries, one a line,
 * for the packing to leave out.
 *
 * Every name the rule refuses is told on the standard output, one line
 * each, in the rule's words (a link already named is not named again); the
 * result is 0 when none is refused, 1 when any is, and 2 for wrong
 * arguments or a project folder that cannot be used (told on the standard
 * error stream).
 */
#define _GNU_SOURCE

#include "projectpath.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef struct named {
    char **links; /* the links and names told so far */
    size_t count;
    int refused;
} named_t;

static int already_named(const named_t *named, const char *subject)
{
    for (size_t i = 0; i < named->count; ++i)
        if (strcmp(named->links[i], subject) == 0)
            return 1;
    return 0;
}

/* Tells the refusal, unless its link was told already. */
static void tell(named_t *named, const pp_result_t *result)
{
    named->refused = 1;
    if (result->link && already_named(named, result->link))
        return;
    char *text = pp_reason_text(result);
    if (!text) {
        puts("the reason cannot be told: out of memory");
        return;
    }
    puts(text);
    free(text);
    const char *subject = result->link ? result->link : result->name;
    char **grown = realloc(named->links, (named->count + 1) * sizeof *grown);
    if (grown && subject && (grown[named->count] = strdup(subject)) != NULL) {
        named->links = grown;
        ++named->count;
    } else if (grown) {
        named->links = grown;
    }
}

static void tell_error(named_t *named, const char *name, int error)
{
    pp_result_t result;
    memset(&result, 0, sizeof result);
    result.fd = -1;
    result.verdict = PP_SYSTEM_ERROR;
    result.error = error;
    result.name = (char *)name;
    tell(named, &result);
}

/* A name directly in the project folder that no package carries. */
static int never_packed(const char *name)
{
    for (const char *const *p = pp_never_packed(); *p; ++p)
        if (strcmp(name, *p) == 0)
            return 1;
    return 0;
}

static int by_name(const void *a, const void *b)
{
    return strcmp(*(char *const *)a, *(char *const *)b);
}

/* Every link below the folder fd (taken), at path in the project. */
static void walk_tree(const pp_project_t *project, int fd, const char *path, named_t *named)
{
    DIR *dir = fdopendir(fd);
    if (!dir) {
        tell_error(named, *path ? path : ".", errno);
        close(fd);
        return;
    }
    char **names = NULL;
    size_t count = 0;
    for (struct dirent *entry; (entry = readdir(dir)) != NULL;) {
        const char *name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        if (!*path && never_packed(name))
            continue;
        char **grown = realloc(names, (count + 1) * sizeof *grown);
        if (!grown || !(grown[count] = strdup(name))) {
            names = grown ? grown : names;
            tell_error(named, *path ? path : ".", ENOMEM);
            break;
        }
        names = grown;
        ++count;
    }
    if (count)
        qsort(names, count, sizeof *names, by_name);
    for (size_t i = 0; i < count; ++i) {
        char *inner = NULL;
        if (asprintf(&inner, "%s%s%s", path, *path ? "/" : "", names[i]) < 0) {
            tell_error(named, names[i], ENOMEM);
            continue;
        }
        struct stat st;
        if (fstatat(dirfd(dir), names[i], &st, AT_SYMLINK_NOFOLLOW) != 0) {
            tell_error(named, inner, errno);
        } else if (S_ISLNK(st.st_mode)) {
            pp_result_t result;
            const pp_verdict_t verdict = pp_open(project, inner, PP_WANT_ANY, 0, &result);
            if (verdict != PP_INSIDE && verdict != PP_DANGLING)
                tell(named, &result);
            pp_result_free(&result);
        } else if (S_ISDIR(st.st_mode)) {
            const int below = openat(dirfd(dir), names[i], O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below < 0)
                tell_error(named, inner, errno);
            else
                walk_tree(project, below, inner, named);
        }
        free(inner);
        free(names[i]);
    }
    free(names);
    closedir(dir);
}

static void check_here(const pp_project_t *project, const char *name, named_t *named)
{
    const int fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        tell_error(named, name, errno);
        return;
    }
    char *where = getcwd(NULL, 0);
    pp_result_t result;
    if (pp_check_folder(project, fd, name, where, &result) != PP_INSIDE)
        tell(named, &result);
    pp_result_free(&result);
    free(where);
    close(fd);
}

static void usage(void)
{
    fputs("projectpath: usage: projectpath <project folder> [--tree] [--file|--folder|--any|--output|"
          "--output-folder|--make-folder <name>...]... [--here <name>]\n"
          "       projectpath --never-packed\n",
          stderr);
}

int main(int argc, char **argv)
{
    if (argc < 2 || !*argv[1]) {
        usage();
        return 2;
    }
    if (strcmp(argv[1], "--never-packed") == 0) {
        if (argc != 2) {
            usage();
            return 2;
        }
        for (const char *const *p = pp_never_packed(); *p; ++p)
            puts(*p);
        return fflush(stdout) == 0 ? 0 : 2;
    }
    pp_project_t project;
    if (!pp_project_open(&project, argv[1])) {
        fprintf(stderr, "projectpath: the project folder %s cannot be used: %s\n", argv[1], strerror(errno));
        return 2;
    }
    static const struct {
        const char *option;
        pp_want_t want;
        int flags;
    } kWants[] = {
        { "--file", PP_WANT_FILE, 0 },
        { "--folder", PP_WANT_FOLDER, 0 },
        { "--any", PP_WANT_ANY, 0 },
        { "--output", PP_WANT_OUTPUT, 0 },
        { "--output-folder", PP_WANT_OUTPUT_FOLDER, 0 },
        { "--make-folder", PP_WANT_OUTPUT_FOLDER, PP_MAKE_FOLDERS },
    };
    named_t named = { NULL, 0, 0 };
    int want = -1, here = 0, names_only = 0, status = 0;
    for (int i = 2; i < argc && status == 0; ++i) {
        const char *arg = argv[i];
        if (!names_only && strncmp(arg, "--", 2) == 0) {
            here = 0;
            if (strcmp(arg, "--") == 0) {
                names_only = 1;
            } else if (strcmp(arg, "--tree") == 0) {
                want = -1;
                const int top = openat(project.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (top < 0)
                    tell_error(&named, ".", errno);
                else
                    walk_tree(&project, top, "", &named);
            } else if (strcmp(arg, "--here") == 0) {
                want = -1;
                here = 1;
            } else {
                want = -1;
                for (size_t w = 0; w < sizeof kWants / sizeof *kWants; ++w)
                    if (strcmp(arg, kWants[w].option) == 0)
                        want = (int)w;
                if (want < 0) {
                    fprintf(stderr, "projectpath: unknown option %s\n", arg);
                    usage();
                    status = 2;
                }
            }
            continue;
        }
        if (here) {
            check_here(&project, arg, &named);
        } else if (want >= 0) {
            pp_result_t result;
            if (pp_open(&project, arg, kWants[want].want, kWants[want].flags, &result) != PP_INSIDE)
                tell(&named, &result);
            pp_result_free(&result);
        } else {
            fprintf(stderr, "projectpath: %s is not said to be wanted as anything\n", arg);
            usage();
            status = 2;
        }
    }
    for (size_t i = 0; i < named.count; ++i)
        free(named.links[i]);
    free(named.links);
    pp_project_close(&project);
    if (fflush(stdout) != 0 && status == 0)
        status = 2;
    return status ? status : named.refused ? 1 : 0;
}
