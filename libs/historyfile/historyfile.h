/*
 * historyfile.h - reader of the panel's history data files ("*.dat").
 *
 * A file starts with a 16-byte tag ("ZQHisdat1.1" or "ZQHisdat1.2"), the
 * column count, an index table that is skipped and one description per
 * column; records follow until the end of the file. The reader keeps, for
 * every column, the text of its latest value, so that change records build
 * on earlier ones.
 *
 * All integers of the file are little-endian. A double value is taken as
 * one little-endian 64-bit IEEE number (the low word first), the same on
 * the panel and in the export tool.
 *
 * Plain C with C linkage; failures give null or 0 and print nothing; the
 * header reader says why in zqhis_last_error.
 */
#ifndef HISTORYFILE_H
#define HISTORYFILE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HISTORY_TAG_SIZE 16
#define HISTORY_TAG_V11 "ZQHisdat1.1"
#define HISTORY_TAG_V12 "ZQHisdat1.2"

/* Times not above this value (1995-07-09) end a file. */
#define HISTORY_TIME_MIN 805306367u

/* Bytes of a record's fixed part: time, microseconds, kind and length. */
#define HISTORY_RECORD_HEAD 12

/* Room for the widest numeric value text: "%.2f" of the largest double
 * has 309 integer digits, a sign, the point and two decimals. */
#define HISTORY_VALUE_TEXT_SIZE 320

/* Value classes of a column. */
#define HISTORY_CLASS_INTEGER 6
#define HISTORY_CLASS_REAL 10

typedef struct history_column {
    char *first_text;           /* kept, not used by the readers */
    char *name;                 /* first heading of the column */
    char *caption;              /* second heading; null in version 1.1 files */
    unsigned char type;         /* real-time database type code */
    uint32_t size;              /* bytes of the value in a record */
    unsigned char value_class;  /* HISTORY_CLASS_INTEGER, _REAL or 0 */
    char value_buf[HISTORY_VALUE_TEXT_SIZE];
    char *string_buf;           /* type 11: room for the string and its NUL,
                                   made when the column's first value is read */
    const char *value_text;     /* latest value text, or null */
    uint32_t value_serial;      /* counts the records that set value_text, so
                                   that a reader of every record can tell the
                                   values a record set from those it kept */
} history_column_t;

typedef struct history_file_header {
    char tag[HISTORY_TAG_SIZE];
    int32_t column_count;
    history_column_t *columns;
    int64_t data_start;         /* file offset of the first record */
    uint32_t record_time;       /* seconds (UTC) of the last record read */
    uint32_t record_usec;       /* microseconds of the last record read */
    int complete;               /* 1: the last record gave a full set of values */
} history_file_header_t;

/* Reads the tag and the column descriptions of the file at path. Null for a
 * null or empty path, a file that does not open, a wrong tag, a column count
 * below 1, a short or damaged description, or memory exhaustion. The file is
 * closed before returning. */
history_file_header_t *zqhis_read_history_file_header(const char *path);

/* Why the last zqhis_read_history_file_header of the calling thread gave
 * null, as text ("" after a success). */
const char *zqhis_last_error(void);

/* Reads the record at the current position of file. Returns the bytes
 * consumed (12 + payload length), or 0 at the end of the file, at a time not
 * above HISTORY_TIME_MIN, at a short read or when memory runs out. On
 * success *payload receives the record's payload, which the caller frees
 * with free(); on failure it is null. Updates the header's record time,
 * microseconds, complete flag and the columns' value texts. */
int zqhis_read_history_file_rec(history_file_header_t *header, FILE *file, unsigned char **payload);

/* Takes the record at the start of the `available` bytes at `bytes` as
 * zqhis_read_history_file_rec reads one from a file, without a copy of its
 * payload. Returns the bytes taken (12 + payload length); 0 when the bytes
 * end before the record does (nothing is taken: with more bytes it can be
 * asked again; at the end of the file the records end there); -1 at a time
 * not above HISTORY_TIME_MIN, which ends the records. */
int zqhis_take_history_rec(history_file_header_t *header, const unsigned char *bytes, size_t available);

/* Frees the header with its columns; null is accepted. */
void zqhis_release_history_file_header(history_file_header_t *header);

#ifdef __cplusplus
}
#endif

#endif
