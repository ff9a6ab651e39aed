/* The panel module of the switch widgets: module_init registers the
   nineteen runtime classes, "Switch1" first and "Switch19" last. */
#include "switches.h"

/* Registers Switch1 to Switch4, which share their create, changed and
   event callbacks. */
SW_EXPORT int switch_init(void)
{
    switch1_init();
    switch2_init();
    switch3_init();
    switch4_init();
    return 1;
}

SW_EXPORT int module_init(void)
{
    static int (*const registrars[])(void) = {
        switch_init,    switch5_init,  switch6_init,  switch7_init,  switch8_init,  switch9_init,
        switch10_init,  switch11_init, switch12_init, switch13_init, switch14_init, switch15_init,
        switch16_init,  switch17_init, switch18_init, switch19_init,
    };
    for (size_t i = 0; i < sizeof registrars / sizeof registrars[0]; ++i)
        registrars[i]();
    return 1;
}

SW_EXPORT void module_exit(void)
{
}
