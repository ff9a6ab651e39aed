/* pm_meters: module entry of the circle meter and the scale on the panel. */
#include "circlemeter_runtime.h"
#include "scale_runtime.h"

SYM_EXPORT int module_init(void)
{
    circleMeter_init();
    scale_init();
    return 1;
}

SYM_EXPORT void module_exit(void)
{
}
