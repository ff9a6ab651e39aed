// The colour block of the indicator lamps' previews and the colours that
// lamps share.
#ifndef LIGHTCOLORS_H
#define LIGHTCOLORS_H

#include "lights_runtime.h"
#include "symwidget.h"

// Element k of a lamp's block is "fillcolor" followed by k + 1, whatever
// the order of declaration.
inline constexpr const char *kLightBlock[LIGHT_MAX_COLORS] = {"fillcolor1", "fillcolor2", "fillcolor3", "fillcolor4"};

// The colours of the upright lamps light1 and light2.
inline constexpr SymbolColor kUprightLampColors[] = {
    {"fillcolor1", "Color of Indicator Light", qRgb(255, 0, 0)},
    {"fillcolor2", "Base Color", qRgb(60, 179, 113)},
};

#endif
