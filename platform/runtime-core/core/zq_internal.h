// Shared parts of the stand-in's implementation.
#ifndef ZQ_INTERNAL_H
#define ZQ_INTERNAL_H

#include "zqrun.h"

#include <string>

namespace zq {

// Appends a line to the drawing or the call log.
void traceDraw(const void *gc, std::string line);
void traceCall(std::string line);

// Text forms used in the logs.
std::string colorText(const _hmi_color_t *color);
std::string colorText(_hmi_color_t color);
std::string rectText(const _hmi_rect_t &rect);
std::string quoted(const char *text);
std::string numberText(double value);

// Writes a double into an item converted to its type (saturating);
// false when there is no such item.
bool setItemFromDouble(const char *name, double value, bool logged);

// Parts of zq_reset.
void resetWindows();
void resetItems();
void resetDataLogs();
void resetAnswers();
void resetTrace();

} // namespace zq

#endif
