/*
 * wptext.h - the text primitive of the widgets' runtime blocks, for the
 * two builds of one source (see wpdraw.h): the drawing library's
 * hmi_gui_text in a widget plug-in, the runtime core's gui_text in a panel
 * module (HMI_PANEL_BUILD).
 *
 * Plain C.
 */
#ifndef WPTEXT_H
#define WPTEXT_H

#include "zqrun.h"

#ifndef HMI_PANEL_BUILD
#include "guibridge.h"
#endif

/* Draws text, length bytes (and NUL-terminated, which the designer's
   painter relies on), inside the box in the colour; align & 3: 0 or 1
   left, 2 right, 3 centred; align & 4: one line centred vertically, else
   from the top, wrapped. */
static inline void wp_text(void *gc, int x1, int y1, int x2, int y2, const char *text, int length,
                           const _hmi_color_t *color, int align)
{
#ifdef HMI_PANEL_BUILD
    gui_text(gc, x1, y1, x2, y2, text, length, color, align);
#else
    hmi_gui_text(gc, x1, y1, x2, y2, text, length, color, align);
#endif
}

#endif /* WPTEXT_H */
