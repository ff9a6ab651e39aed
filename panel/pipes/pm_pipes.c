/* pm_pipes: module entry of the pipe symbols on the panel. */
#include "symframe.h"

/* The registrars in the order of registration. Those of pipes whose
   source is not part of the module are null; the registrar of the elbow
   "cross" stays internal. */
int cross_init(void) __attribute__((weak, visibility("hidden")));
int cross2_init(void) __attribute__((weak));
int cross3_init(void) __attribute__((weak));
int cross4_init(void) __attribute__((weak));
int cross5_init(void) __attribute__((weak));
int cross6_init(void) __attribute__((weak));
int cross7_init(void) __attribute__((weak));
int cross8_init(void) __attribute__((weak));

SYM_EXPORT int module_init(void)
{
    const sym_registrar_t registrars[] = {cross_init,  cross2_init, cross3_init, cross4_init,
                                          cross5_init, cross6_init, cross7_init, cross8_init};
    return sym_register_all(registrars, (int)(sizeof registrars / sizeof registrars[0]));
}

SYM_EXPORT void module_exit(void)
{
}
