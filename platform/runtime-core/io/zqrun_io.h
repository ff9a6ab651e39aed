/*
 * zqrun_io.h - driver services of the runtime core: driver records,
 * devices and their links, serial lines and TCP client connections.
 *
 * A driver module registers one io_device_driver record from its
 * module_init. The core owns the links (serial or TCP client) and the
 * devices configured on them; it hands a driver an opaque device handle
 * and serves the driver's questions about it through the io_device_
 * functions. Serial lines are plain descriptors of any tty path (a real
 * port, a USB adapter or a pseudo-terminal).
 *
 * The zq_ functions belong to the stand-in alone: tests make links and
 * devices with them and call the driver operations the way the runtime
 * core does, one operation per link at a time.
 *
 * Time-outs are in milliseconds.
 */
#ifndef ZQRUN_IO_H
#define ZQRUN_IO_H

#include <stddef.h>
#include <stdint.h>

#ifndef ZQRUN_API
#  if defined(_WIN32)
#    define ZQRUN_API
#  else
#    define ZQRUN_API __attribute__((visibility("default")))
#  endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Driver records
 * ---------------------------------------------------------------------- */

/* One configured device, owned by the core. */
typedef struct io_device io_device_t;

#define IO_DEVICE_DRIVER_KIND 10
#define IO_DEVICE_DRIVER_VERSION 1

/* The record every driver module describes itself with. open_device,
   check_area, parse_address and get_type_info give 1 for success and 0
   for failure; read_data and write_data give 0 for success and a
   negative result code (some drivers also a positive protocol code). */
typedef struct io_device_driver {
    int kind;                   /* IO_DEVICE_DRIVER_KIND; readers ignore records below it */
    int version;                /* IO_DEVICE_DRIVER_VERSION */
    const char *name;           /* the driver keyword */
    int (*open_device)(io_device_t *device);
    void (*close_device)(io_device_t *device);
    int (*reserved_op)(void);
    int (*check_area)(const char *area, const char *address, const char *variable, int access);
    int (*parse_address)(const char *area, const char *address, int *type, int *element_address);
    int (*get_type_info)(int type, int *data_type, int *size, int *flag_a, int *flag_b);
    int (*read_data)(io_device_t *device, int type, int element_address, int count, void *buffer);
    int (*write_data)(io_device_t *device, int type, int element_address, int count, const void *data);
} io_device_driver;

/* Registers a driver record under its keyword; size is the record's size
   in bytes (sizeof(io_device_driver)). A keyword registered again takes
   the new record. The record must stay valid while it is registered.
   Returns 1, or 0 for a null, short or foreign record. */
ZQRUN_API int io_device_register_driver(const io_device_driver *driver, int size);

/* ------------------------------------------------------------------------
 * Devices and links
 * ---------------------------------------------------------------------- */

/* Entries of the table io_device_get_device_info fills. */
enum {
    IO_INFO_NAME = 0,       /* device name */
    IO_INFO_STATION = 1,    /* station (slave address) text */
    IO_INFO_DRIVER = 2,     /* driver keyword */
    IO_INFO_PRODUCT = 3,    /* product name of the driver catalogue */
    IO_INFO_PARAMS = 4,     /* the device's own parameter text */
    IO_INFO_COUNT = 5
};

/* Kinds of links. */
enum {
    IO_LINK_NONE = 0,
    IO_LINK_SERIAL = 1,
    IO_LINK_TCP_CLIENT = 2
};

/* Parity byte of the line settings. */
enum {
    IO_PARITY_NONE = 0,
    IO_PARITY_ODD = 1,
    IO_PARITY_EVEN = 2
};

/* Settings of a serial link. line[0] data bits (5 to 8), line[1] parity
   (IO_PARITY_...), line[2] stop bits (1 or 2). fd is the current
   descriptor, -1 when the port is not open; a driver that reopens the
   port stores the new descriptor here. */
typedef struct io_serial_link_info {
    const char *port;
    int baud;
    unsigned char line[3];
    int fd;
} io_serial_link_info;

/* Server of a TCP client link: IPv4 address in host byte order
   (127.0.0.1 is 0x7F000001) and port. */
typedef struct io_tcp_link_info {
    uint32_t server_address;
    uint16_t server_port;
} io_tcp_link_info;

/* Descriptor of the device's serial link; -1 when the link is not a
   serial link or its port is not open. */
ZQRUN_API int io_device_get_serial_fd(io_device_t *device);
/* Fills info[0..4] (IO_INFO_...) with texts that stay valid while the
   device exists; returns 1, or 0 for a null device or table. */
ZQRUN_API int io_device_get_device_info(io_device_t *device, char *info[IO_INFO_COUNT]);
/* The link's reply time-out in milliseconds; 0 for a null device. */
ZQRUN_API int io_device_get_link_timeout(io_device_t *device);
/* The driver's private block of the device: null until one is stored and
   after null is stored. */
ZQRUN_API void io_device_set_priv(io_device_t *device, void *priv);
ZQRUN_API void *io_device_get_priv(io_device_t *device);
/* The settings of the device's serial link, or null when it has none. */
ZQRUN_API io_serial_link_info *io_device_get_serial_link_info(io_device_t *device);
/* IO_LINK_... of the device's link. */
ZQRUN_API int io_device_get_link_type(io_device_t *device);
/* The server of the device's TCP client link, or null when it has none. */
ZQRUN_API const io_tcp_link_info *io_device_get_tcp_link_info(io_device_t *device);

/* ------------------------------------------------------------------------
 * Serial lines
 *
 * Any tty path: the port is opened read-write, without becoming the
 * controlling terminal, in raw mode with the given line settings.
 * ---------------------------------------------------------------------- */

/* Opens port; note the order of the line settings: parity, data bits,
   stop bits. Returns the descriptor, or -1 (unknown baud rate, bad line
   settings, a path that cannot be opened or is not a terminal). timeout
   is kept by the caller; the descriptor itself blocks. */
ZQRUN_API int serial_open(const char *port, int baud, int parity, int data_bits, int stop_bits, int timeout);
/* Closes a descriptor of serial_open; returns 1, or 0 when it fails. */
ZQRUN_API int serial_close(int fd);
/* Discards data not yet read (queue bit 1) and not yet sent (bit 2); on a
   socket, reads away what is pending. Returns 1, or 0 when it fails. */
ZQRUN_API int serial_flush(int fd, int queue);
/* Writes length bytes, waiting while the line is busy; returns the number
   written (length unless it failed), -1 on error. */
ZQRUN_API int serial_write(int fd, const void *data, int length);
/* Waits up to timeout ms for data: >0 ready, 0 time-out, <0 error or hang-up. */
ZQRUN_API int serial_poll(int fd, int timeout);
/* Reads what is there, at most size bytes: the number read, 0 at end of
   file, -1 on error. */
ZQRUN_API int serial_read(int fd, void *buffer, int size);

/* ------------------------------------------------------------------------
 * TCP client connections
 * ---------------------------------------------------------------------- */

/* Connects to server_address (IPv4, host byte order) and port within
   timeout ms. Returns the connected socket (never 0), or 0 or less on
   failure. The caller closes it. */
ZQRUN_API int tcplink_client_sock_init(int server_address, int port, int timeout);

/* ------------------------------------------------------------------------
 * Stand-in: links, devices and registered drivers
 * ---------------------------------------------------------------------- */

typedef struct io_link io_link_t;

/* A serial link on a tty path, opened at once with serial_open; null
   when the port cannot be opened. The link closes its port when freed. */
ZQRUN_API io_link_t *zq_link_new_serial(const char *name, const char *port, int baud, int data_bits,
                                        int parity, int stop_bits, int timeout);
/* A serial link on a descriptor that the caller keeps and closes. */
ZQRUN_API io_link_t *zq_link_new_serial_fd(const char *name, int fd, int timeout);
/* A TCP client link to server_ip (dotted IPv4) and port; null for an
   address that does not parse. Nothing is connected here. */
ZQRUN_API io_link_t *zq_link_new_tcp(const char *name, const char *server_ip, int port, int timeout);
/* Frees the link with its devices (each closed first when open). */
ZQRUN_API void zq_link_free(io_link_t *link);

/* A device on link, served by the driver with that keyword. Texts may be
   null (taken as ""). */
ZQRUN_API io_device_t *zq_device_new(io_link_t *link, const char *name, const char *driver, const char *station,
                                     const char *product, const char *params);
/* Closes the device when open and frees it. */
ZQRUN_API void zq_device_free(io_device_t *device);
/* The driver operations as the runtime core calls them, holding the
   link's lock. zq_device_open returns open_device's result (0 when the
   driver is not registered or the device is already open). */
ZQRUN_API int zq_device_open(io_device_t *device);
ZQRUN_API void zq_device_close(io_device_t *device);
/* The driver's result; -1 when the device is not open. */
ZQRUN_API int zq_device_read(io_device_t *device, int type, int element_address, int count, void *buffer);
ZQRUN_API int zq_device_write(io_device_t *device, int type, int element_address, int count, const void *data);

/* The registered record with that keyword, or null. */
ZQRUN_API const io_device_driver *zq_driver_find(const char *name);
/* Forgets a record (before its module is unloaded); 1 when it was registered. */
ZQRUN_API int zq_driver_unregister(const io_device_driver *driver);
ZQRUN_API int zq_driver_count(void);
/* Registered record i, in order of registration, or null. */
ZQRUN_API const io_device_driver *zq_driver_at(int i);

#ifdef __cplusplus
}
#endif

#endif /* ZQRUN_IO_H */
