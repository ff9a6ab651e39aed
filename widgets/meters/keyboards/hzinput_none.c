/*
 * hzinput_none.c - the Windows build's side of the text keyboard's input
 * method: there is no Chinese input, so the keyboard types every key
 * straight into its edit box and the input area stays empty.
 */
#include "hzinput.h"

static kb_window_t g_target;

int hz_input_present(void)
{
    return 0;
}

int hz_input_init(void)
{
    return 1;
}

int hz_input_done(void)
{
    return 1;
}

kb_window_t hz_input_set_target_win(kb_window_t window)
{
    const kb_window_t old = g_target;
    g_target = window;
    return old;
}

void hz_input_set_draw_area(int x1, int y1, int x2, int y2)
{
    (void)x1, (void)y1, (void)x2, (void)y2;
}

void hz_input_draw_area(void *gc)
{
    (void)gc;
}

int hz_input_send_char(int c)
{
    outchar(c, 0);
    return 0;
}

int hz_input_mouse_down(int x, int y)
{
    (void)x, (void)y;
    return 0;
}

void writemsg(const char *text, int length, void *context, int double_byte)
{
    (void)double_byte;
    for (int i = 0; text && i < length; ++i)
        outchar((unsigned char)text[i], context);
}

void outchar(int c, void *context)
{
    (void)context;
    if (!g_target)
        return;
    if (c == 127)
        kb_edit_key(g_target, KB_KEY_BACK);
    else
        kb_edit_type(g_target, c);
}
