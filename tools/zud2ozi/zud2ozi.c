/*
 * zud2ozi.c - conversion of a history data file to CSV on the panel.
 */
#define _FILE_OFFSET_BITS 64
#define _POSIX_C_SOURCE 200809L

#include "zud2ozi.h"

#include "hiscsv.h"

#include <stdlib.h>
#include <string.h>

char *zud2ozi_csv_path(const char *dat_path)
{
    if (!dat_path)
        return NULL;
    /* The search starts after the last slash, so a ".dat" in a folder name is not taken:
       "/a.dat/x.dat.bak" gives "/a.dat/x.csv". */
    const char *name = strrchr(dat_path, '/');
    name = name ? name + 1 : dat_path;
    const char *dot = strstr(name, ".dat");
    if (!dot)
        return NULL;
    size_t keep = (size_t)(dot - dat_path);
    /* Five bytes hold ".csv" and its terminating null, which the second memcpy copies along. */
    char *out = malloc(keep + 5);
    if (!out)
        return NULL;
    memcpy(out, dat_path, keep);
    memcpy(out + keep, ".csv", 5);
    return out;
}

int zud2ozi(const char *csv_path, const char *dat_path)
{
    char *derived = NULL;
    if (!csv_path) {
        derived = zud2ozi_csv_path(dat_path);
        if (!derived)
            return 0;
        csv_path = derived;
    }
    int ok = 0;
    save_file_t out;
    history_file_header_t *header = NULL;
    FILE *dat = NULL;
    his_csv_text_t headings = { 0 };

    /* From here on each failure jumps to done, where the cancel also runs after a failed open and
       after a commit. */
    if (!save_file_open(&out, csv_path))
        goto done;
    header = zqhis_read_history_file_header(dat_path);
    if (!header)
        goto done;
    his_csv_append_headings(&headings, header, HIS_CSV_SECOND_HEADING_PANEL, "\n");
    if (headings.failed || !save_file_write(&out, headings.data, headings.length))
        goto done;
    dat = fopen(dat_path, "rb");
    /* The conversion reads from the current position, so the file must stand at the first record
       before it is called. */
    if (!dat || fseeko(dat, (off_t)header->data_start, SEEK_SET) != 0)
        goto done;
    if (his_csv_convert_records(header, dat, &out, "\n", NULL, NULL) != HIS_CSV_DONE)
        goto done;
    /* Success comes from the commit alone; every earlier exit leaves ok at 0. */
    ok = save_file_commit(&out);

done:
    save_file_cancel(&out);
    if (dat)
        fclose(dat);
    his_csv_text_free(&headings);
    zqhis_release_history_file_header(header);
    free(derived);
    return ok;
}
