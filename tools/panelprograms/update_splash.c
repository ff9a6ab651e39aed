/*
 * update_splash.c - the panel's update screen: shows one bitmap in the
 * middle of the screen, with black as its transparent colour, and leaves
 * it there. Argument: the bitmap file. Exit code 1 in every case.
 */
#include "minigui.h"

#include <stddef.h>

/* The desktop's drawing context, created once. */
static HDC desktop_dc(void)
{
    static HDC dc;
    if (!dc)
        dc = CreatePrivateDC(HWND_DESKTOP);
    return dc;
}

int MiniGUIMain(int argc, const char *argv[])
{
    if (argc < 2 || !argv[1])
        return 1;
    HDC dc = desktop_dc();
    SetCursorEx(0, TRUE);
    BITMAP bmp;
    if (LoadBitmapFromFile(dc, &bmp, argv[1]) != 0)
        return 1;
    bmp.bmType = BMP_TYPE_COLORKEY;
    bmp.bmColorKey = RGB2Pixel(dc, 0, 0, 0);
    const int x = (g_rcScr.right - (int)bmp.bmWidth) / 2;
    const int y = (g_rcScr.bottom - (int)bmp.bmHeight) / 2;
    FillBoxWithBitmap(dc, x, y, (int)bmp.bmWidth, (int)bmp.bmHeight, &bmp);
    UnloadBitmap(&bmp);
    return 1;
}

void CustomizeDesktopMenu(HMENU hmenu, int start_pos)
{
    (void)hmenu;
    (void)start_pos;
}

int CustomDesktopCommand(int id)
{
    (void)id;
    return 0;
}
