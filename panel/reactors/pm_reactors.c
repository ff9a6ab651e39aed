/* pm_reactors: module entry of the reactor symbols on the panel. */
#include "symframe.h"

/* The registrars in the order of registration; a member whose source is
   not part of the module has none (null). */
int reactor1_init(void) __attribute__((weak));
int reactor2_init(void) __attribute__((weak));
int reactor3_init(void) __attribute__((weak));
int reactor4_init(void) __attribute__((weak));
int reactor5_init(void) __attribute__((weak));

SYM_EXPORT int module_init(void)
{
    const sym_registrar_t registrars[] = {reactor1_init, reactor2_init, reactor3_init, reactor4_init, reactor5_init};
    return sym_register_all(registrars, (int)(sizeof registrars / sizeof registrars[0]));
}

SYM_EXPORT void module_exit(void)
{
}
