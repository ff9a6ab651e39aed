/* pm_valves: module entry of the valve symbols on the panel. */
#include "symframe.h"

/* The registrars in the order of registration; a member whose source is
   not part of the module has none (null). */
int valve_init(void) __attribute__((weak));
int valve2_init(void) __attribute__((weak));
int valve3_init(void) __attribute__((weak));
int valve4_init(void) __attribute__((weak));

SYM_EXPORT int module_init(void)
{
    const sym_registrar_t registrars[] = {valve_init, valve2_init, valve3_init, valve4_init};
    return sym_register_all(registrars, (int)(sizeof registrars / sizeof registrars[0]));
}

SYM_EXPORT void module_exit(void)
{
}
