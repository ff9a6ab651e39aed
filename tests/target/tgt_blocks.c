/* The runtime blocks of the widget plug-ins that no panel module carries
   (arrow line, panel, bar graph, table, XY curve), built for the machine
   of the build into one module for the drawing tests. */
#include "arrowline_runtime.h"
#include "bargraph_runtime.h"
#include "curve.h"
#include "panel_runtime.h"
#include "table_runtime.h"

__attribute__((visibility("default"))) int module_init(void)
{
    arrowline_init();
    panel_init();
    BarGraph_init();
    table_init();
    xycurve_init();
    return 1;
}

__attribute__((visibility("default"))) void module_exit(void)
{
}
