/*
 * minigui_gui.h - windows, controls, messages, memory drawing contexts,
 * text output and the configuration file of the panel's GUI library, as far
 * as the panel modules of the widgets use them (the keyboards' edit box and
 * message box, the input method's input area and settings, the meters' dial
 * cache). Served on this machine by the stand-in library minigui_gui.
 *
 * The stand-in keeps its windows in memory. The single-line edit control
 * "sledit" works on its text as the panel's does for the messages the
 * modules send it (characters, the editing keys, focus, password
 * character). Messages are delivered at once, posted ones too, and every
 * message, drawing call and message box is recorded so that tests can read
 * back what a module did. Window handles the stand-in did not make (the
 * runtime core's host windows) are taken as shown unless a test hides them.
 *
 * The functions whose names begin with minigui_ belong to the stand-in.
 * Plain C with C linkage.
 */
#ifndef MINIGUI_GUI_H
#define MINIGUI_GUI_H

#include "minigui.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t DWORD;
typedef uintptr_t WPARAM;
typedef uintptr_t LPARAM;

/* Messages. */
#define MSG_KEYDOWN 0x0010
#define MSG_CHAR 0x0011
#define MSG_KEYUP 0x0012
#define MSG_SETFOCUS 0x0030
#define MSG_NCPAINT 0x00B2
#define EM_SETPASSWORDCHAR 0xF0CC

/* Scan codes of the editing keys (MSG_KEYDOWN, MSG_KEYUP). */
#define SCANCODE_ESCAPE 1
#define SCANCODE_BACKSPACE 14
#define SCANCODE_TAB 15
#define SCANCODE_HOME 102
#define SCANCODE_CURSORBLOCKUP 103
#define SCANCODE_CURSORBLOCKLEFT 105
#define SCANCODE_CURSORBLOCKRIGHT 106
#define SCANCODE_END 107
#define SCANCODE_CURSORBLOCKDOWN 108
#define SCANCODE_REMOVE 111

/* The lParam of keys that an input method posts. */
#define KS_IMEPOST 0x00000200

/* Window styles. */
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x08000000
#define WS_BORDER 0x00400000
#define ES_PASSWORD 0x00000020

/* ShowWindow. */
#define SW_HIDE 0x0000
#define SW_SHOW 0x0010

/* MessageBox: buttons and icons, answers. */
#define MB_OK 0x00000000
#define MB_ICONSTOP 0x00000010
#define IDOK 1

/* ---- windows and controls ------------------------------------------- */

/* A control of the given class ("sledit" is the one the stand-in knows;
 * any other class gives 0), child of parent. Visible when the style has
 * WS_VISIBLE. */
HWND CreateWindowEx(const char *class_name, const char *caption, DWORD style, DWORD ex_style, int id, int x,
                    int y, int w, int h, HWND parent, DWORD add_data);
BOOL DestroyWindow(HWND hwnd);
/* Delivers the message to the window's procedure now and returns its
 * answer (0 for a window the stand-in does not know). */
int SendMessage(HWND hwnd, int message, WPARAM wparam, LPARAM lparam);
/* The same, recorded as posted; TRUE when the window exists. */
BOOL PostMessage(HWND hwnd, int message, WPARAM wparam, LPARAM lparam);
BOOL ShowWindow(HWND hwnd, int how);
BOOL IsWindowVisible(HWND hwnd);
BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase);
DWORD GetWindowStyle(HWND hwnd);
BOOL IncludeWindowStyle(HWND hwnd, DWORD style);
BOOL ExcludeWindowStyle(HWND hwnd, DWORD style);
/* Sets the window's font (a handle of the runtime core's fonts); returns
 * the one before. */
void *SetWindowFont(HWND hwnd, void *font);
/* Copies at most max - 1 bytes of the window's text and a NUL; returns the
 * number copied. */
int GetWindowText(HWND hwnd, char *buffer, int max);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char *text);

/* A modal message box; the stand-in answers with the next scripted answer,
 * else IDOK. */
int MessageBox(HWND owner, const char *text, const char *caption, DWORD style);

/* A short beep. */
void Ping(void);

/* ---- drawing -------------------------------------------------------- */

/* A memory drawing context of w by h pixels compatible with hdc, or 0. */
HDC CreateCompatibleDCEx(HDC hdc, int w, int h);
void DeleteMemDC(HDC hdc);
/* Copies the sw by sh area at (sx, sy) of the source context to (dx, dy)
 * of the destination context. */
void BitBlt(HDC src, int sx, int sy, int sw, int sh, HDC dst, int dx, int dy, DWORD rop);
/* Text at (x, y); len -1: up to the terminating NUL. Returns the width
 * drawn. */
int TextOutLen(HDC hdc, int x, int y, const char *text, int len);
/* Text at (x, y) in the disabled style. */
void DisabledTextOut(HDC hdc, int x, int y, const char *text);
/* The w by h part at (xo, yo) of the bitmap (drawn at its own size when bw
 * and bh are 0) into the box at (x, y). */
BOOL FillBoxWithBitmapPart(HDC hdc, int x, int y, int w, int h, int bw, int bh, const BITMAP *bmp, int xo,
                           int yo);
/* Metrics of the system font: the width of a Chinese character, of a
 * single-byte character, and the character height. */
int GetSysCCharWidth(void);
int GetSysCharWidth(void);
int GetSysCharHeight(void);

/* ---- configuration file --------------------------------------------- */

#define ETC_OK 0
#define ETC_FILENOTFOUND -1
#define ETC_SECTIONNOTFOUND -2
#define ETC_KEYNOTFOUND -3
#define ETC_INTCONV -5

/* The value of key in [section] of an INI-style file ("key=value" lines;
 * '#' starts a comment line), copied NUL-terminated into value (at most len
 * - 1 bytes). ETC_OK or an ETC_ code. */
int GetValueFromEtcFile(const char *file, const char *section, const char *key, char *value, int len);
int GetIntValueFromEtcFile(const char *file, const char *section, const char *key, int *value);
/* The same in the library's own configuration file (minigui_set_etc_file). */
int GetMgEtcValue(const char *section, const char *key, char *value, int len);
int GetMgEtcIntValue(const char *section, const char *key, int *value);
/* A system bitmap: the file named by key item of section "bitmapinfo" of
 * the configuration, in the folder of that section's key "path". TRUE when
 * it loaded. */
BOOL LoadSystemBitmap(PBITMAP bmp, const char *item);

/* ---- stand-in ------------------------------------------------------- */

/* One recorded message. */
typedef struct minigui_message {
    HWND hwnd;
    int message;
    WPARAM wparam;
    LPARAM lparam;
    int posted; /* 1 PostMessage, 0 SendMessage */
} minigui_message_t;

/* Destroys every window, clears the logs, the scripted answers, the failure
 * switches and the hidden foreign windows; the configuration file stays. */
void minigui_gui_reset(void);
/* The configuration file (null: none). */
void minigui_set_etc_file(const char *path);

int minigui_message_count(void);
/* Copies message i (0 is the oldest); 0 when there is none. */
int minigui_message_get(int i, minigui_message_t *out);

/* The log of drawing calls and message boxes, one text line each, e.g.
 * TextOutLen(x,y,"text") with bytes outside 0x20-0x7E as \xNN. */
int minigui_log_count(void);
/* Copies line i; its full length, or -1 when there is none. */
int minigui_log_get(int i, char *buf, size_t size);
void minigui_log_clear(void);

/* Windows the stand-in made, oldest first. */
int minigui_window_count(void);
HWND minigui_window_at(int i);
/* The edit control's caret (byte offset), password character, focus. */
int minigui_edit_caret(HWND hwnd);
int minigui_edit_password_char(HWND hwnd);
void *minigui_window_font(HWND hwnd);
int minigui_window_id(HWND hwnd);
HWND minigui_window_parent(HWND hwnd);
/* The box of the window: x, y, w, h; 0 for an unknown window. */
int minigui_window_box(HWND hwnd, int *x, int *y, int *w, int *h);
/* The window that has the focus, 0 for none. */
HWND minigui_focus(void);
/* Sets the shown state of a window the stand-in did not make. */
void minigui_set_foreign_visible(HWND hwnd, BOOL shown);
/* Number of beeps. */
int minigui_ping_count(void);
/* The next n calls of CreateCompatibleDCEx fail. */
void minigui_fail_memdc(int n);
/* Memory drawing contexts alive. */
int minigui_memdc_count(void);
/* Queues an answer of the next MessageBox. */
void minigui_msgbox_push(int answer);

#ifdef __cplusplus
}
#endif

#endif
