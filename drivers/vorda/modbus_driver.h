// Modbus master driver "vorda": device context, transports and what the
// transports share.
#ifndef VORDA_MODBUS_DRIVER_H
#define VORDA_MODBUS_DRIVER_H

#include "driver_frame.h"

#include <stddef.h>
#include <stdint.h>

// Area types of the driver.
enum {
    MB_AREA_COILS = 1,      // "M"
    MB_AREA_INPUT = 2,      // "I", function 90
    MB_AREA_OUTPUT = 3,     // "Q", function 90
    MB_AREA_REGISTERS = 4   // "MW"
};

enum {
    MB_FRAME_SIZE = 262,    // request buffer of a device, and the largest frame a transport carries
    MB_RTU_MAX_FRAME = 264, // largest RTU frame with its CRC
};

struct modbus_transport;

// State of one opened device: its private block.
struct modbus_context {
    const modbus_transport *transport;
    int fd;                     // serial descriptor, -1 on a TCP link
    int link_timeout;
    int checksum_length;        // 2 for "rtu", 0 for "asc" and "tcp"
    uint8_t *frame;             // MB_FRAME_SIZE bytes; requests are built here
    uint32_t server_address;    // "tcp": IPv4, host byte order
    uint16_t server_port;       // "tcp"
    void *transport_state;
    uint8_t station;
    int timeout;                // time-out of every transaction
};

// A frame layer. Frames handed to send and handed back by receive begin
// with the station and the function code; the transport adds and strips
// its own framing and checksum.
struct modbus_transport {
    modbus_transport *next;
    const char *name;
    // Not negative: sent.
    int (*send)(modbus_context *context, const uint8_t *frame, int length, uint16_t transaction_id);
    // The reply's length (it stays valid until the next call), -1 error, -2 time-out.
    int (*receive)(modbus_context *context, const uint8_t **reply, uint16_t *transaction_id,
                   const uint8_t *request, int request_length, int timeout);
    int (*create)(modbus_context *context);     // 1 created
    int (*open)(modbus_context *context);       // 1 ready
    int (*reopen)(modbus_context *context);
    void (*close)(modbus_context *context);     // frees the transport state
    int (*spare)(void);
};

extern modbus_transport modbus_rtu_transport;
extern modbus_transport modbus_asc_transport;
extern modbus_transport modbus_tcp_transport;

// The transport list: registration pushes at the front (a record already
// listed is left where it is); lookup returns the first exact name match.
void modbus_register_transport(modbus_transport *transport);
const modbus_transport *modbus_find_transport(const char *name);
const modbus_transport *modbus_first_transport(void);

// CRC-16 of Modbus. modbus_crc_init builds the table (1, or 0 when out of
// memory); modbus_crc uses it, or the bitwise form before the table exists.
int modbus_crc_init(void);
void modbus_crc_release(void);
uint16_t modbus_crc(const uint8_t *data, size_t length);
uint16_t modbus_crc_bitwise(const uint8_t *data, size_t length);
// True when the two bytes after data[0..length) are its CRC, low byte first.
bool modbus_crc_matches(const uint8_t *data, size_t length);

// Reads one frame of a serial transport: its length without checksum, or
// -1 error, -2 time-out. expected_first is the station awaited, -1 none.
typedef int (*modbus_frame_reader)(void *state, const uint8_t **frame, int expected_first, int timeout);
// The receive step of the serial transports: skips the echo of the request
// (on lines that echo) and frames of other stations.
int modbus_receive_filtered(void *state, int echo_filter, modbus_frame_reader read, const uint8_t **reply,
                            const uint8_t *request, int request_length, int timeout);

// Length, with its CRC, of the RTU frame that starts the pending bytes, as
// the receiver predicts it from the function code; 0 when none is found.
// flags keeps which readings (bit 0 request, bit 1 response) already failed.
int modbus_rtu_recognize(const uint8_t *pending, int count, int *flags);

// The ASCII frame decoder: consumes characters of text[*position..end)
// and reports when a frame is complete.
struct modbus_asc_decoder {
    uint8_t frame[264];
    int length;
    int state;          // 0 outside a frame, 1 inside, 4 complete
    uint8_t sum;
    uint8_t sum_before;
};
enum { MB_ASC_OUTSIDE = 0, MB_ASC_INSIDE = 1, MB_ASC_COMPLETE = 4 };
void modbus_asc_reset(modbus_asc_decoder *decoder);
// Decodes while at least two characters are pending; true when a frame is
// complete (decoder->length bytes, the LRC last).
bool modbus_asc_decode(modbus_asc_decoder *decoder, const uint8_t *text, int *position, int end);
// Writes ':', the frame in hexadecimal, its LRC and CR LF into out (room
// for 2 * length + 5 bytes); returns the number of characters.
int modbus_asc_encode(const uint8_t *frame, int length, uint8_t *out);

// 1 when a device on a link of that kind (IO_LINK_...) reaches the area
// type: coils and holding registers on serial and TCP client links, the
// input and output points (function 90, RTU-framed on the serial line)
// only on serial links. read_data and write_data refuse every other area
// with -1 before anything is sent; the driver catalogue offers the same.
int modbus_link_serves_area(int link_type, int area_type);

// Sets up the CRC table and the three transports; 1, or 0 when it fails.
int modbus_module_setup(void);
// Undoes the set-up when the module is unloaded.
void modbus_module_teardown(void);

extern const io_device_driver modbus_driver;
extern const io_device_driver *const modbus_driver_list[2];

#endif
