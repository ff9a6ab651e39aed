// The exports of a driver module that registers one constant record and
// has no set-up of its own.
#ifndef DRIVER_MODULE_H
#define DRIVER_MODULE_H

#include "driver_frame.h"

// The record's reserved operation.
int drv_reserved_op(void);

// Defines module_init (registers record once, ignores the result,
// returns 1), module_exit (nothing to undo) and io_device_get_driver
// (the same null-terminated list on every call).
#define DRV_MODULE_EXPORTS(record, list)                                                                     \
    DRIVER_EXPORT int module_init(void)                                                                      \
    {                                                                                                        \
        (void)io_device_register_driver(&(record), static_cast<int>(sizeof(record)));                      \
        return 1;                                                                                            \
    }                                                                                                        \
    DRIVER_EXPORT void module_exit(void) {}                                                                  \
    DRIVER_EXPORT const io_device_driver *const *io_device_get_driver(void) { return (list); }

#endif
