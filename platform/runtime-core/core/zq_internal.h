// Shared parts of the stand-in's implementation.
#ifndef ZQ_INTERNAL_H
#define ZQ_INTERNAL_H

#include "zqrun.h"

#include <mutex>
#include <string>

namespace zq {

// Appends a line to the drawing, the call or the look-up log.
void traceDraw(const void *gc, std::string line);
void traceCall(std::string line);
void traceLookup(const char *name);

// Text forms used in the logs.
std::string colorText(const _hmi_color_t *color);
std::string colorText(_hmi_color_t color);
std::string rectText(const _hmi_rect_t &rect);
std::string quoted(const char *text);
std::string numberText(double value);

// Writes a double into an item converted to its type (saturating);
// false when there is no such item.
bool setItemFromDouble(const char *name, double value, bool logged);

// Drawing into the stand-in's screen (zq_screen_open): each primitive as
// the panel draws it. One Render at a time holds the screen; active() is
// false while no screen is open, and then nothing is drawn.
class Render {
public:
    static bool active();
    Render();
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void lineStyle(int width, const _hmi_color_t *color, int style);
    void line(int x1, int y1, int x2, int y2, int width, int style, const _hmi_color_t *color);
    void pixel(int x, int y, const _hmi_color_t *color);
    void rectangle(int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill);
    void polygon(const int *points, int count, const _hmi_color_t *border, const _hmi_color_t *fill);
    void ellipse(int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill, int width);
    void arc(int cx, int cy, int radius, int start, int end, const _hmi_color_t *color, int width);
    void text(int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color, int align);
    void textEx(int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color, int align,
                int bold, int size);
    void picture(int x1, int y1, int x2, int y2, const char *file, int transparent, const _hmi_color_t *key);
    // shape 0 rectangle, 1 triangle, 2 ellipse.
    void gradient(int shape, const _hmi_rect_t &rect, const _hmi_color_t &start, const _hmi_color_t &end,
                  unsigned kind);
    void floodFill(int x, int y, const _hmi_color_t *color);

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

// Strict records (zq_strict_records): whether they are on and with which
// filling (0 the first, 1 the second), the page size, the address of the
// unreadable page, the word of the filling now in force (that address, or
// the second one), and readable memory between two unreadable pages, its
// whole readable part filled with that word.
bool strictOn();
int strictFilling();
size_t pageSize();
const void *poisonAddress();
const void *fillingWord();
// Fills whole pointer-sized words of [from, from + bytes) with the word.
void fillPoison(void *from, size_t bytes);
struct Guarded {
    unsigned char *begin = nullptr;     // the readable pages, null when none could be had
    size_t size = 0;                    // whole pages, at least the bytes asked for
    unsigned char *map = nullptr;
    size_t mapSize = 0;
};
Guarded guardedAlloc(size_t bytes);
void guardedFree(Guarded &guarded);

// Parts of zq_reset.
void resetWindows();
void resetItems();
void resetDataLogs();
// Free the records no longer found (zq_release_dropped).
void releaseDroppedItems();
void releaseDroppedLogs();
void resetAnswers();
void resetTrace();

} // namespace zq

#endif
