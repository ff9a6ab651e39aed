// The colour properties of the valve symbols, in declaration order.
#ifndef VALVECOLORS_H
#define VALVECOLORS_H

#include "valves_runtime.h"
#include "symwidget.h"

inline constexpr SymbolColor kValveColors[] = {
    {"openstartcolor", "Valve Start Color", qRgb(255, 255, 255)},
    {"openendcolor", "Valve End Color", qRgb(77, 77, 255)},
};

#endif
