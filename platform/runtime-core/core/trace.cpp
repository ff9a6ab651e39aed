// The drawing trace, the call log and the look-up log.
#include "zq_internal.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Collects lines of text in three in-memory logs, for drawing, for calls and for look-ups, and
// hands them back by index through C functions. Writers and readers take the same mutex, so a line
// is copied out whole while no other thread can clear or grow its log. The text helpers touch no
// shared state and only build pieces for the lines. Clearing empties the logs and leaves recording
// on or off as it was, while the reset also turns it on.
constexpr size_t kMaxLines = 2000000;   // a bound for long runs; later lines are dropped

struct DrawLine {
    const void *gc;
    std::string text;
};

std::mutex g_mutex;
std::vector<DrawLine> g_draw;
std::vector<std::string> g_calls;
std::vector<std::string> g_lookups;
bool g_enabled = true;
long g_drawCalls = 0;   // primitive calls since the last clear, recorded or not

// Returns the full length even when the text is cut, so a caller can ask with a null buffer first
// and then come back with length + 1 bytes. "abcdef" with size 4 writes "abc" and returns 6.
int copyOut(const std::string &text, char *buf, size_t size)
{
    if (buf && size > 0) {
        size_t n = text.size() < size - 1 ? text.size() : size - 1;
        std::memcpy(buf, text.data(), n);
        buf[n] = '\0';
    }
    return static_cast<int>(text.size());
}

} // namespace

namespace zq {

void traceDraw(const void *gc, std::string line)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_drawCalls;
    if (g_enabled && g_draw.size() < kMaxLines)
        g_draw.push_back({gc, std::move(line)});
}

void traceCall(std::string line)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_enabled && g_calls.size() < kMaxLines)
        g_calls.push_back(std::move(line));
}

void traceLookup(const char *name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (name && g_enabled && g_lookups.size() < kMaxLines)
        g_lookups.emplace_back(name);
}

std::string colorText(_hmi_color_t c)
{
    // Seven characters and the ending zero fill the buffer exactly while each part is at most 255:
    // 255, 0, 16 gives "#ff0010".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buf;
}

std::string colorText(const _hmi_color_t *color)
{
    return color ? colorText(*color) : std::string("null");
}

std::string rectText(const _hmi_rect_t &r)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%d,%d,%d,%d]", r.x1, r.y1, r.x2, r.y2);
    return buf;
}

std::string quoted(const char *text)
{
    if (!text)
        return "null";
    std::string out = "\"";
    // Reads the bytes as unsigned, so those from 0x80 up pass through unchanged instead of
    // comparing as negative. A line feed becomes \x0a and a quote \x22, which keeps each text on
    // one log line.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if (*p < 0x20 || *p == '"' || *p == '\\') {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", *p);
            out += esc;
        } else {
            out += static_cast<char>(*p);
        }
    }
    out += '"';
    return out;
}

std::string numberText(double value)
{
    char buf[48];
    // Keeps six significant digits, so 1234567 is logged as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

void resetTrace()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_draw.clear();
    g_calls.clear();
    g_lookups.clear();
    g_drawCalls = 0;
    g_enabled = true;
}

} // namespace zq

extern "C" {

int zq_trace_count(int log)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // An unknown log number counts as an empty log here, while zq_trace_get answers it with -1.
    const size_t count = log == ZQ_TRACE_DRAW     ? g_draw.size()
                         : log == ZQ_TRACE_CALL   ? g_calls.size()
                         : log == ZQ_TRACE_LOOKUP ? g_lookups.size()
                                                  : 0;
    return static_cast<int>(count);
}

int zq_trace_get(int log, int i, char *buf, size_t size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (i < 0)
        return -1;
    size_t index = static_cast<size_t>(i);
    if (log == ZQ_TRACE_DRAW && index < g_draw.size())
        return copyOut(g_draw[index].text, buf, size);
    if (log == ZQ_TRACE_CALL && index < g_calls.size())
        return copyOut(g_calls[index], buf, size);
    if (log == ZQ_TRACE_LOOKUP && index < g_lookups.size())
        return copyOut(g_lookups[index], buf, size);
    return -1;
}

const void *zq_trace_gc(int i)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (i < 0 || static_cast<size_t>(i) >= g_draw.size())
        return nullptr;
    return g_draw[static_cast<size_t>(i)].gc;
}

void zq_trace_clear(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_draw.clear();
    g_calls.clear();
    g_lookups.clear();
    g_drawCalls = 0;
}

long zq_trace_draw_calls(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_drawCalls;
}

void zq_trace_enable(int on)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_enabled = on != 0;
}

void zq_release_dropped(void)
{
    zq::releaseDroppedItems();
    zq::releaseDroppedLogs();
}

void zq_reset(void)
{
    // No lock is held across these calls, so another thread can add state between two of them.
    zq::resetWindows();
    zq::resetItems();
    zq::resetDataLogs();
    zq::resetAnswers();
    zq::resetTrace();
    zq_debug_clear();
}

} // extern "C"
