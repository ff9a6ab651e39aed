/*
 * uicore.h - what the two window-system stand-ins (the panel's GUI library,
 * minigui_gui, and the Windows services, win32ui) keep alike: the list of
 * edit windows with their text and caret, the record of messages, the log
 * of calls, the scripted message-box answers and the foreign windows
 * reported hidden. Each stand-in holds one uicore_t of its own and keeps
 * only its API's surface (names, types, messages, what it logs).
 *
 * A stand-in's window record begins with a uicore_window_t; a window's
 * handle is the address of its record, held as a number (the panel's GUI
 * library's handles are numbers, the Windows ones pointers).
 */
#ifndef UICORE_H
#define UICORE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t uicore_handle_t;

#define UICORE_TEXT_MAX 1024
#define UICORE_LOG_KEEP 4096
#define UICORE_MESSAGE_KEEP 4096
#define UICORE_SMALL_KEEP 64

typedef struct uicore_window {
    struct uicore_window *next;
    uint32_t style, ex_style;
    int x, y, w, h;
    uicore_handle_t parent;
    intptr_t id;
    void *font;
    char text[UICORE_TEXT_MAX];
    int length, caret, password_char;
} uicore_window_t;

typedef struct uicore_message {
    uicore_handle_t hwnd;
    unsigned message;
    uintptr_t wparam;
    uintptr_t lparam;
    int posted;
} uicore_message_t;

typedef struct uicore {
    uicore_window_t *windows;   /* in order of creation */
    uicore_handle_t focus;
    uicore_message_t messages[UICORE_MESSAGE_KEEP];
    int message_count;
    char *log[UICORE_LOG_KEEP];
    int log_count;
    int answers[UICORE_SMALL_KEEP];
    int answer_count;
    uicore_handle_t hidden[UICORE_SMALL_KEEP];
    int hidden_count;
} uicore_t;

/* The log: one line per call, the first UICORE_LOG_KEEP of them. */
void uicore_log(uicore_t *ui, const char *format, ...) __attribute__((format(printf, 2, 3)));
int uicore_log_count(const uicore_t *ui);
/* Copies line i into buf; its full length, or -1 when there is none. */
int uicore_log_get(const uicore_t *ui, int i, char *buf, size_t size);
void uicore_log_clear(uicore_t *ui);

/* The messages sent and posted, the first UICORE_MESSAGE_KEEP of them. */
void uicore_record(uicore_t *ui, uicore_handle_t hwnd, unsigned message, uintptr_t wparam, uintptr_t lparam, int posted);
/* Message i, or null. */
const uicore_message_t *uicore_message(const uicore_t *ui, int i);

/* Where a new window lies and how it looks. */
typedef struct uicore_place {
    uint32_t style, ex_style;
    int x, y, w, h;
    uicore_handle_t parent;
    intptr_t id;
} uicore_place_t;

/* A window record of size bytes (at least a uicore_window_t), zero-filled
   beyond the common part, appended to the list with its place and its text
   (null: none), the caret at the end; null when memory runs out. Its handle
   is (uicore_handle_t) of its address. */
void *uicore_window_add(uicore_t *ui, size_t size, const uicore_place_t *place, const char *text);
/* Frees the window (the focus leaves it); 1 when there was one. */
int uicore_window_destroy(uicore_t *ui, uicore_handle_t hwnd);
uicore_window_t *uicore_find(const uicore_t *ui, uicore_handle_t hwnd);
int uicore_window_count(const uicore_t *ui);
uicore_handle_t uicore_window_at(const uicore_t *ui, int i);
/* The window's box; 0 when there is no such window. */
int uicore_window_box(const uicore_t *ui, uicore_handle_t hwnd, int *x, int *y, int *w, int *h);

/* The text (null: none), cut to the buffer; the caret goes to its end, or
   to its start. */
void uicore_set_text(uicore_window_t *w, const char *text, int caret_at_end);
/* Copies at most max - 1 bytes of the window's text and a NUL into buffer;
   the number copied (0 for no window, or no buffer). */
int uicore_get_text(const uicore_t *ui, uicore_handle_t hwnd, char *buffer, int max);
/* Inserts n bytes at the caret, which moves behind them; 0 (nothing done)
   when the text would not fit. */
int uicore_insert(uicore_window_t *w, const char *bytes, int n);

/* A window of the list is visible when its style has visible_style; any
   other non-null handle unless it was reported hidden. */
int uicore_is_visible(const uicore_t *ui, uicore_handle_t hwnd, uint32_t visible_style);
void uicore_set_foreign_visible(uicore_t *ui, uicore_handle_t hwnd, int shown);

/* Scripted message-box answers: the oldest first, fallback when none is left. */
void uicore_answer_push(uicore_t *ui, int answer);
int uicore_answer_pop(uicore_t *ui, int fallback);

/* Destroys every window and forgets the focus, messages, answers, foreign
   windows and the log. */
void uicore_reset(uicore_t *ui);

#ifdef __cplusplus
}
#endif

#endif
