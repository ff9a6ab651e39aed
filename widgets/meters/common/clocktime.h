/* clocktime.h - the time the clocks show: the runtime core's bytes
   "system.Hour", "system.Minute" and "system.Second". */
#ifndef CLOCKTIME_H
#define CLOCKTIME_H

#include "zqrun.h"

/* The byte of a time item; 0 when the runtime core has no such item. */
static inline int32_t clock_time_byte(const char *name)
{
    const unsigned char *value = (const unsigned char *)hmidb_get_data_value(name);
    return value ? *value : 0;
}

/* Reads the second, the minute and the hour, in this order. */
static inline void clock_read_time(int32_t *hour, int32_t *minute, int32_t *second)
{
    *second = clock_time_byte("system.Second");
    *minute = clock_time_byte("system.Minute");
    *hour = clock_time_byte("system.Hour");
}

#endif
