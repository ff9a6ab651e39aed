/*
 * minigui_gui.c - the stand-in's windows and edit control, messages,
 * message boxes, memory drawing contexts, text output and the logs.
 */
#include "minigui_gui.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EDIT_TEXT_MAX 1024
#define LOG_KEEP 4096
#define MESSAGE_KEEP 4096
#define ANSWER_KEEP 64
#define FOREIGN_KEEP 64
#define MEMDC_SIDE_MAX 8192

typedef struct window {
    struct window *next;
    char class_name[16];
    DWORD style;
    DWORD ex_style;
    int id;
    int x, y, w, h;
    HWND parent;
    void *font;
    char text[EDIT_TEXT_MAX];
    int length;
    int caret;
    int password_char;
    int ncpaints;
} window_t;

typedef struct memdc {
    struct memdc *next;
    int w, h;
    gal_pixel *pixels;
} memdc_t;

static window_t *g_windows;
static HWND g_focus;
static memdc_t *g_memdcs;
static int g_memdc_failures;
static int g_pings;

static minigui_message_t g_messages[MESSAGE_KEEP];
static int g_message_count;

static char *g_log[LOG_KEEP];
static int g_log_count;

static int g_answers[ANSWER_KEEP];
static int g_answer_count;

static HWND g_foreign_hidden[FOREIGN_KEEP];
static int g_foreign_hidden_count;

/* ---- logs ------------------------------------------------------------ */

static void log_line(const char *format, ...)
{
    if (g_log_count >= LOG_KEEP)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    char *copy = malloc(strlen(line) + 1);
    if (!copy)
        return;
    strcpy(copy, line);
    g_log[g_log_count++] = copy;
}

/* text (at most len bytes, len < 0: to the NUL) in double quotes, bytes
 * outside 0x20-0x7E and '"', '\' as \xNN. */
static void quote(char *out, size_t size, const char *text, int len)
{
    size_t n = 0;
    if (size == 0)
        return;
    out[n++] = '"';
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
    for (int i = 0; i < g_log_count; ++i)
        free(g_log[i]);
    g_log_count = 0;
}

int minigui_log_count(void)
{
    return g_log_count;
}

int minigui_log_get(int i, char *buf, size_t size)
{
    if (i < 0 || i >= g_log_count)
        return -1;
    if (buf && size > 0)
        snprintf(buf, size, "%s", g_log[i]);
    return (int)strlen(g_log[i]);
}

static void record_message(HWND hwnd, int message, WPARAM wparam, LPARAM lparam, int posted)
{
    if (g_message_count >= MESSAGE_KEEP)
        return;
    minigui_message_t *m = &g_messages[g_message_count++];
    m->hwnd = hwnd;
    m->message = message;
    m->wparam = wparam;
    m->lparam = lparam;
    m->posted = posted;
}

int minigui_message_count(void)
{
    return g_message_count;
}

int minigui_message_get(int i, minigui_message_t *out)
{
    if (i < 0 || i >= g_message_count || !out)
        return 0;
    *out = g_messages[i];
    return 1;
}

/* ---- windows --------------------------------------------------------- */

static window_t *find(HWND hwnd)
{
    for (window_t *w = g_windows; w; w = w->next)
        if ((HWND)w == hwnd)
            return w;
    return NULL;
}

HWND CreateWindowEx(const char *class_name, const char *caption, DWORD style, DWORD ex_style, int id, int x,
                    int y, int w, int h, HWND parent, DWORD add_data)
{
    (void)add_data;
    if (!class_name || strcmp(class_name, "sledit") != 0)
        return 0;
    window_t *win = calloc(1, sizeof *win);
    if (!win)
        return 0;
    snprintf(win->class_name, sizeof win->class_name, "%s", class_name);
    win->style = style;
    win->ex_style = ex_style;
    win->id = id;
    win->x = x;
    win->y = y;
    win->w = w;
    win->h = h;
    win->parent = parent;
    if (caption) {
        snprintf(win->text, sizeof win->text, "%s", caption);
        win->length = (int)strlen(win->text);
        win->caret = win->length;
    }
    /* Appended, so that the list keeps the order of creation. */
    window_t **tail = &g_windows;
    while (*tail)
        tail = &(*tail)->next;
    *tail = win;
    return (HWND)win;
}

BOOL DestroyWindow(HWND hwnd)
{
    for (window_t **p = &g_windows; *p; p = &(*p)->next) {
        if ((HWND)*p == hwnd) {
            window_t *w = *p;
            *p = w->next;
            if (g_focus == hwnd)
                g_focus = 0;
            free(w);
            return TRUE;
        }
    }
    return FALSE;
}

/* Bytes of the character before offset i: two for a GB2312 character (both
 * bytes 0xA1 or above), one otherwise. */
static int char_before(const window_t *w, int i)
{
    if (i >= 2 && (unsigned char)w->text[i - 1] >= 0xA1 && (unsigned char)w->text[i - 2] >= 0xA1)
        return 2;
    return i >= 1 ? 1 : 0;
}

static int char_at(const window_t *w, int i)
{
    if (i + 1 < w->length && (unsigned char)w->text[i] >= 0xA1 && (unsigned char)w->text[i + 1] >= 0xA1)
        return 2;
    return i < w->length ? 1 : 0;
}

static void edit_insert(window_t *w, const unsigned char *bytes, int n)
{
    if (w->length + n >= EDIT_TEXT_MAX)
        return;
    memmove(w->text + w->caret + n, w->text + w->caret, (size_t)(w->length - w->caret) + 1);
    memcpy(w->text + w->caret, bytes, (size_t)n);
    w->length += n;
    w->caret += n;
}

static void edit_delete(window_t *w, int at, int n)
{
    if (n <= 0)
        return;
    memmove(w->text + at, w->text + at + n, (size_t)(w->length - at - n) + 1);
    w->length -= n;
}

static int edit_procedure(window_t *w, int message, WPARAM wparam, LPARAM lparam)
{
    (void)lparam;
    switch (message) {
    case MSG_CHAR: {
        unsigned char bytes[2] = {(unsigned char)(wparam & 0xFF), (unsigned char)((wparam >> 8) & 0xFF)};
        if (bytes[1] != 0)
            edit_insert(w, bytes, 2);
        else if (bytes[0] >= 0x20 && bytes[0] != 0x7F)
            edit_insert(w, bytes, 1);
        return 0;
    }
    case MSG_KEYDOWN:
        switch ((int)wparam) {
        case SCANCODE_BACKSPACE: {
            const int n = char_before(w, w->caret);
            w->caret -= n;
            edit_delete(w, w->caret, n);
            break;
        }
        case SCANCODE_REMOVE:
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
        g_focus = (HWND)w;
        return 0;
    case EM_SETPASSWORDCHAR:
        w->password_char = (int)(wparam & 0xFF);
        return 0;
    case MSG_NCPAINT:
        ++w->ncpaints;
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

BOOL PostMessage(HWND hwnd, int message, WPARAM wparam, LPARAM lparam)
{
    record_message(hwnd, message, wparam, lparam, 1);
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    edit_procedure(w, message, wparam, lparam);
    return TRUE;
}

static int foreign_hidden_index(HWND hwnd)
{
    for (int i = 0; i < g_foreign_hidden_count; ++i)
        if (g_foreign_hidden[i] == hwnd)
            return i;
    return -1;
}

BOOL ShowWindow(HWND hwnd, int how)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    if (how == SW_HIDE)
        w->style &= ~(DWORD)WS_VISIBLE;
    else
        w->style |= WS_VISIBLE;
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    window_t *w = find(hwnd);
    if (w)
        return (w->style & WS_VISIBLE) != 0;
    return hwnd != 0 && foreign_hidden_index(hwnd) < 0;
}

void minigui_set_foreign_visible(HWND hwnd, BOOL shown)
{
    const int i = foreign_hidden_index(hwnd);
    if (shown && i >= 0)
        g_foreign_hidden[i] = g_foreign_hidden[--g_foreign_hidden_count];
    else if (!shown && i < 0 && g_foreign_hidden_count < FOREIGN_KEEP)
        g_foreign_hidden[g_foreign_hidden_count++] = hwnd;
}

BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase)
{
    (void)rect;
    if (!find(hwnd))
        return FALSE;
    log_line("InvalidateRect(%d)", erase ? 1 : 0);
    return TRUE;
}

DWORD GetWindowStyle(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->style : 0;
}

BOOL IncludeWindowStyle(HWND hwnd, DWORD style)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    w->style |= style;
    return TRUE;
}

BOOL ExcludeWindowStyle(HWND hwnd, DWORD style)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    w->style &= ~style;
    return TRUE;
}

void *SetWindowFont(HWND hwnd, void *font)
{
    window_t *w = find(hwnd);
    if (!w)
        return NULL;
    void *old = w->font;
    w->font = font;
    return old;
}

int GetWindowText(HWND hwnd, char *buffer, int max)
{
    window_t *w = find(hwnd);
    if (!buffer || max <= 0)
        return 0;
    buffer[0] = '\0';
    if (!w)
        return 0;
    int n = w->length < max - 1 ? w->length : max - 1;
    memcpy(buffer, w->text, (size_t)n);
    buffer[n] = '\0';
    return n;
}

int GetWindowTextLength(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->length : 0;
}

BOOL SetWindowText(HWND hwnd, const char *text)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    snprintf(w->text, sizeof w->text, "%s", text ? text : "");
    w->length = (int)strlen(w->text);
    w->caret = w->length;
    return TRUE;
}

int MessageBox(HWND owner, const char *text, const char *caption, DWORD style)
{
    char t[512], c[256];
    quote(t, sizeof t, text, -1);
    quote(c, sizeof c, caption, -1);
    log_line("MessageBox(%s,%s,0x%X,%s)", t, c, (unsigned)style, find(owner) ? "edit" : "other");
    if (g_answer_count > 0) {
        const int answer = g_answers[0];
        memmove(g_answers, g_answers + 1, (size_t)(--g_answer_count) * sizeof g_answers[0]);
        return answer;
    }
    return IDOK;
}

void minigui_msgbox_push(int answer)
{
    if (g_answer_count < ANSWER_KEEP)
        g_answers[g_answer_count++] = answer;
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
    for (memdc_t *m = g_memdcs; m; m = m->next)
        if ((HDC)m == hdc)
            return m;
    return NULL;
}

static const char *dc_name(HDC hdc)
{
    return find_memdc(hdc) ? "mem" : "screen";
}

HDC CreateCompatibleDCEx(HDC hdc, int w, int h)
{
    (void)hdc;
    if (g_memdc_failures > 0) {
        --g_memdc_failures;
        log_line("CreateCompatibleDCEx(%d,%d)=0", w, h);
        return 0;
    }
    if (w <= 0 || h <= 0 || w > MEMDC_SIDE_MAX || h > MEMDC_SIDE_MAX) {
        log_line("CreateCompatibleDCEx(%d,%d)=0", w, h);
        return 0;
    }
    memdc_t *m = calloc(1, sizeof *m);
    if (m)
        m->pixels = calloc((size_t)w * (size_t)h, sizeof *m->pixels);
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
    while (g_windows)
        DestroyWindow((HWND)g_windows);
    while (g_memdcs) {
        memdc_t *m = g_memdcs;
        g_memdcs = m->next;
        free(m->pixels);
        free(m);
    }
    g_focus = 0;
    g_memdc_failures = 0;
    g_pings = 0;
    g_message_count = 0;
    g_answer_count = 0;
    g_foreign_hidden_count = 0;
    minigui_log_clear();
}

int minigui_window_count(void)
{
    int n = 0;
    for (window_t *w = g_windows; w; w = w->next)
        ++n;
    return n;
}

HWND minigui_window_at(int i)
{
    for (window_t *w = g_windows; w; w = w->next, --i)
        if (i == 0)
            return (HWND)w;
    return 0;
}

int minigui_edit_caret(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->caret : -1;
}

int minigui_edit_password_char(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->password_char : 0;
}

void *minigui_window_font(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->font : NULL;
}

int minigui_window_id(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->id : -1;
}

HWND minigui_window_parent(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->parent : 0;
}

int minigui_window_box(HWND hwnd, int *x, int *y, int *w, int *h)
{
    window_t *win = find(hwnd);
    if (!win)
        return 0;
    if (x)
        *x = win->x;
    if (y)
        *y = win->y;
    if (w)
        *w = win->w;
    if (h)
        *h = win->h;
    return 1;
}

HWND minigui_focus(void)
{
    return g_focus;
}
