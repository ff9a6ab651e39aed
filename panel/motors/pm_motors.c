/* pm_motors: module entry of the motor symbols on the panel. */
#include "symframe.h"

/* The registrars in the order of registration; a member whose source is
   not part of the module has none (null). */
int motor_init(void) __attribute__((weak));
int motor2_init(void) __attribute__((weak));

SYM_EXPORT int module_init(void)
{
    const sym_registrar_t registrars[] = {motor_init, motor2_init};
    return sym_register_all(registrars, (int)(sizeof registrars / sizeof registrars[0]));
}

SYM_EXPORT void module_exit(void)
{
}
