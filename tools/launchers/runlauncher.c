/*
 * runlauncher.c - launcher of the Windows runtime (ZQRun).
 */
#include "launchers.h"

#include "zqrun.h"

#include <stdlib.h>
#include <string.h>

/* The start of this program's image, which stands for its instance
 * handle. */
extern char __executable_start;

static int needs_quotes(const char *arg)
{
    return *arg == '\0' || strpbrk(arg, " \t\n\v\"") != NULL;
}

/* Writes arg as one argument of a command line to out (when not null) and
 * returns the number of characters. */
static size_t quote_argument(const char *arg, char *out)
{
    size_t n = 0;
#define PUT(c) do { if (out) out[n] = (c); ++n; } while (0)
    if (!needs_quotes(arg)) {
        for (const char *p = arg; *p; ++p)
            PUT(*p);
        return n;
    }
    PUT('"');
    for (const char *p = arg;; ++p) {
        size_t backslashes = 0;
        while (*p == '\\') {
            ++backslashes;
            ++p;
        }
        if (*p == '\0') {
            /* Before the closing quotation mark every backslash is doubled. */
            for (size_t i = 0; i < 2 * backslashes; ++i)
                PUT('\\');
            break;
        }
        if (*p == '"') {
            for (size_t i = 0; i < 2 * backslashes + 1; ++i)
                PUT('\\');
        } else {
            for (size_t i = 0; i < backslashes; ++i)
                PUT('\\');
        }
        PUT(*p);
    }
    PUT('"');
#undef PUT
    return n;
}

char *zqrun_command_line(int argc, char **argv)
{
    size_t total = 1;
    for (int i = 1; i < argc; ++i)
        total += quote_argument(argv[i], NULL) + 1;
    char *line = malloc(total);
    if (!line)
        return NULL;
    size_t n = 0;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line[n++] = ' ';
        n += quote_argument(argv[i], line + n);
    }
    line[n] = '\0';
    return line;
}

int zqrun_main(int argc, char **argv)
{
    char *line = zqrun_command_line(argc, argv);
    if (!line)
        return 1;
    dll_main(&__executable_start, NULL, line, ZQRUN_SHOW_DEFAULT);
    free(line);
    return 0;
}
