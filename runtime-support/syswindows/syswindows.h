/*
 * syswindows.h - the code behind the runtime core's four system windows
 * ("sys_set_time_wnd", "hmi_sys_set_wnd", "sys_link_timeout_wnd",
 * "sys_low_space_wnd").
 *
 * The runtime core asks, for a window, a widget and an event or property
 * name, which function to call. Event functions take nothing and return
 * nothing; dynamic-property functions take a pointer to the property's
 * value and return 1 when they changed it, else 0.
 *
 * Built twice from the same sources: pm_syswindows for the panel and
 * zqhmifunc for the Windows runtime.
 */
#ifndef SYSWINDOWS_H
#define SYSWINDOWS_H

#include "zqrun.h"

#if defined(SYSWINDOWS_BUILD)
#  define SYSWINDOWS_API __attribute__((visibility("default")))
#else
#  define SYSWINDOWS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Any function of a table; call it through its real type. */
typedef void (*hmi_func_t)(void);
typedef void (*hmi_event_func_t)(void);
typedef int (*hmi_dyn_prop_func_t)(void *value);

/* One entry: "<window>_<widget>_<event or property>" and its function. A
   table ends with an entry whose name is null. */
typedef struct hmi_func_entry {
    const char *name;
    hmi_func_t func;
} hmi_func_entry_t;

SYSWINDOWS_API extern const hmi_func_entry_t event_funcs[];
SYSWINDOWS_API extern const hmi_func_entry_t prop_funcs[];

/* The function of the entry named window_widget_item in table, or null. */
SYSWINDOWS_API hmi_func_t hmi_widget_get_func(const hmi_func_entry_t *table, const char *window, const char *widget,
                                              const char *item);
SYSWINDOWS_API hmi_func_t hmi_widget_get_event_func(const char *window, const char *widget, const char *event);
SYSWINDOWS_API hmi_func_t hmi_widget_get_dyn_prop_func(const char *window, const char *widget, const char *property);

/* Free-space measurement of the panel build: fills the file system's
   block size and its free blocks (reserved ones included) for path and
   returns 0, or returns non-zero when the statistics cannot be read. */
typedef int (*syswindows_fs_stat_t)(const char *path, unsigned long long *block_size,
                                    unsigned long long *free_blocks);
/* Replaces the measurement (null: back to the file system's own). The
   Windows build measures nothing and ignores it. */
SYSWINDOWS_API void syswindows_set_fs_stat(syswindows_fs_stat_t fs_stat);
/* 1 in the panel build, 0 in the Windows build. */
SYSWINDOWS_API int syswindows_is_panel_build(void);

#ifdef __cplusplus
}
#endif

#endif /* SYSWINDOWS_H */
