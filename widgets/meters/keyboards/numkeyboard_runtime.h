/*
 * numkeyboard_runtime.h - runtime block of the number keyboard: a keypad
 * under the prompt of "syskeyboard" and an edit box; "Enter" checks the
 * number against the limits of "syskeyboard", writes the result there and
 * hides the keyboard's window, "Esc" hides it without a result.
 */
#ifndef NUMKEYBOARD_RUNTIME_H
#define NUMKEYBOARD_RUNTIME_H

#include "keyboard_common.h"

#ifdef __cplusplus
extern "C" {
#endif

#define NUMKEYBOARD_KEYS 16

/* The instance's record (its priv), zero-filled at creation. */
typedef struct numkeyboard_priv {
    uint32_t back_color;
    uint32_t text_color;
    uint32_t key_color;
    int key_font_size;
    int edit_font_size;
    char prompt[KB_PROMPT_SIZE];
    int mode;              /* KB_MODE_RUNTIME, KB_MODE_PREVIEW, above: keys only */
    kb_window_t edit;      /* 0 until created */
    void *host;            /* the window drawn into, first word of gc */
    int16_t key_left[NUMKEYBOARD_KEYS];
    int16_t key_top[NUMKEYBOARD_KEYS];
    int16_t key_width;
    int16_t key_height;
} numkeyboard_priv;

/* Draws the keyboard in the rectangle (corners inclusive); 1, or 0 when
   the rectangle is too small for the margins (background only). */
SYM_EXPORT int gui_numkeyboard(void *gc, const _hmi_rect_t *corners, numkeyboard_priv *data);
/* The key under (x, y), -1 for none. */
int numkeyboard_hit_test(int x, int y, const numkeyboard_priv *data);
/* Registers the runtime class "numkeyboard"; returns 1. */
SYM_EXPORT int numkeyboard_init(void);

#ifdef __cplusplus
}
#endif

#endif
