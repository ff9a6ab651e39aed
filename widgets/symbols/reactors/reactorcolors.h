// The colour properties of the reactor symbols (reactor3 has the first two), in declaration order.
#ifndef REACTORCOLORS_H
#define REACTORCOLORS_H

#include "reactors_runtime.h"
#include "symwidget.h"

inline constexpr SymbolColor kReactorColors[] = {
    {"bodystartcolor", "Reactor Body Start Color", qRgb(255, 255, 255)},
    {"bodyendcolor", "Reactor Body End Color", qRgb(0, 0, 0)},
    {"polygoncolor", "Polygon Color", qRgb(102, 102, 102)},
};

#endif
