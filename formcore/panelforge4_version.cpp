/*
 * Reports the version text through an unmangled C function, callable by name.
 */
#include "panelforge4_global.h"

extern "C" PANELFORGE4_EXPORT const char *panelforge4_version()
{
    return "0.1";
}
