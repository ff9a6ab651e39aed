// The colour properties of the pump symbols, in declaration order.
#ifndef PUMPCOLORS_H
#define PUMPCOLORS_H

#include "pumps_runtime.h"
#include "symwidget.h"

inline constexpr SymbolColor kPumpColors[] = {
    {"opencolor", "Pump Start Color", qRgb(0, 0, 255)},
    {"fullcolor", "General Pump Color", qRgb(0, 0, 0)},
};

#endif
