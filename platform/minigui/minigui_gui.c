/*
 * minigui_gui.c - the stand-in's windows and edit control, messages,
 * message boxes, memory drawing contexts, text output and the logs.
 */
#include "minigui_gui.h"

#include "uicore.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MEMDC_SIDE_MAX 8192

/* An edit window: the common record, then what only this library keeps. */
typedef struct window {
    /* Must stay the first member: find turns the uicore_window_t pointer it gets into a window_t
       pointer, which works only while both begin at the same address. */
    uicore_window_t base;
    char class_name[16];
    int ncpaints;
} window_t;

/* A context's handle is the address of its record. The list owns the records and their pixels
   until DeleteMemDC or minigui_gui_reset frees them. */
typedef struct memdc {
    struct memdc *next;
    int w, h;
    gal_pixel *pixels;
} memdc_t;

static uicore_t g_ui;
static memdc_t *g_memdcs;
/* How many of the next CreateCompatibleDCEx calls are still to fail, set by minigui_fail_memdc. */
static int g_memdc_failures;
static int g_pings;

/* ---- logs ------------------------------------------------------------ */

#define log_line(...) uicore_log(&g_ui, __VA_ARGS__)

/* text (at most len bytes, len < 0: to the NUL) in double quotes, bytes
 * outside 0x20-0x7E and '"', '\' as \xNN. */
static void quote(char *out, size_t size, const char *text, int len)
{
    size_t n = 0;
    if (size == 0)
        return;
    out[n++] = '"';
    /* The 6 bytes kept free are an escape of four, the closing quote and the NUL. A text that is
       too long is cut between characters and still gets its closing quote. */
    for (int i = 0; text && (len < 0 ? text[i] != '\0' : i < len) && n + 6 < size; ++i) {
        const unsigned char c = (unsigned char)text[i];
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            n += (size_t)snprintf(out + n, size - n, "\\x%02X", c);
        else
            out[n++] = (char)c;
    }
    if (n + 1 < size)
        out[n++] = '"';
    out[n] = '\0';
}

void minigui_log_clear(void)
{
    uicore_log_clear(&g_ui);
}

int minigui_log_count(void)
{
    return uicore_log_count(&g_ui);
}

int minigui_log_get(int i, char *buf, size_t size)
{
    return uicore_log_get(&g_ui, i, buf, size);
}

static void record_message(HWND hwnd, int message, WPARAM wparam, LPARAM lparam, int posted)
{
    /* Both ways of sending record the message before looking for the window, so messages to
       handles that are no window here can be read back too. */
    uicore_record(&g_ui, hwnd, (unsigned)message, wparam, lparam, posted);
}

int minigui_message_count(void)
{
    return g_ui.message_count;
}

int minigui_message_get(int i, minigui_message_t *out)
{
    const uicore_message_t *m = uicore_message(&g_ui, i);
    if (!m || !out)
        return 0;
    out->hwnd = m->hwnd;
    out->message = (int)m->message;
    out->wparam = m->wparam;
    out->lparam = m->lparam;
    out->posted = m->posted;
    return 1;
}

/* ---- windows --------------------------------------------------------- */

static window_t *find(HWND hwnd)
{
    return (window_t *)uicore_find(&g_ui, hwnd);
}

HWND CreateWindowEx(const char *class_name, const char *caption, DWORD style, DWORD ex_style, int id, int x,
                    int y, int w, int h, HWND parent, DWORD add_data)
{
    (void)add_data;
    /* The edit control is the one class known here; another name gives 0 and creates nothing. */
    if (!class_name || strcmp(class_name, "sledit") != 0)
        return 0;
    const uicore_place_t place = {style, ex_style, x, y, w, h, parent, id};
    /* The size passed is that of the larger record, so there is room for the members after base. */
    window_t *win = uicore_window_add(&g_ui, sizeof *win, &place, caption);
    if (!win)
        return 0;
    snprintf(win->class_name, sizeof win->class_name, "%s", class_name);
    return (HWND)win;
}

BOOL DestroyWindow(HWND hwnd)
{
    return uicore_window_destroy(&g_ui, hwnd) ? TRUE : FALSE;
}

/* Bytes of the character before offset i: two for a GB2312 character (both
 * bytes 0xA1 or above), one otherwise. */
static int char_before(const uicore_window_t *w, int i)
{
    /* At the start of the text the result is 0, so moving or deleting by it needs no test of the
       caret at the calling place. */
    if (i >= 2 && (unsigned char)w->text[i - 1] >= 0xA1 && (unsigned char)w->text[i - 2] >= 0xA1)
        return 2;
    return i >= 1 ? 1 : 0;
}

static int char_at(const uicore_window_t *w, int i)
{
    /* The counterpart for the character after the caret; 0 at the end of the text, which
       edit_delete takes as nothing to do. */
    if (i + 1 < w->length && (unsigned char)w->text[i] >= 0xA1 && (unsigned char)w->text[i + 1] >= 0xA1)
        return 2;
    return i < w->length ? 1 : 0;
}

/* Leaves the caret alone, so the caller must move it when text before it goes. at + n may not pass
   the length; char_before and char_at see to that. */
static void edit_delete(uicore_window_t *w, int at, int n)
{
    if (n <= 0)
        return;
    /* The ranges overlap, hence memmove, and the extra byte carries the NUL along. With length 5,
       at = 1 and n = 2, three bytes move: two characters and the NUL. */
    memmove(w->text + at, w->text + at + n, (size_t)(w->length - at - n) + 1);
    w->length -= n;
}

static int edit_procedure(window_t *win, int message, WPARAM wparam, LPARAM lparam)
{
    (void)lparam;
    uicore_window_t *w = &win->base;
    switch (message) {
    case MSG_CHAR: {
        /* A two-byte character arrives in one message, its first byte in the low eight bits of
           wparam and its second in the next eight. A second byte of 0 means a single-byte
           character. */
        const char bytes[2] = {(char)(wparam & 0xFF), (char)((wparam >> 8) & 0xFF)};
        if (bytes[1] != 0)
            uicore_insert(w, bytes, 2);
        else if ((unsigned char)bytes[0] >= 0x20 && (unsigned char)bytes[0] != 0x7F)
            uicore_insert(w, bytes, 1);
        return 0;
    }
    case MSG_KEYDOWN:
        switch ((int)wparam) {
        case SCANCODE_BACKSPACE: {
            const int n = char_before(w, w->caret);
            /* The caret steps back first, because the bytes to remove then begin at the caret. A
               two-byte character goes as a whole. */
            w->caret -= n;
            edit_delete(w, w->caret, n);
            break;
        }
        case SCANCODE_REMOVE:
            /* Removes the character after the caret, which therefore stays where it is. */
            edit_delete(w, w->caret, char_at(w, w->caret));
            break;
        case SCANCODE_CURSORBLOCKLEFT:
            w->caret -= char_before(w, w->caret);
            break;
        case SCANCODE_CURSORBLOCKRIGHT:
            w->caret += char_at(w, w->caret);
            break;
        case SCANCODE_HOME:
            w->caret = 0;
            break;
        case SCANCODE_END:
            w->caret = w->length;
            break;
        default:
            break;
        }
        return 0;
    case MSG_SETFOCUS:
        /* Only the handle is noted; the window that had the focus before gets no message. */
        g_ui.focus = (HWND)win;
        return 0;
    case EM_SETPASSWORDCHAR:
        w->password_char = (int)(wparam & 0xFF);
        return 0;
    case MSG_NCPAINT:
        ++win->ncpaints;
        return 0;
    default:
        return 0;
    }
}

int SendMessage(HWND hwnd, int message, WPARAM wparam, LPARAM lparam)
{
    record_message(hwnd, message, wparam, lparam, 0);
    window_t *w = find(hwnd);
    return w ? edit_procedure(w, message, wparam, lparam) : 0;
}

/* There is no queue: the message is handled before the call returns, as with SendMessage. The
   differences are the posted mark in the record and the result, which tells whether the window
   exists. */
BOOL PostMessage(HWND hwnd, int message, WPARAM wparam, LPARAM lparam)
{
    record_message(hwnd, message, wparam, lparam, 1);
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    edit_procedure(w, message, wparam, lparam);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int how)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    /* Every value other than SW_HIDE shows the window. */
    if (how == SW_HIDE)
        w->base.style &= ~(DWORD)WS_VISIBLE;
    else
        w->base.style |= WS_VISIBLE;
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    return uicore_is_visible(&g_ui, hwnd, WS_VISIBLE) ? TRUE : FALSE;
}

void minigui_set_foreign_visible(HWND hwnd, BOOL shown)
{
    uicore_set_foreign_visible(&g_ui, hwnd, shown);
}

BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase)
{
    (void)rect;
    if (!find(hwnd))
        return FALSE;
    /* Nothing is repainted. The call leaves a line in the log, and the rectangle is not part of
       it. */
    log_line("InvalidateRect(%d)", erase ? 1 : 0);
    return TRUE;
}

DWORD GetWindowStyle(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.style : 0;
}

BOOL IncludeWindowStyle(HWND hwnd, DWORD style)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    w->base.style |= style;
    return TRUE;
}

BOOL ExcludeWindowStyle(HWND hwnd, DWORD style)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    w->base.style &= ~style;
    return TRUE;
}

/* The font is only a pointer kept for the caller, neither used nor freed here. Null comes back
   both for an unknown window and for one that had no font. */
void *SetWindowFont(HWND hwnd, void *font)
{
    window_t *w = find(hwnd);
    if (!w)
        return NULL;
    void *old = w->base.font;
    w->base.font = font;
    return old;
}

int GetWindowText(HWND hwnd, char *buffer, int max)
{
    return uicore_get_text(&g_ui, hwnd, buffer, max);
}

int GetWindowTextLength(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.length : 0;
}

BOOL SetWindowText(HWND hwnd, const char *text)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    uicore_set_text(&w->base, text, 1);
    return TRUE;
}

/* Does not wait for a user: the call is logged and the answer is taken at once through
   uicore_answer_pop, which minigui_msgbox_push supplies. Long texts are shortened in the log, and
   the owner appears only as "edit" or "other". */
int MessageBox(HWND owner, const char *text, const char *caption, DWORD style)
{
    char t[512], c[256];
    quote(t, sizeof t, text, -1);
    quote(c, sizeof c, caption, -1);
    log_line("MessageBox(%s,%s,0x%X,%s)", t, c, (unsigned)style, find(owner) ? "edit" : "other");
    return uicore_answer_pop(&g_ui, IDOK);
}

void minigui_msgbox_push(int answer)
{
    uicore_answer_push(&g_ui, answer);
}

void Ping(void)
{
    ++g_pings;
}

int minigui_ping_count(void)
{
    return g_pings;
}

/* ---- drawing ---------------------------------------------------------- */

static memdc_t *find_memdc(HDC hdc)
{
    /* The handle is compared with the list and not followed as a pointer, so a screen context or
       one already deleted is simply not found. */
    for (memdc_t *m = g_memdcs; m; m = m->next)
        if ((HDC)m == hdc)
            return m;
    return NULL;
}

static const char *dc_name(HDC hdc)
{
    /* Any handle not in the list counts as the screen, including 0 and a deleted memory context. */
    return find_memdc(hdc) ? "mem" : "screen";
}

HDC CreateCompatibleDCEx(HDC hdc, int w, int h)
{
    (void)hdc;
    /* Tested before the size, so a call with a bad size also uses up one of the ordered failures.
       All failures log the same line, ending in "=0". */
    if (g_memdc_failures > 0) {
        --g_memdc_failures;
        log_line("CreateCompatibleDCEx(%d,%d)=0", w, h);
        return 0;
    }
    /* With both sides at most 8192 the pixels take no more than 256 MiB. */
    if (w <= 0 || h <= 0 || w > MEMDC_SIDE_MAX || h > MEMDC_SIDE_MAX) {
        log_line("CreateCompatibleDCEx(%d,%d)=0", w, h);
        return 0;
    }
    memdc_t *m = calloc(1, sizeof *m);
    if (m)
        m->pixels = calloc((size_t)w * (size_t)h, sizeof *m->pixels);
    /* Reached with m null or with m set but no pixels; freeing m is enough in both cases. The
       record joins the list only after both allocations succeeded. */
    if (!m || !m->pixels) {
        free(m);
        log_line("CreateCompatibleDCEx(%d,%d)=0", w, h);
        return 0;
    }
    m->w = w;
    m->h = h;
    m->next = g_memdcs;
    g_memdcs = m;
    log_line("CreateCompatibleDCEx(%d,%d)", w, h);
    return (HDC)m;
}

void DeleteMemDC(HDC hdc)
{
    /* p points at the link that leads to the record, so the first one is unlinked just like the
       others. An unknown handle changes nothing and is not logged. */
    for (memdc_t **p = &g_memdcs; *p; p = &(*p)->next) {
        if ((HDC)*p == hdc) {
            memdc_t *m = *p;
            *p = m->next;
            free(m->pixels);
            free(m);
            log_line("DeleteMemDC()");
            return;
        }
    }
}

int minigui_memdc_count(void)
{
    int n = 0;
    for (memdc_t *m = g_memdcs; m; m = m->next)
        ++n;
    return n;
}

void minigui_fail_memdc(int n)
{
    g_memdc_failures = n > 0 ? n : 0;
}

void BitBlt(HDC src, int sx, int sy, int sw, int sh, HDC dst, int dx, int dy, DWORD rop)
{
    /* No pixels are copied; the log line with both contexts and all positions is the whole effect. */
    log_line("BitBlt(%s,%d,%d,%d,%d,%s,%d,%d,%u)", dc_name(src), sx, sy, sw, sh, dc_name(dst), dx, dy,
             (unsigned)rop);
}

int TextOutLen(HDC hdc, int x, int y, const char *text, int len)
{
    (void)hdc;
    char q[900];
    quote(q, sizeof q, text, len);
    log_line("TextOutLen(%d,%d,%s)", x, y, q);
    int n = 0;
    while (text && (len < 0 ? text[n] != '\0' : n < len))
        ++n;
    /* Each byte counts 8 pixels, so a two-byte character comes to 16, the width GetSysCCharWidth
       gives. The width covers the full text even where the logged copy was cut; null gives 0. */
    return n * GetSysCharWidth();
}

void DisabledTextOut(HDC hdc, int x, int y, const char *text)
{
    (void)hdc;
    char q[900];
    quote(q, sizeof q, text, -1);
    log_line("DisabledTextOut(%d,%d,%s)", x, y, q);
}

BOOL FillBoxWithBitmapPart(HDC hdc, int x, int y, int w, int h, int bw, int bh, const BITMAP *bmp, int xo,
                           int yo)
{
    (void)hdc;
    /* A bitmap without pixels is refused before the log line, so the log holds only calls that
       succeeded. */
    if (!bmp || !bmp->bmBits)
        return FALSE;
    log_line("FillBoxWithBitmapPart(%d,%d,%d,%d,%d,%d,%d,%d)", x, y, w, h, bw, bh, xo, yo);
    return TRUE;
}

int GetSysCCharWidth(void)
{
    return 16;
}

int GetSysCharWidth(void)
{
    return 8;
}

int GetSysCharHeight(void)
{
    return 16;
}

/* ---- stand-in ---------------------------------------------------------- */

void minigui_gui_reset(void)
{
    uicore_reset(&g_ui);
    /* Memory contexts are not part of g_ui, so they are freed here, and handles to them are
       invalid afterwards. The list moves on before the record is freed, since m->next is gone
       after that. */
    while (g_memdcs) {
        memdc_t *m = g_memdcs;
        g_memdcs = m->next;
        free(m->pixels);
        free(m);
    }
    g_memdc_failures = 0;
    g_pings = 0;
}

int minigui_window_count(void)
{
    return uicore_window_count(&g_ui);
}

HWND minigui_window_at(int i)
{
    return uicore_window_at(&g_ui, i);
}

int minigui_edit_caret(HWND hwnd)
{
    window_t *w = find(hwnd);
    /* The caret is a byte offset into the text, not a count of characters: behind one two-byte
       character it is 2. -1 stands for no such window, since 0 is a real position. */
    return w ? w->base.caret : -1;
}

int minigui_edit_password_char(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.password_char : 0;
}

void *minigui_window_font(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.font : NULL;
}

int minigui_window_id(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? (int)w->base.id : -1;
}

HWND minigui_window_parent(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.parent : 0;
}

int minigui_window_box(HWND hwnd, int *x, int *y, int *w, int *h)
{
    return uicore_window_box(&g_ui, hwnd, x, y, w, h);
}

HWND minigui_focus(void)
{
    return g_ui.focus;
}
