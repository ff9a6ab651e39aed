/* pm_process: module entry of the hoist, guides and car on the panel. */
#include "symframe.h"

/* The registrars in the order of registration; a member whose source is
   not part of the module has none (null). */
int hoisting_init(void) __attribute__((weak));
int guides_init(void) __attribute__((weak));
int hmicar_init(void) __attribute__((weak));

SYM_EXPORT int module_init(void)
{
    const sym_registrar_t registrars[] = {hoisting_init, guides_init, hmicar_init};
    return sym_register_all(registrars, (int)(sizeof registrars / sizeof registrars[0]));
}

SYM_EXPORT void module_exit(void)
{
}
