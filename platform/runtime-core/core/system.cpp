// Message boxes, input, system services, texts, fonts and launcher entries.
#include "zq_internal.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

// Plays the operator and the system services from answers queued in advance. msgbox and
// data_input_window trace the call, then take the oldest queued answer; an accepted input is
// written to the item database. The clock, configuration, shutdown, touch and upgrade calls only
// leave a trace and report success. One plain mutex guards the queues, the fonts and the link
// state; it is not recursive, so tracing and item writes happen while it is not held.
struct InputAnswer {
    bool cancel;
    double value;
};

std::mutex g_mutex;
std::deque<int> g_boxAnswers;
int g_boxDefault = HMI_IDOK;
std::deque<InputAnswer> g_inputAnswers;
// Kept apart from the name, so a link with an empty name can still be in fault.
bool g_linkInFault = false;
std::string g_faultLink;
int g_faultReason = 0;

struct Font {
    std::string name;
    int bold, italic, size;
    std::string name2;
};
// Entries are never erased, not even by resetAnswers, so a font handle stays valid and equal
// requests get the same one.
std::map<std::tuple<std::string, int, int, int, std::string>, std::unique_ptr<Font>> g_fonts;

std::string text(const char *s)
{
    return zq::quoted(s);
}

} // namespace

namespace zq {

// Goes further than zq_answers_clear, which leaves the default answer and the link fault as they
// are.
void resetAnswers()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_boxAnswers.clear();
    g_boxDefault = HMI_IDOK;
    g_inputAnswers.clear();
    g_linkInFault = false;
    g_faultLink.clear();
    g_faultReason = 0;
}

} // namespace zq

extern "C" {

int msgbox(const char *title, const char *body, int flags)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(flags));
    zq::traceCall("msgbox(" + text(title) + "," + text(body) + "," + hex + ")");
    std::lock_guard<std::mutex> lock(g_mutex);
    // The default is not used up: it answers each call for as long as the queue is empty.
    if (g_boxAnswers.empty())
        return g_boxDefault;
    int answer = g_boxAnswers.front();
    g_boxAnswers.pop_front();
    return answer;
}

// Returns 1 only when a value was stored. The limits are inclusive: with 0 to 100, 100 is taken
// and 100.5 refused, and NaN fails the range test as well. A refused answer has still left the
// queue.
int data_input_window(const char *item, const char *prompt, double minimum, double maximum, int mode)
{
    zq::traceCall("data_input_window(" + std::string(item ? item : "null") + "," + text(prompt) + "," +
                  zq::numberText(minimum) + "," + zq::numberText(maximum) + "," + std::to_string(mode) + ")");
    // Starts as a cancel, so an empty queue acts like an operator who closes the window.
    InputAnswer answer{true, 0.0};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_inputAnswers.empty()) {
            answer = g_inputAnswers.front();
            g_inputAnswers.pop_front();
        }
    }
    // The input accepts only a value within the limits, as the panel's does.
    if (answer.cancel || !item || !(answer.value >= minimum && answer.value <= maximum))
        return 0;
    // Also gives 0 when no item has this name. The lock above has ended by now, so the item mutex
    // is never taken while this one is held.
    return zq::setItemFromDouble(item, answer.value, true) ? 1 : 0;
}

void zq_msgbox_push(int answer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_boxAnswers.push_back(answer);
}

void zq_msgbox_set_default(int answer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_boxDefault = answer;
}

void zq_input_push(double value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_inputAnswers.push_back({false, value});
}

void zq_input_push_cancel(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_inputAnswers.push_back({true, 0.0});
}

void zq_answers_clear(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_boxAnswers.clear();
    g_inputAnswers.clear();
}

int setsystime(int year, int month, int day, int hour, int minute, int second)
{
    // Six ints of up to 11 characters with the fixed text need 84 bytes, terminator included.
    char line[96];
    std::snprintf(line, sizeof line, "setsystime(%d,%d,%d,%d,%d,%d)", year, month, day, hour, minute, second);
    zq::traceCall(line);
    return 1;
}

int sys_save_config(void)
{
    zq::traceCall("sys_save_config()");
    return 1;
}

int sys_shutdown(int mode)
{
    zq::traceCall("sys_shutdown(" + std::to_string(mode) + ")");
    return 1;
}

int touch_adjust(void)
{
    zq::traceCall("touch_adjust()");
    return 1;
}

int prog_upgrade(void)
{
    zq::traceCall("prog_upgrade()");
    return 1;
}

const char *get_const_string_by_id(int id)
{
    switch (id) {
    case 801:
        return "Input Error";
    case 802:
        return "Please input a value!";
    case 803:
        return "Invalid input!";
    case 804:
        return "The value is below the minimum!";
    case 805:
        return "The value is above the maximum!";
    default:
        return "";
    }
}

void *gui_get_font(const char *name, int bold, int italic, int size, const char *name2)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A null name and an empty one give the same key, and so the same font.
    auto key = std::make_tuple(std::string(name ? name : ""), bold, italic, size, std::string(name2 ? name2 : ""));
    auto &font = g_fonts[key];
    if (!font)
        font = std::make_unique<Font>(Font{std::get<0>(key), bold, italic, size, std::get<4>(key)});
    return font.get();
}

// The driver services may bring their own answer from the links they run;
// this one answers what the tests set.
__attribute__((weak)) const char *io_device_get_timeout_linkname(int *reason)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Without a fault the caller's reason is left untouched, so it means something only when a
    // name is returned.
    if (!g_linkInFault)
        return nullptr;
    if (reason)
        *reason = g_faultReason;
    // Points into g_faultLink, so the text holds only until zq_set_timeout_link or resetAnswers
    // changes it.
    return g_faultLink.c_str();
}

// A null name ends the fault; any other name, even an empty one, sets it.
void zq_set_timeout_link(const char *name, int reason)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_linkInFault = name != nullptr;
    g_faultLink = name ? name : "";
    g_faultReason = reason;
}

int dll_main(void *instance, void *previous, const char *command_line, int show)
{
    char line[64];
    std::snprintf(line, sizeof line, ",%d)", show);
    // The two pointers are traced only as present or null, which keeps addresses that vary from
    // run to run out of the trace.
    zq::traceCall(std::string("dll_main(") + (instance ? "instance" : "null") + "," + (previous ? "previous" : "null") +
                  "," + text(command_line) + line);
    return 0;
}

} // extern "C"
