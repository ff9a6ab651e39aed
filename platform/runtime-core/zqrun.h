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

/* ------------------------------------------------------------------------
 * Drawing records
 * ---------------------------------------------------------------------- */

/* A colour: red, green, blue. A colour held in one 32-bit word has red in
   bits 0-7, green in 8-15 and blue in 16-23, so the address of such a word
   serves as a pointer to this record. */
typedef struct _hmi_color {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
} _hmi_color_t;

/* A rectangle; (x1, y1) top-left and (x2, y2) bottom-right, both inside. */
typedef struct _hmi_rect {
    int16_t x1;
    int16_t y1;
    int16_t x2;
    int16_t y2;
} _hmi_rect_t;

/* The colour of a 32-bit colour word. */
static inline _hmi_color_t hmi_color_from_word(uint32_t word)
{
    _hmi_color_t c;
    c.red = (uint8_t)(word & 0xFF);
    c.green = (uint8_t)((word >> 8) & 0xFF);
    c.blue = (uint8_t)((word >> 16) & 0xFF);
    return c;
}

/* The rectangle of two corner words, each (y << 16) | (x & 0xFFFF). */
static inline _hmi_rect_t hmi_rect_from_corners(uint32_t corner1, uint32_t corner2)
{
    _hmi_rect_t r;
    r.x1 = (int16_t)(uint16_t)(corner1 & 0xFFFF);
    r.y1 = (int16_t)(uint16_t)(corner1 >> 16);
    r.x2 = (int16_t)(uint16_t)(corner2 & 0xFFFF);
    r.y2 = (int16_t)(uint16_t)(corner2 >> 16);
    return r;
}

/* A corner word of x and y. */
static inline uint32_t hmi_corner(int x, int y)
{
    return ((uint32_t)(uint16_t)y << 16) | (uint16_t)x;
}

/* The drawing context of the runtime: the host window, then the device
   context of the window being drawn. Widget routines pass it on untouched. */
typedef struct hmi_gc {
    void *window;
    void *dc;
} hmi_gc_t;

/* ------------------------------------------------------------------------
 * Widget classes, instances and properties
 * ---------------------------------------------------------------------- */

typedef struct hmi_window hmi_window_t;
typedef struct hmi_widget hmi_widget_t;

/* The callbacks of a runtime widget class; a null slot is a callback the
   class does not need. The touch point of event is (x << 16) | y. */
typedef struct widget_class_ops {
    int (*create)(hmi_widget_t *widget);
    int (*draw)(void *gc, hmi_widget_t *widget);
    void (*destroy)(hmi_widget_t *widget);
    int (*changed)(hmi_widget_t *widget);
    int (*event)(hmi_widget_t *widget, const char *event, unsigned int point);
} widget_class_ops;

/* The runtime core's records as far as a widget routine may use them.
   On the 32-bit panel a routine reads or writes only these words, at these
   byte offsets of the core's records; every other byte belongs to the
   core, which keeps there what it alone knows (a property's name, type
   word and length, a widget's class and name), so those bytes are no
   members here but opaque words a routine cannot name.

   A runtime window: a routine reads only the name, the second 32-bit word
   on the panel. */
struct hmi_window {
    void *core_own;             /* the runtime core's own */
    const char *name;           /* what hmi_window_show, _hide and hmi_move_window take */
};

/* A runtime widget instance: a routine reads only the owning window, the
   corner words and priv, at the byte offsets 12, 16, 20 and 40 on the
   panel. The two corner words, (y << 16) | (x & 0xFFFF) each, lie side by
   side and read as the widget's rectangle. */
struct hmi_widget {
    void *core_own[3];          /* the runtime core's own */
    hmi_window_t *window;       /* the window that holds the widget */
    union {
        uint32_t corner[2];     /* [0] top-left, [1] bottom-right */
        _hmi_rect_t rect;
    };
    void *core_own_more[4];     /* the runtime core's own */
    void *priv;                 /* the widget routine's word, 0 at creation */
};

/* A property of an instance: a routine reads only the value pointer, the
   word at byte offset 16 on the panel, and reads the value at the width of
   the type its own class declares for the property: "ulong" and "long" 32
   bits, "float" a single-precision number, "double" 64 bits, "ushort" and
   "short" 16 bits, "uchar" and "char" 8 bits, "string" (and every other
   type word) text that ends with its zero byte inside its buffer. A
   routine may write a value in place through the pointer. */
typedef struct hmi_widget_prop {
    void *core_own[4];          /* the runtime core's own */
    void *value;
} hmi_widget_prop_t;

#if UINTPTR_MAX == 0xFFFFFFFFu
/* The panel's layout, which runtime blocks built for it rely on. */
#  ifdef __cplusplus
#    define ZQRUN_LAYOUT_ASSERT static_assert
#  else
#    define ZQRUN_LAYOUT_ASSERT _Static_assert
#  endif
ZQRUN_LAYOUT_ASSERT(offsetof(struct hmi_window, name) == 4, "hmi_window_t name");
ZQRUN_LAYOUT_ASSERT(offsetof(struct hmi_widget, window) == 12, "hmi_widget_t window");
ZQRUN_LAYOUT_ASSERT(offsetof(struct hmi_widget, corner) == 16, "hmi_widget_t corner 1");
ZQRUN_LAYOUT_ASSERT(offsetof(struct hmi_widget, corner) + sizeof(uint32_t) == 20, "hmi_widget_t corner 2");
ZQRUN_LAYOUT_ASSERT(offsetof(struct hmi_widget, priv) == 40, "hmi_widget_t priv");
ZQRUN_LAYOUT_ASSERT(offsetof(struct hmi_widget_prop, value) == 16, "hmi_widget_prop_t value");
ZQRUN_LAYOUT_ASSERT(sizeof(_hmi_rect_t) == 8 && sizeof(_hmi_color_t) == 3, "drawing records");
#  undef ZQRUN_LAYOUT_ASSERT
#endif

/* Registers a class under its name; the table must stay valid while the
   module is loaded. A name registered again takes the new table. */
ZQRUN_API int hmi_register_widget_class(const char *class_name, const widget_class_ops *ops);
/* The instance's property of that name, or null. */
ZQRUN_API hmi_widget_prop_t *hmi_widget_get_property(hmi_widget_t *widget, const char *name);

/* Stand-in: classes. */
ZQRUN_API const widget_class_ops *zq_class_find(const char *class_name);
ZQRUN_API int zq_class_count(void);
/* Copies the name of class i (in order of first registration); returns its
   length or -1. */
ZQRUN_API int zq_class_name(int i, char *buf, size_t size);
ZQRUN_API void zq_class_clear(void);

/* Stand-in: modules. Loads a widget, panel or driver module as the runtime
   core does and calls its module_init; *init_result gets its result (-1
   when the module has none). Returns the module handle or null; on failure
   zq_module_error tells why. */
ZQRUN_API void *zq_module_load(const char *path, int *init_result);
/* Calls module_exit, forgets the classes the module registered and
   unloads it. */
ZQRUN_API void zq_module_unload(void *module);
ZQRUN_API const char *zq_module_error(void);

/* Stand-in: instances. zq_widget_new makes an instance of a registered
   class with priv 0 and no property, or returns null for an unknown class;
   window may be null.

   Every property value is stored as the runtime core stores it: at the
   width of its type word ("ulong", "long", "float" 4 bytes, "ushort" and
   "short" 2, "uchar" and "char" 1, "double" 8) in storage of exactly that
   size, and a text (every other type word) in a buffer that always holds
   its zero byte; a text longer than its buffer is cut. When the class is
   one whose properties the stand-in knows (zq_declared_find), a property
   it declares takes only its declared type word: a value under another
   type word is refused (null), as the designer refuses such a screen. */
ZQRUN_API hmi_widget_t *zq_widget_new(const char *class_name, const char *widget_name, hmi_window_t *window,
                                      int x1, int y1, int x2, int y2);
/* Adds or replaces a property, its value given as a screen file holds it:
   decimal (or 0x hexadecimal) numbers, kept modulo the type's width, text
   for the text types. length is the text buffer's size, the zero byte
   included (0: what the text needs, at least the declared length of the
   property or, undeclared, 64); a number type takes no length (any given
   is ignored). A property keeps its storage
   while its type word stays and its buffer is large enough, so that value
   pointers a routine holds stay good. */
ZQRUN_API hmi_widget_prop_t *zq_widget_set_property(hmi_widget_t *widget, const char *name, const char *type,
                                                    const char *value, int length);
/* Adds or replaces a property of exactly the given bytes. A number type
   takes exactly its width (any other length is refused); a text type takes
   a buffer of length bytes (at least 1), of which the last always holds
   the zero byte: bytes past a zero byte are kept, a text without one loses
   its last byte to it. */
ZQRUN_API hmi_widget_prop_t *zq_widget_set_bytes(hmi_widget_t *widget, const char *name, const char *type,
                                                 const void *bytes, int length);
/* A whole number: at the width of the declared type (a "float" or
   "double" converted), "ulong" when the class declares no such property;
   a declared text type refuses it. */
ZQRUN_API hmi_widget_prop_t *zq_widget_set_ulong(hmi_widget_t *widget, const char *name, uint32_t value);
/* A single-precision number, exact bits: a declared "double" takes it
   converted, a declared whole-number or text type refuses it; "float"
   when undeclared. */
ZQRUN_API hmi_widget_prop_t *zq_widget_set_float(hmi_widget_t *widget, const char *name, float value);
/* A text under the declared text type word ("string" when undeclared), as
   zq_widget_set_property with length 0; a declared number type refuses
   it. */
ZQRUN_API hmi_widget_prop_t *zq_widget_set_string(hmi_widget_t *widget, const char *name, const char *value);
ZQRUN_API int zq_widget_remove_property(hmi_widget_t *widget, const char *name);
/* What the core keeps of a property record of hmi_widget_get_property (or
   of a zq_widget_set_ call): its name, its type word and the size of its
   value's storage in bytes; null or -1 for a record the stand-in did not
   make. */
ZQRUN_API const char *zq_prop_name(const hmi_widget_prop_t *prop);
ZQRUN_API const char *zq_prop_type(const hmi_widget_prop_t *prop);
ZQRUN_API int zq_prop_size(const hmi_widget_prop_t *prop);
/* The class and the name an instance was made with; null for a record the
   stand-in did not make. */
ZQRUN_API const char *zq_widget_class(const hmi_widget_t *widget);
ZQRUN_API const char *zq_widget_name(const hmi_widget_t *widget);
/* Called by hmi_widget_get_property for a name the instance lacks, with
   the context given here; it may add the property (zq_widget_set_...) and
   return its record, or return null. Null stops it. */
typedef hmi_widget_prop_t *(*zq_property_source_fn)(hmi_widget_t *widget, const char *name, void *context);
ZQRUN_API void zq_set_property_source(zq_property_source_fn source, void *context);
/* The callbacks of the instance's class, as the runtime core calls them. A
   class without create counts as created (1); a missing draw, changed or
   event callback gives 0. gc null means zq_gc(). */
ZQRUN_API int zq_widget_create(hmi_widget_t *widget);
ZQRUN_API int zq_widget_draw(hmi_widget_t *widget, void *gc);
ZQRUN_API int zq_widget_changed(hmi_widget_t *widget);
ZQRUN_API int zq_widget_event(hmi_widget_t *widget, const char *event, int x, int y);
/* Calls destroy (when the class has one and create, if any, succeeded) and
   frees the instance; priv is left to destroy. */
ZQRUN_API void zq_widget_free(hmi_widget_t *widget);

/* Stand-in: strict records. While on, every window, instance and property
   record made is laid out so that a routine that reads more of it than
   the words it may use faults at once: the bytes before the first such
   word lie on a page that cannot be read, the words between and after
   them hold the address of such a page, and each value's storage ends
   where such a page begins (a read wider than the value's type faults; so
   does a read past the end of a text buffer). A word that is read but not
   followed faults only when it is followed, so there are two fillings of
   those words: 1 the address of an unreadable page, 2 another address
   that cannot be read and differs from the first in every byte. A
   routine that keeps to its words does the same under both. Records made
   before stay as they were made; a window has a record of its own under
   each filling. On at start when the environment variable
   ZQRUN_STRICT_RECORDS is set to anything but "" or "0" ("2": the second
   filling, else the first). on 1, 2 or 0 sets it, -1 goes back to the
   environment; returns the setting now in force. */
ZQRUN_API int zq_strict_records(int on);
/* The word that strict records made now hold in the words a routine may
   not use: the address of the unreadable page, or under the second
   filling the other address. */
ZQRUN_API const void *zq_strict_poison(void);

/* Stand-in: the properties each widget class of the widget plug-ins
   declares in its design-time table, as a freshly made widget of the class
   gives them: those with a type word, in declaration order, the classes in
   the order of their names; then those of the classes that only a panel
   module carries (no design-time widget declares them), as their blocks
   read them. */
typedef struct zq_declared_prop {
    const char *class_name;
    const char *name;
    const char *type;       /* the type word */
    int kind;               /* 0 plain, 1 choice, 3 variable, 4 file, 5 display fields */
    int length;             /* a "string": the bytes a screen reserves, the zero byte included; else 0 */
    const char *value;      /* the value of a fresh widget as a screen file holds it */
    int choice_base;        /* a choice: the number of the first choice */
    int choices;            /* a choice: how many there are; else 0 */
} zq_declared_prop_t;

/* Row i of the table (0 ... zq_declared_count() - 1), or null. */
ZQRUN_API int zq_declared_count(void);
ZQRUN_API const zq_declared_prop_t *zq_declared_at(int i);
/* The first row of the class and, in *count, how many it has; null (and
   0) for a class the table does not hold. */
ZQRUN_API const zq_declared_prop_t *zq_declared_class(const char *class_name, int *count);
/* The row of the class's property, or null. */
ZQRUN_API const zq_declared_prop_t *zq_declared_find(const char *class_name, const char *name);
/* The width in bytes of a number type word ("ulong", "long", "float" 4,
   "double" 8, "ushort", "short" 2, "uchar", "char" 1); 0 for any other
   type word, whose value is text. */
ZQRUN_API int zq_type_width(const char *type);

/* Whether a screen may give a widget of the class the property element
   of that name under that type word, as the designer's screen check
   decides it before a package and cfggen before it writes the element:
   the properties the class declares with a type word take only that word;
   the elements a widget of the class writes in a form of its own
   (core/classelements.inc, written from the plug-ins, such as the bitmap
   text's "fontname" and "bitmap") take the word it writes them with; the
   properties it declares without a type word (the name, the width, the
   height and its events) take any; a class only a panel module carries
   takes the basic properties every plug-in class declares alike (its
   position, visibility and the like) as they declare them; no other name
   is taken. */
typedef enum zq_element_verdict {
    ZQ_ELEMENT_PASSES = 0,       /* taken under this type word */
    ZQ_ELEMENT_OTHER_TYPE = 1,   /* taken under another one, *expected */
    ZQ_ELEMENT_UNDECLARED = 2,   /* the class has no such property */
    ZQ_ELEMENT_UNKNOWN_CLASS = 3 /* the tables hold no such class */
} zq_element_verdict_t;
/* One of the verdicts above; expected (may be null) gets the type word the
   class takes for ZQ_ELEMENT_OTHER_TYPE, else null. A null type word counts
   as the empty one. */
ZQRUN_API int zq_element_verdict(const char *class_name, const char *name, const char *type,
                                 const char **expected);

/* The stand-in's own drawing context. */
ZQRUN_API hmi_gc_t *zq_gc(void);

/* ------------------------------------------------------------------------
 * Windows
 * ---------------------------------------------------------------------- */

/* Each returns 1. A window named for the first time is made, hidden, at
   (0, 0). */
ZQRUN_API int hmi_window_show(const char *name);
ZQRUN_API int hmi_window_hide(const char *name);
ZQRUN_API int hmi_move_window(const char *name, int x, int y);

/* Stand-in: the window of that name (made when new). */
ZQRUN_API hmi_window_t *zq_window(const char *name);
/* 1 shown, 0 hidden, -1 no such window. */
ZQRUN_API int zq_window_shown(const char *name);
/* The window's position; 0 when there is no such window. */
ZQRUN_API int zq_window_pos(const char *name, int *x, int *y);

/* ------------------------------------------------------------------------
 * Real-time database
 * ---------------------------------------------------------------------- */

/* A database item. The value is `size` bytes: 1 for bit, char and uchar, 2
   for short and ushort, 4 for long, ulong and float, 8 for double, the
   item's own text buffer (64 bytes unless defined otherwise) for string
   and array items. */
typedef struct hmidb_data {
    const char *name;
    unsigned char type;     /* type byte, HMIDB_BIT ... */
    void *value;
    int size;
} hmidb_data_t;

ZQRUN_API hmidb_data_t *hmidb_get_data_by_name(const char *name);
/* Pointer to the item's value, null for an unknown name. */
ZQRUN_API void *hmidb_get_data_value(const char *name);
/* The same; *cache is the caller's word, 0 at first, which the core fills
   and uses to find the item quickly on later calls. */
ZQRUN_API void *hmidb_get_data_value_by_ptr(const char *name, void **cache);
/* Writes the item from a value of its width (a text item: up to its size,
   NUL-terminated). 1 done, 0 unknown item or null value. */
ZQRUN_API int hmidb_set_data_value(const char *name, const void *value);
/* Writes the item from a float converted to its type. */
ZQRUN_API int hmidb_set_value_by_float(const char *name, float value);
/* Copies the value of item database.name into buffer (the item's size);
   returns 1, or 0 leaving the buffer untouched. */
ZQRUN_API int rtdb_get_data_value_by_name(const char *database, const char *name, void *buffer);

/* Stand-in: items. size 0 takes the type's size (64 for text). Defining a
   name again with the same type and size keeps the item and its value;
   otherwise the item is made anew, zero-filled. */
ZQRUN_API hmidb_data_t *zq_db_define(const char *name, int type, int size);
ZQRUN_API int zq_db_remove(const char *name);
ZQRUN_API void zq_db_clear(void);
/* Values, converted to and from the item's type; none of these is logged. */
ZQRUN_API int zq_db_set_long(const char *name, long value);
ZQRUN_API int zq_db_set_double(const char *name, double value);
ZQRUN_API int zq_db_set_text(const char *name, const char *text);
ZQRUN_API long zq_db_get_long(const char *name);
ZQRUN_API double zq_db_get_double(const char *name);
ZQRUN_API const char *zq_db_get_text(const char *name);

/* ------------------------------------------------------------------------
 * Data logs and history
 * ---------------------------------------------------------------------- */

/* A column of a data log. */
typedef struct rtdb_log_data {
    const char *name;
    unsigned char type;     /* type byte */
    int size;               /* bytes of one value */
} rtdb_log_data_t;

typedef struct rtdb_data_log rtdb_data_log_t;

/* A time record of the history. */
typedef struct hmi_time {
    int32_t year, month, day, hour, minute, second, microsecond;
} hmi_time_t;

/* One entry of a history query: the data name and a buffer of N floats. */
typedef struct hmi_history_query {
    const char *name;
    float *values;
} hmi_history_query_t;

ZQRUN_API rtdb_data_log_t *rtdb_get_data_log_by_name(const char *log_name);
ZQRUN_API rtdb_log_data_t *rtdb_data_log_get_data_by_name(rtdb_data_log_t *log, const char *data_name);
/* Copies up to max values of the column into buffer (each of the column's
   size); returns the number copied. The last two arguments are reserved. */
ZQRUN_API int rtdb_get_log_data_and_time(rtdb_data_log_t *log, rtdb_log_data_t *column, void *buffer, int max,
                                         int reserved1, int reserved2);
/* Writes the name of a data-log file into buffer: "flash/" (location 0) or
   "cfcard/" (location 1) followed by file_name. Returns 1, or 0 when it
   does not fit or the location is unknown. */
ZQRUN_API int rtdb_log_fill_filename(char *buffer, int size, int location, const char *file_name);
/* Reads values of data_name from a data-log file, from value number start
   on, at most max of them; *size (at most its value on entry) and *type
   are set. Returns the number read. */
ZQRUN_API int rtdb_get_log_data_and_time_from_file(const char *file_name, const char *data_name, void *buffer,
                                                   int *size, unsigned char *type, int max, int start,
                                                   int reserved1, int reserved2);
/* Fills each query's values and the time records with the samples of the
   log between start and end (inclusive), at most n of them; returns the
   number of records delivered, 0 when there is nothing. */
ZQRUN_API int history_get_data_value_by_time(hmi_history_query_t *queries, int count, const hmi_time_t *start,
                                             const hmi_time_t *end, int n, hmi_time_t *times,
                                             const char *log_name);

/* Stand-in: logs, files and history samples. */
ZQRUN_API int zq_datalog_add(const char *log_name, const char *data_name, int type, int size, const void *values,
                             int count);
ZQRUN_API int zq_logfile_add(const char *file_name, const char *data_name, int type, int size,
                             const void *values, int count);
ZQRUN_API int zq_history_add(const char *log_name, const char *data_name, const hmi_time_t *time, float value);
ZQRUN_API void zq_datalog_clear(void);

/* ------------------------------------------------------------------------
 * Message boxes and input
 * ---------------------------------------------------------------------- */

#define HMI_IDOK 1
#define HMI_IDYES 6
#define HMI_IDNO 7

/* A modal message box; returns the button (6 for Yes). The stand-in
   answers with the next scripted answer, else the default answer. */
ZQRUN_API int msgbox(const char *title, const char *text, int flags);
/* The numeric input for an item: writes the answer into the item when it
   lies within [minimum, maximum]. Returns 1 when it wrote, 0 otherwise. */
ZQRUN_API int data_input_window(const char *item, const char *prompt, double minimum, double maximum, int mode);

ZQRUN_API void zq_msgbox_push(int answer);
ZQRUN_API void zq_msgbox_set_default(int answer);   /* initially HMI_IDOK */
ZQRUN_API void zq_input_push(double value);
ZQRUN_API void zq_input_push_cancel(void);          /* an empty queue also cancels */
ZQRUN_API void zq_answers_clear(void);

/* ------------------------------------------------------------------------
 * System services, texts and fonts, launcher entries
 * ---------------------------------------------------------------------- */

/* Each is recorded in the call log and returns 1; nothing is acted on. */
ZQRUN_API int setsystime(int year, int month, int day, int hour, int minute, int second);
ZQRUN_API int sys_save_config(void);
ZQRUN_API int sys_shutdown(int mode);
ZQRUN_API int touch_adjust(void);
ZQRUN_API int prog_upgrade(void);

/* A built-in message text; "" for an unknown id, never null. */
ZQRUN_API const char *get_const_string_by_id(int id);
/* A font handle (never 0 here); equal arguments give the same handle. */
ZQRUN_API void *gui_get_font(const char *name, int bold, int italic, int size, const char *name2);

/* The name of a link in fault and *reason (1 port not open, 2 time-out), or
   null. The stand-in answers what zq_set_timeout_link set. */
ZQRUN_API const char *io_device_get_timeout_linkname(int *reason);
/* name null: no link in fault. */
ZQRUN_API void zq_set_timeout_link(const char *name, int reason);

/* Entries of the launchers. dll_main records its arguments and returns 0
   at once. dll_mcgen, the configuration generator, takes the project
   directory (argv[1]) and writes the project's "device.bin" and
   "widgetfile.bin" from its XML files: 0 when both were written, 2 for
   wrong arguments, 1 for any other failure, told on standard error. */
ZQRUN_API int dll_main(void *instance, void *previous, const char *command_line, int show);
ZQRUN_API int dll_mcgen(int argc, char **argv);

/* ------------------------------------------------------------------------
 * Drawing primitives of the runtime
 *
 * Colours are pointers to _hmi_color_t except where passed by value.
 * The stand-in records each call in the drawing trace and returns 1
 * (gui_loadpic returns a handle, null for an unreadable file); it draws
 * only into a screen opened with zq_screen_open.
 * ---------------------------------------------------------------------- */

ZQRUN_API void gui_set_color(_hmi_color_t *color, int red, int green, int blue);
ZQRUN_API int gui_moveto(void *gc, int x, int y);
ZQRUN_API int gui_lineto(void *gc, int x, int y);
ZQRUN_API int gui_set_line_style(void *gc, int width, const _hmi_color_t *color, int style);
ZQRUN_API int gui_line(void *gc, int x1, int y1, int x2, int y2, int width, int style, const _hmi_color_t *color);
ZQRUN_API int gui_pixel(void *gc, int x, int y, const _hmi_color_t *color);
ZQRUN_API int gui_rectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                            const _hmi_color_t *fill);
/* points: count pairs x, y. */
ZQRUN_API int gui_polygon(void *gc, const int *points, int count, const _hmi_color_t *border,
                          const _hmi_color_t *fill);
ZQRUN_API int gui_ellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                          const _hmi_color_t *fill);
ZQRUN_API int gui_ellipse_ex(void *gc, const _hmi_rect_t *rect, const _hmi_color_t *border,
                             const _hmi_color_t *fill, int width);
/* Angles in degrees, 0 at 9 o'clock, growing clockwise. */
ZQRUN_API int gui_arc(void *gc, int cx, int cy, int radius, int start, int end, const _hmi_color_t *color,
                      int width);
ZQRUN_API int gui_text(void *gc, int x1, int y1, int x2, int y2, const char *text, int length,
                       const _hmi_color_t *color, int align);
ZQRUN_API int gui_text_ex(void *gc, int x1, int y1, int x2, int y2, const char *text, int length,
                          const _hmi_color_t *color, int align, const char *font_name, int bold, int italic,
                          int size, const char *text2);
ZQRUN_API void *gui_loadpic(const char *file_name);
ZQRUN_API void gui_unloadpic(void *picture);
ZQRUN_API int gui_pic(void *gc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, void *picture, int transparent,
                      const _hmi_color_t *key);
ZQRUN_API int gui_pic_file(void *gc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char *file_name,
                           int transparent, const _hmi_color_t *key);
ZQRUN_API int gui_gradrectangle(void *gc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end, unsigned int kind);
ZQRUN_API int gui_gradtriangle(void *gc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end, unsigned int kind);
ZQRUN_API int gui_gradellipse(void *gc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end, unsigned int kind);
ZQRUN_API int gui_flood_fill(void *gc, int x, int y, const _hmi_color_t *color);

/* ------------------------------------------------------------------------
 * Stand-in: the recorded trace
 *
 * Three logs, each a list of text lines. The drawing log holds every gui_
 * primitive call, e.g. gui_line(1,2,30,2,1,1,#ff0000): the arguments in
 * order, colours as #rrggbb (null for a null pointer), rectangles as
 * [x1,y1,x2,y2], texts in double quotes (bytes below 0x20, '"' and '\'
 * escaped as \xNN). The call log holds the other calls that change or ask
 * something of the core: database writes, windows, message boxes, input,
 * system services, class registration, launcher entries. The look-up log
 * holds, as they stand, the item names that the database calls
 * (hmidb_get_data_by_name, hmidb_get_data_value, hmidb_get_data_value_by_ptr,
 * hmidb_set_data_value, hmidb_set_value_by_float, and
 * rtdb_get_data_value_by_name as database.name) were asked for, one line
 * per call, whether an item of the name exists or not.
 * ---------------------------------------------------------------------- */

enum { ZQ_TRACE_DRAW = 1, ZQ_TRACE_CALL = 2, ZQ_TRACE_LOOKUP = 3 };

ZQRUN_API int zq_trace_count(int log);
/* Copies line i of the log into buf; returns its full length or -1. */
ZQRUN_API int zq_trace_get(int log, int i, char *buf, size_t size);
/* The gc of drawing line i (null for calls without one). */
ZQRUN_API const void *zq_trace_gc(int i);
ZQRUN_API void zq_trace_clear(void);
/* 0 stops recording, 1 resumes it. */
ZQRUN_API void zq_trace_enable(int on);
/* The drawing primitive calls since the last zq_trace_clear (or
   zq_reset), counted also while recording is stopped. */
ZQRUN_API long zq_trace_draw_calls(void);

/* ------------------------------------------------------------------------
 * Stand-in: drawing into a screen
 *
 * Off at start: the primitives are only recorded. zq_screen_open sets up a
 * black screen of width by height pixels (at most 8192 each) in the
 * stand-in's own MiniGUI screen, and from then on every gui_ primitive
 * also draws into it, in screen coordinates, as the panel runtime draws
 * through MiniGUI: lines with their width and style (2 dotted, 3 dashed),
 * boxes, polygons (odd-even), ellipses, arcs, texts in the stand-in's
 * block font (cells of 8 by 16 pixels for gui_text, size / 2 by size for
 * gui_text_ex), pictures, gradients and flood fills, with integer
 * arithmetic only. A null colour leaves that part out (a null fill draws
 * the border alone). Pixels are 0x00RRGGBB.
 * ---------------------------------------------------------------------- */

/* 1 on success; an open screen is replaced. */
ZQRUN_API int zq_screen_open(int width, int height);
/* Stops drawing and releases the screen. */
ZQRUN_API void zq_screen_close(void);
ZQRUN_API void zq_screen_fill(uint32_t pixel);
/* The pixels, rows from the top, and the size; null when closed. */
ZQRUN_API const uint32_t *zq_screen_bits(int *width, int *height);
/* Writes the screen as a binary PPM file, whole; 1 on success. */
ZQRUN_API int zq_screen_save(const char *path);

/* Clears what tests set up: windows go back to hidden at (0, 0), items,
   data logs, answers, the link in fault, the trace and the debug texts are
   dropped. Registered classes and live instances stay. Records handed out
   before (items, windows) stay readable memory, but are no longer found. */
ZQRUN_API void zq_reset(void);
/* Frees the records of the items and data logs no longer found (removed,
   defined anew, or dropped by zq_reset), which otherwise stay readable
   until exit; for a caller that knows no such record is still held, such
   as a harness that runs a great many short cases. */
ZQRUN_API void zq_release_dropped(void);

#ifdef __cplusplus
}
#endif

#endif /* ZQRUN_H */

/* The driver services: devices, serial lines and TCP links. */
#if __has_include("zqrun_io.h")
#include "zqrun_io.h"
#endif
