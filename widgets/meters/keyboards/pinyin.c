/*
 * pinyin.c - the pinyin input method: syllable table, phrase tables,
 * parsing of the typed syllables, candidate search, pages, choice,
 * learning, and the phrase files written back at shutdown.
 */
#include "pinyin.h"

#include "lebytes.h"
#include "hzinput.h"
#include "savefile.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Phrase files larger than this are refused. */
#define PHRASE_FILE_MAX (64u * 1024u * 1024u)
#define PATH_SIZE 4200

pinyin_module_t Pinyin_Module;

/* While this is empty, user_file_path falls back to the home directory. */
static char g_user_file[PATH_SIZE];

/* A null or empty path removes the override. Loading and saving each work out the path anew, so a
   change between the two makes the phrases go to another file than they came from. */
void pinyin_set_user_phrase_file(const char *path)
{
    snprintf(g_user_file, sizeof g_user_file, "%s", path ? path : "");
}

/* ---- phrase records --------------------------------------------------- */

static int rec_len(const unsigned char *rec)
{
    return rec[0];
}

static int rec_count(const unsigned char *rec)
{
    return rec[1];
}

static const unsigned char *rec_keys(const unsigned char *rec)
{
    return rec + 2;
}

/* A record is the character count n, the phrase count, n + 1 key bytes, then one entry per phrase:
   2n bytes of text and a frequency byte. With n = 2 the first phrase starts at byte 5 and the
   second at byte 10. */
static unsigned char *rec_phrase(unsigned char *rec, int i)
{
    const int n = rec_len(rec);
    return rec + n + 3 + (size_t)i * (size_t)(2 * n + 1);
}

static unsigned char *rec_freq(unsigned char *rec, int i)
{
    return rec_phrase(rec, i) + 2 * rec_len(rec);
}

/* Looks at the two count bytes only, so a caller may pass just those with the number of bytes that
   should follow. 0 means a record with a bad length or one that runs past avail. For n = 2 and one
   phrase the size is 2 + 1 + 4 + 3 = 10. Callers that pass (size_t)-1 walk records already checked
   at load. */
size_t pinyin_record_size(const unsigned char *p, size_t avail)
{
    if (!p || avail < 2)
        return 0;
    const size_t n = p[0], m = p[1];
    if (n < 1 || n > PINYIN_PHRASE_MAX)
        return 0;
    const size_t size = n + m + 2 * n * m + 3;
    return size <= avail ? size : 0;
}

/* The first key of a key sequence. */
static int first_key(const unsigned char *keys)
{
    /* Keys need nine bits: the low eight stand in a byte of their own, the ninth in byte 0, where
       bit i belongs to key i. Bytes 1 and 0x2C thus give key 300. */
    return keys[1] | ((keys[0] & 1) << 8);
}

/* Byte 0 of a sequence of n keys without the bits of keys beyond n. */
static unsigned char hi_bits(const unsigned char *keys, int n)
{
    /* For n = 3 the mask is 7. Comparing through it keeps stray high bits from making equal
       sequences differ. */
    return (unsigned char)(keys[0] & ((1u << n) - 1u));
}

/* ---- files ----------------------------------------------------------- */

static void join_path(char *out, size_t size, const char *directory, const char *name)
{
    snprintf(out, size, "%s%s", directory ? directory : "", name);
}

/* The user phrase file. */
static void user_file_path(char *out, size_t size, const char *directory)
{
    /* The order is the path set by the caller, then a hidden file in the home directory of the
       effective user, then the directory of the tables. The slash is added only when the home path
       does not end in one. */
    if (g_user_file[0]) {
        snprintf(out, size, "%s", g_user_file);
        return;
    }
    const struct passwd *pw = getpwuid(geteuid());
    if (pw && pw->pw_dir) {
        const size_t n = strlen(pw->pw_dir);
        snprintf(out, size, "%s%s.usrphrase.tab", pw->pw_dir, n > 0 && pw->pw_dir[n - 1] == '/' ? "" : "/");
        return;
    }
    join_path(out, size, directory, "usrphrase.tab");
}

/* Writes data to path whole: into a new file beside it, flushed to disk,
 * then renamed over path, keeping the permissions of the file it replaces. */
static int write_whole(const char *path, const unsigned char *data, size_t size)
{
    save_file_t out;
    if (!save_file_open(&out, path))
        return 0;
    if (!save_file_write(&out, data, size)) {
        save_file_cancel(&out);
        return 0;
    }
    return save_file_commit(&out);
}

/* The size of an open file, -1 when it cannot be told. */
static long file_size(FILE *fp)
{
    /* Leaves the file at its start on success. A failing ftell also ends up as -1. */
    if (fseek(fp, 0, SEEK_END) != 0)
        return -1;
    const long size = ftell(fp);
    if (fseek(fp, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

/* Reads the size word at the end of a phrase file and checks it against
 * the file's size; the number of bytes before it, or 0. */
static uint32_t phrase_file_body(FILE *fp)
{
    const long size = file_size(fp);
    unsigned char word[4];
    /* The lower bound also catches the -1 of file_size; the upper one limits what
       load_system_phrases will allocate. */
    if (size < 4 || (unsigned long)size > PHRASE_FILE_MAX + 4u)
        return 0;
    if (fseek(fp, size - 4, SEEK_SET) != 0 || fread(word, 1, 4, fp) != 4 || fseek(fp, 0, SEEK_SET) != 0)
        return 0;
    const uint32_t body = le32(word);
    /* A file of 1004 bytes must therefore end in the word 1000. The position is back at the start,
       ready for reading the body. */
    return body != 0 && (unsigned long)body + 4u == (unsigned long)size ? body : 0;
}

/* ---- loading ---------------------------------------------------------- */

static void release_tables(pinyin_module_t *m)
{
    /* User records are separate blocks and are freed one by one. The system groups point into
       system_buffer, so they are cleared together with it and never freed themselves. */
    for (int k = 0; k <= PINYIN_KEYS; ++k) {
        pinyin_user_phrase_t *p = m->user_lists[k];
        while (p) {
            pinyin_user_phrase_t *next = p->next;
            free(p);
            p = next;
        }
        m->user_lists[k] = NULL;
        m->system_groups[k] = NULL;
    }
    free(m->system_buffer);
    m->system_buffer = NULL;
    m->system_size = 0;
}

/* Reads one syllable per line, where the line number is the key: the first line is key 1. Adding,
   removing or moving a line renumbers the keys that follow and breaks the match with the phrase
   files, which store these numbers. */
static int load_syllables(pinyin_module_t *m, const char *directory)
{
    char path[PATH_SIZE];
    join_path(path, sizeof path, directory, "pinyin.map");
    FILE *fp = fopen(path, "r");
    if (!fp) {
        fputs("IME (Pinyin): Can not open Pinyin Table to read.\n", stderr);
        return 0;
    }
    /* A key of 0 marks the end of a letter's block, so the entries not filled below have to be
       zero. */
    memset(m->syllables, 0, sizeof m->syllables);
    int seen[26] = {0};
    int line_no = 0, letter = -1, index = 0, ok = 1;
    char line[250];
    while (ok && fgets(line, sizeof line, fp)) {
        const size_t n = strlen(line);
        if (n > 0 && line[n - 1] != '\n' && !feof(fp)) {
            /* The rest of an over-long line is a comment. */
            int c;
            while ((c = fgetc(fp)) != EOF && c != '\n') {
            }
        }
        ++line_no;
        char token[15];
        /* A blank line fails here too; skipping it instead would shift the keys of the lines after
           it. */
        if (line[0] < 'a' || line[0] > 'z' || sscanf(line, "%14s", token) != 1 || line_no > PINYIN_KEYS) {
            ok = 0;
            break;
        }
        const int l = token[0] - 'a';
        if (l != letter) {
            /* The lines of one letter stand together. */
            if (seen[l]) {
                ok = 0;
                break;
            }
            seen[l] = 1;
            letter = l;
            index = 0;
        }
        /* A full block has no zero entry at its end, so the readers of the table also stop at
           PINYIN_LETTER_KEYS. */
        if (index >= PINYIN_LETTER_KEYS) {
            ok = 0;
            break;
        }
        pinyin_syllable_t *s = &m->syllables[l][index++];
        s->key = (uint16_t)line_no;
        /* The stored text holds seven characters at most; a longer token is cut. */
        memcpy(s->text, token, 7);
        s->text[7] = '\0';
    }
    fclose(fp);
    /* An empty table is refused as well, and a partly filled one is wiped before returning. */
    if (!ok || line_no == 0) {
        fprintf(stderr, "IME (Pinyin): %s is not a valid pinyin table.\n", path);
        memset(m->syllables, 0, sizeof m->syllables);
        return 0;
    }
    return 1;
}

/* Keeps the whole body in one buffer and only notes where the group of each key starts: a two-byte
   count, low byte first, followed by that many records. The records are used in place, which lets
   frequency changes reach the file when the buffer is written back. */
static int load_system_phrases(pinyin_module_t *m, const char *directory)
{
    char path[PATH_SIZE];
    join_path(path, sizeof path, directory, "sysphrase.tab");
    FILE *fp = fopen(path, "rb");
    if (!fp) {
        fprintf(stderr, "IME (Pinyin): %s file can't open\n", path);
        return 0;
    }
    const uint32_t size = phrase_file_body(fp);
    if (size == 0) {
        fprintf(stderr, "IME (Pinyin): %s is not a valid pinyin phrase file.\n", path);
        fclose(fp);
        return 0;
    }
    unsigned char *buffer = malloc(size);
    if (!buffer) {
        fputs("IME (Pinyin): No enough memory.\n", stderr);
        fclose(fp);
        return 0;
    }
    if (fread(buffer, 1, size, fp) != size) {
        fputs("IME (Pinyin): Loading system phrase error.\n", stderr);
        free(buffer);
        fclose(fp);
        return 0;
    }
    fclose(fp);
    size_t off = 0;
    for (int k = 1; k <= PINYIN_KEYS; ++k) {
        /* From here on an offset of 0 stands for a damaged file. It cannot be mistaken for a
           position, because the offset is at least 2 once the first count has been read. */
        if (off + 2 > size) {
            off = 0;
            break;
        }
        m->system_groups[k] = buffer + off;
        const unsigned count = buffer[off] | (unsigned)(buffer[off + 1] << 8);
        off += 2;
        for (unsigned r = 0; r < count && off != 0; ++r) {
            const size_t rec = pinyin_record_size(buffer + off, size - off);
            /* Each record is checked against the bytes left, so that later walks through the group
               can go without a limit. */
            off = rec ? off + rec : 0;
        }
        if (off == 0)
            break;
    }
    if (off == 0) {
        fprintf(stderr, "IME (Pinyin): %s is not a valid pinyin phrase file.\n", path);
        /* The groups already set point into the buffer about to be freed. */
        for (int k = 0; k <= PINYIN_KEYS; ++k)
            m->system_groups[k] = NULL;
        free(buffer);
        return 0;
    }
    m->system_buffer = buffer;
    m->system_size = size;
    return 1;
}

/* Reads the groups into linked lists, one block per record, so that learn can append to them
   later. On failure the nodes read so far stay linked in user_lists; InitPinyinInput releases
   them. */
static int load_user_phrases(pinyin_module_t *m, const char *directory)
{
    char path[PATH_SIZE];
    user_file_path(path, sizeof path, directory);
    /* No file yet is the normal state of a user who has learned nothing, so it counts as success. */
    if (access(path, F_OK) != 0)
        return 1;
    FILE *fp = fopen(path, "rb");
    if (!fp) {
        fprintf(stderr, "IME (Pinyin): %s file can't be opened.\n", path);
        return 0;
    }
    const uint32_t size = phrase_file_body(fp);
    /* The last node of each list, so that appending keeps the file order without walking the list. */
    pinyin_user_phrase_t *tails[PINYIN_KEYS + 1] = {0};
    int ok = size != 0, memory = 1;
    uint32_t off = 0;
    for (int k = 1; ok && k <= PINYIN_KEYS; ++k) {
        unsigned char word[2];
        if (off + 2 > size || fread(word, 1, 2, fp) != 2) {
            ok = 0;
            break;
        }
        off += 2;
        const unsigned count = word[0] | (unsigned)(word[1] << 8);
        for (unsigned r = 0; ok && r < count; ++r) {
            unsigned char head[2];
            if (off + 2 > size || fread(head, 1, 2, fp) != 2) {
                ok = 0;
                break;
            }
            /* The size follows from the two bytes just read, so the node can be allocated before
               the rest of the record is read. */
            const size_t rec = pinyin_record_size(head, size - off);
            if (rec == 0) {
                ok = 0;
                break;
            }
            pinyin_user_phrase_t *node = malloc(sizeof *node + rec);
            if (!node) {
                ok = memory = 0;
                break;
            }
            node->next = NULL;
            memcpy(node->record, head, 2);
            /* A short read is turned into key 0, which the range test below refuses, so both
               failures leave through one exit. */
            const int key = fread(node->record + 2, 1, rec - 2, fp) == rec - 2 ? first_key(rec_keys(node->record)) : 0;
            if (key < 1 || key > PINYIN_KEYS) {
                free(node);
                ok = 0;
                break;
            }
            off += (uint32_t)rec;
            /* The list is chosen by the first key stored in the record itself, not by the group k
               in which it stood. */
            if (tails[key])
                tails[key]->next = node;
            else
                m->user_lists[key] = node;
            tails[key] = node;
        }
    }
    fclose(fp);
    if (!ok) {
        if (memory)
            fprintf(stderr, "IME (Pinyin): %s is not a valid pinyin phrase file.\n", path);
        else
            fputs("IME (Pinyin): No enough memory.\n", stderr);
        return 0;
    }
    return 1;
}

/* Loads all three tables or none of the phrases. The old tables are released first, so it can be
   called again, but the module must be zero-filled or set up by an earlier call, because
   release_tables frees what its pointers hold. The syllables are read before the phrases, whose
   keys refer to them. */
int InitPinyinInput(const char *directory, pinyin_module_t *m)
{
    if (!m)
        return 0;
    release_tables(m);
    if (!load_syllables(m, directory) || !load_system_phrases(m, directory) || !load_user_phrases(m, directory)) {
        release_tables(m);
        return 0;
    }
    ResetPinyinInput(m);
    return 1;
}

/* ---- parsing ----------------------------------------------------------- */

static int is_real(const char *token)
{
    /* No pinyin syllable begins with i, u or v, and the apostrophe only separates, so tokens
       starting with these do not count as syllables. */
    return token[0] >= 'a' && token[0] <= 'z' && token[0] != 'i' && token[0] != 'u' && token[0] != 'v';
}

/* Counts over from up to but not including to. Each real token stands for one character of the
   result, which is what pinyin_select compares against. */
static int real_count(const pinyin_module_t *m, int from, int to)
{
    int n = 0;
    for (int i = from; i < to; ++i)
        n += is_real(m->tokens[i]);
    return n;
}

/* Some syllable of the letter's block begins with the len characters at
 * s. */
static int has_prefix(const pinyin_module_t *m, int letter, const char *s, size_t len)
{
    /* Letters are in order inside the array by first character only, so the whole block is
       searched up to the first key of 0. */
    for (int i = 0; i < PINYIN_LETTER_KEYS && m->syllables[letter][i].key; ++i) {
        const char *t = m->syllables[letter][i].text;
        if (strlen(t) >= len && strncmp(t, s, len) == 0)
            return 1;
    }
    return 0;
}

/* Splits text into tokens out[0...]; the number of tokens, 0 for a text
 * that is empty, longer than 48 characters or holds another character, -1
 * when more than capacity tokens would be needed. */
static int pinyin_parse(const pinyin_module_t *m, const char *text, char (*out)[PINYIN_TOKEN], int capacity)
{
    /* Takes the longest run that still begins some syllable, letter by letter. With the syllables
       ni and hao in the table and none starting with nih, nihao splits into ni and hao. An
       apostrophe forces a split: xi'an gives xi, the apostrophe and an, where xian may stay in one
       piece. */
    const size_t len = strlen(text);
    if (len == 0 || len > 48)
        return 0;
    int n = 0;
    size_t p = 0;
    while (p < len) {
        const char c = text[p];
        size_t size = 1;
        if (c != '\'') {
            if (c < 'a' || c > 'z')
                return 0;
            /* The first letter is taken without a look at the table, so size is at least 1 and the
               loop moves on. The bound PINYIN_TOKEN leaves room for the NUL. */
            size_t l = 2;
            while (l < PINYIN_TOKEN && p + l <= len && has_prefix(m, c - 'a', text + p, l))
                ++l;
            size = l - 1;
        }
        /* Tested before the copy, so nothing is written past the room the caller gave. */
        if (n >= capacity)
            return -1;
        memcpy(out[n], text + p, size);
        out[n][size] = '\0';
        ++n;
        p += size;
    }
    return n;
}

/* ---- search ----------------------------------------------------------- */

/* Looks up the sequence of n keys: phrases of exactly n characters are
 * added to the match list of that length; the result is the number of
 * longer phrases that begin with the sequence. */
static int pinyin_lookup(pinyin_module_t *m, const unsigned char *seq, int n)
{
    const int key = first_key(seq);
    int longer = 0;
    if (key < 1 || key > PINYIN_KEYS)
        return 0;
    /* The user's list is searched before the system group, so user phrases enter the match list
       first and are the ones kept when it fills up. */
    for (int pass = 0; pass < 2; ++pass) {
        pinyin_user_phrase_t *user = pass == 0 ? m->user_lists[key] : NULL;
        unsigned char *group = pass == 1 ? m->system_groups[key] : NULL;
        unsigned count = group ? (unsigned)(group[0] | (group[1] << 8)) : 0;
        unsigned char *rec = group ? group + 2 : NULL;
        for (;;) {
            unsigned char *r;
            if (pass == 0) {
                if (!user)
                    break;
                r = user->record;
                user = user->next;
            } else {
                if (count == 0)
                    break;
                --count;
                r = rec;
                /* No limit is needed, since the loader has checked every record of the group. */
                rec += pinyin_record_size(rec, (size_t)-1);
            }
            /* seq[0] is compared unmasked, so it must hold no bits for keys from n on. A record
               shorter than n is skipped before its keys are compared. */
            if (rec_len(r) < n || hi_bits(rec_keys(r), n) != seq[0] || memcmp(rec_keys(r) + 1, seq + 1, (size_t)n))
                continue;
            if (rec_len(r) == n) {
                if (m->match_count[n - 1] < PINYIN_MATCHES)
                    m->matches[n - 1][m->match_count[n - 1]++] = r;
            } else {
                /* Only the number matters: above 0 it tells pinyin_search that adding another key
                   can still lead to a phrase. */
                ++longer;
            }
        }
    }
    return longer;
}

static void pinyin_build_candidates(pinyin_module_t *m)
{
    /* Longer phrases come first, and within one length the more frequent ones. When
       PINYIN_CANDIDATES is reached it is therefore the shorter phrases that drop out. A candidate
       refers to its record and phrase index without copying the text, so choosing it can raise the
       frequency in the table itself. */
    m->candidate_total = 0;
    for (int len = PINYIN_PHRASE_MAX; len >= 1; --len) {
        const int start = m->candidate_total;
        for (int i = 0; i < m->match_count[len - 1]; ++i) {
            unsigned char *rec = m->matches[len - 1][i];
            for (int j = 0; j < rec_count(rec) && m->candidate_total < PINYIN_CANDIDATES; ++j) {
                pinyin_candidate_t *c = &m->candidates[m->candidate_total++];
                c->record = rec;
                c->index = (unsigned char)j;
            }
        }
        /* Sorts just the candidates of this length, from start on, by falling frequency; the
           longer ones before them stay where they are. */
        for (int p = start; p < m->candidate_total; ++p) {
            for (int q = p; q < m->candidate_total; ++q) {
                pinyin_candidate_t *a = &m->candidates[p], *b = &m->candidates[q];
                if (*rec_freq(a->record, a->index) < *rec_freq(b->record, b->index)) {
                    const pinyin_candidate_t t = *a;
                    *a = *b;
                    *b = t;
                }
            }
        }
    }
}

/* The keys of the syllables a token stands for, at most
 * PINYIN_LETTER_KEYS. */
static int token_keys(const pinyin_module_t *m, const char *token, int *keys)
{
    /* token must begin with a lower-case letter, because that letter selects the block;
       pinyin_search passes real tokens only. A token matches each syllable it begins, so ha also
       yields the keys of hai and han when the table has them. */
    const int letter = token[0] - 'a';
    const size_t len = strlen(token);
    char other[PINYIN_TOKEN + 1] = "";
    /* With fuzzy set, the flat and the retroflex initials count as equal: zhang is also looked up
       as zang, and zan as zhan. Both spellings lie in the block of the same letter, so one pass
       finds them. */
    if (m->fuzzy && len > 1 && (token[0] == 'z' || token[0] == 'c' || token[0] == 's')) {
        if (token[1] == 'h')
            snprintf(other, sizeof other, "%c%s", token[0], token + 2);
        else if (len + 1 < sizeof other)
            snprintf(other, sizeof other, "%ch%s", token[0], token + 1);
    }
    int n = 0;
    for (int i = 0; i < PINYIN_LETTER_KEYS && m->syllables[letter][i].key && n < PINYIN_LETTER_KEYS; ++i) {
        const char *s = m->syllables[letter][i].text;
        /* A single letter stands for the whole block. */
        if (len == 1 || strncmp(s, token, len) == 0 || (other[0] && strncmp(s, other, strlen(other)) == 0))
            keys[n++] = m->syllables[letter][i].key;
    }
    return n;
}

static void clear_candidates(pinyin_module_t *m)
{
    for (int i = 0; i < PINYIN_PHRASE_MAX; ++i)
        m->match_count[i] = 0;
    m->candidate_total = 0;
    m->first_shown = 0;
    /* With -1 no digit can select anything, and a forward page step starts at 0. */
    m->last_shown = -1;
    m->candidate_line[0] = '\0';
}

/* The candidates of the tokens from..to. */
static void pinyin_search(pinyin_module_t *m, int from, int to)
{
    if (to <= from) {
        clear_candidates(m);
        return;
    }
    /* The keys are gathered before the old candidates are cleared, because the return inside the
       loop has to leave them intact. */
    int keys[PINYIN_PHRASE_MAX][PINYIN_LETTER_KEYS], nkeys[PINYIN_PHRASE_MAX], tokens = 0;
    for (int i = from; i < to; ++i) {
        if (!is_real(m->tokens[i]))
            continue;
        if (tokens == 5)
            return; /* more than five: the candidates stay */
        nkeys[tokens] = token_keys(m, m->tokens[i], keys[tokens]);
        ++tokens;
    }
    clear_candidates(m);
    /* Holds the key sequences that can still grow, the current length in one half and the next in
       the other. It is static and therefore shared by all modules: two searches must not run at
       the same time. */
    static unsigned char level[2][PINYIN_MATCHES][PINYIN_PHRASE_MAX + 1];
    int count = 0;
    /* Tries each reading of the first token. pinyin_lookup collects the one-character phrases as
       it goes; a reading is kept for the next step only if some longer phrase starts with it. */
    for (int k = 0; tokens > 0 && k < nkeys[0]; ++k) {
        unsigned char seq[PINYIN_PHRASE_MAX + 1] = {(unsigned char)((keys[0][k] >> 8) & 1),
                                                     (unsigned char)(keys[0][k] & 0xFF)};
        if (pinyin_lookup(m, seq, 1) > 0 && count < PINYIN_MATCHES)
            memcpy(level[0][count++], seq, sizeof seq);
    }
    /* Extends each kept sequence by every reading of the next token. Dropping sequences without
       longer phrases keeps the number of combinations small. The lookups of all lengths add to the
       match lists, so the user is also offered phrases for just the first tokens. */
    for (int i = 1; i < tokens; ++i) {
        unsigned char(*cur)[PINYIN_PHRASE_MAX + 1] = level[(i - 1) & 1];
        unsigned char(*next)[PINYIN_PHRASE_MAX + 1] = level[i & 1];
        int next_count = 0;
        for (int p = 0; p < count; ++p) {
            for (int k = 0; k < nkeys[i]; ++k) {
                unsigned char seq[PINYIN_PHRASE_MAX + 1];
                memcpy(seq, cur[p], sizeof seq);
                /* Key i puts its ninth bit at bit i and its low byte at i + 1. Keys 300 and 260
                   give byte 0 = 1 | 2 = 3, then 0x2C and 0x04. */
                seq[0] |= (unsigned char)(((keys[i][k] >> 8) & 1) << i);
                seq[i + 1] = (unsigned char)(keys[i][k] & 0xFF);
                if (pinyin_lookup(m, seq, i + 1) > 0 && next_count < PINYIN_MATCHES)
                    memcpy(next[next_count++], seq, sizeof seq);
            }
        }
        count = next_count;
    }
    pinyin_build_candidates(m);
}

/* ---- pages and display ------------------------------------------------ */

static void append(char *buf, size_t size, const char *text, size_t len)
{
    /* Cuts the text so that the NUL fits. buf must already hold a terminated string. */
    const size_t n = strlen(buf);
    if (n + len >= size)
        len = size - 1 - n;
    memcpy(buf + n, text, len);
    buf[n + len] = '\0';
}

/* Builds the line with up to ten candidates from start on and remembers which ones it shows, since
   pinyin_select turns digits into candidates by that range. */
static void pinyin_page_forward(pinyin_module_t *m, int start)
{
    if (m->candidate_total == 0) {
        clear_candidates(m);
        return;
    }
    /* A step past the last page leaves the page as it is. */
    if (start < 0 || start >= m->candidate_total)
        return;
    char *line = m->candidate_line;
    snprintf(line, PINYIN_LINE, "%s", start == 0 ? "  " : "< ");
    m->first_shown = start;
    int i = start;
    for (; i < m->candidate_total && i < start + 10; ++i) {
        /* The tenth candidate is numbered 0, as 10 % 10 is 0; pinyin_select reads the key 0 the
           same way. */
        char digit[2] = {(char)('0' + (i - start + 1) % 10), '\0'};
        const pinyin_candidate_t *c = &m->candidates[i];
        append(line, PINYIN_LINE, digit, 1);
        append(line, PINYIN_LINE, (const char *)rec_phrase(c->record, c->index), (size_t)(2 * rec_len(c->record)));
        append(line, PINYIN_LINE, " ", 1);
    }
    m->last_shown = i - 1;
    /* The padding puts the mark for a further page at the same column whenever the line is shorter
       than 63 bytes. */
    if (m->last_shown < m->candidate_total - 1) {
        while (strlen(line) < 63)
            append(line, PINYIN_LINE, " ", 1);
        append(line, PINYIN_LINE, ">", 1);
    }
}

/* Works backwards from the candidate just before the page shown, to find where the previous page
   starts. On the first page that candidate would be -1 and nothing happens. */
static void pinyin_page_back(pinyin_module_t *m)
{
    const int e = m->first_shown - 1;
    if (e < 0 || e >= m->candidate_total)
        return;
    int start = e, taken = 1;
    /* Two bytes for the page mark, then per candidate its text plus a digit and a space: a
       two-character phrase takes 4 + 2, so the first one makes the width 8. */
    int width = 2 + 2 * rec_len(m->candidates[e].record) + 2;
    while (taken < 10 && start > 0) {
        const int w = 2 * rec_len(m->candidates[start - 1].record) + 2;
        if (width + w + 2 > PINYIN_LINE)
            break;
        width += w;
        --start;
        ++taken;
    }
    pinyin_page_forward(m, start);
}

static void pinyin_display(pinyin_module_t *m)
{
    /* The characters already chosen, then the tokens still to convert. A space follows each token
       unless an apostrophe stands there or comes next: ni and hao give "ni hao ", while xi, the
       apostrophe and an give "xi'an ". */
    snprintf(m->display, sizeof m->display, "%s", m->composed);
    for (int i = m->position; i < m->token_count; ++i) {
        append(m->display, sizeof m->display, m->tokens[i], strlen(m->tokens[i]));
        const int apostrophe = m->tokens[i][0] == '\'' || (i + 1 < m->token_count && m->tokens[i + 1][0] == '\'');
        if (!apostrophe)
            append(m->display, sizeof m->display, " ", 1);
    }
}

/* ---- keys ------------------------------------------------------------- */

void ResetPinyinInput(pinyin_module_t *m)
{
    if (!m)
        return;
    /* Ends the entry only; the syllables, the phrases and the frequencies learned so far stay. */
    m->input[0] = m->pending[0] = m->composed[0] = '\0';
    m->display[0] = m->candidate_line[0] = '\0';
    m->token_count = m->position = 0;
    memset(m->chosen_keys, 0, sizeof m->chosen_keys);
    m->key_count = 0;
    m->candidate_total = 0;
    m->first_shown = 0;
    m->last_shown = -1;
}

static void drop_last(char *s)
{
    const size_t n = strlen(s);
    if (n > 0)
        s[n - 1] = '\0';
}

/* Parses the pending letters again after a key was refused. No search follows, so the candidates
   and the display stay as they were before that key, which is correct because the text is the same
   again. */
static void reparse(pinyin_module_t *m)
{
    const int t = pinyin_parse(m, m->pending, &m->tokens[m->position], PINYIN_TOKENS - m->position);
    m->token_count = m->position + (t > 0 ? t : 0);
}

/* Keeps two texts: input has everything typed since the entry began, pending only the part not yet
   converted. A letter goes into both, and the tokens from position on are rebuilt from pending. */
static void pinyin_edit(pinyin_module_t *m, int key, void *context)
{
    const int erase = key == 8 || key == 127;
    if (erase) {
        /* Nothing is being composed, so the erase belongs to the application. */
        if (!m->input[0]) {
            outchar(key, context);
            return;
        }
        if (m->pending[0]) {
            drop_last(m->input);
            drop_last(m->pending);
            if (!m->input[0]) {
                ResetPinyinInput(m);
                return;
            }
        } else {
            /* Everything not yet converted is gone: the choices made so far
               are undone and the whole input is pending again. */
            snprintf(m->pending, sizeof m->pending, "%s", m->input);
            m->composed[0] = '\0';
            memset(m->chosen_keys, 0, sizeof m->chosen_keys);
            m->key_count = 0;
        }
    } else {
        const size_t n = strlen(m->input);
        /* input holds at most 98 characters; the next one is refused with a sound. */
        if (n + 2 > 99) {
            Ping();
            return;
        }
        m->input[n] = (char)key;
        m->input[n + 1] = '\0';
        const size_t p = strlen(m->pending);
        m->pending[p] = (char)key;
        m->pending[p + 1] = '\0';
    }
    /* Without a chosen phrase no token is converted, so parsing starts at the first slot.
       Otherwise the tokens before position are kept; real_count needs them. */
    if (!m->composed[0])
        m->position = 0;
    const int t = pinyin_parse(m, m->pending, &m->tokens[m->position], PINYIN_TOKENS - m->position);
    m->token_count = m->position + (t > 0 ? t : 0);
    if (!erase) {
        const char last = m->token_count > m->position ? m->tokens[m->token_count - 1][0] : 0;
        /* Refuses a key that needs more tokens than there is room for, leaves a last token
           starting with u, i or v, or makes more than six syllables, those already converted
           included. After n the letter i is fine, as it joins the token ni; as the first key it is
           dropped. */
        if (t < 0 || last == 'u' || last == 'i' || last == 'v' || real_count(m, 0, m->token_count) > 6) {
            drop_last(m->input);
            drop_last(m->pending);
            if (!m->input[0]) {
                ResetPinyinInput(m);
                return;
            }
            reparse(m);
            return;
        }
    }
    /* The order matters: the page shows what the search found, and the search needs the new
       token_count. */
    pinyin_search(m, m->position, m->token_count);
    pinyin_page_forward(m, 0);
    pinyin_display(m);
}

/* A learned phrase: the frequency of an equal one grows, else a new record
 * is appended to the list of its first key. */
static void learn(pinyin_module_t *m)
{
    /* Only a phrase put together from several choices comes here. The text must have two bytes per
       key, or the keys would not describe it. */
    const int n = m->key_count;
    const int key = first_key(m->chosen_keys);
    if (n < 2 || n > PINYIN_PHRASE_MAX || key < 1 || key > PINYIN_KEYS || (int)strlen(m->composed) != 2 * n)
        return;
    /* Points at the link to the current node, not at the node. When the loop runs out it is the
       final null link, or the head of an empty list, and the new node is stored through it. */
    pinyin_user_phrase_t **tail = &m->user_lists[key];
    for (; *tail; tail = &(*tail)->next) {
        unsigned char *rec = (*tail)->record;
        if (rec_len(rec) != n || hi_bits(rec_keys(rec), n) != hi_bits(m->chosen_keys, n) ||
            memcmp(rec_keys(rec) + 1, m->chosen_keys + 1, (size_t)n))
            continue;
        for (int i = 0; i < rec_count(rec); ++i) {
            if (memcmp(rec_phrase(rec, i), m->composed, (size_t)(2 * n)) == 0) {
                /* The ceiling keeps the one-byte counter from wrapping round to 0. */
                if (*rec_freq(rec, i) < 250)
                    ++*rec_freq(rec, i);
                return;
            }
        }
    }
    /* The record size for a single phrase: for n = 2 it is 10, as pinyin_record_size computes it. */
    const size_t size = 3 * (size_t)n + 4; /* one phrase */
    pinyin_user_phrase_t *node = malloc(sizeof *node + size);
    if (!node)
        return;
    node->next = NULL;
    unsigned char *rec = node->record;
    rec[0] = (unsigned char)n;
    rec[1] = 1;
    rec[2] = hi_bits(m->chosen_keys, n);
    memcpy(rec + 3, m->chosen_keys + 1, (size_t)n);
    memcpy(rec_phrase(rec, 0), m->composed, (size_t)(2 * n));
    *rec_freq(rec, 0) = 1;
    *tail = node;
}

/* Takes the phrase chosen by space or digit. If it covers the syllables still open, the text is
   sent and the entry ends; if not, the rest is searched again and the user goes on choosing. */
static void pinyin_select(pinyin_module_t *m, int key, void *context)
{
    if (m->candidate_total == 0) {
        outchar(key, context);
        return;
    }
    /* Space takes the first candidate of the page, 1 to 9 the first nine and 0 the tenth. With
       first_shown at 10, the key 3 gives candidate 12. */
    const int index = m->first_shown + (key == ' ' ? 0 : key == '0' ? 9 : key - '1');
    if (index > m->last_shown || index >= m->candidate_total)
        return;
    unsigned char *rec = m->candidates[index].record;
    const int phrase = m->candidates[index].index;
    const int n = rec_len(rec);
    const size_t have = strlen(m->composed);
    /* Both limits are tested before anything is changed, so a refused choice leaves the entry as
       it was. */
    if (have + (size_t)(2 * n) + 1 > 99 || m->key_count + n > PINYIN_PHRASE_MAX) {
        Ping();
        return;
    }
    memcpy(m->composed + have, rec_phrase(rec, phrase), (size_t)(2 * n));
    m->composed[have + (size_t)(2 * n)] = '\0';
    /* The ninth bits of the new keys move up behind those already chosen: after one key, the bits
       10 of a two-character phrase become 100 in binary. */
    m->chosen_keys[0] |= (unsigned char)(hi_bits(rec_keys(rec), n) << m->key_count);
    memcpy(m->chosen_keys + 1 + m->key_count, rec_keys(rec) + 1, (size_t)n);
    m->key_count += n;

    const size_t composed = strlen(m->composed);
    /* Two bytes make a character and each real token asks for one, so this is true once all typed
       syllables are converted. */
    if ((int)composed / 2 >= real_count(m, 0, m->token_count)) {
        /* The whole text came from this one choice, so the phrase exists already and only its
           frequency grows. A text joined from several choices is learned as a new phrase. */
        if (composed == (size_t)(2 * n)) {
            if (*rec_freq(rec, phrase) < 250)
                ++*rec_freq(rec, phrase);
        } else {
            learn(m);
        }
        /* Must come before the reset, which empties composed. */
        writemsg(m->composed, (int)composed, context, 1);
        ResetPinyinInput(m);
        return;
    }
    /* Steps over as many syllables as the phrase has characters. Separators in between are passed
       without being counted; one right after the last syllable stays pending. */
    for (int counted = 0; counted < n && m->position < m->token_count; ++m->position)
        counted += is_real(m->tokens[m->position]);
    pinyin_search(m, m->position, m->token_count);
    pinyin_page_forward(m, 0);
    /* pending shrinks to the unconverted tokens while input keeps all the letters. That is what
       lets an erase with nothing pending bring the whole entry back. */
    m->pending[0] = '\0';
    for (int i = m->position; i < m->token_count; ++i) {
        if (strlen(m->pending) + strlen(m->tokens[i]) > 99) {
            Ping();
            break;
        }
        append(m->pending, sizeof m->pending, m->tokens[i], strlen(m->tokens[i]));
    }
    pinyin_display(m);
}

void Pinyin_HZFilter(pinyin_module_t *m, int key, void *context)
{
    if (!m)
        return;
    /* From here on only the low byte of the key counts. */
    key &= 0xFF;
    /* An apostrophe separates syllables only after something has been typed; before that it is
       passed on like other characters. The erase keys go to pinyin_edit in both cases. */
    if ((key >= 'a' && key <= 'z') || (key == '\'' && m->input[0]) || key == 8 || key == 127) {
        pinyin_edit(m, key, context);
        return;
    }
    if (!m->input[0]) {
        outchar(key, context);
        return;
    }
    /* Escape drops the entry, minus and equals turn the pages, space and digits choose. Other keys
       are swallowed while an entry is open. */
    if (key == 27)
        ResetPinyinInput(m);
    else if (key == '-')
        pinyin_page_back(m);
    else if (key == '=')
        pinyin_page_forward(m, m->last_shown + 1);
    else if (key == ' ' || (key >= '0' && key <= '9'))
        pinyin_select(m, key, context);
}

/* ---- drawing ---------------------------------------------------------- */

void RefreshPYInputArea(pinyin_module_t *m, HDC dc, int layout, POINT origin)
{
    if (!m)
        return;
    char line[16 + PINYIN_TEXT];
    snprintf(line, sizeof line, "\xA1\xBE\xC6\xB4\xD2\xF4\xA1\xBF%s", m->display);
    TextOutLen(dc, origin.x, origin.y, line, -1);
    /* Layout 0 puts the candidates on the same row, 148 to the right; other layouts put them 16
       below the typed text. */
    if (layout == 0)
        TextOutLen(dc, origin.x + 148, origin.y, m->candidate_line, -1);
    else
        TextOutLen(dc, origin.x, origin.y + 16, m->candidate_line, -1);
}

/* ---- shutdown --------------------------------------------------------- */

static void age(unsigned char *rec)
{
    /* Shrinks high frequencies at each shutdown so that old favourites do not stay ahead for good:
       250 becomes 25 + 22 = 47 and 35 becomes 26, while values up to 25 are kept. */
    for (int i = 0; i < rec_count(rec); ++i) {
        unsigned char *f = rec_freq(rec, i);
        if (*f > 25)
            *f = (unsigned char)(25 + (*f - 25) / 10);
    }
}

/* A growing byte buffer. */
typedef struct bytes {
    unsigned char *data;
    size_t size, capacity;
    /* Once set, further writes do nothing, so a builder can make its calls unchecked and test this
       a single time at the end. */
    int failed;
} bytes_t;

static void put(bytes_t *b, const void *data, size_t n)
{
    if (b->failed)
        return;
    /* The capacity doubles from 4096, so a need of 5000 bytes gives 8192. If realloc fails the old
       block stays in data, for the caller to free. */
    if (b->size + n > b->capacity) {
        size_t capacity = b->capacity ? b->capacity : 4096;
        while (capacity < b->size + n)
            capacity *= 2;
        unsigned char *grown = realloc(b->data, capacity);
        if (!grown) {
            b->failed = 1;
            return;
        }
        b->data = grown;
        b->capacity = capacity;
    }
    memcpy(b->data + b->size, data, n);
    b->size += n;
}

/* Fills in a count whose two bytes were reserved earlier with put. After a failure those bytes may
   not exist, hence the test. */
static void put16_at(bytes_t *b, size_t at, unsigned v)
{
    if (!b->failed) {
        b->data[at] = (unsigned char)(v & 0xFF);
        b->data[at + 1] = (unsigned char)((v >> 8) & 0xFF);
    }
}

static void put32(bytes_t *b, uint32_t v)
{
    /* Written byte by byte, low byte first, so the file does not depend on the byte order of the
       machine. */
    const unsigned char w[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                                (unsigned char)(v >> 24)};
    put(b, w, 4);
}

static int same_sequence(const unsigned char *a, const unsigned char *b)
{
    const int n = rec_len(a);
    return rec_len(b) == n && hi_bits(rec_keys(a), n) == hi_bits(rec_keys(b), n) &&
           memcmp(rec_keys(a) + 1, rec_keys(b) + 1, (size_t)n) == 0;
}

/* The next record from r on (r included) with the key sequence of rec. */
static const pinyin_user_phrase_t *next_same(const pinyin_user_phrase_t *r, const unsigned char *rec)
{
    while (r && !same_sequence(r->record, rec))
        r = r->next;
    return r;
}

/* The user phrases in the file form: per key, the records of the list
 * merged by key sequence, in list order, at most 255 phrases a record. */
static void build_user_file(const pinyin_module_t *m, bytes_t *out)
{
    /* Every key gets a group, even an empty one, because the loader expects exactly one count per
       key. */
    for (int k = 1; k <= PINYIN_KEYS; ++k) {
        const size_t count_at = out->size;
        const unsigned char zero[2] = {0, 0};
        put(out, zero, 2);
        unsigned records = 0;
        for (const pinyin_user_phrase_t *p = m->user_lists[k]; p; p = p->next) {
            const unsigned char *rec = p->record;
            /* The first record of a sequence writes the phrases of all its equals, so a later one
               is passed over. */
            if (rec_count(rec) == 0 || next_same(m->user_lists[k], rec) != p)
                continue; /* empty, or written with an earlier record */
            int remaining = 0;
            for (const pinyin_user_phrase_t *r = p; r; r = next_same(r->next, rec))
                remaining += rec_count(r->record);
            const int n = rec_len(rec);
            const pinyin_user_phrase_t *r = p;
            int j = 0;
            /* The phrase count is one byte, so 300 phrases become records of 255 and 45. The
               record count has two bytes, which sets the other limit. */
            while (remaining > 0 && records < 0xFFFF) {
                const int chunk = remaining > 255 ? 255 : remaining;
                const unsigned char head[2] = {(unsigned char)n, (unsigned char)chunk};
                put(out, head, 2);
                put(out, rec_keys(rec), (size_t)n + 1);
                ++records;
                /* r and j keep their place between chunks, so the next record continues with the
                   phrase after the last one written. An exhausted source record hands over to the
                   next with the same keys. */
                for (int written = 0; written < chunk && r;) {
                    if (j >= rec_count(r->record)) {
                        r = next_same(r->next, rec);
                        j = 0;
                        continue;
                    }
                    put(out, rec_phrase((unsigned char *)r->record, j), (size_t)(2 * n + 1));
                    ++j;
                    ++written;
                }
                remaining -= chunk;
            }
        }
        put16_at(out, count_at, records);
    }
    /* The size is taken before the word itself is added, which is what phrase_file_body expects. */
    put32(out, (uint32_t)out->size);
}

/* Ages the frequencies, writes both phrase files and frees the tables; InitPinyinInput has to run
   again before further use. One file failing does not keep the other from being written, and the
   result is 1 only if both succeeded. */
int PinyinInputCleanup(const char *directory, pinyin_module_t *m)
{
    if (!m)
        return 0;
    for (int k = 1; k <= PINYIN_KEYS; ++k) {
        for (pinyin_user_phrase_t *p = m->user_lists[k]; p; p = p->next)
            age(p->record);
        unsigned char *group = m->system_groups[k];
        if (!group)
            continue;
        unsigned count = group[0] | (unsigned)(group[1] << 8);
        unsigned char *rec = group + 2;
        while (count-- > 0) {
            age(rec);
            rec += pinyin_record_size(rec, (size_t)-1);
        }
    }
    char path[PATH_SIZE];
    int system_ok = 1;
    /* Without a loaded system table there is nothing to write back, and that does not count as a
       failure. */
    if (m->system_buffer) {
        join_path(path, sizeof path, directory, "sysphrase.tab");
        bytes_t out = {0};
        /* The buffer already has the file form and holds the aged frequencies, so only the size
           word is added. */
        put(&out, m->system_buffer, m->system_size);
        put32(&out, m->system_size);
        system_ok = !out.failed && write_whole(path, out.data, out.size);
        if (!system_ok)
            fprintf(stderr, "IME (Pinyin): %s cant open for saving.\n", path);
        free(out.data);
    }
    user_file_path(path, sizeof path, directory);
    bytes_t out = {0};
    build_user_file(m, &out);
    const int user_ok = !out.failed && write_whole(path, out.data, out.size);
    if (!user_ok)
        fprintf(stderr, "IME (Pinyin): %s cant open for saving.\n", path);
    free(out.data);
    /* Comes after both files are built, since these read the lists and the buffer. The reset then
       drops the candidates that point into the freed records. */
    release_tables(m);
    ResetPinyinInput(m);
    return system_ok && user_ok;
}
