/*
 * wpruntime.h - property access of the widgets' runtime blocks.
 *
 * Plain C, shared by the widget plug-ins and the panel modules that build
 * the same runtime blocks. Every property value comes from a screen, which
 * may give a property any type word and any length: a block reads a value
 * only through these accessors, which take the record's type and length as
 * given and never read past them. Numbers are stored little-endian, as
 * on the panel and this machine, so the first bytes of a value are its
 * low-order ones.
 */
#ifndef WPRUNTIME_H
#define WPRUNTIME_H

#include "zqrun.h"

#include <string.h>

/* The width in bytes of a number type word ("ulong", "long" and "float" 4,
   "double" 8, "ushort" and "short" 2, "uchar" and "char" 1); 0 for a type
   word that names no number, whose value is text. A record without a type
   word holds a "ulong". */
static inline int wp_type_width(const char *type)
{
    if (!type)
        return 4;
    if (!strcmp(type, "ulong") || !strcmp(type, "long") || !strcmp(type, "float"))
        return 4;
    if (!strcmp(type, "ushort") || !strcmp(type, "short"))
        return 2;
    if (!strcmp(type, "uchar") || !strcmp(type, "char"))
        return 1;
    if (!strcmp(type, "double"))
        return 8;
    return 0;
}

/* The number an instance's property holds, read at the width of its type
   word (never more than the record's length, when it gives one: a record
   of no length holds a whole number of its type) and
   widened to a 32-bit word (signed types with their sign). A property the
   instance lacks, or one that holds no number of up to 32 bits ("double"
   and the text types), reads as 0. */
static inline uint32_t wp_prop_word(hmi_widget_t *widget, const char *name)
{
    hmi_widget_prop_t *prop = hmi_widget_get_property(widget, name);
    if (!prop || !prop->value)
        return 0;
    const int width = wp_type_width(prop->type);
    if (width == 0 || width > 4)
        return 0;
    const size_t take = prop->length > 0 && prop->length < width ? (size_t)prop->length : (size_t)width;
    uint32_t word = 0;
    memcpy(&word, prop->value, take);
    const char *type = prop->type ? prop->type : "ulong";
    if (width == 2 && type[0] == 's')
        return (uint32_t)(int32_t)(int16_t)(uint16_t)word;
    if (width == 1 && type[0] == 'c')
        return (uint32_t)(int32_t)(int8_t)(uint8_t)word;
    return word;
}

/* Stores a whole number into a property record in place, at the width of
   its type word and never past its length, so that the next read of the
   property gives it back (as far as the width holds it). A record whose
   type holds no whole number ("float", "double", the text types) is left
   as it is. */
static inline void wp_prop_store_word(hmi_widget_prop_t *prop, uint32_t word)
{
    if (!prop || !prop->value)
        return;
    const int width = wp_type_width(prop->type);
    if (width == 0 || width > 4 || (prop->type && !strcmp(prop->type, "float")))
        return;
    const size_t put = prop->length > 0 && prop->length < width ? (size_t)prop->length : (size_t)width;
    memcpy(prop->value, &word, put);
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

/* The text a property record holds (a variable, log or file name, a
   description), or null: when there is no record, its value is missing,
   its type word names a number, or no zero byte ends the text within the
   record's length (a record of no length holds no text). */
static inline const char *wp_record_text(const hmi_widget_prop_t *prop)
{
    if (!prop || !prop->value || !prop->type || wp_type_width(prop->type) != 0 || prop->length <= 0)
        return NULL;
    const char *text = (const char *)prop->value;
    return memchr(text, '\0', (size_t)prop->length) ? text : NULL;
}

/* The text of an instance's property, as wp_record_text. */
static inline const char *wp_prop_text(hmi_widget_t *widget, const char *name)
{
    return wp_record_text(hmi_widget_get_property(widget, name));
}

/* The name an instance's property holds (of a variable, a data log or
   file, a column): its text (wp_prop_text); "" when the instance has the
   property but its record holds no text, a name of nothing that no item
   or log answers to; null when the instance lacks the property or its
   value. */
static inline const char *wp_prop_name(hmi_widget_t *widget, const char *name)
{
    const hmi_widget_prop_t *prop = hmi_widget_get_property(widget, name);
    if (!prop || !prop->value)
        return NULL;
    const char *text = wp_record_text(prop);
    return text ? text : "";
}

#endif
