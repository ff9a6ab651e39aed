// Record operations that several drivers share.
#include "driver_module.h"

int drv_reserved_op(void)
{
    return 0;
}

int drv_open_plain_device(io_device_t *device)
{
    return drv_open_device(device, sizeof(device_priv));
}

device_priv *drv_device_block(io_device_t *device)
{
    return static_cast<device_priv *>(io_device_get_priv(device));
}
