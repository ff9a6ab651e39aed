/* pm_lights: module entry of the indicator lamps on the panel. */
#include "symframe.h"

/* The registrars in the order of registration; a member whose source is
   not part of the module has none (null). */
int light_init(void) __attribute__((weak));
int light2_init(void) __attribute__((weak));
int light3_init(void) __attribute__((weak));
int light4_init(void) __attribute__((weak));
int light6_init(void) __attribute__((weak));
int light7_init(void) __attribute__((weak));

SYM_EXPORT int module_init(void)
{
    const sym_registrar_t registrars[] = {light_init, light2_init, light3_init, light4_init, light6_init, light7_init};
    return sym_register_all(registrars, (int)(sizeof registrars / sizeof registrars[0]));
}

SYM_EXPORT void module_exit(void)
{
}
