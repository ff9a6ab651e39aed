/*
 * uicore.c - the window list, messages, log and answers that both
 * window-system stand-ins keep alike (see uicore.h).
 */
#include "uicore.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps the state behind a simulated window system in one uicore_t: a linked list of windows plus
   fixed-size records of messages, log lines, scripted answers and hidden handles. Callers create
   windows, change their text through the record, and later read back what was logged or recorded.
   Once a fixed array is full, further entries are dropped silently, so indexes already handed out
   stay valid. The uicore_t must start zeroed, because adding walks the list and clearing frees the
   log lines. */
void uicore_log(uicore_t *ui, const char *format, ...)
{
    if (ui->log_count >= UICORE_LOG_KEEP)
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
    ui->log[ui->log_count++] = copy;
}

int uicore_log_count(const uicore_t *ui)
{
    return ui->log_count;
}

int uicore_log_get(const uicore_t *ui, int i, char *buf, size_t size)
{
    if (i < 0 || i >= ui->log_count)
        return -1;
    if (buf && size > 0)
        snprintf(buf, size, "%s", ui->log[i]);
    /* The length is that of the whole line even if buf received only part of it, so a caller can
       detect a cut copy. */
    return (int)strlen(ui->log[i]);
}

void uicore_log_clear(uicore_t *ui)
{
    for (int i = 0; i < ui->log_count; ++i)
        free(ui->log[i]);
    ui->log_count = 0;
}

void uicore_record(uicore_t *ui, uicore_handle_t hwnd, unsigned message, uintptr_t wparam, uintptr_t lparam, int posted)
{
    if (ui->message_count >= UICORE_MESSAGE_KEEP)
        return;
    uicore_message_t *m = &ui->messages[ui->message_count++];
    m->hwnd = hwnd;
    m->message = message;
    m->wparam = wparam;
    m->lparam = lparam;
    m->posted = posted;
}

const uicore_message_t *uicore_message(const uicore_t *ui, int i)
{
    return i >= 0 && i < ui->message_count ? &ui->messages[i] : NULL;
}

/* The caller's larger record is zeroed here and starts with the common part, which is why one
   pointer serves as both types. */
void *uicore_window_add(uicore_t *ui, size_t size, const uicore_place_t *place, const char *text)
{
    uicore_window_t *w = calloc(1, size < sizeof *w ? sizeof *w : size);
    if (!w)
        return NULL;
    w->style = place->style;
    w->ex_style = place->ex_style;
    w->x = place->x;
    w->y = place->y;
    w->w = place->w;
    w->h = place->h;
    w->parent = place->parent;
    w->id = place->id;
    uicore_set_text(w, text, 1);
    /* tail points at the link to fill, not at a window, so an empty list needs no special case. */
    uicore_window_t **tail = &ui->windows;
    while (*tail)
        tail = &(*tail)->next;
    *tail = w;
    return w;
}

int uicore_window_destroy(uicore_t *ui, uicore_handle_t hwnd)
{
    /* p is the link that leads to the window, so the first window is unlinked in the same way as a
       later one. */
    for (uicore_window_t **p = &ui->windows; *p; p = &(*p)->next) {
        if ((uicore_handle_t)*p == hwnd) {
            uicore_window_t *w = *p;
            *p = w->next;
            if (ui->focus == hwnd)
                ui->focus = 0;
            free(w);
            return 1;
        }
    }
    return 0;
}

/* Compares the handle with the addresses in the list and does not dereference it, so a foreign or
   already destroyed handle simply yields null. */
uicore_window_t *uicore_find(const uicore_t *ui, uicore_handle_t hwnd)
{
    for (uicore_window_t *w = ui->windows; w; w = w->next)
        if ((uicore_handle_t)w == hwnd)
            return w;
    return NULL;
}

int uicore_window_count(const uicore_t *ui)
{
    int n = 0;
    for (uicore_window_t *w = ui->windows; w; w = w->next)
        ++n;
    return n;
}

uicore_handle_t uicore_window_at(const uicore_t *ui, int i)
{
    for (uicore_window_t *w = ui->windows; w; w = w->next, --i)
        if (i == 0)
            return (uicore_handle_t)w;
    return 0;
}

int uicore_window_box(const uicore_t *ui, uicore_handle_t hwnd, int *x, int *y, int *w, int *h)
{
    const uicore_window_t *win = uicore_find(ui, hwnd);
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

/* text must not point into w->text, since snprintf does not allow its source and target to
   overlap. */
void uicore_set_text(uicore_window_t *w, const char *text, int caret_at_end)
{
    snprintf(w->text, sizeof w->text, "%s", text ? text : "");
    w->length = (int)strlen(w->text);
    w->caret = caret_at_end ? w->length : 0;
}

int uicore_get_text(const uicore_t *ui, uicore_handle_t hwnd, char *buffer, int max)
{
    const uicore_window_t *w = uicore_find(ui, hwnd);
    if (!buffer || max <= 0)
        return 0;
    /* One byte is kept for the NUL: with length 5 and max 4, three bytes are copied. An unknown
       window gives an empty string. */
    const int n = w ? (w->length < max - 1 ? w->length : max - 1) : 0;
    if (n > 0)
        memcpy(buffer, w->text, (size_t)n);
    buffer[n] = '\0';
    return n;
}

int uicore_insert(uicore_window_t *w, const char *bytes, int n)
{
    /* The sum must stay below UICORE_TEXT_MAX to leave room for the NUL: at length 1020, three
       more bytes fit and four are refused. */
    if (n <= 0 || w->length + n >= UICORE_TEXT_MAX)
        return 0;
    /* The extra byte moves the NUL along with the tail. Inserting "XY" at caret 2 of "abcd" shifts
       "cd" to offset 4, giving "abXYcd" with the caret at 4. */
    memmove(w->text + w->caret + n, w->text + w->caret, (size_t)(w->length - w->caret) + 1);
    memcpy(w->text + w->caret, bytes, (size_t)n);
    w->length += n;
    w->caret += n;
    return 1;
}

static int hidden_index(const uicore_t *ui, uicore_handle_t hwnd)
{
    for (int i = 0; i < ui->hidden_count; ++i)
        if (ui->hidden[i] == hwnd)
            return i;
    return -1;
}

int uicore_is_visible(const uicore_t *ui, uicore_handle_t hwnd, uint32_t visible_style)
{
    const uicore_window_t *w = uicore_find(ui, hwnd);
    if (w)
        return (w->style & visible_style) != 0;
    return hwnd != 0 && hidden_index(ui, hwnd) < 0;
}

void uicore_set_foreign_visible(uicore_t *ui, uicore_handle_t hwnd, int shown)
{
    const int i = hidden_index(ui, hwnd);
    /* The last entry fills the gap, so the order of hidden handles is not kept; lookups scan the
       whole array anyway. */
    if (shown && i >= 0)
        ui->hidden[i] = ui->hidden[--ui->hidden_count];
    else if (!shown && i < 0 && ui->hidden_count < UICORE_SMALL_KEEP)
        ui->hidden[ui->hidden_count++] = hwnd;
}

void uicore_answer_push(uicore_t *ui, int answer)
{
    if (ui->answer_count < UICORE_SMALL_KEEP)
        ui->answers[ui->answer_count++] = answer;
}

int uicore_answer_pop(uicore_t *ui, int fallback)
{
    if (ui->answer_count <= 0)
        return fallback;
    const int answer = ui->answers[0];
    /* The count drops before the size is computed, so with three answers queued exactly the
       remaining two move down. */
    memmove(ui->answers, ui->answers + 1, (size_t)(--ui->answer_count) * sizeof ui->answers[0]);
    return answer;
}

void uicore_reset(uicore_t *ui)
{
    while (ui->windows)
        uicore_window_destroy(ui, (uicore_handle_t)ui->windows);
    /* The focus may hold a handle that was not in the list, which destroying the windows would
       leave in place. */
    ui->focus = 0;
    ui->message_count = 0;
    ui->answer_count = 0;
    ui->hidden_count = 0;
    uicore_log_clear(ui);
}
