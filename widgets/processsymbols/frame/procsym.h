/*
 * procsym.h - what the runtime blocks of the process symbols on the switch
 * frame share beyond symframe.h: the per-instance counter of the animated
 * symbols and 32-bit arithmetic that wraps instead of overflowing.
 *
 * Plain C. Every symbol's runtime source serves its widget plug-in and the
 * panel module that carries it (compiled with HMI_PANEL_BUILD), which
 * exports the drawing routines and registrars marked SYM_EXPORT.
 */
#ifndef PROCSYM_H
#define PROCSYM_H

#include "symframe.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* v wrapped to a signed 32-bit value, as 32-bit two's-complement
   arithmetic leaves it. */
static inline int32_t psym_wrap32(long long v)
{
    return (int32_t)(uint32_t)((unsigned long long)v & 0xFFFFFFFFu);
}

/* The counter an animated symbol keeps in its instance's private word: a
   signed 32-bit number, 0 for a new instance. The word is never a
   pointer. */
static inline int32_t psym_counter(const hmi_widget_t *widget)
{
    return (int32_t)(intptr_t)widget->priv;
}

static inline void psym_set_counter(hmi_widget_t *widget, int32_t counter)
{
    widget->priv = (void *)(intptr_t)counter;
}

#ifdef __cplusplus
}
#endif

#endif /* PROCSYM_H */
