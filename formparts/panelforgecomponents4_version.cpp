/*
 * Exports the library's version as a C string under an unmangled name.
 */
#include "panelforgecomponents4_global.h"

extern "C" PANELFORGECOMPONENTS4_EXPORT const char *panelforgecomponents4_version()
{
    return "0.1";
}
