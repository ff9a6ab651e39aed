/*
 * hzinput.h - the Chinese input of the panel's text keyboard: typed
 * characters go through to the target window (the keyboard's edit box) or
 * become GB2312 full-width forms, Chinese punctuation or, through the
 * pinyin method, Chinese characters and phrases. It also draws the input
 * area, a strip between the edit box and the keys, and takes taps on it.
 *
 * Settings: section "imeinfo" of the GUI library's configuration file, with
 * "imetabpath" (the table directory, a prefix ending in "/"), "imenumber"
 * (number of table methods) and "ime0", "ime1", ... (their names).
 *
 * hzinput.c is the input on the panel GUI library (the panel module);
 * hzinput_none.c is the Windows build's, which has no Chinese input.
 */
#ifndef HZINPUT_H
#define HZINPUT_H

#include "keyboard_common.h"

#ifndef IME_API
#ifdef HMI_PANEL_BUILD
#define IME_API __attribute__((visibility("default")))
#else
/* The Windows build's input stays inside the plug-in. */
#define IME_API __attribute__((visibility("hidden")))
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Non-zero when the build has the Chinese input; without it the keyboard
 * types every key straight into its edit box. Not exported. */
int hz_input_present(void);

/* Starts the input (once; 1 at once when started); 0 on failure, with the
 * reason on standard error. */
IME_API int hz_input_init(void);
/* Closes the table methods, writes the pinyin phrase files back and stops
 * the input; a later hz_input_init starts it again. Returns the result of
 * writing the phrase files. */
IME_API int hz_input_done(void);
/* Sets the window that receives the output; returns the one before. */
IME_API kb_window_t hz_input_set_target_win(kb_window_t window);
IME_API void hz_input_set_draw_area(int x1, int y1, int x2, int y2);
/* Draws the input area on the device context held in the second word of
 * the runtime drawing context gc. */
IME_API void hz_input_draw_area(void *gc);
/* Handles one typed character; non-zero when the input area changed. */
IME_API int hz_input_send_char(int c);
/* A tap at (x, y) from the input area's top-left corner; 1 when it toggled
 * a mode. */
IME_API int hz_input_mouse_down(int x, int y);

/* Output to the target window: the bytes of text (length bytes), as
 * two-byte GB2312 characters when double_byte is set; context is not
 * used. */
IME_API void writemsg(const char *text, int length, void *context, int double_byte);
/* A character the input does not take: the editing keys as key presses,
 * any other as one byte. */
IME_API void outchar(int c, void *context);

#ifdef __cplusplus
}
#endif

#endif
