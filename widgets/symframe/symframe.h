/*
 * symframe.h - common ground of the runtime blocks of the symbol, meter and
 * input widgets.
 *
 * Plain C. One source of a runtime block serves two builds (wpdraw.h):
 * the widget plug-in and the panel module, compiled with HMI_PANEL_BUILD
 * defined, which exports its drawing routines and registrars (SYM_EXPORT).
 * On top of the geometry and primitives of wpdraw.h and the property
 * accessors of wpruntime.h this adds the tube shading of pipes and motors,
 * the registration of runtime classes and the entry of panel modules.
 */
#ifndef SYMFRAME_H
#define SYMFRAME_H

#include "wpdraw.h"
#include "wpruntime.h"
#include "zqrun.h"

#include <stdint.h>

/* The exports of a panel module; in a plug-in everything stays internal. */
#if defined(HMI_PANEL_BUILD)
#define SYM_EXPORT __attribute__((visibility("default")))
#else
#define SYM_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Tube shading: a band of lines whose colour runs from a start colour on
 * its centre line (line 0) to an end colour at its walls (line n).
 * ---------------------------------------------------------------------- */

typedef struct sym_shade {
    int start[3];       /* red, green, blue of the start colour */
    float step[3];      /* (start - end) / n per channel */
} sym_shade_t;

/* The steps of a shading over n lines, each channel (start - end) / n in
   single precision. n = 0 leaves only line 0, which
   needs no step: the steps are 0 then. */
static inline void sym_shade_init(sym_shade_t *s, uint32_t start, uint32_t end, int n)
{
    for (int c = 0; c < 3; ++c) {
        const int a = (int)((start >> (8 * c)) & 0xFFu);
        const int b = (int)((end >> (8 * c)) & 0xFFu);
        s->start[c] = a;
        s->step[c] = n ? (float)(a - b) / (float)n : 0.0f;
    }
}

/* One channel of line i: start - i * step truncated toward zero, of which
   the low 8 bits count. The double form takes the product and the
   difference in double precision (the plug-ins), the single form in single
   precision (the panel modules); they differ by one where the exact value
   is a whole number. */
static inline int sym_shade_channel_double(int start, float step, int i)
{
    const double v = (double)start - (double)i * (double)step;
    return (int)(long long)v & 0xFF;
}

static inline int sym_shade_channel_single(int start, float step, int i)
{
    const float v = (float)start - (float)i * step;
    return (int)(long long)v & 0xFF;
}

static inline int sym_shade_channel(int start, float step, int i)
{
#ifdef HMI_PANEL_BUILD
    return sym_shade_channel_single(start, step, i);
#else
    return sym_shade_channel_double(start, step, i);
#endif
}

/* Line i of a shading, set with wp_set_color. */
static inline void sym_shade_color(const sym_shade_t *s, int i, _hmi_color_t *out)
{
    wp_set_color(out, sym_shade_channel(s->start[0], s->step[0], i), sym_shade_channel(s->start[1], s->step[1], i),
                  sym_shade_channel(s->start[2], s->step[2], i));
}


/* ------------------------------------------------------------------------
 * Runtime classes
 * ---------------------------------------------------------------------- */

/* Defines the registrar `registrar` (int registrar(void), returning 1) of
   the runtime class class_name with a static table of the given draw and
   changed callbacks (create, destroy and event null). */
#define SYM_CLASS(registrar, class_name, draw, changed)                                                   \
    static const widget_class_ops registrar##_ops = {NULL, draw, NULL, changed, NULL};                   \
    int registrar(void)                                                                                   \
    {                                                                                                     \
        hmi_register_widget_class(class_name, &registrar##_ops);                                          \
        return 1;                                                                                         \
    }

/* ------------------------------------------------------------------------
 * Panel modules
 * ---------------------------------------------------------------------- */

/* A registrar of a runtime class. A panel module declares the registrars of
   members that may not be built yet as weak symbols: their address is null
   until their source joins the module. */
typedef int (*sym_registrar_t)(void);

/* Calls the registrars of the list that are present, in order; returns 1
   (what module_init returns). */
static inline int sym_register_all(const sym_registrar_t *registrars, int count)
{
    for (int i = 0; i < count; ++i) {
        if (registrars[i])
            registrars[i]();
    }
    return 1;
}

#ifdef __cplusplus
}
#endif

#endif /* SYMFRAME_H */
