/*
 * win32ui.c - the stand-in's edit windows, messages, message boxes and GDI
 * memory contexts.
 */
#include "win32ui.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TEXT_MAX 1024
#define KEEP 4096
#define SMALL_KEEP 64

typedef struct window {
    struct window *next;
    DWORD style, ex_style;
    int x, y, w, h;
    HWND parent;
    intptr_t id;
    void *font;
    char text[TEXT_MAX];
    int length, caret, password_char, undo_steps;
} window_t;

/* A memory context or a bitmap. */
typedef struct gdi_object {
    struct gdi_object *next;
    int is_bitmap;
    int w, h;
    struct gdi_object *selected; /* a context's bitmap */
} gdi_object_t;

static window_t *g_windows;
static gdi_object_t *g_objects;
static HWND g_focus;
static win32_message_t g_messages[KEEP];
static int g_message_count;
static char *g_log[KEEP];
static int g_log_count;
static int g_answers[SMALL_KEEP], g_answer_count;
static HWND g_hidden[SMALL_KEEP];
static int g_hidden_count;
static int g_fail_dc, g_fail_bitmap;

static void log_line(const char *format, ...)
{
    if (g_log_count >= KEEP)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_log[g_log_count] = malloc(strlen(line) + 1);
    if (g_log[g_log_count])
        strcpy(g_log[g_log_count++], line);
}

static window_t *find(HWND hwnd)
{
    for (window_t *w = g_windows; w; w = w->next)
        if ((HWND)w == hwnd)
            return w;
    return NULL;
}

static gdi_object_t *find_object(const void *handle)
{
    for (gdi_object_t *o = g_objects; o; o = o->next)
        if ((const void *)o == handle)
            return o;
    return NULL;
}

/* ---- user ------------------------------------------------------------- */

HWND CreateWindowExA(DWORD ex_style, const char *class_name, const char *text, DWORD style, int x, int y, int w,
                     int h, HWND parent, HMENU id, HINSTANCE instance, void *param)
{
    (void)instance;
    (void)param;
    if (!class_name || strcmp(class_name, "edit") != 0)
        return NULL;
    window_t *win = calloc(1, sizeof *win);
    if (!win)
        return NULL;
    win->ex_style = ex_style;
    win->style = style;
    win->x = x;
    win->y = y;
    win->w = w;
    win->h = h;
    win->parent = parent;
    win->id = (intptr_t)id;
    snprintf(win->text, sizeof win->text, "%s", text ? text : "");
    win->length = win->caret = (int)strlen(win->text);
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
                g_focus = NULL;
            free(w);
            return TRUE;
        }
    }
    return FALSE;
}

static LRESULT edit_procedure(window_t *w, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case EM_REPLACESEL: {
        const char *text = (const char *)lparam;
        const int n = text ? (int)strlen(text) : 0;
        if (n == 0 || w->length + n >= TEXT_MAX)
            return 0;
        memmove(w->text + w->caret + n, w->text + w->caret, (size_t)(w->length - w->caret) + 1);
        memcpy(w->text + w->caret, text, (size_t)n);
        w->length += n;
        w->caret += n;
        w->undo_steps += wparam ? 1 : 0;
        return 0;
    }
    case WM_KEYDOWN:
        switch (wparam) {
        case VK_BACK:
            if (w->caret > 0) {
                memmove(w->text + w->caret - 1, w->text + w->caret, (size_t)(w->length - w->caret) + 1);
                --w->caret;
                --w->length;
            }
            break;
        case VK_DELETE:
            if (w->caret < w->length) {
                memmove(w->text + w->caret, w->text + w->caret + 1, (size_t)(w->length - w->caret));
                --w->length;
            }
            break;
        case VK_LEFT:
            w->caret -= w->caret > 0;
            break;
        case VK_RIGHT:
            w->caret += w->caret < w->length;
            break;
        case VK_HOME:
            w->caret = 0;
            break;
        case VK_END:
            w->caret = w->length;
            break;
        default:
            break;
        }
        return 0;
    case WM_SETFONT:
        w->font = (void *)wparam;
        return 0;
    case EM_SETPASSWORDCHAR:
        w->password_char = (int)(wparam & 0xFF);
        return 0;
    default:
        return 0;
    }
}

static void record(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int posted)
{
    if (g_message_count >= KEEP)
        return;
    win32_message_t *m = &g_messages[g_message_count++];
    m->hwnd = hwnd;
    m->message = message;
    m->wparam = wparam;
    m->lparam = lparam;
    m->posted = posted;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    record(hwnd, message, wparam, lparam, 0);
    window_t *w = find(hwnd);
    return w ? edit_procedure(w, message, wparam, lparam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    record(hwnd, message, wparam, lparam, 1);
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    edit_procedure(w, message, wparam, lparam);
    return TRUE;
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    window_t *w = find(hwnd);
    return w && index == GWL_STYLE ? (LONG)w->style : 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    window_t *w = find(hwnd);
    if (!w || index != GWL_STYLE)
        return 0;
    const LONG old = (LONG)w->style;
    w->style = (DWORD)value;
    return old;
}

HWND SetFocus(HWND hwnd)
{
    const HWND old = g_focus;
    if (find(hwnd))
        g_focus = hwnd;
    return old;
}

static int hidden_index(HWND hwnd)
{
    for (int i = 0; i < g_hidden_count; ++i)
        if (g_hidden[i] == hwnd)
            return i;
    return -1;
}

BOOL IsWindowVisible(HWND hwnd)
{
    window_t *w = find(hwnd);
    if (w)
        return (w->style & WS_VISIBLE) != 0;
    return hwnd != NULL && hidden_index(hwnd) < 0;
}

void win32_set_foreign_visible(HWND hwnd, BOOL shown)
{
    const int i = hidden_index(hwnd);
    if (shown && i >= 0)
        g_hidden[i] = g_hidden[--g_hidden_count];
    else if (!shown && i < 0 && g_hidden_count < SMALL_KEEP)
        g_hidden[g_hidden_count++] = hwnd;
}

int GetWindowTextA(HWND hwnd, char *buffer, int max)
{
    window_t *w = find(hwnd);
    if (!buffer || max <= 0)
        return 0;
    const int n = w ? (w->length < max - 1 ? w->length : max - 1) : 0;
    if (n > 0)
        memcpy(buffer, w->text, (size_t)n);
    buffer[n] = '\0';
    return n;
}

BOOL SetWindowTextA(HWND hwnd, const char *text)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    snprintf(w->text, sizeof w->text, "%s", text ? text : "");
    w->length = (int)strlen(w->text);
    w->caret = 0;
    return TRUE;
}

int MessageBoxA(HWND owner, const char *text, const char *caption, UINT type)
{
    log_line("MessageBoxA(\"%s\",\"%s\",0x%X,%s)", text ? text : "", caption ? caption : "", type,
             find(owner) ? "edit" : "other");
    if (g_answer_count > 0) {
        const int answer = g_answers[0];
        memmove(g_answers, g_answers + 1, (size_t)(--g_answer_count) * sizeof g_answers[0]);
        return answer;
    }
    return IDOK;
}

/* ---- GDI -------------------------------------------------------------- */

static gdi_object_t *new_object(int is_bitmap, int w, int h)
{
    gdi_object_t *o = calloc(1, sizeof *o);
    if (!o)
        return NULL;
    o->is_bitmap = is_bitmap;
    o->w = w;
    o->h = h;
    o->next = g_objects;
    g_objects = o;
    return o;
}

static const char *dc_name(HDC hdc)
{
    const gdi_object_t *o = find_object(hdc);
    return o && !o->is_bitmap ? "mem" : "screen";
}

HDC CreateCompatibleDC(HDC hdc)
{
    (void)hdc;
    gdi_object_t *o = NULL;
    if (g_fail_dc > 0)
        --g_fail_dc;
    else
        o = new_object(0, 0, 0);
    log_line(o ? "CreateCompatibleDC()" : "CreateCompatibleDC()=0");
    return o;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h)
{
    (void)hdc;
    gdi_object_t *o = NULL;
    if (g_fail_bitmap > 0)
        --g_fail_bitmap;
    else if (w > 0 && h > 0)
        o = new_object(1, w, h);
    log_line(o ? "CreateCompatibleBitmap(%d,%d)" : "CreateCompatibleBitmap(%d,%d)=0", w, h);
    return o;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    gdi_object_t *dc = find_object(hdc), *bitmap = find_object(object);
    if (!dc || dc->is_bitmap || !bitmap || !bitmap->is_bitmap)
        return NULL;
    gdi_object_t *old = dc->selected;
    dc->selected = bitmap;
    log_line("SelectObject(%d,%d)", bitmap->w, bitmap->h);
    /* A new context holds a placeholder bitmap of its own. */
    return old ? (HGDIOBJ)old : (HGDIOBJ)&g_objects;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    log_line("BitBlt(%s,%d,%d,%d,%d,%s,%d,%d,0x%X)", dc_name(dst), x, y, w, h, dc_name(src), sx, sy,
             (unsigned)rop);
    return TRUE;
}

static BOOL delete_object(void *handle, int is_bitmap)
{
    for (gdi_object_t **p = &g_objects; *p; p = &(*p)->next) {
        if ((void *)*p == handle && (*p)->is_bitmap == is_bitmap) {
            gdi_object_t *o = *p;
            *p = o->next;
            for (gdi_object_t *dc = g_objects; dc; dc = dc->next)
                if (dc->selected == o)
                    dc->selected = NULL;
            free(o);
            log_line(is_bitmap ? "DeleteObject()" : "DeleteDC()");
            return TRUE;
        }
    }
    return handle == (void *)&g_objects;
}

BOOL DeleteDC(HDC hdc)
{
    return delete_object(hdc, 0);
}

BOOL DeleteObject(HGDIOBJ object)
{
    return delete_object(object, 1);
}

/* ---- stand-in ---------------------------------------------------------- */

void win32_reset(void)
{
    while (g_windows)
        DestroyWindow((HWND)g_windows);
    while (g_objects) {
        gdi_object_t *o = g_objects;
        g_objects = o->next;
        free(o);
    }
    g_focus = NULL;
    g_message_count = 0;
    g_answer_count = 0;
    g_hidden_count = 0;
    g_fail_dc = g_fail_bitmap = 0;
    win32_log_clear();
}

int win32_message_count(void)
{
    return g_message_count;
}

int win32_message_get(int i, win32_message_t *out)
{
    if (i < 0 || i >= g_message_count || !out)
        return 0;
    *out = g_messages[i];
    return 1;
}

int win32_log_count(void)
{
    return g_log_count;
}

int win32_log_get(int i, char *buf, size_t size)
{
    if (i < 0 || i >= g_log_count)
        return -1;
    if (buf && size > 0)
        snprintf(buf, size, "%s", g_log[i]);
    return (int)strlen(g_log[i]);
}

void win32_log_clear(void)
{
    for (int i = 0; i < g_log_count; ++i)
        free(g_log[i]);
    g_log_count = 0;
}

int win32_window_count(void)
{
    int n = 0;
    for (window_t *w = g_windows; w; w = w->next)
        ++n;
    return n;
}

HWND win32_window_at(int i)
{
    for (window_t *w = g_windows; w; w = w->next, --i)
        if (i == 0)
            return (HWND)w;
    return NULL;
}

int win32_edit_caret(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->caret : -1;
}

int win32_edit_password_char(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->password_char : 0;
}

void *win32_window_font(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->font : NULL;
}

DWORD win32_window_ex_style(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->ex_style : 0;
}

int win32_window_box(HWND hwnd, int *x, int *y, int *w, int *h)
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

HWND win32_window_parent(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->parent : NULL;
}

intptr_t win32_window_id(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->id : -1;
}

int win32_edit_undo_steps(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->undo_steps : 0;
}

HWND win32_focus(void)
{
    return g_focus;
}

void win32_msgbox_push(int answer)
{
    if (g_answer_count < SMALL_KEEP)
        g_answers[g_answer_count++] = answer;
}

void win32_fail_dc(int n)
{
    g_fail_dc = n > 0 ? n : 0;
}

void win32_fail_bitmap(int n)
{
    g_fail_bitmap = n > 0 ? n : 0;
}

int win32_gdi_count(void)
{
    int n = 0;
    for (gdi_object_t *o = g_objects; o; o = o->next)
        ++n;
    return n;
}
