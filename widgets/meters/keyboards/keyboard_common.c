/* What the number and the text keyboard share. */
#define _GNU_SOURCE
#include "keyboard_common.h"

#ifdef HMI_PANEL_BUILD
#include "minigui_gui.h"
#else
#include "win32ui.h"
#endif

#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Holds the parts both keyboards use: the face with its prompt, the edit box and the exchange with
   the syskeyboard data items. kb_draw_face paints the background, creates the edit box on the
   first runtime draw and reports the area left for the keys; the kb_edit functions then act on
   that box by its handle. kb_finish ends an entry by writing the result, hiding the window and
   emptying the box. The edit box functions exist twice, for the panel's GUI library and for Win32,
   with the same signatures. */
#define KB_EDIT_ID 0x201

/* The pen goes on from where the last line ended, so the order of the calls matters: white runs up
   the left side and along the top, black down the right and back along the bottom. The inner grey
   frame lies on the edge of the fill, which therefore comes first. */
void gui_draw_3D_frame(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *fill)
{
    const _hmi_color_t white = {0xFF, 0xFF, 0xFF}, black = {0, 0, 0}, grey = {0x80, 0x80, 0x80};
    wp_rectangle(gc, x1 + 1, y1 + 1, x2 - 1, y2 - 1, fill, fill);
    mtr_set_line_style(gc, 1, &white, 0);
    mtr_moveto(gc, x1, y2);
    mtr_lineto(gc, x1, y1);
    mtr_lineto(gc, x2, y1);
    mtr_set_line_style(gc, 1, &black, 0);
    mtr_lineto(gc, x2, y2);
    mtr_lineto(gc, x1, y2);
    mtr_set_line_style(gc, 1, &grey, 0);
    mtr_moveto(gc, x1 + 1, y2 - 1);
    mtr_lineto(gc, x1 + 1, y1 + 1);
    mtr_lineto(gc, x2 - 1, y1 + 1);
    mtr_set_line_style(gc, 1, &grey, 0);
    mtr_lineto(gc, x2 - 1, y2 - 1);
    mtr_lineto(gc, x1 + 1, y2 - 1);
}

/* Returns 0 when the margins leave no room, with only the background painted and keys unset.
   edit_part and keys_part are divisors and must not be 0. */
int kb_draw_face(void *gc, const _hmi_rect_t *corners, uint32_t back_color, int margin, int edit_part, int keys_part,
                 uint32_t text_color, char prompt[KB_PROMPT_SIZE], int mode, kb_window_t *edit, int edit_font_size,
                 kb_keys_area_t *keys)
{
    const _hmi_color_t back = mtr_color(back_color);
    wp_rectangle(gc, corners->x1, corners->y1, corners->x2, corners->y2, &back, &back);
    if (mode > KB_MODE_PREVIEW) {
        keys->left = corners->x1;
        keys->top = corners->y1;
        keys->right = corners->x2;
        keys->bottom = corners->y2;
        return 1;
    }
    const int L = corners->x1 + margin, T = corners->y1 + margin;
    const int R = corners->x2 - margin, B = corners->y2 - margin;
    if (B <= T || R <= L)
        return 0;
    const _hmi_color_t text = mtr_color(text_color);
    prompt[KB_PROMPT_SIZE - 1] = '\0';
    mtr_text(gc, L, T, R, T + 20, prompt, (int)strlen(prompt), &text, 1);
    /* The prompt takes 20 pixels off the edit box: H = 200 and edit_part = 4 put its bottom at T +
       50, leaving 30 for the box. */
    const int H = B - T, edit_bottom = T + H / edit_part;
    if (mode == KB_MODE_PREVIEW) {
        const _hmi_color_t white = {0xFF, 0xFF, 0xFF};
        gui_draw_3D_frame(gc, L, T + 20, R, edit_bottom, &white);
    } else if (!*edit) {
        /* Only while *edit is 0, so a redraw keeps the box and the text typed in it. */
        keyboard_create_editbox(gc, L, T + 20, R, edit_bottom, edit, edit_font_size);
    }
#ifndef HMI_PANEL_BUILD
    /* The Windows edit box takes the password setting at every draw. */
    if (mode == KB_MODE_RUNTIME && *edit)
        keyboard_redraw_editbox(*edit);
#endif
    keys->left = L;
    keys->top = T + H / keys_part;
    keys->right = R;
    keys->bottom = B;
    return 1;
}

/* ---- system data ------------------------------------------------------ */

static hmidb_data_t *system_item(const char *name)
{
    char full[64];
    snprintf(full, sizeof full, "syskeyboard.%s", name);
    hmidb_data_t *item = hmidb_get_data_by_name(full);
    return item && item->value ? item : NULL;
}

void kb_read_prompt(char prompt[KB_PROMPT_SIZE])
{
    const hmidb_data_t *item = system_item("Prompt");
    if (!item)
        return;
    /* The item fits the buffer, so the database fills it; a failed read leaves the caller's prompt
       as it was. */
    if (item->size > 0 && item->size <= KB_PROMPT_SIZE) {
        char buffer[KB_PROMPT_SIZE] = {0};
        if (rtdb_get_data_value_by_name("syskeyboard", "Prompt", buffer)) {
            buffer[KB_PROMPT_SIZE - 1] = '\0';
            memcpy(prompt, buffer, KB_PROMPT_SIZE);
        }
        return;
    }
    /* A longer item: its first 99 bytes. */
    const char *text = item->value;
    size_t n = 0;
    while (n < KB_PROMPT_SIZE - 1 && n < (size_t)item->size && text[n])
        ++n;
    memcpy(prompt, text, n);
    prompt[n] = '\0';
}

void kb_read_float(const char *name, float *value)
{
    const hmidb_data_t *item = system_item(name);
    float f;
    /* The caller's value stays as the default when the item is missing or cannot be converted. */
    if (item && data_convert_to_float(item->type, item->value, &f))
        *value = f;
}

/* The password character: the low byte of the item's value. */
static int read_password_char(void)
{
    const hmidb_data_t *item = system_item("PasswordChar");
    unsigned char c = 0;
    /* 0, also for a missing item, means the text is shown as typed. */
    if (item && item->size >= 1)
        c = *(const unsigned char *)item->value;
    return c;
}

static int is_text_type(int type)
{
    return type == HMIDB_STRING || type == HMIDB_ARRAY;
}

void kb_write_result(const char *text, int entered)
{
    /* The text is written before the flag, so it is in place when IsEnterPressed changes. A null
       text leaves KeyboardBuffer alone. */
    hmidb_data_t *item = text ? system_item("KeyboardBuffer") : NULL;
    if (item && item->size > 0) {
        /* A buffer of the item's width, the text cut to fit. */
        char *buffer = calloc((size_t)item->size + 1, 1);
        if (buffer) {
            /* An item of 8 bytes keeps 7 characters and the terminator; an item that is not text
               gets zeros. */
            if (is_text_type(item->type))
                snprintf(buffer, (size_t)item->size, "%s", text);
            hmidb_set_data_value("syskeyboard.KeyboardBuffer", buffer);
            free(buffer);
        }
    }
    item = system_item("IsEnterPressed");
    if (item && item->size > 0) {
        unsigned char *buffer = calloc((size_t)item->size, 1);
        if (buffer) {
            if (item->type == HMIDB_FLOAT && item->size == (int)sizeof(float)) {
                const float f = (float)entered;
                memcpy(buffer, &f, sizeof f);
            } else if (item->type == HMIDB_DOUBLE && item->size == (int)sizeof(double)) {
                const double d = entered;
                memcpy(buffer, &d, sizeof d);
            } else if (!is_text_type(item->type)) {
                /* The other bytes are 0 from calloc, so on a little-endian machine an integer item
                   of several bytes reads 1 for entered 1. */
                buffer[0] = (unsigned char)entered;
            } else {
                buffer[0] = entered ? '1' : '0';
            }
            hmidb_set_data_value("syskeyboard.IsEnterPressed", buffer);
            free(buffer);
        }
    }
}

void kb_finish(hmi_widget_t *widget, kb_window_t edit, const char *text, int entered)
{
    kb_write_result(text, entered);
    if (widget && widget->window && widget->window->name)
        hmi_window_hide(widget->window->name);
    kb_edit_set_text(edit, "");
    kb_edit_hide(edit);
}

int kb_paintend(kb_window_t edit, void *host)
{
    /* On the panel the redraw also shows the box, so without this test it could reappear after
       kb_finish had hidden it. */
    if (edit && kb_window_visible(host))
        keyboard_redraw_editbox(edit);
    return 0;
}

/* The "C" locale fixes the point as decimal sign: "3.5" stays 3.5, where a locale with a decimal
   comma would stop at 3. Text without a number gives 0. */
double kb_leading_number(const char *text)
{
    static locale_t c_locale;
    if (!c_locale)
        c_locale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    if (!text)
        return 0.0;
    return c_locale ? strtod_l(text, NULL, c_locale) : strtod(text, NULL);
}

/* ---- edit box --------------------------------------------------------- */

#ifdef HMI_PANEL_BUILD

int keyboard_create_editbox(void *gc, int x1, int y1, int x2, int y2, kb_window_t *out, int size)
{
    const HWND host = gc ? (HWND)((void **)gc)[0] : 0;
    /* Created without WS_VISIBLE: it first appears when keyboard_redraw_editbox shows it. */
    const HWND edit = CreateWindowEx("sledit", "", WS_CHILD | WS_BORDER, 0, KB_EDIT_ID, x1, y1, x2 - x1, y2 - y1,
                                     host, 0);
    if (out)
        *out = (kb_window_t)edit;
    void *font = gui_get_font("", 0, 0, size, "");
    if (font)
        SetWindowFont(edit, font);
    return 1;
}

void keyboard_redraw_editbox(kb_window_t edit)
{
    /* Read at each redraw, so a changed PasswordChar takes effect with the next one. */
    const int c = read_password_char();
    if (c) {
        IncludeWindowStyle((HWND)edit, ES_PASSWORD);
        SendMessage((HWND)edit, EM_SETPASSWORDCHAR, (WPARAM)c, 0);
    } else {
        ExcludeWindowStyle((HWND)edit, ES_PASSWORD);
        SendMessage((HWND)edit, EM_SETPASSWORDCHAR, 0, 0);
    }
    ShowWindow((HWND)edit, SW_SHOW);
    SendMessage((HWND)edit, MSG_NCPAINT, 0, 0);
    InvalidateRect((HWND)edit, NULL, TRUE);
}

void kb_edit_type(kb_window_t edit, int c)
{
    PostMessage((HWND)edit, MSG_CHAR, (WPARAM)(unsigned char)c, 0);
}

void kb_edit_key(kb_window_t edit, int key)
{
    /* Indexed by the key code; the Windows list below has the same order and must keep it. */
    static const int scancodes[] = {SCANCODE_BACKSPACE,       SCANCODE_CURSORBLOCKLEFT, SCANCODE_CURSORBLOCKRIGHT,
                                    SCANCODE_CURSORBLOCKUP,   SCANCODE_CURSORBLOCKDOWN, SCANCODE_HOME,
                                    SCANCODE_END,             SCANCODE_REMOVE};
    if (key >= 0 && key < (int)(sizeof scancodes / sizeof scancodes[0]))
        PostMessage((HWND)edit, MSG_KEYDOWN, (WPARAM)scancodes[key], 0);
}

void kb_edit_focus(kb_window_t edit)
{
    SendMessage((HWND)edit, MSG_SETFOCUS, 0, 0);
}

void kb_edit_set_text(kb_window_t edit, const char *text)
{
    SetWindowText((HWND)edit, text);
}

void kb_edit_get_text(kb_window_t edit, char text[KB_TEXT_MAX + 1])
{
    GetWindowText((HWND)edit, text, KB_TEXT_MAX + 1);
}

void kb_edit_hide(kb_window_t edit)
{
    /* Hidden, not destroyed: the handle stays valid and kb_draw_face creates no second box. */
    ShowWindow((HWND)edit, SW_HIDE);
}

int kb_window_visible(void *host)
{
    return IsWindowVisible((HWND)host);
}

void kb_error_box(kb_window_t edit, int message_id)
{
    MessageBox((HWND)edit, get_const_string_by_id(message_id), get_const_string_by_id(801), MB_ICONSTOP);
}

#else /* the Windows build */

int keyboard_create_editbox(void *gc, int x1, int y1, int x2, int y2, kb_window_t *out, int size)
{
    const HWND host = gc ? ((void **)gc)[0] : NULL;
    const HWND edit =
        CreateWindowExA(WS_EX_CLIENTEDGE, "edit", "",
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, x1, y1, x2 - x1,
                        y2 - y1, host, (HMENU)(uintptr_t)KB_EDIT_ID, NULL, NULL);
    if (out)
        *out = (kb_window_t)edit;
    void *font = gui_get_font("", 0, 0, size, "");
    if (font)
        SendMessageA(edit, WM_SETFONT, (WPARAM)font, TRUE);
    return 1;
}

void keyboard_redraw_editbox(kb_window_t edit)
{
    const HWND hwnd = (HWND)edit;
    const int c = read_password_char();
    SendMessageA(hwnd, EM_SETPASSWORDCHAR, (WPARAM)c, 0);
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    SetWindowLongA(hwnd, GWL_STYLE, c ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD));
}

void kb_edit_type(kb_window_t edit, int c)
{
    const char text[2] = {(char)c, '\0'};
    /* Replaces the selection, or inserts at the caret when nothing is selected; TRUE lets it be
       undone. */
    SendMessageA((HWND)edit, EM_REPLACESEL, TRUE, (LPARAM)text);
}

void kb_edit_key(kb_window_t edit, int key)
{
    static const int keys[] = {VK_BACK, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_DELETE};
    /* Posted so the key passes through the message loop, where TranslateMessage can add the
       character message that Backspace depends on. */
    if (key >= 0 && key < (int)(sizeof keys / sizeof keys[0]))
        PostMessageA((HWND)edit, WM_KEYDOWN, (WPARAM)keys[key], 0);
}

void kb_edit_focus(kb_window_t edit)
{
    SetFocus((HWND)edit);
}

void kb_edit_set_text(kb_window_t edit, const char *text)
{
    SetWindowTextA((HWND)edit, text);
}

void kb_edit_get_text(kb_window_t edit, char text[KB_TEXT_MAX + 1])
{
    GetWindowTextA((HWND)edit, text, KB_TEXT_MAX + 1);
}

/* Leaves the box as it is, so it is still visible whenever its host is. */
void kb_edit_hide(kb_window_t edit)
{
    (void)edit;
}

int kb_window_visible(void *host)
{
    /* Also false when a parent window is hidden. */
    return IsWindowVisible((HWND)host);
}

void kb_error_box(kb_window_t edit, int message_id)
{
    MessageBoxA((HWND)edit, get_const_string_by_id(message_id), get_const_string_by_id(801), MB_ICONHAND);
}

#endif
