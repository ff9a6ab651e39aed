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

/* The characters that end a field's plain run: its terminator and the four
 * that make it quoted. */
static const unsigned char field_stop[256] = { [0] = 1, [','] = 1, ['"'] = 1, ['\r'] = 1, ['\n'] = 1 };

void his_csv_append_field(his_csv_text_t *text, const char *field)
{
    if (!field)
        return;
    const char *p = field;
    while (!field_stop[(unsigned char)*p])
        ++p;
    if (!*p) {
        append(text, field, (size_t)(p - field));
        return;
    }
    /* Quoted: every double quote doubled. */
    append(text, "\"", 1);
    const char *run = field;
    const char *quote;
    while ((quote = strchr(run, '"')) != NULL) {
        append(text, run, (size_t)(quote - run) + 1);
        append(text, "\"", 1);
        run = quote + 1;
    }
    append_str(text, run);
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
static char *put_number(char *p, int32_t v, char separator)
{
    char digits[12];
    int n = 0;
    uint32_t u = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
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

/* "Y-M-D h:m:" of the local time; returns the end. */
static char *put_minute(char *p, const struct tm *local)
{
    p = put_number(p, local->tm_year + 1900, '-');
    p = put_number(p, local->tm_mon + 1, '-');
    p = put_number(p, local->tm_mday, ' ');
    p = put_number(p, local->tm_hour, ':');
    return put_number(p, local->tm_min, ':');
}

/*
 * What the conversion of a whole file keeps from one line to the next, so
 * that a record costs what it changed:
 *
 * - the local minute of a stamp, once its first and last second were found
 *   to read as seconds 0 and 59 of it (no change of the clock's offset and no
 *   leap second inside), so that the other seconds of that minute need no
 *   time zone look-up; a minute is checked when a second record falls into
 *   it, so that records further apart cost one look-up each as before;
 * - for every column, the field last written and the reader's count of the
 *   value it came from: a value the record did not set is copied as it was.
 */
#define KEPT_TEXT 32
#define KEPT_NONE ((uint32_t)-1)

/* A number's text stands at the start of its column's buffer, which holds
 * more than a slot. */
_Static_assert(HISTORY_VALUE_TEXT_SIZE >= KEPT_TEXT, "a value buffer holds a slot");

typedef struct kept_field {
    uint32_t serial;
    uint32_t length; /* bytes of text, KEPT_NONE while nothing is kept */
    char text[KEPT_TEXT];
} kept_field_t;

typedef struct line_memory {
    kept_field_t *fields;   /* one per column, or null */
    int64_t last_time;      /* the last stamp looked up, and its local time */
    struct tm last_local;
    int have_last;
    int64_t minute_start;   /* the checked minute's first second */
    int have_minute;
    char minute[64];        /* its "Y-M-D h:m:" */
    size_t minute_length;
} line_memory_t;

static int same_minute(const struct tm *a, const struct tm *b)
{
    return a->tm_min == b->tm_min && a->tm_hour == b->tm_hour && a->tm_mday == b->tm_mday && a->tm_mon == b->tm_mon &&
           a->tm_year == b->tm_year;
}

/* Whether the seconds start .. start + 59 read as seconds 0 .. 59 of the
 * minute of local. */
static int check_minute(int64_t start, const struct tm *local)
{
    const int64_t last = start + 59;
    time_t first_t = (time_t)start, last_t = (time_t)last;
    struct tm a, b;
    if ((int64_t)first_t != start || (int64_t)last_t != last)
        return 0;
    return localtime_r(&first_t, &a) && localtime_r(&last_t, &b) && a.tm_sec == 0 && b.tm_sec == 59 &&
           same_minute(&a, local) && same_minute(&b, local);
}

/* The stamp "Y-M-D h:m:s," of the record time; returns the end, or null
 * when the time has no local time. */
static char *put_stamp(char *p, uint32_t record_time, line_memory_t *memory)
{
    const time_t t = (time_t)record_time;
    const int64_t t64 = (int64_t)t;
    if (memory && memory->have_minute && t64 >= memory->minute_start && t64 - memory->minute_start <= 59) {
        memcpy(p, memory->minute, memory->minute_length);
        return put_number(p + memory->minute_length, (int32_t)(t64 - memory->minute_start), ',');
    }
    struct tm local;
    if (!localtime_r(&t, &local))
        return NULL;
    if (memory) {
        /* A second record in the minute of the last look-up checks it. */
        const int64_t start = t64 - local.tm_sec;
        if (memory->have_last && local.tm_sec >= 0 && local.tm_sec <= 59 &&
            memory->last_time - start >= 0 && memory->last_time - start <= 59 &&
            same_minute(&memory->last_local, &local) && check_minute(start, &local)) {
            memory->minute_start = start;
            memory->minute_length = (size_t)(put_minute(memory->minute, &local) - memory->minute);
            memory->have_minute = 1;
        }
        memory->last_time = t64;
        memory->last_local = local;
        memory->have_last = 1;
    }
    p = put_minute(p, &local);
    return put_number(p, local.tm_sec, ',');
}

/* Room kept free in front of each value field: room for the comma and a
 * kept field's whole slot. */
#define FIELD_ROOM (KEPT_TEXT + 8)

/* n bytes from src to dst, n at most KEPT_TEXT. */
static void copy_short(char *dst, const char *src, size_t n)
{
    if (n >= 8) {
        for (size_t i = 0; i + 8 <= n; i += 8)
            memcpy(dst + i, src + i, 8);
        memcpy(dst + n - 8, src + n - 8, 8);
    } else {
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
}

/* Columns whose room is made at once. */
#define ROOM_BATCH 4096

/* The value fields of the record, separated by commas. */
static void append_values(his_csv_text_t *text, const history_file_header_t *header, kept_field_t *kept)
{
    const history_column_t *columns = header->columns;
    const int32_t count = header->column_count;
    /* The fields below `covered` have their room: each writes within it and
     * takes at most that much, but for one made afresh at length. The text
     * is written at `out` and its length set from there when done. */
    int32_t covered = 0;
    char *data = text->data;
    char *out = data + text->length;
    for (int32_t i = 0; i < count; ++i) {
        if (i >= covered) {
            const int32_t batch = count - i < ROOM_BATCH ? count - i : ROOM_BATCH;
            text->length = (size_t)(out - data);
            if (!reserve(text, (size_t)batch * FIELD_ROOM))
                return;
            data = text->data;
            out = data + text->length;
            covered = i + batch;
        }
        if (i)
            *out++ = ',';
        const history_column_t *column = &columns[i];
        if (kept && kept[i].serial == column->value_serial && kept[i].length <= KEPT_TEXT) {
            memcpy(out, kept[i].text, KEPT_TEXT);
            out += kept[i].length;
            continue;
        }
        const char *field = column->value_text;
        size_t n = 0;
        if (field) {
            const char *p = field;
            while (!field_stop[(unsigned char)*p])
                ++p;
            n = (size_t)(p - field);
            if (*p || n > KEPT_TEXT) {
                /* Long, or to be quoted. */
                const size_t start = (size_t)(out - data);
                text->length = start;
                his_csv_append_field(text, field);
                if (text->failed)
                    return;
                data = text->data;
                out = data + text->length;
                field = data + start;
                n = text->length - start;
                covered = i + 1;
            } else if (field == column->value_buf) {
                /* A number's text: its buffer holds a whole slot. */
                memcpy(out, field, KEPT_TEXT);
                out += n;
            } else {
                copy_short(out, field, n);
                out += n;
            }
        }
        if (kept) {
            kept[i].serial = column->value_serial;
            kept[i].length = n <= KEPT_TEXT ? (uint32_t)n : KEPT_NONE;
            if (n <= KEPT_TEXT && field == column->value_buf)
                memcpy(kept[i].text, field, KEPT_TEXT);
            else if (n <= KEPT_TEXT)
                copy_short(kept[i].text, field, n);
        }
    }
    text->length = (size_t)(out - data);
}

static int append_line(his_csv_text_t *text, const history_file_header_t *header, const char *eol,
                       line_memory_t *memory)
{
    if (header->complete != 1)
        return 0;
    char stamp[96];
    char *p = put_stamp(stamp, header->record_time, memory);
    if (!p)
        return 0;
    p = put_number(p, (int32_t)header->record_usec, ',');
    append(text, stamp, (size_t)(p - stamp));
    append_values(text, header, memory ? memory->fields : NULL);
    append_str(text, eol);
    return 1;
}

int his_csv_append_record(his_csv_text_t *text, const history_file_header_t *header, const char *eol)
{
    return append_line(text, header, eol, NULL);
}

/* Lines are gathered up to this many bytes before they go to the file. */
#define WRITE_CHUNK (256 * 1024)

/* Records are taken from blocks of the file this large (the largest record
 * fits in one). */
#define READ_CHUNK (128 * 1024)
_Static_assert(READ_CHUNK >= HISTORY_RECORD_HEAD + 65535, "a block holds the largest record");

int his_csv_convert_records(history_file_header_t *header, FILE *dat, save_file_t *out, const char *eol,
                            his_csv_progress_fn progress, void *context)
{
    his_csv_text_t lines = { 0 };
    line_memory_t memory;
    memset(&memory, 0, sizeof memory);
    /* Without the room for the kept fields every field is made afresh. */
    memory.fields = calloc((size_t)header->column_count, sizeof *memory.fields);
    for (int32_t i = 0; memory.fields && i < header->column_count; ++i)
        memory.fields[i].length = KEPT_NONE;
    unsigned char *block = malloc(READ_CHUNK);
    size_t have = 0;    /* bytes in the block */
    size_t taken = 0;   /* of them, the records taken */
    int at_end = 0;     /* the file gave its last bytes */
    int64_t consumed = 0;
    int result = block ? HIS_CSV_DONE : HIS_CSV_WRITE_ERROR;
    while (block) {
        const int n = zqhis_take_history_rec(header, block + taken, have - taken);
        if (n < 0)
            break;
        if (n == 0) {
            /* A record reaching beyond the block: the rest moves to its
             * front and the file fills it up; a file ending inside a record
             * ends there. */
            if (at_end)
                break;
            memmove(block, block + taken, have - taken);
            have -= taken;
            taken = 0;
            const size_t got = fread(block + have, 1, READ_CHUNK - have, dat);
            at_end = got < READ_CHUNK - have;
            have += got;
            continue;
        }
        taken += (size_t)n;
        append_line(&lines, header, eol, &memory);
        if (lines.failed) {
            result = HIS_CSV_WRITE_ERROR;
            break;
        }
        if (lines.length >= WRITE_CHUNK) {
            if (!save_file_write(out, lines.data, lines.length)) {
                result = HIS_CSV_WRITE_ERROR;
                break;
            }
            lines.length = 0;
        }
        consumed += n;
        if (progress && !progress(context, consumed)) {
            result = HIS_CSV_STOPPED;
            break;
        }
    }
    /* What was gathered goes out however the reading ended. */
    if (result != HIS_CSV_WRITE_ERROR && !save_file_write(out, lines.data, lines.length))
        result = HIS_CSV_WRITE_ERROR;
    free(block);
    his_csv_text_free(&lines);
    free(memory.fields);
    return result;
}
