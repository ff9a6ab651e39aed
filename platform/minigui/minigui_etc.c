/*
 * minigui_etc.c - the stand-in's configuration file and system bitmaps.
 */
#include "minigui_gui.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define ETC_PATH_MAX 4096
#define ETC_LINE_MAX 4096

static char g_etc_file[ETC_PATH_MAX + 1];

void minigui_set_etc_file(const char *path)
{
    /* The path is copied, cut to the buffer. Null stores an empty name, for which the lookups
       below return ETC_FILENOTFOUND. */
    snprintf(g_etc_file, sizeof g_etc_file, "%s", path ? path : "");
}

/* s without leading and trailing blanks, in place. */
static char *trim(char *s)
{
    while (*s && isspace((unsigned char)*s))
        ++s;
    size_t n = strlen(s);
    while (n > 0 && isspace((unsigned char)s[n - 1]))
        s[--n] = '\0';
    return s;
}

/* Reads the file afresh on each call and stops at the first matching key. value is emptied before
   anything can fail, so a caller that ignores the result still has a valid string. */
int GetValueFromEtcFile(const char *file, const char *section, const char *key, char *value, int len)
{
    if (value && len > 0)
        value[0] = '\0';
    if (!file || !*file || !section || !key)
        return ETC_FILENOTFOUND;
    FILE *fp = fopen(file, "r");
    if (!fp)
        return ETC_FILENOTFOUND;
    char line[ETC_LINE_MAX];
    int in_section = 0, seen_section = 0, result = ETC_SECTIONNOTFOUND;
    while (fgets(line, sizeof line, fp)) {
        const size_t n = strlen(line);
        /* The feof test spares a last line that merely lacks its newline. */
        if (n > 0 && line[n - 1] != '\n' && !feof(fp)) {
            /* A line longer than the buffer: its rest is dropped. */
            int c;
            while ((c = fgetc(fp)) != EOF && c != '\n') {
            }
        }
        char *s = trim(line);
        if (*s == '#' || *s == ';' || *s == '\0')
            continue;
        if (*s == '[') {
            char *end = strchr(s, ']');
            if (!end)
                continue;
            *end = '\0';
            in_section = strcmp(trim(s + 1), section) == 0;
            /* Remembers that the section appeared at all, which later tells a missing key from a
               missing section. A section may be split: a second heading of the same name is
               searched too. */
            seen_section |= in_section;
            continue;
        }
        if (!in_section)
            continue;
        /* The first '=' divides the line, so a value may contain more: "a=b=c" has key "a" and
           value "b=c". */
        char *eq = strchr(s, '=');
        if (!eq)
            continue;
        *eq = '\0';
        if (strcmp(trim(s), key) != 0)
            continue;
        if (value && len > 0)
            snprintf(value, (size_t)len, "%s", trim(eq + 1));
        result = ETC_OK;
        break;
    }
    fclose(fp);
    if (result != ETC_OK && seen_section)
        result = ETC_KEYNOTFOUND;
    return result;
}

int GetIntValueFromEtcFile(const char *file, const char *section, const char *key, int *value)
{
    char text[64];
    const int r = GetValueFromEtcFile(file, section, key, text, sizeof text);
    if (r != ETC_OK)
        return r;
    char *end = NULL;
    errno = 0;
    /* Base 0 accepts C notation: "0x10" is 16 and "010" is 8. */
    const long v = strtol(text, &end, 0);
    /* The whole text must be a number within int: an empty value and "12px" both give ETC_INTCONV,
       and *value is left alone. */
    if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return ETC_INTCONV;
    if (value)
        *value = (int)v;
    return ETC_OK;
}

int GetMgEtcValue(const char *section, const char *key, char *value, int len)
{
    return GetValueFromEtcFile(g_etc_file, section, key, value, len);
}

int GetMgEtcIntValue(const char *section, const char *key, int *value)
{
    return GetIntValueFromEtcFile(g_etc_file, section, key, value);
}

BOOL LoadSystemBitmap(PBITMAP bmp, const char *item)
{
    if (!bmp || !item)
        return FALSE;
    /* Cleared first, so that bmp is empty when the item is not found. */
    memset(bmp, 0, sizeof *bmp);
    char folder[ETC_PATH_MAX], name[ETC_PATH_MAX], path[2 * ETC_PATH_MAX + 2];
    if (GetMgEtcValue("bitmapinfo", item, name, sizeof name) != ETC_OK)
        return FALSE;
    if (GetMgEtcValue("bitmapinfo", "path", folder, sizeof folder) != ETC_OK)
        folder[0] = '\0';
    const size_t n = strlen(folder);
    /* A slash is added only after a folder that lacks one: "res" and "a.bmp" give "res/a.bmp".
       Without a folder the name is used as it stands. */
    snprintf(path, sizeof path, "%s%s%s", folder, n > 0 && folder[n - 1] != '/' ? "/" : "", name);
    return LoadBitmapFromFile(0, bmp, path) == ERR_BMP_OK;
}
