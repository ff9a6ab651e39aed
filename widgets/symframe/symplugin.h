// The exports of a symbol, meter or input widget library: those of every
// widget library (WP_RUNTIME_EXPORTS in wpplugin.h).
#ifndef SYMPLUGIN_H
#define SYMPLUGIN_H

#include "wpplugin.h"

#define SYM_PLUGIN_VERIFICATION_DATA WP_PLUGIN_VERIFICATION_DATA
#define SYM_RUNTIME_EXPORTS(registrar) WP_RUNTIME_EXPORTS(registrar)

#endif
