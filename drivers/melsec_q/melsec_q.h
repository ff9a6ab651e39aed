// What the two Mitsubishi Q binary drivers share: the area table with its
// device codes and address radixes, the DLE STX ... DLE ETX framing with
// DLE doubling and the ASCII sum check, and the exchange of one frame.
#ifndef MELSEC_Q_H
#define MELSEC_Q_H

#include "driver_codec.h"
#include "driver_elements.h"

enum {
    Q_FRAME_SIZE = 512,     // request and reply buffers
    Q_DLE = 0x10,
    Q_STX = 0x02,
    Q_ETX = 0x03,
    Q_AREA_COUNT = 26
};

struct q_area {
    uint8_t code;           // device code sent in requests
    int radix;              // of the address text
    bool bit;               // bit area (else word area)
};

// The area of a type of the table, or null.
const q_area *q_area_of(int type);

int q_check_area(const char *area, const char *address, const char *variable, int access);
int q_parse_address(const char *area, const char *address, int *type, int *element);
// Bit areas report bit_flag_b as flag_b; word areas 1.
int q_type_info(int type, int bit_flag_b, int *data_type, int *size, int *flag_a, int *flag_b);

// Turns the frame image (DLE STX first, up to the last data byte) into
// the bytes on the line: DLE ETX and the sum of the bytes after DLE STX
// are appended, and every DLE from the fifth byte up to the closing DLE
// ETX is doubled. Returns the line length, or -1 when the frame would not
// fit the request buffer (Q_FRAME_SIZE bytes).
int q_seal(const uint8_t *image, int length, uint8_t *line);

// The reply is whole: DLE ETX before the two sum characters, that DLE not
// the second half of a doubled one.
bool q_frame_end(const uint8_t *reply, int length, void *context);

// Checks the framing and the sum of a reply and undoubles it in place;
// *length becomes the undoubled length. DRV_OK or DRV_FRAME.
int q_check_frame(uint8_t *reply, int *length);

// Sends a sealed request and reads one framed reply into a Q_FRAME_SIZE
// buffer; the reply is checked and undoubled.
int q_transact(int fd, int timeout, const uint8_t *line, int line_length, uint8_t *reply, int *reply_length);

// read_data and write_data start here: DRV_PROCEED with *p and *area set,
// or the result to return at once (DRV_NOT_OPEN, or DRV_OK for no elements).
int q_begin_transfer(io_device_t *device, int type, int address, int count, const void *buffer, device_priv **p,
                     const q_area **area);

// Seals and sends a frame image; DRV_FRAME when the image or the doubled
// frame does not fit.
int q_send_image(const device_priv *p, const drv_writer &image, uint8_t *reply, int *reply_length);

#endif
