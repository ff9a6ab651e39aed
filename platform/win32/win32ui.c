/*
 * win32ui.c - the stand-in's edit windows, messages, message boxes and GDI
 * memory contexts.
 */
#include "win32ui.h"

#include "uicore.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* An edit window: the common record, then what only this library keeps. */
typedef struct window {
    /* Must stay the first member: find casts the uicore_window_t pointer it gets from uicore
       straight to window_t. */
    uicore_window_t base;
    /* Counts the text insertions that asked to be undoable. Backspace and Delete leave it alone. */
    int undo_steps;
} window_t;

/* A memory context or a bitmap. */
typedef struct gdi_object {
    struct gdi_object *next;
    int is_bitmap;
    int w, h;
    /* Borrowed, not owned: deleting the context leaves the bitmap in the list, and deleting the
       bitmap clears this pointer. NULL means nothing has been selected yet. */
    struct gdi_object *selected; /* a context's bitmap */
} gdi_object_t;

static uicore_t g_ui;
/* Head of the list of live contexts and bitmaps, newest first. The address of this variable also
   serves as the handle of the placeholder bitmap. */
static gdi_object_t *g_objects;
/* How many of the coming create calls are still to fail; each forced failure takes one off. */
static int g_fail_dc, g_fail_bitmap;

#define log_line(...) uicore_log(&g_ui, __VA_ARGS__)

static window_t *find(HWND hwnd)
{
    return (window_t *)uicore_find(&g_ui, (uicore_handle_t)hwnd);
}

/* Compares addresses without reading through the handle, so a screen context or another unknown
   value simply gives NULL. */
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
    /* The comparison is case-sensitive, so "EDIT" gives NULL too. */
    if (!class_name || strcmp(class_name, "edit") != 0)
        return NULL;
    /* Filled by position, so the order must follow the fields of uicore_place_t. */
    const uicore_place_t place = {style, ex_style, x, y, w, h, (uicore_handle_t)parent, (intptr_t)id};
    /* The size is that of the whole window_t, not of its base, because undo_steps lies behind the
       base. */
    return (HWND)uicore_window_add(&g_ui, sizeof(window_t), &place, text);
}

BOOL DestroyWindow(HWND hwnd)
{
    return uicore_window_destroy(&g_ui, (uicore_handle_t)hwnd) ? TRUE : FALSE;
}

/* Runs for sent and posted messages alike. Every path returns 0, and messages or keys without a
   case change nothing. */
static LRESULT edit_procedure(window_t *win, UINT message, WPARAM wparam, LPARAM lparam)
{
    uicore_window_t *w = &win->base;
    switch (message) {
    case EM_REPLACESEL: {
        const char *text = (const char *)lparam;
        /* A step is counted only when uicore_insert reports success and wparam, the can-undo flag,
           is nonzero. */
        if (text && uicore_insert(w, text, (int)strlen(text)))
            win->undo_steps += wparam ? 1 : 0;
        return 0;
    }
    case WM_KEYDOWN:
        switch (wparam) {
        case VK_BACK:
            if (w->caret > 0) {
                /* The + 1 carries the terminating zero along. With "abc" and the caret at 2, two
                   bytes ("c" and the zero) move from index 2 to 1, leaving "ac" with caret 1 and
                   length 2. */
                memmove(w->text + w->caret - 1, w->text + w->caret, (size_t)(w->length - w->caret) + 1);
                --w->caret;
                --w->length;
            }
            break;
        case VK_DELETE:
            if (w->caret < w->length) {
                /* No + 1 here, as the source starts one character after the caret. With "abc" and
                   the caret at 1, the 3 - 1 = 2 bytes from index 2 move down, again leaving "ac";
                   the caret stays. */
                memmove(w->text + w->caret, w->text + w->caret + 1, (size_t)(w->length - w->caret));
                --w->length;
            }
            break;
        case VK_LEFT:
            /* The comparison yields 1 or 0, so the caret stops at the start of the text; VK_RIGHT
               stops at the end in the same way. */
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
        /* Only the low byte is kept: 0x12A would be stored as 0x2A. */
        w->password_char = (int)(wparam & 0xFF);
        return 0;
    default:
        return 0;
    }
}

static void record(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int posted)
{
    uicore_record(&g_ui, (uicore_handle_t)hwnd, message, wparam, (uintptr_t)lparam, posted);
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    /* Recorded before the lookup, so messages to handles that are not edit windows appear in the
       list as well. */
    record(hwnd, message, wparam, lparam, 0);
    window_t *w = find(hwnd);
    return w ? edit_procedure(w, message, wparam, lparam) : 0;
}

/* There is no queue: the message is handled before the call returns. Only the posted mark in the
   record and the TRUE or FALSE result set it apart from SendMessageA. */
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
    /* 0 can mean an unknown window, an index other than GWL_STYLE, or a style that really is 0. */
    return w && index == GWL_STYLE ? (LONG)w->base.style : 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    window_t *w = find(hwnd);
    if (!w || index != GWL_STYLE)
        return 0;
    const LONG old = (LONG)w->base.style;
    w->base.style = (DWORD)value;
    return old;
}

HWND SetFocus(HWND hwnd)
{
    /* Read before the change, and returned even when hwnd is unknown and the focus stays where it
       was. */
    const HWND old = (HWND)g_ui.focus;
    if (find(hwnd))
        g_ui.focus = (uicore_handle_t)hwnd;
    return old;
}

BOOL IsWindowVisible(HWND hwnd)
{
    return uicore_is_visible(&g_ui, (uicore_handle_t)hwnd, WS_VISIBLE) ? TRUE : FALSE;
}

void win32_set_foreign_visible(HWND hwnd, BOOL shown)
{
    uicore_set_foreign_visible(&g_ui, (uicore_handle_t)hwnd, shown);
}

int GetWindowTextA(HWND hwnd, char *buffer, int max)
{
    return uicore_get_text(&g_ui, (uicore_handle_t)hwnd, buffer, max);
}

BOOL SetWindowTextA(HWND hwnd, const char *text)
{
    window_t *w = find(hwnd);
    if (!w)
        return FALSE;
    uicore_set_text(&w->base, text, 0);
    return TRUE;
}

int MessageBoxA(HWND owner, const char *text, const char *caption, UINT type)
{
    log_line("MessageBoxA(\"%s\",\"%s\",0x%X,%s)", text ? text : "", caption ? caption : "", type,
             find(owner) ? "edit" : "other");
    return uicore_answer_pop(&g_ui, IDOK);
}

/* ---- GDI -------------------------------------------------------------- */

static gdi_object_t *new_object(int is_bitmap, int w, int h)
{
    /* calloc leaves selected NULL, which SelectObject relies on to recognise a new context. */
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

/* Whatever is not a live memory context is called "screen", including NULL, a bitmap or a deleted
   context. */
static const char *dc_name(HDC hdc)
{
    const gdi_object_t *o = find_object(hdc);
    return o && !o->is_bitmap ? "mem" : "screen";
}

HDC CreateCompatibleDC(HDC hdc)
{
    (void)hdc;
    gdi_object_t *o = NULL;
    /* After win32_fail_dc(2) the next two calls return NULL and the third creates a context again. */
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
    /* The forced failure is tested before the size, so a call with a zero width still uses one up. */
    if (g_fail_bitmap > 0)
        --g_fail_bitmap;
    else if (w > 0 && h > 0)
        o = new_object(1, w, h);
    log_line(o ? "CreateCompatibleBitmap(%d,%d)" : "CreateCompatibleBitmap(%d,%d)=0", w, h);
    return o;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    /* Both handles must be in the list and of the right kind; otherwise nothing is selected or
       logged. */
    gdi_object_t *dc = find_object(hdc), *bitmap = find_object(object);
    if (!dc || dc->is_bitmap || !bitmap || !bitmap->is_bitmap)
        return NULL;
    gdi_object_t *old = dc->selected;
    dc->selected = bitmap;
    log_line("SelectObject(%d,%d)", bitmap->w, bitmap->h);
    /* A new context holds a placeholder bitmap of its own. */
    return old ? (HGDIOBJ)old : (HGDIOBJ)&g_objects;
}

/* No pixels are copied: the call is only logged, and it succeeds whatever the handles are. */
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    log_line("BitBlt(%s,%d,%d,%d,%d,%s,%d,%d,0x%X)", dc_name(dst), x, y, w, h, dc_name(src), sx, sy,
             (unsigned)rop);
    return TRUE;
}

/* The kind must match as well as the address, so DeleteDC on a bitmap frees nothing and returns
   FALSE. */
static BOOL delete_object(void *handle, int is_bitmap)
{
    /* Walking the links rather than the objects lets the head be unlinked like any other entry. */
    for (gdi_object_t **p = &g_objects; *p; p = &(*p)->next) {
        if ((void *)*p == handle && (*p)->is_bitmap == is_bitmap) {
            gdi_object_t *o = *p;
            *p = o->next;
            /* Contexts that still hold this bitmap must let go of it before the free, or
               SelectObject would later hand out a dangling pointer as the old bitmap. */
            for (gdi_object_t *dc = g_objects; dc; dc = dc->next)
                if (dc->selected == o)
                    dc->selected = NULL;
            free(o);
            log_line(is_bitmap ? "DeleteObject()" : "DeleteDC()");
            return TRUE;
        }
    }
    /* The placeholder from SelectObject is not in the list; deleting it reports success without
       freeing or logging anything. */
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
    /* Every context and bitmap handle given out earlier is invalid after this, and pending forced
       failures are dropped. */
    uicore_reset(&g_ui);
    while (g_objects) {
        gdi_object_t *o = g_objects;
        g_objects = o->next;
        free(o);
    }
    g_fail_dc = g_fail_bitmap = 0;
}

int win32_message_count(void)
{
    return g_ui.message_count;
}

int win32_message_get(int i, win32_message_t *out)
{
    const uicore_message_t *m = uicore_message(&g_ui, i);
    if (!m || !out)
        return 0;
    out->hwnd = (HWND)m->hwnd;
    out->message = m->message;
    out->wparam = m->wparam;
    out->lparam = (LPARAM)m->lparam;
    out->posted = m->posted;
    return 1;
}

int win32_log_count(void)
{
    return uicore_log_count(&g_ui);
}

int win32_log_get(int i, char *buf, size_t size)
{
    return uicore_log_get(&g_ui, i, buf, size);
}

void win32_log_clear(void)
{
    uicore_log_clear(&g_ui);
}

int win32_window_count(void)
{
    return uicore_window_count(&g_ui);
}

HWND win32_window_at(int i)
{
    return (HWND)uicore_window_at(&g_ui, i);
}

int win32_edit_caret(HWND hwnd)
{
    window_t *w = find(hwnd);
    /* -1 marks an unknown window, since 0 is a valid caret position. */
    return w ? w->base.caret : -1;
}

int win32_edit_password_char(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.password_char : 0;
}

void *win32_window_font(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.font : NULL;
}

DWORD win32_window_ex_style(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.ex_style : 0;
}

int win32_window_box(HWND hwnd, int *x, int *y, int *w, int *h)
{
    return uicore_window_box(&g_ui, (uicore_handle_t)hwnd, x, y, w, h);
}

HWND win32_window_parent(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? (HWND)w->base.parent : NULL;
}

intptr_t win32_window_id(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->base.id : -1;
}

int win32_edit_undo_steps(HWND hwnd)
{
    window_t *w = find(hwnd);
    return w ? w->undo_steps : 0;
}

HWND win32_focus(void)
{
    return (HWND)g_ui.focus;
}

void win32_msgbox_push(int answer)
{
    uicore_answer_push(&g_ui, answer);
}

void win32_fail_dc(int n)
{
    /* Replaces the pending count rather than adding to it; a negative n counts as 0. */
    g_fail_dc = n > 0 ? n : 0;
}

void win32_fail_bitmap(int n)
{
    g_fail_bitmap = n > 0 ? n : 0;
}

/* Counts contexts and bitmaps together, without the placeholder, so 0 means that everything
   created has been deleted. */
int win32_gdi_count(void)
{
    int n = 0;
    for (gdi_object_t *o = g_objects; o; o = o->next)
        ++n;
    return n;
}
