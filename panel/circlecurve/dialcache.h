/*
 * dialcache.h - the off-screen copy of a drawn dial, kept in the widget's
 * priv: the meters' panel code, which this module carries as its own copy.
 */
#ifndef CIRCLECURVE_DIALCACHE_H
#define CIRCLECURVE_DIALCACHE_H

#include "zqrun.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the widget's screen area into a new memory context kept in priv;
   1 done, 0 (priv unchanged) when no context can be had. */
int meter_save_area(hmi_widget_t *widget, void *gc);
/* Copies the kept area back onto the screen; 0 when priv holds none. */
int meter_restore_area(hmi_widget_t *widget, void *gc);

#ifdef __cplusplus
}
#endif

#endif
