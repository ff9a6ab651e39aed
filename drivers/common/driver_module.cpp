// The reserved operation of every driver record.
#include "driver_module.h"

int drv_reserved_op(void)
{
    return 0;
}
