/* No dial cache: no memory context is ever had, so the dial is drawn anew
   at every draw. Stands in while the module is built without the meters'
   panel code. */
#include "dialcache.h"

int meter_save_area(hmi_widget_t *widget, void *gc)
{
    (void)widget;
    (void)gc;
    return 0;
}

int meter_restore_area(hmi_widget_t *widget, void *gc)
{
    (void)widget;
    (void)gc;
    return 0;
}
