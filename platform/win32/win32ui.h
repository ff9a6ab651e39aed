/*
 * win32ui.h - the Windows API services of the Windows builds of the widget
 * runtime blocks: the edit window and message box of the keyboards, the
 * memory device contexts of the circle meter's dial cache. Served on this
 * machine by the stand-in library win32ui (see README.md); the functions
 * whose names begin with win32_ belong to the stand-in.
 *
 * Plain C with C linkage.
 */
#ifndef WIN32UI_H
#define WIN32UI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef unsigned int UINT;
typedef long LONG;
typedef uint32_t DWORD;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef void *HWND;
typedef void *HDC;
typedef void *HBITMAP;
typedef void *HGDIOBJ;
typedef void *HMENU;
typedef void *HINSTANCE;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

/* Window styles. */
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_BORDER 0x00800000L
#define WS_EX_CLIENTEDGE 0x00000200L
#define ES_PASSWORD 0x0020L
#define GWL_STYLE (-16)

/* Messages. */
#define WM_SETFONT 0x0030
#define WM_KEYDOWN 0x0100
#define EM_REPLACESEL 0x00C2
#define EM_SETPASSWORDCHAR 0x00CC

/* Virtual keys. */
#define VK_BACK 0x08
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E

#define MB_OK 0x00000000L
#define MB_ICONHAND 0x00000010L
#define IDOK 1

#define SRCCOPY 0x00CC0020

/* ---- user ------------------------------------------------------------ */

/* A window of the class "edit" (the one class the stand-in knows; any other
 * gives null), child of parent. */
HWND CreateWindowExA(DWORD ex_style, const char *class_name, const char *text, DWORD style, int x, int y, int w,
                     int h, HWND parent, HMENU id, HINSTANCE instance, void *param);
BOOL DestroyWindow(HWND hwnd);
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
/* Handled at once as well, recorded as posted; TRUE when the window
 * exists. */
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
/* Gives the window the keyboard focus; returns the window that had it. */
HWND SetFocus(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
/* Copies at most max - 1 bytes of the text and a NUL; the number copied. */
int GetWindowTextA(HWND hwnd, char *buffer, int max);
BOOL SetWindowTextA(HWND hwnd, const char *text);
/* A modal message box; the stand-in answers with the next scripted answer,
 * else IDOK. */
int MessageBoxA(HWND owner, const char *text, const char *caption, UINT type);

/* ---- GDI ------------------------------------------------------------- */

HDC CreateCompatibleDC(HDC hdc);
HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL DeleteDC(HDC hdc);
BOOL DeleteObject(HGDIOBJ object);

/* ---- stand-in ---------------------------------------------------------- */

typedef struct win32_message {
    HWND hwnd;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    int posted;
} win32_message_t;

/* Destroys every window, memory context and bitmap; clears the logs,
 * answers, failure switches and hidden foreign windows. */
void win32_reset(void);
int win32_message_count(void);
int win32_message_get(int i, win32_message_t *out);
/* The log of message boxes and GDI calls, one text line each. */
int win32_log_count(void);
int win32_log_get(int i, char *buf, size_t size);
void win32_log_clear(void);
int win32_window_count(void);
HWND win32_window_at(int i);
int win32_edit_caret(HWND hwnd);
int win32_edit_password_char(HWND hwnd);
void *win32_window_font(HWND hwnd);
DWORD win32_window_ex_style(HWND hwnd);
int win32_window_box(HWND hwnd, int *x, int *y, int *w, int *h);
HWND win32_window_parent(HWND hwnd);
intptr_t win32_window_id(HWND hwnd);
/* Changes of the text that can be undone (EM_REPLACESEL with TRUE). */
int win32_edit_undo_steps(HWND hwnd);
HWND win32_focus(void);
void win32_set_foreign_visible(HWND hwnd, BOOL shown);
void win32_msgbox_push(int answer);
/* The next n calls of CreateCompatibleDC (or of CreateCompatibleBitmap)
 * fail. */
void win32_fail_dc(int n);
void win32_fail_bitmap(int n);
/* Memory contexts and bitmaps alive. */
int win32_gdi_count(void);

#ifdef __cplusplus
}
#endif

#endif
