/*
 * minigui.h - the few services of the panel's GUI library MiniGUI that the
 * panel programs use, served on this machine by a stand-in of our own.
 *
 * The stand-in's screen is a block of 32-bit pixels (0x00RRGGBB) in memory,
 * black at start. Programs are written against the library's own entry:
 * they define MiniGUIMain (and the desktop hooks), and the library's main
 * (library minigui_main) sets the screen up, calls MiniGUIMain and returns
 * its result. The functions whose names begin with minigui_ belong to the
 * stand-in alone.
 *
 * Plain C with C linkage.
 */
#ifndef MINIGUI_H
#define MINIGUI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
typedef uint8_t Uint8;
typedef uint32_t Uint32;
typedef uint32_t gal_pixel;
typedef uintptr_t HWND;
typedef uintptr_t HDC;
typedef uintptr_t HCURSOR;
typedef uintptr_t HMENU;

#define HWND_DESKTOP ((HWND)0)

typedef struct _RECT {
    int left, top, right, bottom;
} RECT;

/* bmType: plain, or with a colour key whose pixels are not drawn. */
#define BMP_TYPE_NORMAL 0x00
#define BMP_TYPE_COLORKEY 0x10

typedef struct _BITMAP {
    Uint8 bmType;
    Uint8 bmBitsPerPixel;   /* 32 in the stand-in */
    Uint8 bmBytesPerPixel;  /* 4 */
    Uint8 bmAlpha;
    gal_pixel bmColorKey;
    Uint32 bmWidth;
    Uint32 bmHeight;
    Uint32 bmPitch;         /* bytes per row */
    Uint8 *bmBits;          /* rows from the top, pixels as the screen's */
} BITMAP, *PBITMAP;

/* Results of LoadBitmapFromFile. */
#define ERR_BMP_OK 0
#define ERR_BMP_FILEIO -1       /* the file does not open or read */
#define ERR_BMP_UNKNOWN_TYPE -2 /* not a bitmap the loader knows */
#define ERR_BMP_MEM -3          /* no memory for the pixels */

/* The screen rectangle; right and bottom are its width and height. */
extern RECT g_rcScr;

/* A drawing context of the window (HWND_DESKTOP: the screen); 0 when
 * there is no screen. */
HDC CreatePrivateDC(HWND hwnd);
void DeletePrivateDC(HDC hdc);
/* Sets the mouse cursor (0: none, the cursor is hidden) and returns the
 * one before. */
HCURSOR SetCursorEx(HCURSOR cursor, BOOL set_default);
/* Loads an uncompressed Windows bitmap file (8, 24 or 32 bits per pixel)
 * into bmp in the screen's pixel form. 0 on success, else an ERR_BMP_
 * code; bmp is then left empty. */
int LoadBitmapFromFile(HDC hdc, PBITMAP bmp, const char *file_name);
void UnloadBitmap(PBITMAP bmp);
/* The pixel value of a colour. */
gal_pixel RGB2Pixel(HDC hdc, Uint8 r, Uint8 g, Uint8 b);
/* Draws the bitmap into the box at (x, y), w by h pixels (0: the bitmap's
 * own size; another size stretches it), clipped to the screen; pixels of
 * the colour key are skipped when bmType says so. */
BOOL FillBoxWithBitmap(HDC hdc, int x, int y, int w, int h, const BITMAP *bmp);

/* Provided by the program. */
int MiniGUIMain(int argc, const char *argv[]);
void CustomizeDesktopMenu(HMENU hmenu, int start_pos);
int CustomDesktopCommand(int id);

/* ---- stand-in ------------------------------------------------------- */

/* Sets up a black screen of width by height pixels (at most 8192 each)
 * with the default cursor shown; 1 on success. */
int minigui_init(int width, int height);
/* Releases the screen; g_rcScr becomes empty. */
void minigui_term(void);
/* A screen pixel; 0 outside the screen. */
gal_pixel minigui_pixel(int x, int y);
void minigui_fill(gal_pixel pixel);
/* The current cursor (0 when hidden). */
HCURSOR minigui_cursor(void);
/* Writes the screen as a binary PPM file, whole; 1 on success. */
int minigui_save_screen(const char *path);
/* The library's program entry: a screen of the size in the environment
 * variable MINIGUI_SCREEN ("800x480" when unset), MiniGUIMain, the screen
 * written to the file named by MINIGUI_SCREEN_DUMP when set, and
 * MiniGUIMain's result. */
int minigui_run(int argc, const char *argv[]);

#ifdef __cplusplus
}
#endif

#endif
