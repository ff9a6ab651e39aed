// The design-time side of the reactor vessels: the six colours that
// reactor1 and reactor2 share, and their drawing record as the preview
// fills it.
#ifndef REACTORWIDGET_H
#define REACTORWIDGET_H

#include "procsymwidget.h"
#include "vessels_runtime.h"

extern const SymbolProperty reactorLegProperties[6];
extern const switch_layout_t reactorLegLayout;

#endif
