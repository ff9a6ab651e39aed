/*
 * lebytes.h - little-endian numbers read from bytes, whatever the byte
 * order and alignment of the machine (files, replies of the panel, input
 * tables).
 */
#ifndef LEBYTES_H
#define LEBYTES_H

#include <stdint.h>

static inline uint16_t le16(const unsigned char *p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

static inline uint32_t le32(const unsigned char *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

#endif
