/*
 * pinyin.h - the pinyin input method of the panel's Chinese input: typed
 * Latin syllables become GB2312 characters and phrases.
 *
 * Syllable keys are the line numbers (1 to 409) of "pinyin.map". A phrase
 * record, in memory as in the phrase files, is: length n (characters per
 * phrase, 1 to 6), count m (phrases in the record), the key sequence (one
 * byte holding bit 8 of key i in its bit i, then the low 8 bits of each of
 * the n keys), then m phrases of n two-byte characters and a frequency byte
 * each. A phrase file holds 409 groups (keys 1 to 409): a 16-bit
 * little-endian record count and the records; then the 32-bit
 * little-endian number of bytes before it.
 */
#ifndef PINYIN_H
#define PINYIN_H

#include "minigui_gui.h"

#include <stdint.h>

#ifndef IME_API
#define IME_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define PINYIN_KEYS 409
#define PINYIN_LETTER_KEYS 38
#define PINYIN_TEXT 100
#define PINYIN_TOKENS 12
#define PINYIN_TOKEN 7
#define PINYIN_PHRASE_MAX 6
#define PINYIN_CANDIDATES 750
#define PINYIN_MATCHES 500
#define PINYIN_LINE 250

typedef struct pinyin_syllable {
    uint16_t key; /* 0 ends the letter's block */
    char text[10];
} pinyin_syllable_t;

/* A learned phrase record: the link, then the record bytes. */
typedef struct pinyin_user_phrase {
    struct pinyin_user_phrase *next;
    unsigned char record[];
} pinyin_user_phrase_t;

typedef struct pinyin_candidate {
    unsigned char *record;
    unsigned char index; /* phrase of the record */
} pinyin_candidate_t;

typedef struct pinyin_module {
    pinyin_syllable_t syllables[26][PINYIN_LETTER_KEYS];
    /* Entry k: the group of key k in the system buffer (count, records). */
    unsigned char *system_groups[PINYIN_KEYS + 1];
    uint32_t system_size;
    /* Non-zero: z, c and s also match zh, ch and sh, and the reverse. */
    int fuzzy;
    /* Entry k: the learned phrases whose first key is k. */
    pinyin_user_phrase_t *user_lists[PINYIN_KEYS + 1];
    char input[PINYIN_TEXT];    /* letters and apostrophes typed */
    char pending[PINYIN_TEXT];  /* typed pinyin not yet converted */
    char composed[PINYIN_TEXT]; /* characters chosen so far */
    char tokens[PINYIN_TOKENS][PINYIN_TOKEN];
    int token_count;
    int position; /* first token not yet converted */
    unsigned char chosen_keys[PINYIN_PHRASE_MAX + 1];
    int key_count;
    pinyin_candidate_t candidates[PINYIN_CANDIDATES];
    unsigned char *matches[PINYIN_PHRASE_MAX][PINYIN_MATCHES];
    int match_count[PINYIN_PHRASE_MAX];
    int candidate_total;
    int first_shown;
    int last_shown;
    char display[PINYIN_TEXT];
    char candidate_line[PINYIN_LINE];
    unsigned char *system_buffer; /* the loaded "sysphrase.tab" */
} pinyin_module_t;

/* The one module record of the process. */
IME_API extern pinyin_module_t Pinyin_Module;

/* Loads "pinyin.map", "sysphrase.tab" and the user phrases, the table files
 * from directory (a path prefix ending in "/"). 1, or 0 with the reason on
 * standard error. */
IME_API int InitPinyinInput(const char *directory, pinyin_module_t *module);
/* Ages the frequencies, writes both phrase files back (each written whole)
 * and releases the tables. 1 when both were written. */
IME_API int PinyinInputCleanup(const char *directory, pinyin_module_t *module);
/* Handles one key; the output goes through writemsg and outchar with
 * context. */
IME_API void Pinyin_HZFilter(pinyin_module_t *module, int key, void *context);
IME_API void ResetPinyinInput(pinyin_module_t *module);
/* Draws the method's label, input and candidates at origin: the
 * candidates 148 pixels to the right (layout 0) or 16 pixels below. */
IME_API void RefreshPYInputArea(pinyin_module_t *module, HDC dc, int layout, POINT origin);

/* The file of the learned phrases; null or empty: ".usrphrase.tab" in the
 * effective user's home directory, or "usrphrase.tab" in the table
 * directory when the user database has no entry. */
IME_API void pinyin_set_user_phrase_file(const char *path);

/* Bytes of the record at p, 0 when fewer than avail bytes hold no valid
 * record. */
IME_API size_t pinyin_record_size(const unsigned char *p, size_t avail);

#ifdef __cplusplus
}
#endif

#endif
