/*
 * minigui.c - the stand-in's screen, drawing context, cursor and bitmaps.
 */
#include "minigui.h"

#include "lebytes.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps one screen as a heap array of pixels, row after row without padding, and copies bitmaps
   into it. minigui_init must succeed first: until then, and after minigui_term, no screen exists,
   so drawing and saving fail and reads give 0. A bitmap file is read whole, decoded to the
   screen's own pixel layout (red in bits 16 to 23, green in 8 to 15, blue in 0 to 7), and then
   scaled and clipped onto the screen. The size, the cursor and g_rcScr are shared file-wide state
   and change without locking. */
#define SCREEN_MAX 8192
#define BITMAP_MAX 16384
#define DEFAULT_CURSOR ((HCURSOR)1)

RECT g_rcScr;

static gal_pixel *g_screen;
static int g_width, g_height;
static HCURSOR g_cursor;
/* The desktop's drawing context: one handle, valid while the screen is. */
static int g_desktop_dc;

int minigui_init(int width, int height)
{
    /* The old screen goes before the new size is checked, so a refused size or failed allocation
       leaves no screen at all. */
    minigui_term();
    if (width <= 0 || height <= 0 || width > SCREEN_MAX || height > SCREEN_MAX)
        return 0;
    /* calloc makes the new screen all zero, which is black in this layout. */
    g_screen = calloc((size_t)width * (size_t)height, sizeof *g_screen);
    if (!g_screen)
        return 0;
    g_width = width;
    g_height = height;
    g_rcScr.left = 0;
    g_rcScr.top = 0;
    g_rcScr.right = width;
    g_rcScr.bottom = height;
    g_cursor = DEFAULT_CURSOR;
    minigui_draw_reset();
    return 1;
}

void minigui_term(void)
{
    free(g_screen);
    g_screen = NULL;
    g_width = g_height = 0;
    memset(&g_rcScr, 0, sizeof g_rcScr);
    g_cursor = DEFAULT_CURSOR;
}

gal_pixel minigui_pixel(int x, int y)
{
    if (!g_screen || x < 0 || y < 0 || x >= g_width || y >= g_height)
        return 0;
    return g_screen[(size_t)y * (size_t)g_width + (size_t)x];
}

void minigui_fill(gal_pixel pixel)
{
    for (size_t i = 0; g_screen && i < (size_t)g_width * (size_t)g_height; ++i)
        g_screen[i] = pixel;
}

/* Lends the screen's own array, not a copy; the pointer goes stale at the next minigui_init or
   minigui_term. */
gal_pixel *minigui_screen(int *width, int *height)
{
    if (width)
        *width = g_width;
    if (height)
        *height = g_height;
    return g_screen;
}

HCURSOR minigui_cursor(void)
{
    return g_cursor;
}

int minigui_save_screen(const char *path)
{
    if (!g_screen || !path)
        return 0;
    size_t n = strlen(path) + 8;
    char *temp = malloc(n);
    if (!temp)
        return 0;
    /* The image is written beside the target and renamed only when complete, so a failed save
       leaves an existing file at path untouched. */
    snprintf(temp, n, "%s.part", path);
    FILE *fp = fopen(temp, "wb");
    int ok = fp != NULL;
    if (ok)
        ok = fprintf(fp, "P6\n%d %d\n255\n", g_width, g_height) > 0;
    for (size_t i = 0; ok && i < (size_t)g_width * (size_t)g_height; ++i) {
        const unsigned char rgb[3] = { (unsigned char)(g_screen[i] >> 16), (unsigned char)(g_screen[i] >> 8),
                                       (unsigned char)g_screen[i] };
        ok = fwrite(rgb, 1, 3, fp) == 3;
    }
    /* Buffered bytes may reach the disk only at closing, so a full disk can first show here. */
    if (fp && fclose(fp) != 0)
        ok = 0;
    if (ok)
        ok = rename(temp, path) == 0;
    if (!ok)
        remove(temp);
    free(temp);
    return ok;
}

HDC CreatePrivateDC(HWND hwnd)
{
    (void)hwnd;
    /* The address serves only as a non-zero handle; FillBoxWithBitmap tests it for zero and never
       reads through it. */
    return g_screen ? (HDC)&g_desktop_dc : 0;
}

void DeletePrivateDC(HDC hdc)
{
    (void)hdc;
}

HCURSOR SetCursorEx(HCURSOR cursor, BOOL set_default)
{
    (void)set_default;
    HCURSOR old = g_cursor;
    g_cursor = cursor;
    return old;
}

gal_pixel RGB2Pixel(HDC hdc, Uint8 r, Uint8 g, Uint8 b)
{
    (void)hdc;
    /* For example, 255, 128, 0 gives 0xFF8000. */
    return ((gal_pixel)r << 16) | ((gal_pixel)g << 8) | (gal_pixel)b;
}

/* ---- bitmap files --------------------------------------------------- */

/* Reads the whole file; null when it does not open or read. */
static unsigned char *read_file(const char *path, size_t *size)
{
    FILE *fp = fopen(path, "rb");
    if (!fp)
        return NULL;
    unsigned char *data = NULL;
    long n = -1;
    if (fseek(fp, 0, SEEK_END) == 0)
        n = ftell(fp);
    if (n >= 0 && fseek(fp, 0, SEEK_SET) == 0) {
        /* The extra byte keeps the request above zero for an empty file, as malloc(0) may return
           null and look like a failure. */
        data = malloc((size_t)n + 1);
        if (data && fread(data, 1, (size_t)n, fp) != (size_t)n) {
            free(data);
            data = NULL;
        }
    }
    fclose(fp);
    *size = data ? (size_t)n : 0;
    return data;
}

/* Fills bmp only after every check and the allocation have succeeded; the caller frees the pixels
   through UnloadBitmap. */
static int decode_bmp(const unsigned char *f, size_t size, PBITMAP bmp)
{
    if (size < 54 || f[0] != 'B' || f[1] != 'M')
        return ERR_BMP_UNKNOWN_TYPE;
    const uint32_t bits_offset = le32(f + 10);
    const uint32_t header_size = le32(f + 14);
    if (header_size < 40 || header_size > size - 14)
        return ERR_BMP_UNKNOWN_TYPE;
    const int32_t width = (int32_t)le32(f + 18);
    const int32_t raw_height = (int32_t)le32(f + 22);
    const uint32_t planes = le16(f + 26);
    const uint32_t depth = le16(f + 28);
    const uint32_t compression = le32(f + 30);
    uint32_t colours = le32(f + 46);
    const int top_down = raw_height < 0;
    /* Widened before negating, because the lowest 32-bit value has no positive 32-bit counterpart. */
    const int64_t height = top_down ? -(int64_t)raw_height : raw_height;
    if (planes != 1 || compression != 0 || (depth != 8 && depth != 24 && depth != 32))
        return ERR_BMP_UNKNOWN_TYPE;
    if (width <= 0 || width > BITMAP_MAX || height <= 0 || height > BITMAP_MAX)
        return ERR_BMP_UNKNOWN_TYPE;
    /* Rows are padded to four bytes: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes for
       15 used. */
    const uint64_t stride = ((uint64_t)width * depth + 31) / 32 * 4;
    if ((uint64_t)bits_offset + stride * (uint64_t)height > size)
        return ERR_BMP_UNKNOWN_TYPE;
    const unsigned char *palette = f + 14 + header_size;
    if (depth == 8) {
        if (colours == 0 || colours > 256)
            colours = 256;
        /* The palette must end before the pixels begin, which the check above has placed inside
           the file. */
        if ((uint64_t)(palette - f) + 4ull * colours > bits_offset)
            return ERR_BMP_UNKNOWN_TYPE;
    }
    gal_pixel *pixels = malloc((size_t)width * (size_t)height * sizeof *pixels);
    if (!pixels)
        return ERR_BMP_MEM;
    for (int64_t y = 0; y < height; ++y) {
        /* Without a negative height the file's last row is the top one: of 3 rows, y = 0 reads row
           2. */
        const unsigned char *row = f + bits_offset + stride * (uint64_t)(top_down ? y : height - 1 - y);
        gal_pixel *out = pixels + (size_t)y * (size_t)width;
        for (int32_t x = 0; x < width; ++x) {
            const unsigned char *bgr;
            if (depth == 8) {
                /* An index beyond the palette shows black. */
                static const unsigned char black[3] = { 0, 0, 0 };
                bgr = row[x] < colours ? palette + 4 * row[x] : black;
            } else {
                bgr = row + (size_t)x * (depth / 8);
            }
            out[x] = ((gal_pixel)bgr[2] << 16) | ((gal_pixel)bgr[1] << 8) | (gal_pixel)bgr[0];
        }
    }
    bmp->bmType = BMP_TYPE_NORMAL;
    bmp->bmBitsPerPixel = 32;
    bmp->bmBytesPerPixel = 4;
    bmp->bmAlpha = 0xFF;
    bmp->bmColorKey = 0;
    bmp->bmWidth = (Uint32)width;
    bmp->bmHeight = (Uint32)height;
    bmp->bmPitch = (Uint32)width * 4;
    bmp->bmBits = (Uint8 *)pixels;
    return ERR_BMP_OK;
}

int LoadBitmapFromFile(HDC hdc, PBITMAP bmp, const char *file_name)
{
    (void)hdc;
    if (!bmp)
        return ERR_BMP_UNKNOWN_TYPE;
    /* Cleared first, so after a failed load bmBits is null, which UnloadBitmap and
       FillBoxWithBitmap both accept. */
    memset(bmp, 0, sizeof *bmp);
    if (!file_name)
        return ERR_BMP_FILEIO;
    size_t size;
    unsigned char *data = read_file(file_name, &size);
    if (!data)
        return ERR_BMP_FILEIO;
    int r = decode_bmp(data, size, bmp);
    free(data);
    return r;
}

void UnloadBitmap(PBITMAP bmp)
{
    if (!bmp)
        return;
    free(bmp->bmBits);
    bmp->bmBits = NULL;
    bmp->bmWidth = bmp->bmHeight = bmp->bmPitch = 0;
}

/* Scales by picking the nearest lower source pixel, without blending; a width or height of zero or
   less takes the bitmap's own. TRUE is returned even when everything is clipped away. */
BOOL FillBoxWithBitmap(HDC hdc, int x, int y, int w, int h, const BITMAP *bmp)
{
    if (!hdc || !g_screen || !bmp || !bmp->bmBits || bmp->bmWidth == 0 || bmp->bmHeight == 0)
        return FALSE;
    if (w <= 0)
        w = (int)bmp->bmWidth;
    if (h <= 0)
        h = (int)bmp->bmHeight;
    const int keyed = (bmp->bmType & BMP_TYPE_COLORKEY) != 0;
    for (int dy = 0; dy < h; ++dy) {
        /* The 64-bit sum cannot overflow for positions near the int limits. */
        const int64_t sy = (int64_t)y + dy;
        if (sy < 0 || sy >= g_height)
            continue;
        /* Taken from the offset in the box, so clipping does not shift the picture: a bitmap 4
           high in a box 8 high shows row 2 at dy = 5. */
        const size_t by = (size_t)((uint64_t)dy * bmp->bmHeight / (uint64_t)h);
        const gal_pixel *src = (const gal_pixel *)(bmp->bmBits + by * bmp->bmPitch);
        for (int dx = 0; dx < w; ++dx) {
            const int64_t sx = (int64_t)x + dx;
            if (sx < 0 || sx >= g_width)
                continue;
            const gal_pixel p = src[(size_t)((uint64_t)dx * bmp->bmWidth / (uint64_t)w)];
            if (keyed && p == bmp->bmColorKey)
                continue;
            g_screen[(size_t)sy * (size_t)g_width + (size_t)sx] = p;
        }
    }
    return TRUE;
}
