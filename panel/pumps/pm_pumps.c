/* pm_pumps: module entry of the pump symbols on the panel. */
#include "symframe.h"

/* The registrars in the order of registration; a member whose source is
   not part of the module has none (null). */
int pump1_init(void) __attribute__((weak));
int pump2_init(void) __attribute__((weak));
int pump3_init(void) __attribute__((weak));
int pump4_init(void) __attribute__((weak));

SYM_EXPORT int module_init(void)
{
    const sym_registrar_t registrars[] = {pump1_init, pump2_init, pump3_init, pump4_init};
    return sym_register_all(registrars, (int)(sizeof registrars / sizeof registrars[0]));
}

SYM_EXPORT void module_exit(void)
{
}
