/* A minimal widget for tests: a frame with a bar of 0 to 100 percent. */
#ifndef TESTBAR_H
#define TESTBAR_H

#include "guibridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The drawing routine, shared by the runtime block and the preview. */
int gui_testbar(void *gc, uint32_t corner1, uint32_t corner2, const _hmi_color_t *frame, const _hmi_color_t *bar,
                int percent);
int testbar_init(void);

#ifdef __cplusplus
}
#endif

#endif
