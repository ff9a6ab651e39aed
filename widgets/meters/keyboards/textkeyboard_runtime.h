/*
 * textkeyboard_runtime.h - runtime block of the text keyboard: a
 * typewriter layout with Shift and CAPS and caret keys under the prompt of
 * "syskeyboard" and an edit box; "Enter" writes the text into
 * "syskeyboard" and hides the keyboard's window. On the panel its keys go
 * through the Chinese input when "inputmethod" is 1, whose input area it
 * shows between the edit box and the keys.
 */
#ifndef TEXTKEYBOARD_RUNTIME_H
#define TEXTKEYBOARD_RUNTIME_H

#include "keyboard_common.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TEXTKEY_COUNT 59

/* Codes of the special keys. */
enum {
    TEXTKEY_CAPS = 3,
    TEXTKEY_SHIFT = 4,
    TEXTKEY_BACKSPACE = 6,
    TEXTKEY_ENTER = 7,
    TEXTKEY_LEFT = 10,
    TEXTKEY_RIGHT = 11,
    TEXTKEY_UP = 12,
    TEXTKEY_DOWN = 13,
    TEXTKEY_ESC = 14,
    TEXTKEY_HOME = 17,
    TEXTKEY_END = 18,
    TEXTKEY_DELETE = 20,
    TEXTKEY_CLEAR = 21
};

/* A key: its character and shifted character, or character 0 and the
   code of a special key; its cell on the 13 by 5 grid. */
typedef struct textkey {
    unsigned char character;
    unsigned char shifted;
    int column;
    int row;
    int span;
    const char *label;
} textkey_t;

extern const textkey_t textkey_table[TEXTKEY_COUNT];

/* The instance's record (its priv), zero-filled at creation. */
typedef struct textkeyboard_priv {
    uint32_t back_color;
    uint32_t text_color;
    uint32_t key_color;
    int key_font_size;
    int edit_font_size;
    char prompt[KB_PROMPT_SIZE];
    int mode;                 /* as for the number keyboard */
    unsigned char input_method; /* 0 English, 1 Chinese */
    kb_window_t edit;
    void *host;
    int16_t grid_x, grid_y, column_width, row_height;
    int16_t area_x1, area_y1, area_x2, area_y2;
    int shift;
    int caps;
    int redraw;
} textkeyboard_priv;

/* The character a key types in the record's Shift and CAPS state; 0 for a
   special key. */
int textkey_char(const textkey_t *key, const textkeyboard_priv *data);
/* The key under (x, y), -1 for none. */
int textkeyboard_hit_test(int x, int y, const textkeyboard_priv *data);
/* 1 when drawn, 0 when the rectangle is too small for the margins. */
SYM_EXPORT int gui_textkeyboard(void *gc, const _hmi_rect_t *corners, textkeyboard_priv *data);
/* A reduced keyboard: the first six keys of rows 0 to 3 over the whole
   rectangle; 1. */
SYM_EXPORT int gui_textkeyboard_thumb(void *gc, const _hmi_rect_t *corners, textkeyboard_priv *data);
/* Registers the runtime class "textkeyboard"; returns 1. */
SYM_EXPORT int textkeyboard_init(void);

#ifdef __cplusplus
}
#endif

#endif
