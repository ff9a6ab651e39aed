/* pm_keyboards: module entry of the keyboards on the panel. */
#include "hzinput.h"
#include "numkeyboard_runtime.h"
#include "textkeyboard_runtime.h"

SYM_EXPORT int module_init(void)
{
    numkeyboard_init();
    textkeyboard_init();
    return 1;
}

/* The Chinese input writes back what it learnt. */
SYM_EXPORT void module_exit(void)
{
    hz_input_done();
}
