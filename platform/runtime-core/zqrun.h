/*
 * zqrun.h - functions and records of the runtime core.
 *
 * Widget routines, drivers, the system windows and the launchers reach the
 * runtime core only through the functions declared here. On this machine
 * they are served by the stand-in library ZqRun, which keeps its state in
 * memory, records what it is asked to do and executes no project. The
 * functions whose names begin with zq_ belong to the stand-in alone: tests
 * use them to define database items, windows and widget instances, to
 * script answers and to read back what the modules did.
 *
 * Conventions: C linkage, 1 for success and 0 or a negative code for
 * failure, texts are NUL-terminated byte strings.
 */
#ifndef ZQRUN_H
#define ZQRUN_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  define ZQRUN_API
#else
#  define ZQRUN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Memory
 * ---------------------------------------------------------------------- */

/* A zero-filled block of count * size bytes, or null (also on overflow). */
ZQRUN_API void *sys_calloc(size_t count, size_t size);
/* A block of size bytes, or null. */
ZQRUN_API void *sys_malloc(size_t size);
/* Frees a block of sys_calloc or sys_malloc; null is harmless. */
ZQRUN_API void sys_free(void *block);

/* Blocks handed out by sys_calloc/sys_malloc and not yet freed. */
ZQRUN_API long zq_mem_outstanding(void);

/* ------------------------------------------------------------------------
 * Debug output
 *
 * debug_output sends the text as one UDP datagram (no header, at most 2047
 * bytes) to 127.0.0.1, port 8100, where the debug window listens. The
 * environment variable ZQRUN_DEBUG_PORT chooses another port (0: send
 * nothing); zq_debug_set_port overrides both. Every text is also kept in
 * memory, the last ZQ_DEBUG_KEEP of them, for tests.
 * ---------------------------------------------------------------------- */

#define ZQRUN_DEBUG_PORT 8100
#define ZQ_DEBUG_KEEP 1000

ZQRUN_API void debug_output(const char *text);

/* port > 0: that port; 0: send nothing; -1: back to the environment. */
ZQRUN_API void zq_debug_set_port(int port);
/* The port the next datagram goes to, 0 when nothing is sent. */
ZQRUN_API int zq_debug_port(void);
ZQRUN_API int zq_debug_count(void);
/* Copies kept text i (0 is the oldest) into buf; returns its full length,
   or -1 when there is no such text. */
ZQRUN_API int zq_debug_get(int i, char *buf, size_t size);
ZQRUN_API void zq_debug_clear(void);

/* ------------------------------------------------------------------------
 * Conversions
 *
 * The texts returned by long2str, float2str and datetime2str live in a
 * buffer of the calling thread; they stay valid until the same function is
 * called again on that thread. Callers neither keep nor free them.
 * ---------------------------------------------------------------------- */

/* Database type bytes. */
enum {
    HMIDB_BIT = 1,
    HMIDB_CHAR = 2,
    HMIDB_UCHAR = 3,
    HMIDB_SHORT = 4,
    HMIDB_USHORT = 5,
    HMIDB_LONG = 6,
    HMIDB_ULONG = 7,
    HMIDB_FLOAT = 9,
    HMIDB_DOUBLE = 10,
    HMIDB_STRING = 11,
    HMIDB_ARRAY = 12
};

/* The number in text: optional blanks, an optional sign, then decimal
   digits or "0x" and hexadecimal digits, then optional blanks. Anything
   else, a null text or a number out of range gives -1. */
ZQRUN_API long str2long(const char *text);
/* Decimal text of value. */
ZQRUN_API const char *long2str(long value);
/* Shortest text of value with up to six significant digits ("%g"). */
ZQRUN_API const char *float2str(float value);
/* "YYYY-MM-DD HH:MM:SS" of a date-time count: seconds since
   1970-01-01 00:00:00 UTC, the unit of "system.CurDateTime". */
ZQRUN_API const char *datetime2str(uint32_t count);
/* The value of the given type byte as a float; a text item is read as a
   number. Returns 1, or 0 (out set to 0) for an unknown type or a null
   pointer. */
ZQRUN_API int data_convert_to_float(int type, const void *value, float *out);

#ifdef __cplusplus
}
#endif

#endif /* ZQRUN_H */

/* The driver services: devices, serial lines and TCP links. */
#if __has_include("zqrun_io.h")
#include "zqrun_io.h"
#endif
