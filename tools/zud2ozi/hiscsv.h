/*
 * hiscsv.h - CSV form of history data files, shared by zud2ozi and the
 * export tool ZqHis2Db.
 *
 * Layout: the heading "HisTime,HisTimeUsec" with the column names, a second
 * heading of a fixed text with the column captions, then one line per
 * complete record: local time "%d-%d-%d %d:%d:%d", the microseconds and the
 * value texts in column order. A field that holds a comma, a double quote, a
 * carriage return or a line feed is put in double quotes with its quotes
 * doubled; every other field stands as it is.
 *
 * Plain C with C linkage.
 */
#ifndef HISCSV_H
#define HISCSV_H

#include "historyfile.h"
#include "savefile.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Second heading of zud2ozi: the GBK headings for "date and time" and
 * "time in microseconds". */
#define HIS_CSV_SECOND_HEADING_PANEL "\xC8\xD5\xC6\xDA\xCA\xB1\xBC\xE4,\xCA\xB1\xBC\xE4(\xCE\xA2\xC3\xEB)"
/* Second heading of ZqHis2Db. */
#define HIS_CSV_SECOND_HEADING_TOOL "DateTime,Time(microsecond)"

/* A growing text buffer. */
typedef struct his_csv_text {
    char *data;
    size_t length;
    size_t capacity;
    int failed;      /* memory ran out; the text is incomplete */
} his_csv_text_t;

void his_csv_text_free(his_csv_text_t *text);

/* Appends one field, quoted when it needs to be; null appends nothing. */
void his_csv_append_field(his_csv_text_t *text, const char *field);

/* Appends the two heading lines, each ended by eol. */
void his_csv_append_headings(his_csv_text_t *text, const history_file_header_t *header,
                             const char *second_heading, const char *eol);

/* Appends the line of the record last read when it is to be exported (its
 * values complete and its time convertible to local time); returns 1 when
 * a line was appended. */
int his_csv_append_record(his_csv_text_t *text, const history_file_header_t *header, const char *eol);

/* Called after each record with the bytes of records consumed so far;
 * returning 0 stops the conversion. */
typedef int (*his_csv_progress_fn)(void *context, int64_t consumed);

#define HIS_CSV_DONE 1
#define HIS_CSV_WRITE_ERROR 0
#define HIS_CSV_STOPPED (-1)

/* Reads the records of dat (positioned at the header's data start) until
 * the reader stops and writes the exported ones to out. The file is read in
 * blocks, ahead of the record last taken. progress may be null. Returns
 * HIS_CSV_DONE, HIS_CSV_WRITE_ERROR (also when memory runs out) or
 * HIS_CSV_STOPPED. */
int his_csv_convert_records(history_file_header_t *header, FILE *dat, save_file_t *out, const char *eol,
                            his_csv_progress_fn progress, void *context);

#ifdef __cplusplus
}
#endif

#endif
