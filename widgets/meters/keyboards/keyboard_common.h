/*
 * keyboard_common.h - what the number and the text keyboard share: the
 * raised key face, the edit box (the panel GUI library's single-line edit
 * control in the panel module, a Windows edit window in the plug-ins), the
 * items of the system database "syskeyboard", and the end of an entry.
 *
 * Plain C; the panel module (HMI_PANEL_BUILD) exports gui_draw_3D_frame,
 * keyboard_create_editbox and keyboard_redraw_editbox.
 */
#ifndef KEYBOARD_COMMON_H
#define KEYBOARD_COMMON_H

#include "meterdraw.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A window handle of the GUI library of the build. */
typedef uintptr_t kb_window_t;

/* Modes of a keyboard record: a real edit box, the designer's preview (a
   white frame in its place), or the keys alone. */
enum { KB_MODE_RUNTIME = 0, KB_MODE_PREVIEW = 1 };

#define KB_PROMPT_SIZE 100
#define KB_TEXT_MAX 99

/* A raised key face: the fill inside a white top-left and black
   bottom-right frame, with a grey inner frame. */
SYM_EXPORT void gui_draw_3D_frame(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *fill);
/* Creates the edit box, a child of the host window (first word of gc), at
   (x1, y1)-(x2, y2) with a font of that size; returns 1. */
SYM_EXPORT int keyboard_create_editbox(void *gc, int x1, int y1, int x2, int y2, kb_window_t *out, int size);
/* Applies the password character of "syskeyboard" to the edit box; on the
   panel it also shows and repaints it. */
SYM_EXPORT void keyboard_redraw_editbox(kb_window_t edit);

/* ---- edit box -------------------------------------------------------- */

/* Types one character at the caret. */
void kb_edit_type(kb_window_t edit, int c);
/* Edit keys (KB_KEY_...) at the caret. */
enum { KB_KEY_BACK, KB_KEY_LEFT, KB_KEY_RIGHT, KB_KEY_UP, KB_KEY_DOWN, KB_KEY_HOME, KB_KEY_END, KB_KEY_DELETE };
void kb_edit_key(kb_window_t edit, int key);
/* Gives the edit box the keyboard focus. */
void kb_edit_focus(kb_window_t edit);
void kb_edit_set_text(kb_window_t edit, const char *text);
/* At most KB_TEXT_MAX bytes of the text, NUL-terminated. */
void kb_edit_get_text(kb_window_t edit, char text[KB_TEXT_MAX + 1]);
void kb_edit_hide(kb_window_t edit);
/* The host window is shown. */
int kb_window_visible(void *host);
/* A stop message box owned by the edit box, texts of the runtime core. */
void kb_error_box(kb_window_t edit, int message_id);

/* Where a keyboard's keys go. */
typedef struct kb_keys_area {
    int left, top, right, bottom;
} kb_keys_area_t;

/* The face of a keyboard: its background over the corners' rectangle and,
   in the runtime and the preview modes, its head inside a margin: the
   prompt on the first 20 pixels, below it the edit box down to the inner
   height divided by edit_part (the preview's white frame in its place; the
   runtime's box is made at the first draw and, on Windows, takes the
   password setting at every draw), the keys from the inner height divided
   by keys_part on. In the keys-only mode the keys take the whole
   rectangle. Returns 0, with only the background drawn, when the inner
   rectangle is empty. */
int kb_draw_face(void *gc, const _hmi_rect_t *corners, uint32_t back_color, int margin, int edit_part, int keys_part,
                 uint32_t text_color, char prompt[KB_PROMPT_SIZE], int mode, kb_window_t *edit, int edit_font_size,
                 kb_keys_area_t *keys);

/* ---- system data ------------------------------------------------------ */

/* The prompt of "syskeyboard" into prompt (at most 99 bytes and a NUL);
   left untouched when there is no such item. */
void kb_read_prompt(char prompt[KB_PROMPT_SIZE]);
/* A number item of "syskeyboard" as a float; value untouched when there is
   no such item. */
void kb_read_float(const char *name, float *value);
/* The entry: the text into "syskeyboard.KeyboardBuffer", then the flag into
   "syskeyboard.IsEnterPressed", each written in the item's own width. A
   null text writes the flag alone. */
void kb_write_result(const char *text, int entered);
/* The end of an entry: the result (text null: "Esc", the flag alone) is
   written, the window that holds the widget hidden, the edit box cleared
   and, on the panel, hidden with the window. */
void kb_finish(hmi_widget_t *widget, kb_window_t edit, const char *text, int entered);
/* The "paintend" event: the edit box of a shown host window takes the
   password setting (and is shown). Returns 0. */
int kb_paintend(kb_window_t edit, void *host);

/* The number at the start of text (C conventions, whatever the locale);
   0 when there is none. */
double kb_leading_number(const char *text);
/* The touch point of an event, (x << 16) | y. */
static inline int kb_point_x(unsigned int point)
{
    return (int16_t)(uint16_t)(point >> 16);
}
static inline int kb_point_y(unsigned int point)
{
    return (int16_t)(uint16_t)(point & 0xFFFFu);
}

#ifdef __cplusplus
}
#endif

#endif
