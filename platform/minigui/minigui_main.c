/*
 * minigui_main.c - the library's program entry around MiniGUIMain.
 */
#include "minigui.h"

#include <stdio.h>
#include <stdlib.h>

/* Sets up the screen, runs MiniGUIMain between minigui_init and minigui_term, and hands its result
   back as the exit code. */
int minigui_run(int argc, const char *argv[])
{
    int width = 800, height = 480;
    const char *size = getenv("MINIGUI_SCREEN");
    /* A half-read size such as "640xabc" has already overwritten width, so both values go back to
       800 by 480. */
    if (size && (sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)) {
        width = 800;
        height = 480;
    }
    if (!minigui_init(width, height)) {
        fputs("minigui: no screen\n", stderr);
        return 1;
    }
    int result = MiniGUIMain(argc, argv);
    const char *dump = getenv("MINIGUI_SCREEN_DUMP");
    if (dump && *dump)
        minigui_save_screen(dump);
    minigui_term();
    return result;
}

int main(int argc, char *argv[])
{
    return minigui_run(argc, (const char **)argv);
}
