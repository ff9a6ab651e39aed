/* pm_clocks: module entry of the clocks on the panel. */
#include "clock1_runtime.h"
#include "clock2_runtime.h"

SYM_EXPORT int module_init(void)
{
    clock1_init();
    clock2_init();
    return 1;
}

SYM_EXPORT void module_exit(void)
{
}
