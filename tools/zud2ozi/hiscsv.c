/*
 * hiscsv.c - CSV form of history data files.
 */
#define _POSIX_C_SOURCE 200809L

#include "hiscsv.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

void his_csv_text_free(his_csv_text_t *text)
{
    free(text->data);
    memset(text, 0, sizeof *text);
}

static int reserve(his_csv_text_t *text, size_t more)
{
    if (text->failed)
        return 0;
    if (text->capacity - text->length >= more)
        return 1;
    size_t want = text->capacity ? text->capacity : 256;
    while (want - text->length < more) {
        if (want > ((size_t)-1) / 2) {
            text->failed = 1;
            return 0;
        }
        want *= 2;
    }
    char *data = realloc(text->data, want);
    if (!data) {
        text->failed = 1;
        return 0;
    }
    text->data = data;
    text->capacity = want;
    return 1;
}

static void append(his_csv_text_t *text, const char *bytes, size_t count)
{
    if (count && reserve(text, count)) {
        memcpy(text->data + text->length, bytes, count);
        text->length += count;
    }
}

static void append_str(his_csv_text_t *text, const char *s)
{
    append(text, s, strlen(s));
}

void his_csv_append_field(his_csv_text_t *text, const char *field)
{
    if (!field)
        return;
    /* Copy as it stands while no character needs quoting. */
    size_t start = text->length;
    const char *p = field;
    for (; *p; ++p) {
        char c = *p;
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            break;
        if (text->length == text->capacity && !reserve(text, 1))
            return;
        text->data[text->length++] = c;
    }
    if (!*p)
        return;
    text->length = start;
    append(text, "\"", 1);
    for (p = field; *p; ++p) {
        if (*p == '"')
            append(text, "\"", 1);
        append(text, p, 1);
    }
    append(text, "\"", 1);
}

void his_csv_append_headings(his_csv_text_t *text, const history_file_header_t *header,
                             const char *second_heading, const char *eol)
{
    append_str(text, "HisTime,HisTimeUsec");
    for (int32_t i = 0; i < header->column_count; ++i) {
        append(text, ",", 1);
        his_csv_append_field(text, header->columns[i].name);
    }
    append_str(text, eol);
    append_str(text, second_heading);
    for (int32_t i = 0; i < header->column_count; ++i) {
        append(text, ",", 1);
        his_csv_append_field(text, header->columns[i].caption);
    }
    append_str(text, eol);
}

/* "%d" of v followed by the separator; returns the end. */
static char *put_number(char *p, int64_t v, char separator)
{
    char digits[24];
    int n = 0;
    uint64_t u = v < 0 ? (uint64_t)0 - (uint64_t)v : (uint64_t)v;
    if (v < 0)
        *p++ = '-';
    do {
        digits[n++] = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    while (n)
        *p++ = digits[--n];
    *p++ = separator;
    return p;
}

int his_csv_append_record(his_csv_text_t *text, const history_file_header_t *header, const char *eol)
{
    if (header->complete != 1)
        return 0;
    time_t t = (time_t)header->record_time;
    struct tm local;
    if (!localtime_r(&t, &local))
        return 0;
    char stamp[96];
    char *p = stamp;
    p = put_number(p, local.tm_year + 1900, '-');
    p = put_number(p, local.tm_mon + 1, '-');
    p = put_number(p, local.tm_mday, ' ');
    p = put_number(p, local.tm_hour, ':');
    p = put_number(p, local.tm_min, ':');
    p = put_number(p, local.tm_sec, ',');
    p = put_number(p, (int32_t)header->record_usec, ',');
    append(text, stamp, (size_t)(p - stamp));
    for (int32_t i = 0; i < header->column_count; ++i) {
        if (i)
            append(text, ",", 1);
        his_csv_append_field(text, header->columns[i].value_text);
    }
    append_str(text, eol);
    return 1;
}

int his_csv_convert_records(history_file_header_t *header, FILE *dat, save_file_t *out, const char *eol,
                            his_csv_progress_fn progress, void *context)
{
    his_csv_text_t line = { 0 };
    int64_t consumed = 0;
    int result = HIS_CSV_DONE;
    unsigned char *payload;
    int n;
    while ((n = zqhis_read_history_file_rec(header, dat, &payload)) > 0) {
        free(payload);
        line.length = 0;
        if (his_csv_append_record(&line, header, eol)) {
            if (line.failed || !save_file_write(out, line.data, line.length)) {
                result = HIS_CSV_WRITE_ERROR;
                break;
            }
        }
        consumed += n;
        if (progress && !progress(context, consumed)) {
            result = HIS_CSV_STOPPED;
            break;
        }
    }
    his_csv_text_free(&line);
    return result;
}
