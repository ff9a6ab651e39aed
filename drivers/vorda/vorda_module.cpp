// Exports of the driver module "vorda".
#include "modbus_driver.h"

// Registers the driver only once setup has succeeded. The result of the registration is ignored,
// so 1 reports the setup alone.
DRIVER_EXPORT int module_init(void)
{
    if (!modbus_module_setup())
        return 0;
    (void)io_device_register_driver(&modbus_driver, static_cast<int>(sizeof modbus_driver));
    return 1;
}

DRIVER_EXPORT void module_exit(void)
{
    modbus_module_teardown();
}

DRIVER_EXPORT const io_device_driver *const *io_device_get_driver(void)
{
    return modbus_driver_list;
}
