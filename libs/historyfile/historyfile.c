/*
 * historyfile.c - reader of the panel's history data files.
 */
#define _FILE_OFFSET_BITS 64
#define _POSIX_C_SOURCE 200809L

#include "historyfile.h"
#include "lebytes.h"

#include <math.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

/* Why the last header read of this thread failed. */
static _Thread_local char t_error[256];

static void set_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void set_error(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(t_error, sizeof t_error, format, args);
    va_end(args);
}

const char *zqhis_last_error(void)
{
    return t_error;
}

/* The file being read with its size and the position reached, so that no
 * length taken from the file can reach beyond its end. */
typedef struct reader {
    FILE *file;
    int64_t size;
    int64_t pos;
} reader_t;

static int read_bytes(reader_t *r, void *out, size_t count)
{
    if ((int64_t)count > r->size - r->pos)
        return 0;
    if (count && fread(out, 1, count, r->file) != count)
        return 0;
    r->pos += (int64_t)count;
    return 1;
}

static int read_u32(reader_t *r, uint32_t *out)
{
    unsigned char b[4];
    if (!read_bytes(r, b, 4))
        return 0;
    *out = le32(b);
    return 1;
}

/* A counted text: its length must be at least 1 and fit in the file. */
static char *read_text(reader_t *r)
{
    uint32_t length;
    if (!read_u32(r, &length) || length < 1 || (int64_t)length > r->size - r->pos)
        return NULL;
    char *text = malloc((size_t)length + 1);
    if (!text)
        return NULL;
    if (!read_bytes(r, text, length)) {
        free(text);
        return NULL;
    }
    text[length] = '\0';
    return text;
}

/* Bytes the numeric types need; 0 for the types without a numeric form. */
static uint32_t numeric_width(unsigned char type)
{
    switch (type) {
    case 1: case 2: case 3: return 1;
    case 4: case 5: return 2;
    case 6: case 7: case 9: return 4;
    case 10: return 8;
    default: return 0;
    }
}

static unsigned char value_class_of(unsigned char type)
{
    if (type >= 1 && type <= 7)
        return HISTORY_CLASS_INTEGER;
    if (type == 9 || type == 10)
        return HISTORY_CLASS_REAL;
    return 0;
}

void zqhis_release_history_file_header(history_file_header_t *header)
{
    if (!header)
        return;
    if (header->columns) {
        for (int32_t i = 0; i < header->column_count; ++i) {
            history_column_t *c = &header->columns[i];
            free(c->first_text);
            free(c->name);
            free(c->caption);
            free(c->string_buf);
        }
        free(header->columns);
    }
    free(header);
}

/* Smallest size of one column on disk besides its index word: two texts of
 * one byte, the type and the size. */
#define COLUMN_MIN_BYTES (5 + 5 + 1 + 4)

/* A string value never exceeds a record's payload. */
#define STRING_VALUE_MAX 65535u

static int read_column(reader_t *r, history_column_t *c, int version12, uint32_t index)
{
    unsigned char type;
    if (!(c->first_text = read_text(r)) || !(c->name = read_text(r)) || !read_bytes(r, &type, 1) ||
        !read_u32(r, &c->size) || (version12 && !(c->caption = read_text(r)))) {
        set_error("column %u: its description is cut short or damaged", (unsigned)index);
        return 0;
    }
    c->type = type;
    /* A numeric column narrower than its type would be read beyond its value. */
    if (c->size < numeric_width(type)) {
        set_error("column %u: %u bytes are too few for its type %u", (unsigned)index, (unsigned)c->size,
                  (unsigned)type);
        return 0;
    }
    c->value_class = value_class_of(type);
    /* A string column's buffer is made with its first value: the size a
     * header declares costs nothing until a record of that size is read. */
    return 1;
}

history_file_header_t *zqhis_read_history_file_header(const char *path)
{
    t_error[0] = '\0';
    if (!path || !*path) {
        set_error("no file name");
        return NULL;
    }
    FILE *file = fopen(path, "rb");
    if (!file) {
        set_error("cannot open the file");
        return NULL;
    }
    reader_t r = { file, 0, 0 };
    history_file_header_t *header = NULL;
    char tag[HISTORY_TAG_SIZE + 1];
    uint32_t count;
    int version12;

    if (fseeko(file, 0, SEEK_END) != 0 || (r.size = ftello(file)) < 0 || fseeko(file, 0, SEEK_SET) != 0) {
        set_error("cannot read the file");
        goto fail;
    }
    if (!read_bytes(&r, tag, HISTORY_TAG_SIZE)) {
        set_error("not a history file: shorter than its tag");
        goto fail;
    }
    tag[HISTORY_TAG_SIZE] = '\0';
    if (strcmp(tag, HISTORY_TAG_V11) == 0)
        version12 = 0;
    else if (strcmp(tag, HISTORY_TAG_V12) == 0)
        version12 = 1;
    else {
        set_error("not a history file: unknown tag");
        goto fail;
    }
    if (!read_u32(&r, &count) || (int32_t)count < 1) {
        set_error("no column count, or one below 1");
        goto fail;
    }
    /* Every column takes its index word and a description. */
    if ((int64_t)count > (r.size - r.pos) / (4 + COLUMN_MIN_BYTES)) {
        set_error("%u columns declared, more than the file's %lld bytes can hold", (unsigned)count,
                  (long long)r.size);
        goto fail;
    }
    if (fseeko(file, (off_t)count * 4, SEEK_CUR) != 0) {
        set_error("cannot read the file");
        goto fail;
    }
    r.pos += (int64_t)count * 4;

    header = calloc(1, sizeof *header);
    if (!header || !(header->columns = calloc(count, sizeof *header->columns))) {
        set_error("out of memory");
        goto fail;
    }
    memcpy(header->tag, tag, HISTORY_TAG_SIZE);
    header->column_count = (int32_t)count;
    for (uint32_t i = 0; i < count; ++i)
        if (!read_column(&r, &header->columns[i], version12, i))
            goto fail;
    header->data_start = r.pos;
    fclose(file);
    return header;

fail:
    zqhis_release_history_file_header(header);
    fclose(file);
    return NULL;
}

/* The two digits of every number below 100. */
static const char digit_pairs[201] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/* Divisions are 64-bit only while the value needs it: on the panel each is
 * a library call. */
static size_t digit_count32(uint32_t u)
{
    if (u < 100000)
        return u < 100 ? (u < 10 ? 1 : 2) : (u < 1000 ? 3 : u < 10000 ? 4 : 5);
    return u < 10000000 ? (u < 1000000 ? 6 : 7) : (u < 100000000 ? 8 : u < 1000000000 ? 9 : 10);
}

static size_t digit_count(uint64_t v)
{
    if (v <= UINT32_MAX)
        return digit_count32((uint32_t)v);
    if (v < 10000000000u)
        return 10;
    return 10 + digit_count32((uint32_t)(v / 10000000000u));
}

/* The decimal digits of v at p, then a NUL; returns the place of the NUL. */
static char *put_unsigned(char *p, uint64_t v)
{
    const size_t n = digit_count(v);
    char *d = p + n;
    *d = '\0';
    while (v > UINT32_MAX) {
        *--d = (char)('0' + v % 10);
        v /= 10;
    }
    uint32_t u = (uint32_t)v;
    while (u >= 100) {
        const uint32_t r = u % 100;
        u /= 100;
        d -= 2;
        memcpy(d, digit_pairs + 2 * r, 2);
    }
    if (u >= 10) {
        d -= 2;
        memcpy(d, digit_pairs + 2 * u, 2);
    } else {
        *--d = (char)('0' + u);
    }
    return p + n;
}

static const char *format_unsigned(char *buf, uint64_t v)
{
    put_unsigned(buf, v);
    return buf;
}

static const char *format_signed(char *buf, int64_t v)
{
    if (v < 0) {
        buf[0] = '-';
        put_unsigned(buf + 1, (uint64_t)0 - (uint64_t)v);
        return buf;
    }
    return format_unsigned(buf, (uint64_t)v);
}

/* "%.2f" of d. Values below 2^52 / 100 are rounded here exactly as printf
 * rounds (to nearest, ties to even, on the exact binary value); others go
 * through snprintf. */
static const char *format_real(char *buf, double d)
{
    const double limit = 4.5e13;
    if (!(d > -limit && d < limit)) {
        snprintf(buf, HISTORY_VALUE_TEXT_SIZE, "%.2f", d);
        return buf;
    }
    const int negative = signbit(d) != 0;
    const double x = negative ? -d : d;
    const double y = x * 100.0;
    uint64_t n = (uint64_t)y;               /* y is not negative: its floor */
    const double t = (y - (double)n) - 0.5; /* exact below 2^52 */
    /* Above the half, or on it: then the exact rest of x * 100 == y + err
     * decides, and an exact tie goes to the even neighbour. */
    if (t > 0) {
        ++n;
    } else if (t == 0) {
        const double err = fma(x, 100.0, -y);
        if (err > 0 || (err == 0 && (n & 1)))
            ++n;
    }
    char *p = buf;
    if (negative)
        *p++ = '-';
    uint32_t cents;
    if (n <= UINT32_MAX) {
        p = put_unsigned(p, (uint32_t)n / 100);
        cents = (uint32_t)n % 100;
    } else {
        p = put_unsigned(p, n / 100);
        cents = (uint32_t)(n % 100);
    }
    p[0] = '.';
    memcpy(p + 1, digit_pairs + 2 * cents, 2);
    p[3] = '\0';
    return buf;
}

/* The text of one value of the column, taken from value (the column's size
 * in bytes, which read_column made at least the type's width). */
static const char *data_convert_to_string(history_column_t *c, const unsigned char *value)
{
    char *buf = c->value_buf;
    switch (c->type) {
    case 1:
    case 3:
        return format_unsigned(buf, value[0]);
    case 2:
        return format_signed(buf, (int8_t)value[0]);
    case 4:
        return format_signed(buf, (int16_t)le16(value));
    case 5:
        return format_unsigned(buf, le16(value));
    case 6:
        return format_signed(buf, (int32_t)le32(value));
    case 7:
        return format_unsigned(buf, le32(value));
    case 9: {
        uint32_t bits = le32(value);
        float f;
        memcpy(&f, &bits, sizeof f);
        return format_real(buf, (double)f);
    }
    case 10: {
        uint64_t bits = (uint64_t)le32(value) | ((uint64_t)le32(value + 4) << 32);
        double d;
        memcpy(&d, &bits, sizeof d);
        return format_real(buf, d);
    }
    case 11: {
        size_t room = c->size < STRING_VALUE_MAX ? c->size : STRING_VALUE_MAX;
        if (!c->string_buf && !(c->string_buf = malloc(room + 1)))
            return NULL;
        const unsigned char *end = memchr(value, '\0', room);
        size_t n = end ? (size_t)(end - value) : room;
        memcpy(c->string_buf, value, n);
        c->string_buf[n] = '\0';
        return c->string_buf;
    }
    default:
        return NULL;
    }
}

/* What a record of n payload bytes at data gives the header: its values,
 * its complete flag and its time. */
static void apply_record(history_file_header_t *header, uint32_t time, uint32_t usec, uint16_t kind,
                         const unsigned char *data, uint32_t n)
{
    history_column_t *cols = header->columns;
    if (kind == 1) {
        uint32_t offset = 0;
        int32_t i;
        header->complete = 0;
        for (i = 0; i < header->column_count; ++i) {
            if (cols[i].size > n - offset)
                break;
            cols[i].value_text = data_convert_to_string(&cols[i], data + offset);
            ++cols[i].value_serial;
            offset += cols[i].size;
        }
        header->complete = i == header->column_count;
    } else if (kind == 0) {
        if (n == 0) {
            header->complete = 1;
        } else {
            uint32_t offset = 0;
            header->complete = 0;
            while (n - offset >= 2) {
                uint16_t index = le16(data + offset);
                if (index >= header->column_count)
                    break;
                history_column_t *c = &cols[index];
                if (c->size > n - offset - 2)
                    break;
                c->value_text = data_convert_to_string(c, data + offset + 2);
                ++c->value_serial;
                offset += 2 + c->size;
                if (offset == n) {
                    header->complete = 1;
                    break;
                }
            }
        }
    } else {
        header->complete = 0;
    }
    header->record_time = time;
    header->record_usec = usec;
}

int zqhis_read_history_file_rec(history_file_header_t *header, FILE *file, unsigned char **payload)
{
    unsigned char head[HISTORY_RECORD_HEAD];
    if (payload)
        *payload = NULL;
    if (!header || !file || !payload)
        return 0;
    if (fread(head, 1, sizeof head, file) != sizeof head)
        return 0;
    uint32_t time = le32(head);
    uint32_t usec = le32(head + 4);
    uint16_t kind = le16(head + 8);
    uint16_t length = le16(head + 10);
    if (time <= HISTORY_TIME_MIN)
        return 0;
    unsigned char *data = malloc(length ? length : 1);
    if (!data)
        return 0;
    if (length && fread(data, 1, length, file) != length) {
        free(data);
        return 0;
    }
    apply_record(header, time, usec, kind, data, length);
    *payload = data;
    return (int)length + HISTORY_RECORD_HEAD;
}

int zqhis_take_history_rec(history_file_header_t *header, const unsigned char *bytes, size_t available)
{
    if (!header || !bytes || available < HISTORY_RECORD_HEAD)
        return 0;
    const uint32_t time = le32(bytes);
    const uint16_t length = le16(bytes + 10);
    if (time <= HISTORY_TIME_MIN)
        return -1;
    if (available - HISTORY_RECORD_HEAD < length)
        return 0;
    apply_record(header, time, le32(bytes + 4), le16(bytes + 8), bytes + HISTORY_RECORD_HEAD, length);
    return (int)length + HISTORY_RECORD_HEAD;
}
