/*
 * dispmode.c - reads the display mode of a project from its
 * "displaymode.ini".
 */
#include "launchers.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#define DIR_SEPARATOR "\\"
#else
#define DIR_SEPARATOR "/"
#endif

/* Longest line read at once (longer lines go on as further lines), and the
 * part of a value that counts. */
#define LINE_MAX_CHARS 1023
#define VALUE_MAX_CHARS 50

static int is_blank(char c)
{
    return c == ' ' || c == '\t';
}

static const char *skip_blanks(const char *p)
{
    while (is_blank(*p))
        ++p;
    return p;
}

/* Length of the name at p that ends before one of the stop characters,
 * the end of the text, '#' or ';', without its trailing blanks. Sets *stop
 * to the character that ended it. */
static size_t name_length(const char *p, char stop_char, char *stop)
{
    size_t n = 0;
    while (p[n] && p[n] != stop_char && p[n] != '#' && p[n] != ';')
        ++n;
    *stop = p[n];
    while (n > 0 && is_blank(p[n - 1]))
        --n;
    return n;
}

static int name_is(const char *p, size_t n, const char *name)
{
    return strlen(name) == n && strncmp(p, name, n) == 0;
}

int ini_read_int(const char *path, const char *section, const char *key, int *found)
{
    if (found)
        *found = 0;
    if (!path || !section || !key)
        return 0;
    FILE *fp = fopen(path, "r");
    if (!fp)
        return 0;
    char line[LINE_MAX_CHARS + 1];
    int in_section = 0;
    int value = 0;
    while (fgets(line, sizeof line, fp)) {
        size_t len = strlen(line);
        if (len > 0 && line[len - 1] == '\n')
            line[--len] = '\0';
        const char *p = skip_blanks(line);
        if (*p == '#' || *p == ';')
            continue;
        char stop;
        if (*p == '[') {
            /* The key is searched only inside its own section. */
            if (in_section)
                break;
            p = skip_blanks(p + 1);
            in_section = name_is(p, name_length(p, ']', &stop), section);
            continue;
        }
        if (!in_section)
            continue;
        size_t n = name_length(p, '=', &stop);
        if (!name_is(p, n, key))
            continue;
        char text[VALUE_MAX_CHARS + 1] = "";
        if (stop == '=') {
            const char *v = strchr(p, '=') + 1;
            size_t m = strcspn(v, "\r");
            if (m > VALUE_MAX_CHARS)
                m = VALUE_MAX_CHARS;
            memcpy(text, v, m);
            text[m] = '\0';
        }
        value = (int)strtol(text, NULL, 0);
        if (found)
            *found = 1;
        break;
    }
    fclose(fp);
    return value;
}

int dispmode_read(const char *dir)
{
    if (!dir)
        return 0;
    const char *name = DIR_SEPARATOR "displaymode.ini";
    size_t n = strlen(dir) + strlen(name) + 1;
    char *path = malloc(n);
    if (!path)
        return 0;
    snprintf(path, n, "%s%s", dir, name);
    int mode = ini_read_int(path, "display", "mode", NULL);
    free(path);
    return mode;
}

int dispmode_main(int argc, char **argv)
{
    if (argc != 2)
        return 0;
    int mode = dispmode_read(argv[1]);
    printf("display mode : %d\n", mode);
    fflush(stdout);
    return mode;
}
