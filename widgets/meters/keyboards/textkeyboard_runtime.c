/* Runtime block of the text keyboard. */
#include "textkeyboard_runtime.h"

#include <stdlib.h>
#include <string.h>

#include "hzinput.h"

/* Both macros fill the same fields in the same order. A special key has character 0 and keeps its
   TEXTKEY_ code in the field that holds the shifted character of an ordinary key, so that field
   must be read only after testing character. CHARS leaves the label NULL because the caption is
   built from the character itself. */
#define CHARS(a, b, col, row) {a, b, col, row, 1, NULL}
#define SPECIAL(code, col, row, span, label) {0, code, col, row, span, label}

/* The grid is 13 columns by 5 rows, and the spans of a row must add up to 13: the bottom row has
   2+2+2+1+1+2+3. Drawing and hit testing both walk this table, and an entry's index is the hit
   test's result. Space is an ordinary character here, only two columns wide. */
const textkey_t textkey_table[TEXTKEY_COUNT] = {
    CHARS('1', '!', 0, 0), CHARS('2', '@', 1, 0), CHARS('3', '#', 2, 0), CHARS('4', '$', 3, 0),
    CHARS('5', '%', 4, 0), CHARS('6', '^', 5, 0), CHARS('7', '&', 6, 0), CHARS('8', '*', 7, 0),
    CHARS('9', '(', 8, 0), CHARS('0', ')', 9, 0), CHARS('`', '~', 10, 0), SPECIAL(TEXTKEY_BACKSPACE, 11, 0, 1, "BS"),
    SPECIAL(TEXTKEY_DELETE, 12, 0, 1, "Del"),

    CHARS('a', 'A', 0, 1), CHARS('b', 'B', 1, 1), CHARS('c', 'C', 2, 1), CHARS('d', 'D', 3, 1),
    CHARS('e', 'E', 4, 1), CHARS('f', 'F', 5, 1), CHARS('g', 'G', 6, 1), CHARS('h', 'H', 7, 1),
    CHARS('i', 'I', 8, 1), CHARS('-', '_', 9, 1), CHARS('=', '+', 10, 1), CHARS('[', '{', 11, 1),
    SPECIAL(TEXTKEY_HOME, 12, 1, 1, "Home"),

    CHARS('j', 'J', 0, 2), CHARS('k', 'K', 1, 2), CHARS('l', 'L', 2, 2), CHARS('m', 'M', 3, 2),
    CHARS('n', 'N', 4, 2), CHARS('o', 'O', 5, 2), CHARS('p', 'P', 6, 2), CHARS('q', 'Q', 7, 2),
    CHARS('r', 'R', 8, 2), CHARS(';', ':', 9, 2), CHARS('\'', '"', 10, 2), CHARS(']', '}', 11, 2),
    SPECIAL(TEXTKEY_END, 12, 2, 1, "End"),

    CHARS('s', 'S', 0, 3), CHARS('t', 'T', 1, 3), CHARS('u', 'U', 2, 3), CHARS('v', 'V', 3, 3),
    CHARS('w', 'W', 4, 3), CHARS('x', 'X', 5, 3), CHARS('y', 'Y', 6, 3), CHARS('z', 'Z', 7, 3),
    CHARS(',', '<', 8, 3), CHARS('.', '>', 9, 3), CHARS('/', '?', 10, 3), CHARS('\\', '|', 11, 3),
    SPECIAL(TEXTKEY_CLEAR, 12, 3, 1, "CLR"),

    {' ', ' ', 0, 4, 2, NULL}, SPECIAL(TEXTKEY_SHIFT, 2, 4, 2, "Shift"), SPECIAL(TEXTKEY_CAPS, 4, 4, 2, "CAPS"),
    SPECIAL(TEXTKEY_LEFT, 6, 4, 1, "<-"), SPECIAL(TEXTKEY_RIGHT, 7, 4, 1, "->"),
    SPECIAL(TEXTKEY_ESC, 8, 4, 2, "ESC"), SPECIAL(TEXTKEY_ENTER, 10, 4, 3, "Enter"),
};

int textkey_char(const textkey_t *key, const textkeyboard_priv *d)
{
    /* The zero for special keys is what sends a click on to press_special. */
    if (!key->character)
        return 0;
    /* Caps affects only letters and reverses shift for them: with caps on, the key 'a' gives 'A',
       and with shift as well 'a' again. The key '1' still gives '1', or '!' with shift. */
    if (d->caps && key->character >= 'a' && key->character <= 'z')
        return d->shift ? key->character : key->shifted;
    return d->shift ? key->shifted : key->character;
}

static void draw_keys(void *gc, textkeyboard_priv *d, int max_column, int max_row)
{
    /* The geometry comes from the private data, so set_grid must have run first. The two limits
       are inclusive and test the column and row where a key starts, not where its span ends. */
    const _hmi_color_t key = mtr_color(d->key_color), text = mtr_color(d->text_color);
    const int L = d->grid_x, K = d->grid_y, W = d->column_width, V = d->row_height;
    for (int i = 0; i < TEXTKEY_COUNT; ++i) {
        const textkey_t *k = &textkey_table[i];
        if (k->column > max_column || k->row > max_row)
            continue;
        const int left = L + W * k->column, top = K + V * k->row;
        gui_draw_3D_frame(gc, left, top, L + W * (k->column + k->span), top + V, &key);
        /* The caption follows the current shift and caps state, which is why toggling either one
           asks for a redraw. */
        char one[2] = {(char)textkey_char(k, d), '\0'};
        const char *label = k->character ? one : k->label;
        mtr_text_ex(gc, left, top, L + W * (k->column + k->span), top + V, label, (int)strlen(label), &text, 7, "",
                    1, 0, d->key_font_size, "");
    }
}

static void set_grid(textkeyboard_priv *d, int L, int K, int W, int V)
{
    /* The grid is kept so that textkeyboard_hit_test measures clicks against the same cells that
       were drawn last. */
    d->grid_x = (int16_t)wp16(L);
    d->grid_y = (int16_t)wp16(K);
    d->column_width = (int16_t)wp16(W);
    d->row_height = (int16_t)wp16(V);
}

int gui_textkeyboard(void *gc, const _hmi_rect_t *corners, textkeyboard_priv *d)
{
    if (!corners || !d)
        return 0;
    /* Read before kb_draw_face, which gets the address of d->edit and may fill it in. A null value
       here with a window afterwards means that this draw made the edit box, so it is registered as
       the input target once and not at each repaint. */
    const kb_window_t made = d->edit;
    kb_keys_area_t keys;
    if (!kb_draw_face(gc, corners, d->back_color, 5, 5, 4, d->text_color, d->prompt, d->mode, &d->edit,
                      d->edit_font_size, &keys))
        return 0;
    if (!made && d->mode < KB_MODE_PREVIEW)
        hz_input_set_target_win(d->edit);
    const int L = keys.left, R = keys.right;
    int K = keys.top;
    /* The input method's strip takes the top 20 pixels of the key area and the keys move down:
       with keys.top at 60 the strip covers 60 to 80 and the first row starts at 80. The rectangle
       is saved for the click handler. */
    if (d->mode <= KB_MODE_PREVIEW && d->input_method == 1) {
        hz_input_set_draw_area(L, K, R, K + 20);
        d->area_x1 = (int16_t)wp16(L);
        d->area_y1 = (int16_t)wp16(K);
        d->area_x2 = (int16_t)wp16(R);
        d->area_y2 = (int16_t)wp16(K + 20);
        hz_input_draw_area(gc);
        K += 20;
    }
    const int A = keys.bottom - K;
    /* Integer division leaves a remainder unused at the right and bottom: a width of 400 gives
       columns of 30 and 10 spare pixels. */
    set_grid(d, L, K, (R - L) / 13, A / 5);
    draw_keys(gc, d, 12, 4);
    return 1;
}

int gui_textkeyboard_thumb(void *gc, const _hmi_rect_t *corners, textkeyboard_priv *d)
{
    if (!corners || !d)
        return 1;
    const _hmi_color_t back = mtr_color(d->back_color);
    wp_rectangle(gc, corners->x1, corners->y1, corners->x2, corners->y2, &back, &back);
    /* The thumbnail shows just the top left 6 by 4 keys, so these divisors must match the limits 5
       and 3 passed to draw_keys. */
    set_grid(d, corners->x1, corners->y1, (corners->x2 - corners->x1) / 6, (corners->y2 - corners->y1) / 4);
    draw_keys(gc, d, 5, 3);
    return 1;
}

int textkeyboard_hit_test(int x, int y, const textkeyboard_priv *d)
{
    const int L = d->grid_x, K = d->grid_y, W = d->column_width, V = d->row_height;
    for (int i = 0; i < TEXTKEY_COUNT; ++i) {
        const textkey_t *k = &textkey_table[i];
        /* Both edges are inclusive, so neighbouring keys share a border and the earlier table
           entry wins: x = L + W in the top row hits '1', not '2'. */
        if (L + W * k->column <= x && x <= L + W * (k->column + k->span) && K + V * k->row <= y &&
            y <= K + V * k->row + V)
            return i;
    }
    return -1;
}

/* ---- callbacks --------------------------------------------------------- */

static int textkeyboard_create(hmi_widget_t *widget)
{
    /* Zeroed memory gives the starting state: shift and caps off, no redraw pending and no edit
       box yet. */
    textkeyboard_priv *d = calloc(1, sizeof *d);
    widget->priv = d;
    if (!d)
        return 0;
    if (wp_prop_has(widget, "inputmethod")) {
        d->input_method = wp_prop_uchar(widget, "inputmethod");
        if (d->input_method == 1)
            hz_input_init();
    }
    return 1;
}

static int textkeyboard_draw(void *gc, hmi_widget_t *widget)
{
    textkeyboard_priv *d = widget->priv;
    if (!d)
        return 0;
    /* The properties are read again at each draw, so a changed colour or size shows at the next
       repaint. */
    d->back_color = wp_prop_word(widget, "backcolor", WP_ULONG, d->back_color);
    d->text_color = wp_prop_word(widget, "textcolor", WP_ULONG, d->text_color);
    d->key_color = wp_prop_word(widget, "keycolor", WP_ULONG, d->key_color);
    d->key_font_size = (int)wp_prop_word(widget, "keyfontsize", WP_ULONG, (uint32_t)d->key_font_size);
    d->edit_font_size = (int)wp_prop_word(widget, "editboxfontsize", WP_ULONG, (uint32_t)d->edit_font_size);
    d->input_method = (unsigned char)wp_prop_word(widget, "inputmethod", WP_UCHAR, d->input_method);
    kb_read_prompt(d->prompt);
    /* The first pointer stored in gc is kept because the later "paintend" event arrives without a
       gc. */
    d->host = gc ? ((void **)gc)[0] : NULL;
    return gui_textkeyboard(gc, &widget->rect, d);
}

static void textkeyboard_destroy(hmi_widget_t *widget)
{
    /* Freeing NULL is harmless, so this also works after a failed create. */
    free(widget->priv);
    widget->priv = NULL;
}

static int textkeyboard_changed(hmi_widget_t *widget)
{
    textkeyboard_priv *d = widget->priv;
    /* The flag is one-shot: reporting a change also clears it, so one key press causes one
       repaint. */
    if (!d || d->redraw != 1)
        return 0;
    d->redraw = 0;
    return 1;
}

static void press_special(hmi_widget_t *widget, textkeyboard_priv *d, int code)
{
    switch (code) {
    case TEXTKEY_SHIFT:
        /* Shift is a toggle like caps and stays on after a character is typed. */
        d->shift = !d->shift;
        d->redraw = 1;
        return;
    case TEXTKEY_CAPS:
        d->caps = !d->caps;
        d->redraw = 1;
        return;
    case TEXTKEY_BACKSPACE:
        if (!hz_input_present() || d->input_method == 0)
            kb_edit_key(d->edit, KB_KEY_BACK);
        else if (d->input_method == 1 && hz_input_send_char(127))
            d->redraw = 1;
        kb_edit_focus(d->edit);
        return;
    case TEXTKEY_LEFT:
    case TEXTKEY_RIGHT:
    case TEXTKEY_UP:
    case TEXTKEY_DOWN:
    case TEXTKEY_HOME:
    case TEXTKEY_END:
    case TEXTKEY_DELETE: {
        /* Delete is the fallback of this chain, so a further case label above needs its own arm
           here. */
        const int key = code == TEXTKEY_LEFT    ? KB_KEY_LEFT
                        : code == TEXTKEY_RIGHT ? KB_KEY_RIGHT
                        : code == TEXTKEY_UP    ? KB_KEY_UP
                        : code == TEXTKEY_DOWN  ? KB_KEY_DOWN
                        : code == TEXTKEY_HOME  ? KB_KEY_HOME
                        : code == TEXTKEY_END   ? KB_KEY_END
                                                : KB_KEY_DELETE;
        kb_edit_key(d->edit, key);
        kb_edit_focus(d->edit);
        return;
    }
    case TEXTKEY_CLEAR:
        kb_edit_set_text(d->edit, "");
        kb_edit_focus(d->edit);
        return;
    case TEXTKEY_ENTER: {
        /* One byte more than KB_TEXT_MAX leaves room for the terminator. */
        char text[KB_TEXT_MAX + 1];
        kb_edit_get_text(d->edit, text);
        kb_finish(widget, d->edit, text, 1);
        return;
    }
    case TEXTKEY_ESC:
        /* Escape finishes with no text and 0, where Enter passes the edited text and 1. */
        kb_finish(widget, d->edit, NULL, 0);
        return;
    default:
        return;
    }
}

static int textkeyboard_event(hmi_widget_t *widget, const char *event, unsigned int point)
{
    textkeyboard_priv *d = widget->priv;
    if (!d || !event)
        return 0;
    if (!strcmp(event, "paintend"))
        return kb_paintend(d->edit, d->host);
    if (strcmp(event, "click") != 0)
        return 0;
    const int x = kb_point_x(point), y = kb_point_y(point);
    const int hit = textkeyboard_hit_test(x, y, d);
    if (hit >= 0) {
        const textkey_t *key = &textkey_table[hit];
        /* The character is worked out with the current shift and caps state, as in draw_keys, so
           the key types what its caption shows. */
        const int c = textkey_char(key, d);
        if (c) {
            if (!hz_input_present() || d->input_method == 0)
                kb_edit_type(d->edit, c);
            else if (d->input_method == 1 && hz_input_send_char(c))
                d->redraw = 1;
            kb_edit_focus(d->edit);
        } else {
            press_special(widget, d, key->shifted);
        }
    }
    /* The strip lies outside the key table and needs its own test. The input method gets
       coordinates relative to the strip's corner: a click at (30, 65) with the strip at (10, 60)
       becomes (20, 5). */
    if (d->input_method == 1 && d->area_x1 <= x && x <= d->area_x2 && d->area_y1 <= y && y <= d->area_y2 &&
        hz_input_mouse_down(x - d->area_x1, y - d->area_y1))
        d->redraw = 1;
    /* A click counts as handled even when it hits no key. */
    return 1;
}

/* The initialiser is positional, so the callbacks must stay in the order of the structure's
   members. */
static const widget_class_ops textkeyboard_ops = {textkeyboard_create, textkeyboard_draw, textkeyboard_destroy,
                                                  textkeyboard_changed, textkeyboard_event};

int textkeyboard_init(void)
{
    hmi_register_widget_class("textkeyboard", &textkeyboard_ops);
    return 1;
}
