/* pm_flowpipes: module entry of the line flow pipes on the panel. Their
   registrars stay internal. */
#include "lineflowpipe_runtime.h"

SYM_EXPORT int module_init(void)
{
    lineflowpipe1_init();
    lineflowpipe2_init();
    return 1;
}

SYM_EXPORT void module_exit(void)
{
}
