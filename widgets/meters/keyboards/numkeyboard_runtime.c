/* Runtime block of the number keyboard. */
#include "numkeyboard_runtime.h"

#include <stdlib.h>
#include <string.h>

/* Indexes below KEY_BACK are typing keys, where the first character of the label is the one typed.
   The values must follow the order of g_labels, because drawing and hit test share one index. */
enum { KEY_BACK = 12, KEY_CLEAR = 13, KEY_ENTER = 14, KEY_ESC = 15 };

static const char *const g_labels[NUMKEYBOARD_KEYS] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                       "9", "0", ".", "-", "<-", "C", "Enter", "Esc"};

/* Draws one key and stores its top left corner in the record, from which numkeyboard_hit_test
   finds the key again; a key moved here therefore moves for clicks as well. */
static void draw_key(void *gc, numkeyboard_priv *d, int k, int left, int top, int right, int bottom)
{
    const _hmi_color_t key = mtr_color(d->key_color), text = mtr_color(d->text_color);
    d->key_left[k] = (int16_t)wp16(left);
    d->key_top[k] = (int16_t)wp16(top);
    gui_draw_3D_frame(gc, left, top, right, bottom, &key);
    mtr_text_ex(gc, left, top, right, bottom, g_labels[k], (int)strlen(g_labels[k]), &text, 7, "", 1, 0,
                d->key_font_size, "");
}

int gui_numkeyboard(void *gc, const _hmi_rect_t *corners, numkeyboard_priv *d)
{
    if (!corners || !d)
        return 0;
    kb_keys_area_t keys;
    if (!kb_draw_face(gc, corners, d->back_color, 10, 4, 3, d->text_color, d->prompt, d->mode, &d->edit,
                      d->edit_font_size, &keys))
        return 0;
    /* Six columns by three rows. The divisions drop the remainder: an area of 305 by 100 gives
       keys of 50 by 33 and leaves 5 pixels at the right and 1 at the bottom without a key. */
    const int L = keys.left, R = keys.right, K = keys.top, A = keys.bottom - keys.top;
    const int W = (R - L) / 6, V = A / 3;
    d->key_width = (int16_t)wp16(W);
    d->key_height = (int16_t)wp16(V);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            draw_key(gc, d, 4 * r + c, L + W * c, K + V * r, L + W * (c + 1), K + V * (r + 1));
    draw_key(gc, d, KEY_BACK, L + 4 * W, K, L + 5 * W, K + V);
    draw_key(gc, d, KEY_CLEAR, L + 5 * W, K, L + 6 * W, K + V);
    draw_key(gc, d, KEY_ENTER, L + 4 * W, K + V, L + 6 * W, K + 2 * V);
    draw_key(gc, d, KEY_ESC, L + 4 * W, K + 2 * V, L + 6 * W, K + 3 * V);
    return 1;
}

/* Both edges count as inside, so neighbours share a border and the lower index wins: with keys 50
   wide from 0, x = 50 in the top row gives key 0, not key 1. The positions are those of the last
   drawing. */
int numkeyboard_hit_test(int x, int y, const numkeyboard_priv *d)
{
    for (int k = 0; k < NUMKEYBOARD_KEYS; ++k) {
        /* Enter and Esc are drawn across two columns, so their width is doubled here too. */
        const int width = k >= KEY_ENTER ? 2 * d->key_width : d->key_width;
        if (d->key_left[k] <= x && x <= d->key_left[k] + width && d->key_top[k] <= y &&
            y <= d->key_top[k] + d->key_height)
            return k;
    }
    return -1;
}

/* ---- callbacks --------------------------------------------------------- */

static int numkeyboard_create(hmi_widget_t *widget)
{
    /* The zeroes matter: mode 0 is the runtime mode, and an edit handle of 0 means that no edit
       box has been made yet. */
    numkeyboard_priv *d = calloc(1, sizeof *d);
    widget->priv = d;
    return d != NULL;
}

static int numkeyboard_draw(void *gc, hmi_widget_t *widget)
{
    numkeyboard_priv *d = widget->priv;
    if (!d)
        return 0;
    d->back_color = wp_prop_word(widget, "backcolor", WP_ULONG, d->back_color);
    d->text_color = wp_prop_word(widget, "textcolor", WP_ULONG, d->text_color);
    d->key_color = wp_prop_word(widget, "keycolor", WP_ULONG, d->key_color);
    d->key_font_size = (int)wp_prop_word(widget, "keyfontsize", WP_ULONG, (uint32_t)d->key_font_size);
    d->edit_font_size = (int)wp_prop_word(widget, "editboxfontsize", WP_ULONG, (uint32_t)d->edit_font_size);
    kb_read_prompt(d->prompt);
    /* Events arrive without a gc, so the window is kept here for the paintend event. */
    d->host = gc ? ((void **)gc)[0] : NULL;
    return gui_numkeyboard(gc, &widget->rect, d);
}

static void numkeyboard_destroy(hmi_widget_t *widget)
{
    free(widget->priv);
    widget->priv = NULL;
}

static int numkeyboard_enter(hmi_widget_t *widget, numkeyboard_priv *d)
{
    /* These limits hold when syskeyboard lacks the items, since kb_read_float then leaves the
       value as it is. */
    float lower = 0.0f, upper = 100.0f;
    kb_read_float("NumberMinValue", &lower);
    kb_read_float("NumberMaxValue", &upper);
    char text[KB_TEXT_MAX + 1];
    kb_edit_get_text(d->edit, text);
    int message = 0;
    if (!text[0]) {
        message = 802;
    } else {
        const double value = kb_leading_number(text);
        /* The limits themselves are accepted: with 0 and 100, both 0 and 100 pass and 100.5 gives
           message 805. */
        if (value < lower)
            message = 804;
        else if (value > upper)
            message = 805;
    }
    /* A refused entry writes no result and does not close the keyboard, so the user can correct
       the text. */
    if (message) {
        kb_error_box(d->edit, message);
        return 0;
    }
    kb_finish(widget, d->edit, text, 1);
    return 1;
}

static int numkeyboard_event(hmi_widget_t *widget, const char *event, unsigned int point)
{
    numkeyboard_priv *d = widget->priv;
    if (!d || !event)
        return 0;
    if (!strcmp(event, "paintend"))
        return kb_paintend(d->edit, d->host);
    if (strcmp(event, "click") != 0)
        return 0;
    const int key = numkeyboard_hit_test(kb_point_x(point), kb_point_y(point), d);
    /* The lower bound keeps the -1 of a miss from indexing g_labels. */
    if (key >= 0 && key < KEY_BACK) {
        kb_edit_type(d->edit, g_labels[key][0]);
#ifdef HMI_PANEL_BUILD
        kb_edit_focus(d->edit);
#endif
        return 1;
    }
    switch (key) {
    case KEY_BACK:
        kb_edit_key(d->edit, KB_KEY_BACK);
#ifdef HMI_PANEL_BUILD
        kb_edit_focus(d->edit);
#endif
        return 1;
    case KEY_CLEAR:
        kb_edit_set_text(d->edit, "");
        return 1;
    case KEY_ENTER:
        return numkeyboard_enter(widget, d);
    case KEY_ESC:
        kb_finish(widget, d->edit, NULL, 0);
        return 1;
    /* A click beside the keys also counts as handled. */
    default:
        return 1;
    }
}

static const widget_class_ops numkeyboard_ops = {numkeyboard_create, numkeyboard_draw, numkeyboard_destroy, NULL,
                                                 numkeyboard_event};

int numkeyboard_init(void)
{
    hmi_register_widget_class("numkeyboard", &numkeyboard_ops);
    return 1;
}
