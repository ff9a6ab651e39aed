/*
 * The functions behind the system windows' widgets, and their two tables.
 *
 * Every function reaches the real-time database through the runtime core.
 * Event functions read the items they use into local copies at entry and,
 * at exit, write back in reverse order each copy that changed since it was
 * last read or written (text items always). Dynamic-property functions
 * compute a value and store it only when it differs from the current one.
 */
#include "syswindows.h"
#include "syswindows_texts.h"

#include <stdio.h>
#include <string.h>
#if defined(SYSWINDOWS_PANEL_BUILD)
#include <sys/statvfs.h>
#endif

#if defined(SYSWINDOWS_PANEL_BUILD)
/* The panel's message-box flags for a Yes/No question whose default is No. */
#  define REBOOT_QUESTION_FLAGS 0x122
#else
/* The Windows message-box flags for the same question (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2). */
#  define REBOOT_QUESTION_FLAGS 0x124
#endif
/* In the Windows numbering 64 is the information icon with a lone OK button, so the handler that
   uses it ignores the answer. */
#define INFORMATION_FLAGS 64
/* The Windows value IDYES. The reboot handler starts from answer 0, which differs from it, so a
   question that was not asked cannot count as a yes. */
#define ANSWER_YES 6

/* Colour words carry red in the low byte and blue in the third, so full red is 0x0000FF and not
   0xFF0000. */
#define RED 0x0000FFu
#define WHITE 0xFFFFFFu
#define BLACK 0x000000u

/* ------------------------------------------------------------------------
 * Texts
 * ---------------------------------------------------------------------- */

/* Length of the longest prefix of text of at most max bytes that ends on a
   character boundary: a GBK character is a lead byte 0x81-0xFE and one
   more byte, so a text is never cut inside one. */
static size_t gbk_fit(const char *text, size_t max)
{
    /* i moves by whole characters, so it stands on a boundary whenever the loop stops. For the
       bytes 41 D6 D0 CE C4, max 3 gives 3, but max 2 gives 1, because the pair D6 D0 would end at
       3. */
    size_t i = 0;
    while (text[i]) {
        /* Plain char may be signed; without the cast a lead byte such as 0xD6 would be negative
           and fail the range test below. */
        unsigned char c = (unsigned char)text[i];
        size_t len = 1;
        if (c >= 0x81 && c <= 0xFE) {
            /* A lead byte right before the NUL is left out. Counting it as a pair would step over
               the terminator and read past the end of the text. */
            if (!text[i + 1])
                break;   /* half a character */
            len = 2;
        }
        /* The test uses the full character length, so a pair that fits by just one byte is dropped
           whole. */
        if (i + len > max)
            break;
        i += len;
    }
    return i;
}

/* Puts text into a property buffer of size bytes; 1 when that changed it. */
static int set_text(void *value, int size, const char *text)
{
    char *buf = value;
    /* One byte is kept for the NUL: a 16-byte property holds at most 15 bytes of text. size must
       be at least 1, or the subtraction wraps. The comparison below uses this shortened length, so
       an overlong text that was already stored in cut form counts as unchanged. */
    size_t n = gbk_fit(text, (size_t)size - 1);
    /* strnlen stops at size, so a buffer without a NUL yields size, which can't equal n, and gets
       rewritten. */
    if (strnlen(buf, (size_t)size) == n && memcmp(buf, text, n) == 0)
        return 0;
    memcpy(buf, text, n);
    /* Clears the whole tail, which both terminates the text and removes what a longer earlier text
       left behind. */
    memset(buf + n, 0, (size_t)size - n);
    return 1;
}

static int set_color(void *value, uint32_t color)
{
    /* The property arrives as an untyped pointer; memcpy reads its four bytes without needing them
       to be aligned. */
    uint32_t current;
    memcpy(&current, value, sizeof current);
    /* Returning 0 for an equal colour tells the caller that nothing changed; the property is then
       not written at all. */
    if (current == color)
        return 0;
    memcpy(value, &color, sizeof color);
    return 1;
}

/* ------------------------------------------------------------------------
 * Local copies of database items
 * ---------------------------------------------------------------------- */

enum { TEXT = 0, W8 = 1, W16 = 2, W32 = 4 };

/* One database item during one handler call. item_read fills every field, item_set changes the
   copy, and item_write stores it if it differs from last. The record owns neither name nor ptr. */
typedef struct item {
    const char *name;
    /* Text items have no copy of their own: handlers edit the characters directly through this
       pointer, and the copy fields stay 0. */
    void *ptr;        /* the item's value; null when the database lacks it */
    int width;        /* bytes, or TEXT */
    uint32_t value;   /* the copy */
    /* Comparing value with last is how a change is noticed, so both must be kept in the item's own
       width. */
    uint32_t last;    /* the value last read or written */
} item_t;

static uint32_t width_mask(int width)
{
    /* W8 gives 0xFF and W16 gives 0xFFFF; W32 falls to the full mask, and so would TEXT. */
    return width == W8 ? 0xFFu : width == W16 ? 0xFFFFu : 0xFFFFFFFFu;
}

static void item_read(item_t *it, const char *name, int width)
{
    /* The pointer is kept and used again by item_write, so the name must outlive the record;
       callers pass string literals or static tables. */
    it->name = name;
    it->width = width;
    /* Starting from 0 makes a missing item read as 0, and a text item too. */
    it->value = 0;
    it->ptr = hmidb_get_data_value(name);
    if (it->ptr && width == W8) {
        uint8_t v;
        memcpy(&v, it->ptr, 1);
        /* Narrow items are widened without sign; a handler that needs a negative number asks
           item_signed. */
        it->value = v;
    } else if (it->ptr && width == W16) {
        uint16_t v;
        memcpy(&v, it->ptr, 2);
        it->value = v;
    } else if (it->ptr && width == W32) {
        memcpy(&it->value, it->ptr, 4);
    }
    /* A fresh copy counts as unchanged, so an item that a handler merely reads is not written
       back. */
    it->last = it->value;
}

static void item_set(item_t *it, uint32_t v)
{
    /* Cut to the width before it is compared or stored: 0x1FF set on a W8 item becomes 0xFF.
       Unmasked, the copy could differ from last in bits the item cannot hold. */
    it->value = v & width_mask(it->width);
}

static int32_t item_signed(const item_t *it)
{
    /* The copy is held unsigned, so the sign is restored from the item's width: 0xFFFF in a W16
       item gives -1, while the same value in a W32 item stays 65535. */
    if (it->width == W16)
        return (int16_t)(uint16_t)it->value;
    if (it->width == W8)
        return (int8_t)(uint8_t)it->value;
    return (int32_t)it->value;
}

/* The language of a copy of "system.LanguageID": 0 Chinese, 1 English,
   anything else (a missing item included) neither. */
static int item_language(const item_t *it)
{
    /* Without this test a missing item would read as 0 and pass for Chinese; -1 matches neither
       language, so callers show no text. */
    return it->ptr ? item_signed(it) : -1;
}

static void item_write(item_t *it)
{
    /* A missing item may still have had its copy changed by the handler; that change ends here. */
    if (!it->ptr)
        return;
    /* Text was edited in place, so there is no earlier value to compare with. The item is handed
       to the database on each write-back, changed or not. */
    if (it->width == TEXT) {
        hmidb_set_data_value(it->name, it->ptr);
        return;
    }
    if (it->value == it->last)
        return;
    uint8_t v8 = (uint8_t)it->value;
    uint16_t v16 = (uint16_t)it->value;
    uint32_t v32 = it->value;
    /* Points at a variable of exactly the item's width. Pointing at the 32-bit value instead would
       give the wrong bytes for narrow items on a big-endian machine. */
    const void *src = it->width == W8 ? (const void *)&v8 : it->width == W16 ? (const void *)&v16 : (const void *)&v32;
    hmidb_set_data_value(it->name, src);
    /* Marks the copy as stored, so a handler may call write_back twice and the second pass skips
       numeric items that have not changed in between. */
    it->last = it->value;
}

/* Writes back the copies in reverse order of reading. */
static void write_back(item_t *items, int count)
{
    /* Counts down so that the item read first is stored last; the order of the item_read calls
       therefore fixes the order of the writes. */
    for (int i = count - 1; i >= 0; --i)
        item_write(&items[i]);
}

static uint32_t inverted(uint32_t v)
{
    /* Any non-zero flag counts as on: 0 becomes 1, while 1 and 5 both become 0. */
    return v == 0 ? 1u : 0u;
}

/* ------------------------------------------------------------------------
 * "sys_set_time_wnd"
 * ---------------------------------------------------------------------- */

static void widget_sys_set_time_wnd_button9_click(void)
{
    /* Leaves the edited items as they are; the next opening of the window overwrites them with the
       clock. */
    hmi_window_hide("sys_set_time_wnd");
}

static void widget_sys_set_time_wnd_button8_click(void)
{
    item_t it[6];
    item_read(&it[0], "hmi_system_set.Year_set", W16);
    item_read(&it[1], "hmi_system_set.Month_set", W8);
    item_read(&it[2], "hmi_system_set.Day_set", W8);
    item_read(&it[3], "hmi_system_set.Hour_set", W8);
    item_read(&it[4], "hmi_system_set.Minute_set", W8);
    item_read(&it[5], "hmi_system_set.Second_set", W8);
    /* All six fields are passed in one call, as they were at entry. A missing item arrives as 0.
       No copy is changed here, so the write_back at the end stores nothing. */
    setsystime((int)it[0].value, (int)it[1].value, (int)it[2].value, (int)it[3].value, (int)it[4].value,
               (int)it[5].value);
    hmi_window_hide("sys_set_time_wnd");
    write_back(it, 6);
}

/* A click on a number field: the numeric input for its item. */
static void number_input(const char *name, const char *zh, const char *en, double minimum, double maximum)
{
    item_t lang;
    item_read(&lang, "system.LanguageID", W32);
    int language = item_language(&lang);
    /* With a language other than 0 or 1, or without the language item, prompt stays null and no
       input window opens. */
    const char *prompt = language == 0 ? zh : language == 1 ? en : NULL;
    if (prompt)
        data_input_window(name, prompt, minimum, maximum, 0);
    write_back(&lang, 1);
}

static void widget_sys_set_time_wnd_text27_click(void)
{
    /* The named item is the edit field that the Ok button later reads, not the running clock; the
       limits differ from field to field. */
    number_input("hmi_system_set.Year_set", ZH_INPUT_YEAR, "Please Input Year", 2000, 2100);
}

static void widget_sys_set_time_wnd_text30_click(void)
{
    number_input("hmi_system_set.Month_set", ZH_INPUT_MONTH, "Please Input Month", 1, 12);
}

static void widget_sys_set_time_wnd_text31_click(void)
{
    number_input("hmi_system_set.Day_set", ZH_INPUT_DAY, "Please Input Day", 1, 31);
}

static void widget_sys_set_time_wnd_text33_click(void)
{
    number_input("hmi_system_set.Hour_set", ZH_INPUT_HOUR, "Please Input Hour", 0, 23);
}

static void widget_sys_set_time_wnd_text34_click(void)
{
    number_input("hmi_system_set.Minute_set", ZH_INPUT_MINUTE, "Please Input Minute", 0, 59);
}

static void widget_sys_set_time_wnd_text35_click(void)
{
    number_input("hmi_system_set.Second_set", ZH_INPUT_SECOND, "Please Input Second", 0, 59);
}

/* The window opens: the edit fields take the current clock. */
static void widget_sys_set_time_wnd_window_open(void)
{
    /* Each row pairs an edit field with its clock item, and one width serves both, so a clock
       value is never narrowed on its way into the edit field. */
    static const struct {
        const char *edit;
        const char *clock;
        int width;
    } fields[6] = {
        {"hmi_system_set.Year_set", "system.Year", W16},     {"hmi_system_set.Month_set", "system.Month", W8},
        {"hmi_system_set.Day_set", "system.Day", W8},        {"hmi_system_set.Hour_set", "system.Hour", W8},
        {"hmi_system_set.Minute_set", "system.Minute", W8},  {"hmi_system_set.Second_set", "system.Second", W8},
    };
    /* Pairs lie side by side: the edit field at 2 * i, its clock at 2 * i + 1. Month, row 1, uses
       places 2 and 3. */
    item_t it[12];
    for (int i = 0; i < 6; ++i) {
        item_read(&it[2 * i], fields[i].edit, fields[i].width);
        item_read(&it[2 * i + 1], fields[i].clock, fields[i].width);
        /* A missing clock item would read as 0; the test leaves the edit field at its earlier
           value instead. */
        if (it[2 * i + 1].ptr)
            item_set(&it[2 * i], it[2 * i + 1].value);
    }
    write_back(it, 12);
}

/* ------------------------------------------------------------------------
 * "hmi_sys_set_wnd": toggles and buttons
 * ---------------------------------------------------------------------- */

static void set_language(uint32_t language)
{
    /* Both the language in use and the default change together. The texts follow the first item,
       the red mark on the chosen language follows the second. */
    item_t it[2];
    item_read(&it[0], "system.LanguageID", W32);
    item_read(&it[1], "hmi_system_set.DefaultLanguageID", W32);
    item_set(&it[0], language);
    item_set(&it[1], language);
    write_back(it, 2);
}

static void widget_hmi_sys_set_wnd_text33_click(void)
{
    set_language(1);
}

static void widget_hmi_sys_set_wnd_text32_click(void)
{
    set_language(0);
}

static void invert_flag(const char *name)
{
    item_t it;
    item_read(&it, name, W8);
    /* The new value is always 0 or 1, whatever non-zero value was stored. */
    item_set(&it, inverted(it.value));
    write_back(&it, 1);
}

static void widget_hmi_sys_set_wnd_text16_click(void)
{
    /* Clicks on text16, text94, ellipse14 and ellipse93 all reach this function through the table,
       so either side of the pair flips the setting. The port's live flag waits for Save Setting. */
    invert_flag("hmi_system_set.com2_is_rs232_mem");
}

static void widget_hmi_sys_set_wnd_text23_click(void)
{
    invert_flag("hmi_system_set.com3_is_rs232_mem");
}

/* COM4 and COM5 share one toggle: each flag is inverted on its own. */
static void widget_hmi_sys_set_wnd_text29_click(void)
{
    /* Because each flag is inverted separately, ports that differ stay different: 1 and 0 become 0
       and 1. */
    item_t it[2];
    item_read(&it[0], "hmi_system_set.com4_is_rs232_mem", W8);
    item_read(&it[1], "hmi_system_set.com5_is_rs232_mem", W8);
    item_set(&it[0], inverted(it[0].value));
    item_set(&it[1], inverted(it[1].value));
    write_back(it, 2);
}

static void widget_hmi_sys_set_wnd_ellipse8_click(void)
{
    item_t it;
    item_read(&it, "hmi_system_set.link_timeout_wnd_on", W8);
    item_set(&it, inverted(it.value));
    /* Hidden here because the background timer leaves this window alone while the flag is 0; an
       open window would otherwise stay on screen. Switching the flag on shows nothing until the
       timer finds a link in fault. */
    if (it.value == 0)
        hmi_window_hide("sys_link_timeout_wnd");
    write_back(&it, 1);
}

static void widget_hmi_sys_set_wnd_text6_click(void)
{
    hmi_window_show("sys_set_time_wnd");
}

static void widget_hmi_sys_set_wnd_button90_click(void)
{
    item_t lang;
    item_read(&lang, "system.LanguageID", W32);
    int language = item_language(&lang);
    /* Stays 0 when the language is neither 0 nor 1: no question is asked and the system is not
       shut down. */
    int answer = 0;
    if (language == 0)
        answer = msgbox(ZH_NOTICE, ZH_REBOOT_QUESTION, REBOOT_QUESTION_FLAGS);
    else if (language == 1)
        answer = msgbox("Information", "Are you sure to reboot system?", REBOOT_QUESTION_FLAGS);
    if (answer == ANSWER_YES)
        sys_shutdown(3);
    write_back(&lang, 1);
}

static void widget_hmi_sys_set_wnd_button89_click(void)
{
    touch_adjust();
}

static void widget_hmi_sys_set_wnd_button88_click(void)
{
    prog_upgrade();
}

static void widget_hmi_sys_set_wnd_button66_click(void)
{
    hmi_window_hide("hmi_sys_set_wnd");
}

/* Save Setting: the edited values take effect and are stored. */
static void widget_hmi_sys_set_wnd_button65_click(void)
{
    /* Live value at the even place, its edited _mem partner right after it. The copy loop and the
       width choice below both depend on this order. */
    static const char *const names[12] = {
        "hmi_system_set.brightness",    "hmi_system_set.brightness_mem",
        "hmi_system_set.blankdelaysec", "hmi_system_set.blankdelaysec_mem",
        "hmi_system_set.com2_is_rs232", "hmi_system_set.com2_is_rs232_mem",
        "hmi_system_set.com3_is_rs232", "hmi_system_set.com3_is_rs232_mem",
        "hmi_system_set.com4_is_rs232", "hmi_system_set.com4_is_rs232_mem",
        "hmi_system_set.com5_is_rs232", "hmi_system_set.com5_is_rs232_mem",
    };
    /* Twelve settings and, at place 12, the language for the closing message. */
    item_t it[13];
    for (int i = 0; i < 12; ++i)
        item_read(&it[i], names[i], i == 2 || i == 3 ? W32 : W8);
    item_read(&it[12], "system.LanguageID", W32);
    for (int i = 0; i < 12; i += 2)
        if (it[i + 1].ptr)
            item_set(&it[i], it[i + 1].value);
    /* The database must hold the new live values before sys_save_config runs; stored afterwards,
       they would come too late for that save. */
    write_back(it, 13);
    sys_save_config();
    int language = item_language(&it[12]);
    if (language == 0)
        msgbox(ZH_SYSTEM_SETTING, ZH_SAVE_OK, INFORMATION_FLAGS);
    else if (language == 1)
        msgbox("System Setting", "Save system setting OK!", INFORMATION_FLAGS);
    /* Finds nothing to store, since the first write_back has set each last value to the stored
       one. */
    write_back(it, 13);
}

/* ------------------------------------------------------------------------
 * "hmi_sys_set_wnd": the timer of the background work
 * ---------------------------------------------------------------------- */

/* "sys_link_timeout_wnd" is placed once per process, at the first link in
   fault seen with the display on. */
static int wnd_moved;

#if defined(SYSWINDOWS_PANEL_BUILD)
/* Returns 0 with both numbers filled in, or -1 with neither touched; the caller has to check
   before using them. */
static int fs_stat_default(const char *path, unsigned long long *block_size, unsigned long long *free_blocks)
{
    /* The free block count is in units of f_frsize; f_bsize stands in when a file system reports
       that as 0. */
    struct statvfs st;
    if (statvfs(path, &st) != 0)
        return -1;
    *block_size = st.f_frsize ? st.f_frsize : st.f_bsize;
    *free_blocks = st.f_bfree;   /* the superuser's reserve included */
    return 0;
}

/* The free-space measurement goes through this pointer, so syswindows_set_fs_stat can put another
   source in place of statvfs. */
static syswindows_fs_stat_t fs_stat = fs_stat_default;

/* Free space of path in units of 1024 bytes into the copy; kept as read
   when the statistics cannot be had. Held within 32 bits. */
static void measure_free_space(const char *path, item_t *it)
{
    /* Example: blocks of 4096 bytes with 1000 free give 4096000 bytes, so 4000 is stored. */
    unsigned long long block_size = 0, free_blocks = 0;
    if (fs_stat(path, &block_size, &free_blocks) != 0)
        return;
    unsigned long long kib;
    /* Checks by division whether the product would exceed 64 bits; the test for 0 comes first
       because it guards that division. An overflow takes the largest value and ends at the 32-bit
       limit below. */
    if (free_blocks != 0 && block_size > ~0ull / free_blocks)
        kib = ~0ull;
    else
        kib = block_size * free_blocks / 1024;
    /* Clamped and not cut: item_set alone would keep the low 32 bits, and a very large disk could
       then look nearly full. */
    item_set(it, kib > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)kib);
}
#endif

void syswindows_set_fs_stat(syswindows_fs_stat_t replacement)
{
#if defined(SYSWINDOWS_PANEL_BUILD)
    /* Null brings statvfs back. The replacement stays in force for later timer ticks until it is
       set again. */
    fs_stat = replacement ? replacement : fs_stat_default;
#else
    (void)replacement;
#endif
}

int syswindows_is_panel_build(void)
{
#if defined(SYSWINDOWS_PANEL_BUILD)
    return 1;
#else
    /* Outside the panel build free space is not measured, and the low-space check works with the
       values the database holds. */
    return 0;
#endif
}

/* The message of a link in fault, at most 63 bytes with the NUL. */
static void format_link_message(char *buf, const char *format, const char *link)
{
    /* Built in a local buffer first, so the database text receives a message already cut to whole
       characters. buf must have room for 63 bytes. */
    char message[63];
    snprintf(message, sizeof message, format, link);
    /* snprintf cuts at 62 bytes without regard to characters, so a long link name can leave half a
       GBK pair at the end; gbk_fit drops it. */
    size_t n = gbk_fit(message, sizeof message - 1);
    memcpy(buf, message, n);
    buf[n] = '\0';
}

/* A warning text into the low-space message: at most 63 bytes, the rest of
   them NUL. */
static void set_low_space_text(char *buf, const char *text)
{
    /* Writes exactly 63 bytes whatever the length of the text: 20 bytes of text are followed by 43
       NULs. */
    size_t n = gbk_fit(text, 63);
    memcpy(buf, text, n);
    memset(buf + n, 0, 63 - n);
}

/* Places of the timer's copies, listed in the order they are read. T_COUNT sizes the array, which
   starts uninitialised, so a new entry needs its own item_read before write_back walks over it. */
enum {
    T_TIMER, T_WND1, T_WND2, T_WND3, T_NOW, T_LINK_ON, T_LINK_X, T_LINK_Y, T_LANG, T_LINK_TEXT,
    T_FLASH, T_CF, T_LOW_ON, T_LOW_TEXT, T_COUNT
};

/* One tick runs in a fixed order: gesture, link window, free space, low-space warning, storing.
   The stages share the copies, so the warning judges the space measured in this same tick. Apart
   from wnd_moved, whatever must last until the next tick lives in the database. */
static void widget_hmi_sys_set_wnd_timeshowsyswnd_timer(void)
{
    item_t it[T_COUNT];
    item_read(&it[T_TIMER], "hmi_system_set.show_sys_wnd_timer", W32);
    item_read(&it[T_WND1], "hmi_system_set.show_sys_wnd1", W8);
    item_read(&it[T_WND2], "hmi_system_set.show_sys_wnd2", W8);
    item_read(&it[T_WND3], "hmi_system_set.show_sys_wnd3", W8);
    item_read(&it[T_NOW], "system.CurDateTime", W32);
    item_read(&it[T_LINK_ON], "hmi_system_set.link_timeout_wnd_on", W8);
    item_read(&it[T_LINK_X], "hmi_system_set.link_timeout_wnd_x", W16);
    item_read(&it[T_LINK_Y], "hmi_system_set.link_timeout_wnd_y", W16);
    item_read(&it[T_LANG], "system.LanguageID", W32);
    item_read(&it[T_LINK_TEXT], "hmi_system_set.link_timeout_text", TEXT);
    item_read(&it[T_FLASH], "hmi_system_set.flash_free_disk_space", W32);
    item_read(&it[T_CF], "hmi_system_set.cf_free_disk_space", W32);
    item_read(&it[T_LOW_ON], "hmi_system_set.low_space_wnd_on", W8);
    item_read(&it[T_LOW_TEXT], "hmi_system_set.low_space_text", TEXT);

    /* The gesture: three flags within 10 counts open the settings window. */
    uint32_t now = it[T_NOW].value;
    /* A start time of 0 means that no gesture is running. Started at 100, the gesture is still
       open at 110 and dropped at 111. The unsigned difference survives a wrap of the clock: from
       4294967290 to 4 it is 10. */
    if (it[T_TIMER].value != 0 && (uint32_t)(now - it[T_TIMER].value) > 10) {
        item_set(&it[T_TIMER], 0);
        item_set(&it[T_WND1], 0);
        item_set(&it[T_WND2], 0);
        item_set(&it[T_WND3], 0);
    }
    /* Runs after the expiry test, which has cleared the flags, so a dropped gesture cannot restart
       in the same tick. Only the value 1 counts as a set flag. */
    if (it[T_TIMER].value == 0 && (it[T_WND1].value == 1 || it[T_WND2].value == 1 || it[T_WND3].value == 1))
        item_set(&it[T_TIMER], now);
    /* The flags may come in any order. Clearing them with the start time makes the window open
       once per gesture and not again on each tick. */
    if (it[T_WND1].value == 1 && it[T_WND2].value == 1 && it[T_WND3].value == 1) {
        item_set(&it[T_WND1], 0);
        item_set(&it[T_WND2], 0);
        item_set(&it[T_WND3], 0);
        item_set(&it[T_TIMER], 0);
        /* Stores the cleared flags before the window opens. The numeric items are not written
           again at the end of the tick unless a later stage changes them. */
        write_back(it, T_COUNT);
        hmi_window_show("hmi_sys_set_wnd");
    }

    /* A link in fault. */
    if (it[T_LINK_ON].value != 0) {
        int reason = 0;
        const char *link = io_device_get_timeout_linkname(&reason);
        /* No link in fault: the window goes away by itself once the fault is over, and the message
           text is left as it was. */
        if (!link) {
            hmi_window_hide("sys_link_timeout_wnd");
        } else {
            if (!wnd_moved) {
                /* Read as signed, so a stored 0xFFFF becomes -1, which stands for "no position
                   set"; y can be negative as well. */
                int x = item_signed(&it[T_LINK_X]);
                if (x != -1)
                    hmi_move_window("sys_link_timeout_wnd", x, item_signed(&it[T_LINK_Y]));
                /* Set even when x is -1 and nothing was moved, so a position entered later has no
                   effect until the process restarts. */
                wnd_moved = 1;
            }
            char *text = it[T_LINK_TEXT].ptr;
            int language = item_language(&it[T_LANG]);
            /* Stays null for a reason other than 1 or 2, or for another language. The window is
               still shown then, with the text left from before. */
            const char *format = NULL;
            if (reason == 1)
                format = language == 0 ? ZH_LINK_PORT_NOT_OPEN : language == 1 ? "Link: %s port not open!" : NULL;
            else if (reason == 2)
                format = language == 0 ? ZH_LINK_TIMEOUT : language == 1 ? "Link: %s communication timeout!" : NULL;
            /* Writes straight into the database's own text; the write_back at the end then reports
               it through hmidb_set_data_value. */
            if (format && text)
                format_link_message(text, format, link);
            hmi_window_show("sys_link_timeout_wnd");
        }
    }

#if defined(SYSWINDOWS_PANEL_BUILD)
    /* Free space of internal flash and of the CF card. */
    measure_free_space("/home", &it[T_FLASH]);
    /* If the measurement fails, the copy keeps the value read at the start of the tick, and the
       check below uses that. */
    measure_free_space("/cfcard", &it[T_CF]);
#endif

    /* Low space (the warnings exist in Chinese only). */
    if (it[T_LOW_ON].value != 0) {
        char *text = it[T_LOW_TEXT].ptr;
        /* The values are in units of 1024 bytes, so the limit is 1 MiB: 1024 counts as low, 1025
           does not. A missing item that could not be measured reads as 0 and counts as low. */
        int low_flash = it[T_FLASH].value <= 1024;
        int low_cf = it[T_CF].value <= 1024;
        if (low_flash && text)
            set_low_space_text(text, ZH_LOW_FLASH);
        /* Both warnings share one text, so when both are low the CF card's replaces the flash's. */
        if (low_cf && text)
            set_low_space_text(text, ZH_LOW_CF);
        /* Shown or hidden on each tick while the flag is on; with the flag at 0 this window is
           left as it is. */
        if (low_flash || low_cf)
            hmi_window_show("sys_low_space_wnd");
        else
            hmi_window_hide("sys_low_space_wnd");
    }

    /* Stores what the stages changed, and both text items in any case. */
    write_back(it, T_COUNT);
}

/* ------------------------------------------------------------------------
 * Dynamic properties
 * ---------------------------------------------------------------------- */

static int language_text(void *value, int size, void **cache, const char *zh, const char *en)
{
    /* cache belongs to the calling widget function and is passed on for the same item name on each
       call; sharing one slot between different names would mix up their look-ups. */
    const void *lang = hmidb_get_data_value_by_ptr("system.LanguageID", cache);
    if (!value || !lang)
        return 0;
    int32_t language;
    memcpy(&language, lang, sizeof language);
    const char *text = language == 0 ? zh : language == 1 ? en : NULL;
    /* For another language the property keeps the text it shows, and the 0 reports no change. */
    return text ? set_text(value, size, text) : 0;
}

static int u8_text(void *value, void **cache, const char *name)
{
    const uint8_t *v = hmidb_get_data_value_by_ptr(name, cache);
    /* The number goes through set_text, so the property is written just when its digits change. 16
       is the size of the property buffer and has to match it. */
    return value && v ? set_text(value, 16, long2str(*v)) : 0;
}

static int u16_text(void *value, void **cache, const char *name)
{
    const void *v = hmidb_get_data_value_by_ptr(name, cache);
    if (!value || !v)
        return 0;
    uint16_t n;
    /* Copies two bytes instead of reading through a cast pointer, so the item need not be aligned.
       Used for the year, which does not fit in one byte. */
    memcpy(&n, v, sizeof n);
    return set_text(value, 16, long2str(n));
}

static int item_text(void *value, int size, void **cache, const char *name)
{
    const char *v = hmidb_get_data_value_by_ptr(name, cache);
    /* A text longer than the property is cut at a character boundary by set_text, so size must be
       the buffer's real size. */
    return value && v ? set_text(value, size, v) : 0;
}

/* The colour chosen by an item: on when it is non-zero (or equals the
   wanted value), else off. */
static int flag_color(void *value, void **cache, const char *name, int width, uint32_t on, uint32_t off)
{
    const void *v = hmidb_get_data_value_by_ptr(name, cache);
    if (!value || !v)
        return 0;
    /* Zeroed first because fewer than four bytes may be copied in. The flag is tested just for
       zero, so it does not matter which end of the word they land in. width must not exceed 4. */
    uint32_t flag = 0;
    memcpy(&flag, v, (size_t)width);
    return set_color(value, flag != 0 ? on : off);
}

static int language_color(void *value, void **cache, int32_t wanted)
{
    /* Follows the default language, not the one in use, so the mark shows what set_language stored
       as the default. */
    const void *v = hmidb_get_data_value_by_ptr("hmi_system_set.DefaultLanguageID", cache);
    if (!value || !v)
        return 0;
    int32_t language;
    memcpy(&language, v, sizeof language);
    return set_color(value, language == wanted ? RED : BLACK);
}

/* Each use makes a function with its own static cache, which lasts between calls. size is the
   property's buffer size, NUL included. */
#define LANG_TEXT(entry, size, zh, en)                                                                              \
    static int widget_set_##entry(void *value)                                                                      \
    {                                                                                                               \
        static void *cache;                                                                                         \
        return language_text(value, size, &cache, zh, en);                                                         \
    }

/* The numeric inputs without a special prompt share this text; the macro still gives each one its
   own function and cache. */
#define PROMPT(entry) LANG_TEXT(entry, 32, ZH_PLEASE_INPUT, "Please Input")

/* reader has to match the item's width: u8_text for one byte, u16_text for two. A wrong choice
   still compiles but reads the wrong number of bytes. */
#define VALUE_TEXT(entry, reader, name)                                                                             \
    static int widget_set_##entry(void *value)                                                                      \
    {                                                                                                               \
        static void *cache;                                                                                         \
        return reader(value, &cache, name);                                                                         \
    }

/* The item's characters are shown as stored, whatever the language. */
#define ITEM_TEXT(entry, size, name)                                                                                \
    static int widget_set_##entry(void *value)                                                                      \
    {                                                                                                               \
        static void *cache;                                                                                         \
        return item_text(value, size, &cache, name);                                                                \
    }

/* The width is fixed at W8, so the macro suits one-byte flags; a wider item would be judged by its
   first byte in memory. */
#define FLAG_COLOR(entry, name, on, off)                                                                            \
    static int widget_set_##entry(void *value)                                                                      \
    {                                                                                                               \
        static void *cache;                                                                                         \
        return flag_color(value, &cache, name, W8, on, off);                                                        \
    }

/* The entry name is window, widget and property joined by underscores, as the look-up builds it.
   Sizes can be tight: "Set System Time" has 15 characters and just fills 16 bytes with its NUL, so
   a longer text there would be cut. */
LANG_TEXT(sys_set_time_wnd_button9_caption, 16, ZH_CANCEL, "Cancel")
LANG_TEXT(sys_set_time_wnd_button8_caption, 16, ZH_OK, "Ok")
LANG_TEXT(sys_set_time_wnd_text6_text, 16, ZH_SET_SYSTEM_TIME, "Set System Time")
LANG_TEXT(sys_set_time_wnd_text26_text, 32, ZH_NEW_SYSTEM_TIME, "New System Time:")
LANG_TEXT(hmi_sys_set_wnd_text70_text, 16, ZH_SYSTEM_SETTING_TITLE, "System Setting")
LANG_TEXT(hmi_sys_set_wnd_text68_text, 16, ZH_DISPLAY_SETTING, "Display Setting")
LANG_TEXT(hmi_sys_set_wnd_text74_text, 16, ZH_BRIGHTNESS, "Brightness:")
LANG_TEXT(hmi_sys_set_wnd_numinput24_prompt, 32, ZH_INPUT_BRIGHTNESS, "Please input brightness")
LANG_TEXT(hmi_sys_set_wnd_text75_text, 32, ZH_SCREEN_SAVER, "Screen Saver Timeout:")
LANG_TEXT(hmi_sys_set_wnd_numinput17_prompt, 32, ZH_INPUT_TIMEOUT, "Please input timeout(second)")
LANG_TEXT(hmi_sys_set_wnd_text18_text, 32, ZH_SECOND_NO_TIMEOUT, "Second(0-No Timeout)")
LANG_TEXT(hmi_sys_set_wnd_text2_text, 16, ZH_TIME_SETTING, "Time Setting:")
LANG_TEXT(hmi_sys_set_wnd_text7_text, 32, ZH_DISPLAY_TIMEOUT_WINDOW, "Display Timeout window")
LANG_TEXT(hmi_sys_set_wnd_text34_text, 32, ZH_DEFAULT_LANGUAGE, "Default language:")
LANG_TEXT(hmi_sys_set_wnd_text76_text, 32, ZH_SERIAL_SETTING, "Serial Port Setting")
LANG_TEXT(hmi_sys_set_wnd_text79_text, 16, ZH_COM2, "COM2")
LANG_TEXT(hmi_sys_set_wnd_text80_text, 16, ZH_COM3, "COM3:")
LANG_TEXT(hmi_sys_set_wnd_text17_text, 16, ZH_COM45, "COM4/5:")
LANG_TEXT(hmi_sys_set_wnd_text3_text, 32, ZH_ETHERNET1, "Ethernet1 Setting")
LANG_TEXT(hmi_sys_set_wnd_text1_text, 32, ZH_ETHERNET2, "Ethernet2 Setting")
LANG_TEXT(hmi_sys_set_wnd_text5_text, 16, ZH_IP_ADDRESS, "IP Address:")
LANG_TEXT(hmi_sys_set_wnd_text4_text, 16, ZH_IP_ADDRESS, "IP Address:")
LANG_TEXT(hmi_sys_set_wnd_text25_text, 16, ZH_NETMASK, "Netmask:")
LANG_TEXT(hmi_sys_set_wnd_text24_text, 16, ZH_NETMASK, "Netmask:")
LANG_TEXT(hmi_sys_set_wnd_text26_text, 16, ZH_ROUTE, "Route:")
LANG_TEXT(hmi_sys_set_wnd_text28_text, 16, ZH_ROUTE, "Route:")
LANG_TEXT(hmi_sys_set_wnd_text8_text, 16, ZH_MAC_ADDRESS, "MAC addr:")
LANG_TEXT(hmi_sys_set_wnd_text13_text, 16, ZH_MAC_ADDRESS, "MAC addr:")
LANG_TEXT(hmi_sys_set_wnd_button90_caption, 32, ZH_REBOOT, "Reboot")
LANG_TEXT(hmi_sys_set_wnd_button89_caption, 32, ZH_TOUCH_ADJUST, "Touch Adjust")
LANG_TEXT(hmi_sys_set_wnd_button88_caption, 32, ZH_UPDATE_USB, "Update(USB)")
LANG_TEXT(hmi_sys_set_wnd_button65_caption, 32, ZH_SAVE_SETTING, "Save Setting")
LANG_TEXT(hmi_sys_set_wnd_button66_caption, 32, ZH_EXIT, "Exit")
PROMPT(hmi_sys_set_wnd_numinput1_prompt)
PROMPT(hmi_sys_set_wnd_numinput3_prompt)
PROMPT(hmi_sys_set_wnd_numinput4_prompt)
PROMPT(hmi_sys_set_wnd_numinput5_prompt)
PROMPT(hmi_sys_set_wnd_numinput6_prompt)
PROMPT(hmi_sys_set_wnd_numinput7_prompt)
PROMPT(hmi_sys_set_wnd_numinput8_prompt)
PROMPT(hmi_sys_set_wnd_numinput9_prompt)
PROMPT(hmi_sys_set_wnd_numinput10_prompt)
PROMPT(hmi_sys_set_wnd_numinput11_prompt)
PROMPT(hmi_sys_set_wnd_numinput12_prompt)
PROMPT(hmi_sys_set_wnd_numinput13_prompt)
PROMPT(hmi_sys_set_wnd_numinput71_prompt)
PROMPT(hmi_sys_set_wnd_numinput72_prompt)
PROMPT(hmi_sys_set_wnd_numinput73_prompt)
PROMPT(hmi_sys_set_wnd_numinput74_prompt)
PROMPT(hmi_sys_set_wnd_numinput75_prompt)
PROMPT(hmi_sys_set_wnd_numinput76_prompt)
PROMPT(hmi_sys_set_wnd_numinput77_prompt)
PROMPT(hmi_sys_set_wnd_numinput78_prompt)
PROMPT(hmi_sys_set_wnd_numinput79_prompt)
PROMPT(hmi_sys_set_wnd_numinput80_prompt)
PROMPT(hmi_sys_set_wnd_numinput81_prompt)
PROMPT(hmi_sys_set_wnd_numinput82_prompt)

VALUE_TEXT(sys_set_time_wnd_text35_text, u8_text, "hmi_system_set.Second_set")
VALUE_TEXT(sys_set_time_wnd_text34_text, u8_text, "hmi_system_set.Minute_set")
VALUE_TEXT(sys_set_time_wnd_text33_text, u8_text, "hmi_system_set.Hour_set")
VALUE_TEXT(sys_set_time_wnd_text31_text, u8_text, "hmi_system_set.Day_set")
VALUE_TEXT(sys_set_time_wnd_text30_text, u8_text, "hmi_system_set.Month_set")
VALUE_TEXT(sys_set_time_wnd_text27_text, u16_text, "hmi_system_set.Year_set")
ITEM_TEXT(hmi_sys_set_wnd_text11_text, 32, "hmi_system_set.eth0_mac")
ITEM_TEXT(hmi_sys_set_wnd_text12_text, 16, "hmi_system_set.eth1_mac")
ITEM_TEXT(sys_link_timeout_wnd_text3_text, 64, "hmi_system_set.link_timeout_text")
ITEM_TEXT(sys_low_space_wnd_text1_text, 64, "hmi_system_set.low_space_text")

static int widget_set_hmi_sys_set_wnd_text6_text(void *value)
{
    /* Asked again and again, this shows a running clock: set_text reports a change whenever the
       formatted date and time differ from what is displayed. */
    static void *cache;
    const void *v = hmidb_get_data_value_by_ptr("system.CurDateTime", &cache);
    if (!value || !v)
        return 0;
    uint32_t now;
    memcpy(&now, v, sizeof now);
    return set_text(value, 64, datetime2str(now));
}

static int widget_set_hmi_sys_set_wnd_text33_color(void *value)
{
    static void *cache;
    /* 1 is the value that a click on this same text stores, so the chosen language turns red and
       the other one black. */
    return language_color(value, &cache, 1);
}

static int widget_set_hmi_sys_set_wnd_text32_color(void *value)
{
    static void *cache;
    return language_color(value, &cache, 0);
}

/* For the ports, two circles read one flag with swapped colours, so one of the pair is red and the
   other white. COM4 and COM5 share a pair that follows the COM4 flag. */
FLAG_COLOR(hmi_sys_set_wnd_ellipse8_fillcolor, "hmi_system_set.link_timeout_wnd_on", RED, WHITE)
FLAG_COLOR(hmi_sys_set_wnd_ellipse14_fillcolor, "hmi_system_set.com2_is_rs232_mem", RED, WHITE)
FLAG_COLOR(hmi_sys_set_wnd_ellipse93_fillcolor, "hmi_system_set.com2_is_rs232_mem", WHITE, RED)
FLAG_COLOR(hmi_sys_set_wnd_ellipse22_fillcolor, "hmi_system_set.com3_is_rs232_mem", RED, WHITE)
FLAG_COLOR(hmi_sys_set_wnd_ellipse19_fillcolor, "hmi_system_set.com3_is_rs232_mem", WHITE, RED)
FLAG_COLOR(hmi_sys_set_wnd_ellipse18_fillcolor, "hmi_system_set.com4_is_rs232_mem", RED, WHITE)
FLAG_COLOR(hmi_sys_set_wnd_ellipse23_fillcolor, "hmi_system_set.com4_is_rs232_mem", WHITE, RED)

/* ------------------------------------------------------------------------
 * The tables
 * ---------------------------------------------------------------------- */

#define EVENT(entry) {#entry, (hmi_func_t)widget_##entry}
#define PROP(entry) {#entry, (hmi_func_t)widget_set_##entry}

const hmi_func_entry_t event_funcs[] = {
    EVENT(sys_set_time_wnd_button9_click),
    EVENT(sys_set_time_wnd_button8_click),
    EVENT(sys_set_time_wnd_text35_click),
    EVENT(sys_set_time_wnd_text34_click),
    EVENT(sys_set_time_wnd_text33_click),
    EVENT(sys_set_time_wnd_text31_click),
    EVENT(sys_set_time_wnd_text30_click),
    EVENT(sys_set_time_wnd_text27_click),
    EVENT(sys_set_time_wnd_window_open),
    EVENT(hmi_sys_set_wnd_text33_click),
    EVENT(hmi_sys_set_wnd_text32_click),
    {"hmi_sys_set_wnd_text29_click", (hmi_func_t)widget_hmi_sys_set_wnd_text29_click},
    {"hmi_sys_set_wnd_ellipse23_click", (hmi_func_t)widget_hmi_sys_set_wnd_text29_click},
    {"hmi_sys_set_wnd_text22_click", (hmi_func_t)widget_hmi_sys_set_wnd_text29_click},
    {"hmi_sys_set_wnd_ellipse18_click", (hmi_func_t)widget_hmi_sys_set_wnd_text29_click},
    EVENT(hmi_sys_set_wnd_ellipse8_click),
    EVENT(hmi_sys_set_wnd_text6_click),
    EVENT(hmi_sys_set_wnd_timeshowsyswnd_timer),
    {"hmi_sys_set_wnd_text23_click", (hmi_func_t)widget_hmi_sys_set_wnd_text23_click},
    {"hmi_sys_set_wnd_ellipse22_click", (hmi_func_t)widget_hmi_sys_set_wnd_text23_click},
    {"hmi_sys_set_wnd_text21_click", (hmi_func_t)widget_hmi_sys_set_wnd_text23_click},
    {"hmi_sys_set_wnd_ellipse19_click", (hmi_func_t)widget_hmi_sys_set_wnd_text23_click},
    {"hmi_sys_set_wnd_text16_click", (hmi_func_t)widget_hmi_sys_set_wnd_text16_click},
    {"hmi_sys_set_wnd_ellipse14_click", (hmi_func_t)widget_hmi_sys_set_wnd_text16_click},
    {"hmi_sys_set_wnd_text94_click", (hmi_func_t)widget_hmi_sys_set_wnd_text16_click},
    {"hmi_sys_set_wnd_ellipse93_click", (hmi_func_t)widget_hmi_sys_set_wnd_text16_click},
    EVENT(hmi_sys_set_wnd_button90_click),
    EVENT(hmi_sys_set_wnd_button89_click),
    EVENT(hmi_sys_set_wnd_button88_click),
    EVENT(hmi_sys_set_wnd_button66_click),
    EVENT(hmi_sys_set_wnd_button65_click),
    {NULL, NULL},
};

/* PROP makes both the key and the function name from one entry, so the two cannot drift apart. The
   null entry must stay last, since the look-up stops there. The cast hides the real type: these
   functions take a value pointer and return int, event functions take nothing, so a caller must
   convert back before calling. */
const hmi_func_entry_t prop_funcs[] = {
    PROP(sys_set_time_wnd_button9_caption),
    PROP(sys_set_time_wnd_button8_caption),
    PROP(sys_set_time_wnd_text6_text),
    PROP(sys_set_time_wnd_text35_text),
    PROP(sys_set_time_wnd_text34_text),
    PROP(sys_set_time_wnd_text33_text),
    PROP(sys_set_time_wnd_text31_text),
    PROP(sys_set_time_wnd_text30_text),
    PROP(sys_set_time_wnd_text27_text),
    PROP(sys_set_time_wnd_text26_text),
    PROP(sys_link_timeout_wnd_text3_text),
    PROP(sys_low_space_wnd_text1_text),
    PROP(hmi_sys_set_wnd_text34_text),
    PROP(hmi_sys_set_wnd_text33_color),
    PROP(hmi_sys_set_wnd_text32_color),
    PROP(hmi_sys_set_wnd_ellipse23_fillcolor),
    PROP(hmi_sys_set_wnd_ellipse18_fillcolor),
    PROP(hmi_sys_set_wnd_text17_text),
    PROP(hmi_sys_set_wnd_text13_text),
    PROP(hmi_sys_set_wnd_text12_text),
    PROP(hmi_sys_set_wnd_text11_text),
    PROP(hmi_sys_set_wnd_text8_text),
    PROP(hmi_sys_set_wnd_ellipse8_fillcolor),
    PROP(hmi_sys_set_wnd_text7_text),
    PROP(hmi_sys_set_wnd_text6_text),
    PROP(hmi_sys_set_wnd_text2_text),
    PROP(hmi_sys_set_wnd_numinput82_prompt),
    PROP(hmi_sys_set_wnd_numinput81_prompt),
    PROP(hmi_sys_set_wnd_numinput80_prompt),
    PROP(hmi_sys_set_wnd_numinput79_prompt),
    PROP(hmi_sys_set_wnd_numinput78_prompt),
    PROP(hmi_sys_set_wnd_numinput77_prompt),
    PROP(hmi_sys_set_wnd_numinput76_prompt),
    PROP(hmi_sys_set_wnd_numinput75_prompt),
    PROP(hmi_sys_set_wnd_numinput74_prompt),
    PROP(hmi_sys_set_wnd_numinput73_prompt),
    PROP(hmi_sys_set_wnd_numinput72_prompt),
    PROP(hmi_sys_set_wnd_numinput71_prompt),
    PROP(hmi_sys_set_wnd_text28_text),
    PROP(hmi_sys_set_wnd_text24_text),
    PROP(hmi_sys_set_wnd_text4_text),
    PROP(hmi_sys_set_wnd_text1_text),
    PROP(hmi_sys_set_wnd_numinput24_prompt),
    PROP(hmi_sys_set_wnd_ellipse22_fillcolor),
    PROP(hmi_sys_set_wnd_ellipse19_fillcolor),
    PROP(hmi_sys_set_wnd_text18_text),
    PROP(hmi_sys_set_wnd_numinput17_prompt),
    PROP(hmi_sys_set_wnd_ellipse14_fillcolor),
    PROP(hmi_sys_set_wnd_numinput13_prompt),
    PROP(hmi_sys_set_wnd_numinput12_prompt),
    PROP(hmi_sys_set_wnd_numinput11_prompt),
    PROP(hmi_sys_set_wnd_numinput10_prompt),
    PROP(hmi_sys_set_wnd_numinput9_prompt),
    PROP(hmi_sys_set_wnd_numinput8_prompt),
    PROP(hmi_sys_set_wnd_numinput7_prompt),
    PROP(hmi_sys_set_wnd_numinput6_prompt),
    PROP(hmi_sys_set_wnd_numinput5_prompt),
    PROP(hmi_sys_set_wnd_numinput4_prompt),
    PROP(hmi_sys_set_wnd_numinput3_prompt),
    PROP(hmi_sys_set_wnd_numinput1_prompt),
    PROP(hmi_sys_set_wnd_ellipse93_fillcolor),
    PROP(hmi_sys_set_wnd_button90_caption),
    PROP(hmi_sys_set_wnd_button89_caption),
    PROP(hmi_sys_set_wnd_button88_caption),
    PROP(hmi_sys_set_wnd_text80_text),
    PROP(hmi_sys_set_wnd_text79_text),
    PROP(hmi_sys_set_wnd_text76_text),
    PROP(hmi_sys_set_wnd_text75_text),
    PROP(hmi_sys_set_wnd_text74_text),
    PROP(hmi_sys_set_wnd_text70_text),
    PROP(hmi_sys_set_wnd_text68_text),
    PROP(hmi_sys_set_wnd_button66_caption),
    PROP(hmi_sys_set_wnd_button65_caption),
    PROP(hmi_sys_set_wnd_text26_text),
    PROP(hmi_sys_set_wnd_text25_text),
    PROP(hmi_sys_set_wnd_text5_text),
    PROP(hmi_sys_set_wnd_text3_text),
    {NULL, NULL},
};
