// The colour properties of the motor symbols, in declaration order.
#ifndef MOTORCOLORS_H
#define MOTORCOLORS_H

#include "motors_runtime.h"
#include "symwidget.h"

inline constexpr SymbolColor kMotorColors[] = {
    {"color", "Motor Indicator Color", qRgb(0, 255, 0)},
};

#endif
