/*
 * zud2ozi.h - conversion of a history data file to CSV on the panel.
 */
#ifndef ZUD2OZI_H
#define ZUD2OZI_H

#ifdef __cplusplus
extern "C" {
#endif

/* Converts the history file dat_path to CSV. With csv_path null the output
 * is the dat path whose file name has its first ".dat" replaced by ".csv"
 * and the rest dropped (a name without ".dat" fails). An existing output
 * file is replaced only after the conversion succeeded. Returns 1 after a
 * conversion, 0 on failure. */
int zud2ozi(const char *csv_path, const char *dat_path);

/* The output path zud2ozi derives from dat_path, in a new buffer the caller
 * frees, or null. */
char *zud2ozi_csv_path(const char *dat_path);

#ifdef __cplusplus
}
#endif

#endif
