/*
 * wpruntime.h - property access of the widgets' runtime blocks.
 *
 * Plain C, shared by the widget plug-ins and the panel modules that build
 * the same runtime blocks. Of a property record a block reads only the
 * value pointer: the rest of the record is the runtime core's own, laid out
 * as it pleases. The value is stored by the type word the widget's own
 * design-time table declares for the property, so the caller says which
 * type that is and the accessor reads exactly that much: 32 bits for
 * "ulong", "long" and "float", 16 for "ushort" and "short", 8 for "uchar"
 * and "char", and the NUL-terminated text of a "string" (a variable, log or
 * file binding holds the name as such a text). Numbers are stored
 * little-endian, as on the panel and this machine.
 *
 * What a value holds still comes from a screen: a block bounds counts by
 * what it can draw and computes coordinates from values without overflow.
 */
#ifndef WPRUNTIME_H
#define WPRUNTIME_H

#include "zqrun.h"

#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The type of a property's value, as its widget's design-time table
   declares it. */
typedef enum wp_type {
    WP_ULONG,   /* "ulong": 32-bit unsigned word (colours, choices, counts) */
    WP_LONG,    /* "long": 32-bit signed word */
    WP_FLOAT,   /* "float": 32-bit single-precision number */
    WP_USHORT,  /* "ushort": 16-bit unsigned value */
    WP_SHORT,   /* "short": 16-bit signed value */
    WP_UCHAR,   /* "uchar": 8-bit unsigned value */
    WP_CHAR,    /* "char": 8-bit signed value */
    WP_STRING   /* "string": NUL-terminated text, a binding's name included */
} wp_type_t;

/* A property of a table of names: its name and declared type. */
typedef struct wp_prop_decl {
    const char *name;
    wp_type_t type;
} wp_prop_decl_t;

/* The bytes a value of the type takes; 0 for text. */
static inline size_t wp_type_size(wp_type_t type)
{
    switch (type) {
    case WP_ULONG:
    case WP_LONG:
    case WP_FLOAT:
        return 4;
    case WP_USHORT:
    case WP_SHORT:
        return 2;
    case WP_UCHAR:
    case WP_CHAR:
        return 1;
    case WP_STRING:
        break;
    }
    return 0;
}

/* Copies the size bytes of a value, each read once and all of them read:
   a block that keeps only part of a value (the low 16 bits of a count, say)
   still reads it at its whole width, where an optimising compiler would
   otherwise read only the bytes kept. */
static inline void wp_value_bytes(void *out, const void *value, size_t size)
{
    const volatile unsigned char *from = (const volatile unsigned char *)value;
    unsigned char *to = (unsigned char *)out;
    for (size_t i = 0; i < size; ++i)
        to[i] = from[i];
}

/* The value behind the pointer, read at the type's width (every byte of
   it) and widened to a 32-bit word: the signed types with their sign, a
   "float" as the bits of the number. Text gives 0. */
static inline uint32_t wp_value_word(const void *value, wp_type_t type)
{
    switch (type) {
    case WP_ULONG:
    case WP_LONG:
    case WP_FLOAT: {
        uint32_t word;
        wp_value_bytes(&word, value, sizeof word);
        return word;
    }
    case WP_USHORT: {
        uint16_t half;
        wp_value_bytes(&half, value, sizeof half);
        return half;
    }
    case WP_SHORT: {
        int16_t half;
        wp_value_bytes(&half, value, sizeof half);
        return (uint32_t)(int32_t)half;
    }
    case WP_UCHAR:
        return *(const uint8_t *)value;
    case WP_CHAR:
        return (uint32_t)(int32_t)*(const int8_t *)value;
    case WP_STRING:
        break;
    }
    return 0;
}

/* The value pointer of an instance's property, or null when the instance
   lacks the property or the record holds no value. */
static inline void *wp_prop_value(hmi_widget_t *widget, const char *name)
{
    const hmi_widget_prop_t *prop = hmi_widget_get_property(widget, name);
    return prop ? prop->value : NULL;
}

/* 1 when the instance has the property with a value. */
static inline int wp_prop_has(hmi_widget_t *widget, const char *name)
{
    return wp_prop_value(widget, name) != NULL;
}

/* The property's value as a 32-bit word (wp_value_word) at the width of
   its declared type; fallback, the widget's neutral value, when the
   instance lacks the property. */
static inline uint32_t wp_prop_word(hmi_widget_t *widget, const char *name, wp_type_t type, uint32_t fallback)
{
    const void *value = wp_prop_value(widget, name);
    return value && type != WP_STRING ? wp_value_word(value, type) : fallback;
}

/* One accessor per declared type; a missing property reads as 0 (a null
   text). */
static inline uint32_t wp_prop_ulong(hmi_widget_t *widget, const char *name)
{
    return wp_prop_word(widget, name, WP_ULONG, 0);
}

static inline int32_t wp_prop_long(hmi_widget_t *widget, const char *name)
{
    return (int32_t)wp_prop_word(widget, name, WP_LONG, 0);
}

static inline float wp_prop_float(hmi_widget_t *widget, const char *name)
{
    const uint32_t word = wp_prop_word(widget, name, WP_FLOAT, 0);
    float value;
    memcpy(&value, &word, sizeof value);
    return value;
}

static inline uint16_t wp_prop_ushort(hmi_widget_t *widget, const char *name)
{
    return (uint16_t)wp_prop_word(widget, name, WP_USHORT, 0);
}

static inline int16_t wp_prop_short(hmi_widget_t *widget, const char *name)
{
    return (int16_t)wp_prop_word(widget, name, WP_SHORT, 0);
}

static inline uint8_t wp_prop_uchar(hmi_widget_t *widget, const char *name)
{
    return (uint8_t)wp_prop_word(widget, name, WP_UCHAR, 0);
}

static inline int8_t wp_prop_char(hmi_widget_t *widget, const char *name)
{
    return (int8_t)wp_prop_word(widget, name, WP_CHAR, 0);
}

/* The text of a "string" property (a description, or the name a variable,
   log or file binding holds), or null when the instance lacks it. */
static inline const char *wp_prop_string(hmi_widget_t *widget, const char *name)
{
    return (const char *)wp_prop_value(widget, name);
}

/* Fills block[i] with the word of property props[i] (wp_prop_word) for
   each property the instance has; the others keep what block holds (their
   neutral values). */
static inline void wp_prop_words(hmi_widget_t *widget, const wp_prop_decl_t *props, int count, uint32_t *block)
{
    for (int i = 0; i < count; ++i)
        block[i] = wp_prop_word(widget, props[i].name, props[i].type, block[i]);
}

/* Stores a 32-bit word (as wp_value_word gives it) into a property record
   in place, at the width of the declared type, so that the next read of
   the property gives it back as far as the width holds it. A text, or a
   record without value, is left as it is. */
static inline void wp_prop_store(hmi_widget_prop_t *prop, wp_type_t type, uint32_t word)
{
    const size_t size = wp_type_size(type);
    if (!prop || !prop->value || size == 0)
        return;
    if (size == 4) {
        memcpy(prop->value, &word, 4);
    } else if (size == 2) {
        const uint16_t half = (uint16_t)word;
        memcpy(prop->value, &half, 2);
    } else {
        *(uint8_t *)prop->value = (uint8_t)word;
    }
}

#ifdef __cplusplus
}
#endif

#endif
