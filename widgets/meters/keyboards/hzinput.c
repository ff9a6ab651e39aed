/*
 * hzinput.c - the Chinese input between the text keyboard and its edit
 * box: start and stop, the output to the target window, full-width forms,
 * Chinese punctuation, the input area and its mode buttons.
 */
#include "hzinput.h"

#include "lebytes.h"
#include "minigui_gui.h"
#include "pinyin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Routes typed keys to a target window. hz_input_send_char tests the three modes kept in g_ime and
   passes a key on as it is, as punctuation, as a full-width form or into the pinyin method; what
   it produces itself leaves through writemsg or outchar as posted messages. Taps in
   hz_input_mouse_down flip the modes, and hz_input_draw_area shows them. Until hz_input_init has
   succeeded, keys and taps are ignored; the target window is set separately, and without one the
   output is dropped. */
#define TABLE_PATH_MAX 4096
#define METHOD_SLOTS 10
/* Bytes read before the items: the signature at 0, the item count at 76 and the phrase count at
   400. */
#define TABLE_HEADER 416
#define TABLE_ITEM 12
/* Items of a table method beyond this are refused. */
#define TABLE_ITEMS_MAX (1u << 20)

/* A table method: its items and its two companion files. */
typedef struct table_method {
    char name[64];
    unsigned char *items;
    uint32_t item_count;
    uint32_t phrase_count;
    FILE *phrases;
    FILE *associations;
} table_method_t;

static struct {
    int started;
    char directory[TABLE_PATH_MAX + 1];
    int chinese;
    int full_width;
    int punctuation;
    table_method_t methods[METHOD_SLOTS];
    int method_count;
    int current;
    int pinyin_loaded;
    HWND target;
    int x1, y1, x2, y2;
    BITMAP buttons;
} g_ime;

/* ---- output ----------------------------------------------------------- */

void writemsg(const char *text, int length, void *context, int double_byte)
{
    (void)context;
    if (!g_ime.target || !text)
        return;
    const unsigned char *b = (const unsigned char *)text;
    int i = 0;
    if (double_byte) {
        /* The first byte goes into the low half: A3 A1 is posted as 0xA1A3. Three bytes give one
           pair here and one single byte below. */
        for (; i + 1 < length; i += 2)
            PostMessage(g_ime.target, MSG_CHAR, (WPARAM)(b[i] | (b[i + 1] << 8)), 0);
    }
    /* Single bytes, and a last byte without its pair. */
    for (; i < length; ++i)
        PostMessage(g_ime.target, MSG_CHAR, (WPARAM)b[i], 0);
}

void outchar(int c, void *context)
{
    /* Tab, Escape and Backspace go out as key messages, not characters; 8 and 127 both mean
       Backspace. */
    int scancode = 0;
    switch (c) {
    case 9:
        scancode = SCANCODE_TAB;
        break;
    case 27:
        scancode = SCANCODE_ESCAPE;
        break;
    case 8:
    case 127:
        scancode = SCANCODE_BACKSPACE;
        break;
    default: {
        const char byte = (char)c;
        writemsg(&byte, 1, context, 0);
        return;
    }
    }
    if (!g_ime.target)
        return;
    PostMessage(g_ime.target, MSG_KEYDOWN, (WPARAM)scancode, KS_IMEPOST);
    PostMessage(g_ime.target, MSG_KEYUP, (WPARAM)scancode, KS_IMEPOST);
}

/* ---- conversions ------------------------------------------------------- */

/* The GB2312 full-width form of a key from 32 to 126, first byte first. */
static void full_width(int c, unsigned char out[2])
{
    out[0] = 0xA3;
    /* Row 0xA3 follows ASCII order, so 'A' (0x41) gives 0xA1 + 0x20 = 0xC1, the pair A3 C1. */
    out[1] = (unsigned char)(0xA1 + (c - 0x21));
    /* The exceptions live in row 0xA1. Space needs one because the formula would give 0xA0, below
       the GB2312 range, and '$' because A3 A4 is the yuan sign there. */
    switch (c) {
    case ' ':
        out[0] = 0xA1, out[1] = 0xA1;
        break;
    case '"':
        out[0] = 0xA1, out[1] = 0xB1;
        break;
    case '$':
        out[0] = 0xA1, out[1] = 0xE7;
        break;
    case '\'':
        out[0] = 0xA1, out[1] = 0xAF;
        break;
    case '[':
        out[0] = 0xA1, out[1] = 0xB2;
        break;
    case ']':
        out[0] = 0xA1, out[1] = 0xB3;
        break;
    case '_':
        out[0] = 0xA1, out[1] = 0xF5;
        break;
    case '`':
        out[0] = 0xA1, out[1] = 0xAE;
        break;
    case '~':
        out[0] = 0xA1, out[1] = 0xAB;
        break;
    default:
        break;
    }
}

enum { PUNCT_SINGLE, PUNCT_DOUBLE, PUNCT_PAIR };

typedef struct punctuation {
    char key;
    const char *text; /* GB2312: one character, two, or the two of a pair */
    int kind;
    /* Flips at each use of the key and outlives the call, so quotes alternate between opening and
       closing; hz_input_init sets it back to 0. */
    int second; /* a pair gives its second character next */
} punctuation_t;

/* Not const, because second changes. Keys absent here, such as digits and '-', go on to the
   full-width or pinyin step. */
static punctuation_t g_punctuation[] = {
    {'`', "\xA1\xA4", PUNCT_SINGLE, 0},          {'~', "\xA1\xAB", PUNCT_SINGLE, 0},
    {'!', "\xA3\xA1", PUNCT_SINGLE, 0},          {'@', "\xA1\xE6", PUNCT_SINGLE, 0},
    {'#', "\xA3\xA3", PUNCT_SINGLE, 0},          {'$', "\xA3\xA4", PUNCT_SINGLE, 0},
    {'%', "\xA3\xA5", PUNCT_SINGLE, 0},          {'^', "\xA1\xAD\xA1\xAD", PUNCT_DOUBLE, 0},
    {'&', "\xA1\xEC", PUNCT_SINGLE, 0},          {'*', "\xA1\xC1", PUNCT_SINGLE, 0},
    {'_', "\xA1\xAA\xA1\xAA", PUNCT_DOUBLE, 0},  {'(', "\xA3\xA8\xA3\xA9", PUNCT_PAIR, 0},
    {')', "\xA1\xB2\xA1\xB3", PUNCT_PAIR, 0},    {'{', "\xA1\xB6\xA1\xB7", PUNCT_PAIR, 0},
    {'}', "\xA1\xB4\xA1\xB5", PUNCT_PAIR, 0},    {'[', "\xA1\xBC\xA1\xBD", PUNCT_PAIR, 0},
    {']', "\xA1\xBE\xA1\xBF", PUNCT_PAIR, 0},    {'\\', "\xA1\xC2", PUNCT_SINGLE, 0},
    {'|', "\xA1\xF9", PUNCT_SINGLE, 0},          {';', "\xA3\xBB", PUNCT_SINGLE, 0},
    {':', "\xA3\xBA", PUNCT_SINGLE, 0},          {'\'', "\xA1\xAE\xA1\xAF", PUNCT_PAIR, 0},
    {'"', "\xA1\xB0\xA1\xB1", PUNCT_PAIR, 0},    {',', "\xA3\xAC", PUNCT_SINGLE, 0},
    {'.', "\xA1\xA3", PUNCT_SINGLE, 0},          {'<', "\xA1\xB8\xA1\xB9", PUNCT_PAIR, 0},
    {'>', "\xA1\xBA\xA1\xBB", PUNCT_PAIR, 0},    {'?', "\xA3\xBF", PUNCT_SINGLE, 0},
    {'/', "\xA1\xA2", PUNCT_SINGLE, 0},
};

static punctuation_t *find_punctuation(int c)
{
    for (size_t i = 0; i < sizeof g_punctuation / sizeof g_punctuation[0]; ++i)
        if (g_punctuation[i].key == c)
            return &g_punctuation[i];
    return NULL;
}

/* ---- table methods ----------------------------------------------------- */

static void release_table(table_method_t *t)
{
    free(t->items);
    if (t->phrases)
        fclose(t->phrases);
    if (t->associations)
        fclose(t->associations);
    /* Clears the pointers too, so releasing the same slot again does nothing. */
    memset(t, 0, sizeof *t);
}

/* Loads the table "<directory><name>.tab" and opens its companions. */
static int load_table(table_method_t *t, const char *name)
{
    char path[TABLE_PATH_MAX + 160], companion[TABLE_PATH_MAX + 170];
    /* snprintf returns the length it needed, so a cut path is refused rather than opened. */
    if (snprintf(path, sizeof path, "%s%s.tab", g_ime.directory, name) >= (int)sizeof path)
        return 0;
    FILE *fp = fopen(path, "rb");
    if (!fp)
        return 0;
    unsigned char header[TABLE_HEADER];
    /* The signature is compared only after a full header was read; a short file leaves header
       partly unset. */
    int ok = fread(header, 1, sizeof header, fp) == sizeof header && memcmp(header, "CCEGB\0", 6) == 0;
    const uint32_t items = ok ? le32(header + 76) : 0;
    if (items > TABLE_ITEMS_MAX)
        ok = 0;
    /* A table without items is accepted and keeps items null. With the limit above, the block is
       at most 12 MiB. */
    if (ok && items > 0) {
        t->items = malloc((size_t)items * TABLE_ITEM);
        ok = t->items && fread(t->items, TABLE_ITEM, items, fp) == items;
    }
    fclose(fp);
    if (!ok) {
        release_table(t);
        return 0;
    }
    snprintf(t->name, sizeof t->name, "%s", name);
    t->item_count = items;
    t->phrase_count = le32(header + 400);
    if (t->phrase_count > 0) {
        snprintf(companion, sizeof companion, "%s.phr", path);
        t->phrases = fopen(companion, "rb");
        snprintf(companion, sizeof companion, "%s.lx", path);
        t->associations = fopen(companion, "rb");
        if (!t->phrases || !t->associations) {
            fputs("Load Phrase/Assoc File error!\n", stdout);
            release_table(t);
            return 0;
        }
    }
    return 1;
}

/* ---- start and stop ---------------------------------------------------- */

static void release_all(void)
{
    /* Goes over all slots, not method_count: when hz_input_init fails midway, tables may already
       be loaded beyond the count of 2. */
    for (int i = 0; i < METHOD_SLOTS; ++i)
        release_table(&g_ime.methods[i]);
    UnloadBitmap(&g_ime.buttons);
    memset(&g_ime.buttons, 0, sizeof g_ime.buttons);
    g_ime.method_count = 0;
    g_ime.current = 0;
}

int hz_input_init(void)
{
    if (g_ime.started)
        return 1;
    if (GetMgEtcValue("imeinfo", "imetabpath", g_ime.directory, sizeof g_ime.directory) != ETC_OK) {
        fputs("IME: Get imetab file path error!\n", stderr);
        return 0;
    }
    g_ime.chinese = 1;
    g_ime.full_width = 0;
    g_ime.punctuation = 0;
    g_ime.current = 0;
    for (size_t i = 0; i < sizeof g_punctuation / sizeof g_punctuation[0]; ++i)
        g_punctuation[i].second = 0;
    snprintf(g_ime.methods[0].name, sizeof g_ime.methods[0].name, "%s", "internal");

    /* From here ok carries the state: after a failure the later steps are skipped and the cleanup
       below runs once. */
    int ok = InitPinyinInput(g_ime.directory, &Pinyin_Module);
    if (!ok)
        fputs("IME: Init Pinyin module failure!\n", stderr);
    /* Kept apart from ok, which later steps overwrite, so the cleanup knows whether pinyin has to
       be closed. */
    g_ime.pinyin_loaded = ok;
    if (ok) {
        snprintf(g_ime.methods[1].name, sizeof g_ime.methods[1].name, "%s", "pinyin");
        g_ime.method_count = 2;
        ok = LoadSystemBitmap(&g_ime.buttons, "IMEctrlbtn");
        if (!ok)
            fputs("IME: Load the control button failure!\n", stderr);
    }
    int tables = 0;
    if (ok) {
        ok = GetMgEtcIntValue("imeinfo", "imenumber", &tables) == ETC_OK && tables >= 1;
        if (!ok)
            fputs("IME: Get the number of input methods error!\n", stderr);
        /* The list has slots 2 and on for the table methods. */
        if (tables > METHOD_SLOTS - 2)
            tables = METHOD_SLOTS - 2;
    }
    /* "ime0" goes to slot 2, "ime1" to slot 3; the first name or table that fails ends the loop. */
    for (int i = 0; ok && i < tables; ++i) {
        char key[16], name[64];
        snprintf(key, sizeof key, "ime%d", i);
        ok = GetMgEtcValue("imeinfo", key, name, sizeof name) == ETC_OK && load_table(&g_ime.methods[2 + i], name);
    }
    if (!ok) {
        release_all();
        if (g_ime.pinyin_loaded)
            PinyinInputCleanup(g_ime.directory, &Pinyin_Module);
        g_ime.pinyin_loaded = 0;
        return 0;
    }
    g_ime.method_count = 2 + tables;
    g_ime.current = 1;
    g_ime.started = 1;
    return 1;
}

int hz_input_done(void)
{
    if (!g_ime.started)
        return 0;
    release_all();
    /* Uses the directory, which release_all leaves in place. */
    const int result = PinyinInputCleanup(g_ime.directory, &Pinyin_Module);
    g_ime.pinyin_loaded = 0;
    g_ime.started = 0;
    return result;
}

/* ---- keyboard side ---------------------------------------------------- */

int hz_input_present(void)
{
    return 1;
}

/* Neither hz_input_init nor hz_input_done touches the target, so it lasts until the next call
   here; 0 stops the output. */
HWND hz_input_set_target_win(HWND window)
{
    const HWND old = g_ime.target;
    g_ime.target = window;
    return old;
}

void hz_input_set_draw_area(int x1, int y1, int x2, int y2)
{
    g_ime.x1 = x1;
    g_ime.y1 = y1;
    g_ime.x2 = x2;
    g_ime.y2 = y2;
}

void hz_input_draw_area(void *gc)
{
    const HDC dc = gc ? (HDC)((void **)gc)[1] : 0;
    /* Four two-byte characters, as wide as the area in hz_input_mouse_down that switches the
       Chinese mode. */
    static const char english[] = "\xA1\xBE\xD3\xA2\xCE\xC4\xA1\xBF";
    /* The button bitmap is not loaded in this state, so just the label is drawn. */
    if (!g_ime.started) {
        DisabledTextOut(dc, g_ime.x1, g_ime.y1, english);
        return;
    }
    /* In the bitmap the column picks the button (0 or 16) and the row its state: 0 off, 16 on. */
    FillBoxWithBitmapPart(dc, g_ime.x2 - 36, g_ime.y1, 16, 16, 0, 0, &g_ime.buttons, 0, g_ime.full_width ? 16 : 0);
    FillBoxWithBitmapPart(dc, g_ime.x2 - 20, g_ime.y1, 16, 16, 0, 0, &g_ime.buttons, 16, g_ime.punctuation ? 16 : 0);
    if (!g_ime.chinese) {
        DisabledTextOut(dc, g_ime.x1, g_ime.y1, english);
        return;
    }
    const POINT origin = {g_ime.x1, g_ime.y1};
    RefreshPYInputArea(&Pinyin_Module, dc, 0, origin);
}

/* The order of the tests decides: with both modes on, '[' gives the punctuation pair, while 'a',
   absent from that table, becomes full-width. Only keys left over reach pinyin. */
int hz_input_send_char(int c)
{
    if (!g_ime.started || c == 9 || c == 10 || c == 13)
        return 0;
    if (!g_ime.chinese) {
        outchar(c, NULL);
        return 0;
    }
    punctuation_t *p = g_ime.punctuation ? find_punctuation(c) : NULL;
    if (p) {
        if (p->kind == PUNCT_PAIR) {
            /* For a pair, text holds four bytes: offset 0 is the first character, offset 2 the
               second. */
            writemsg(p->text + (p->second ? 2 : 0), 2, NULL, 1);
            p->second = !p->second;
        } else {
            writemsg(p->text, (int)strlen(p->text), NULL, 1);
        }
        return 1;
    }
    /* Delete stays the editing key. */
    if (g_ime.full_width && c >= 32 && c < 127) {
        unsigned char form[2];
        full_width(c, form);
        writemsg((const char *)form, 2, NULL, 1);
        return 0;
    }
    /* Backspace and Delete land here too, even in full-width mode. */
    Pinyin_HZFilter(&Pinyin_Module, c, NULL);
    return 1;
}

int hz_input_mouse_down(int x, int y)
{
    if (!g_ime.started)
        return 0;
    /* Taps count from the area's corner, so only its width matters. For a width of 200 the
       full-width button takes x 165 to 179 and punctuation 181 to 195, the cells drawn at x2 - 36
       and x2 - 20. */
    const int w = g_ime.x2 - g_ime.x1;
    const int cw = GetSysCCharWidth(), ch = GetSysCharHeight();
    if (x > 0 && x < 4 * cw && y > 2 && y < ch + 2) {
        g_ime.chinese = !g_ime.chinese;
        return 1;
    }
    if (x > w - 36 && x < w - 20 && y > 2 && y <= 17) {
        g_ime.full_width = !g_ime.full_width;
        return 1;
    }
    if (x > w - 20 && x < w - 4 && y > 2 && y <= 17) {
        g_ime.punctuation = !g_ime.punctuation;
        return 1;
    }
    return 0;
}
