/*
 * wpruntime.h - property access of the widgets' runtime blocks.
 *
 * Plain C, shared by the widget plug-ins and the panel modules that build
 * the same runtime blocks.
 */
#ifndef WPRUNTIME_H
#define WPRUNTIME_H

#include "zqrun.h"

#include <string.h>

/* The number an instance's property holds, read at the width of its type
   word ("ulong", "long" and "float" 4 bytes, "ushort" and "short" 2,
   "uchar" and "char" 1) and widened to a 32-bit word (signed types with
   their sign). A property the instance lacks, or one that holds no number,
   reads as 0. */
static inline uint32_t wp_prop_word(hmi_widget_t *widget, const char *name)
{
    hmi_widget_prop_t *prop = hmi_widget_get_property(widget, name);
    if (!prop || !prop->value)
        return 0;
    const char *type = prop->type ? prop->type : "ulong";
    if (!strcmp(type, "ulong") || !strcmp(type, "long") || !strcmp(type, "float")) {
        uint32_t word;
        memcpy(&word, prop->value, sizeof word);
        return word;
    }
    if (!strcmp(type, "ushort") || !strcmp(type, "short")) {
        uint16_t half;
        memcpy(&half, prop->value, sizeof half);
        return type[0] == 's' ? (uint32_t)(int32_t)(int16_t)half : half;
    }
    if (!strcmp(type, "uchar") || !strcmp(type, "char")) {
        uint8_t byte;
        memcpy(&byte, prop->value, sizeof byte);
        return type[0] == 'c' ? (uint32_t)(int32_t)(int8_t)byte : byte;
    }
    return 0;
}

/* The 32-bit word of a property taken as the single-precision number it
   holds; 0 when the property is missing. */
static inline float wp_prop_float(hmi_widget_t *widget, const char *name)
{
    uint32_t word = wp_prop_word(widget, name);
    float value;
    memcpy(&value, &word, sizeof value);
    return value;
}

#endif
