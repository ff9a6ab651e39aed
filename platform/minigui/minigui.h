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

/* ---- drawing on the screen ------------------------------------------ */

typedef struct _POINT {
    int x, y;
} POINT;

/* Pen types (SetPenType): solid, one pixel on and one off, four on and
 * two off along the line. */
#define PT_SOLID 0
#define PT_DOT 1
#define PT_DASH 2

/* The drawing state of a context: pen colour, width and type, brush and
 * text colours, the current point, the clip rectangle. Each setter returns
 * the value before. At start (minigui_init, minigui_draw_reset) the pen is
 * one pixel wide, solid, white; the brush and the text are white; the
 * current point is (0, 0) and the clip is the screen. */
gal_pixel SetPenColor(HDC hdc, gal_pixel pixel);
gal_pixel SetBrushColor(HDC hdc, gal_pixel pixel);
gal_pixel SetTextColor(HDC hdc, gal_pixel pixel);
unsigned int SetPenWidth(HDC hdc, unsigned int width);
int SetPenType(HDC hdc, int type);
/* Drawing is cut to rect (left and top inside, right and bottom outside)
 * within the screen; null restores the whole screen. */
void SelectClipRect(HDC hdc, const RECT *rect);

/* Every coordinate below is a screen pixel; both end points and corners
 * are inside what is drawn. Nothing outside the clip is touched. */
void SetPixel(HDC hdc, int x, int y, gal_pixel pixel);
/* The screen pixel (0 outside the screen). */
gal_pixel GetPixel(HDC hdc, int x, int y);
/* Lines with the pen (its width and type); LineTo draws from the current
 * point and moves it. */
void MoveTo(HDC hdc, int x, int y);
void LineTo(HDC hdc, int x, int y);
void LineEx(HDC hdc, int x0, int y0, int x1, int y1);
/* The outline of the box with corners (x0, y0) and (x1, y1) in the pen
 * colour, one pixel wide. */
void Rectangle(HDC hdc, int x0, int y0, int x1, int y1);
/* A w by h box at (x, y) in the brush colour. */
void FillBox(HDC hdc, int x, int y, int w, int h);
/* The ellipse inscribed in the box with corners (x0, y0) and (x1, y1):
 * its outline with the pen (the width grows inwards), or filled with the
 * brush. */
void EllipseBox(HDC hdc, int x0, int y0, int x1, int y1);
void FillEllipseBox(HDC hdc, int x0, int y0, int x1, int y1);
/* The pixels of row y inside that ellipse: from *left to *right; 0 when
 * there are none. */
int minigui_ellipse_span(int x0, int y0, int x1, int y1, int y, int *left, int *right);
/* An arc of the circle of radius r around (cx, cy) with the pen, from
 * angle ang1 over span degrees (angles counter-clockwise from 3 o'clock,
 * a negative span turns clockwise; whole degrees, integer arithmetic). */
void ArcEx(HDC hdc, int cx, int cy, int r, int ang1, int span);
/* The polygon of n points filled with the brush, odd-even rule. */
BOOL FillPolygon(HDC hdc, const POINT *points, int n);
/* Fills the area of pixels of the colour at (x, y) that touch it side by
 * side with the brush colour. */
BOOL FloodFill(HDC hdc, int x, int y);
/* Text in the text colour in the stand-in's block font: each byte a cell
 * of cw by ch pixels (at least 3 by 4) showing a pattern of its value,
 * spaces blank; bold doubles the strokes. The top-left of the first cell
 * is (x, y); len -1: up to the NUL. Returns the width. */
int minigui_text_cells(HDC hdc, int x, int y, const char *text, int len, int cw, int ch, BOOL bold);
/* The sine of a whole number of degrees, times 65536 (a table, so that
 * every machine computes the same). */
int minigui_sin16(int degrees);

/* Provided by the program. */
int MiniGUIMain(int argc, const char *argv[]);
void CustomizeDesktopMenu(HMENU hmenu, int start_pos);
int CustomDesktopCommand(int id);

/* ---- stand-in ------------------------------------------------------- */

/* Sets up a black screen of width by height pixels (at most 8192 each)
 * with the default cursor shown; 1 on success. */
int minigui_init(int width, int height);
/* The drawing state (pen, brush, text colour, current point, clip) back
 * to its start; minigui_init does it too. */
void minigui_draw_reset(void);
/* Releases the screen; g_rcScr becomes empty. */
void minigui_term(void);
/* A screen pixel; 0 outside the screen. */
gal_pixel minigui_pixel(int x, int y);
void minigui_fill(gal_pixel pixel);
/* The screen's pixels, rows from the top, and its size; null when there
 * is no screen. */
gal_pixel *minigui_screen(int *width, int *height);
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
