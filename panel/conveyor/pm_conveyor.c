/* pm_conveyor: module entry of the belt conveyor on the panel, which
   registers "transport1" itself (the registration is not exported). */
#include "conveyor_runtime.h"

SYM_EXPORT int module_init(void)
{
    transport1_register();
    return 1;
}

SYM_EXPORT void module_exit(void)
{
}
