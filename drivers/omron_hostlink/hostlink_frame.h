// Omron Host Link framing shared by the Host Link and FINS drivers:
// "@", the unit number as two decimal digits, a two-letter command, the
// text of the command, an FCS (two upper-case hexadecimal digits of the
// exclusive-or of everything from "@" on), "*" and CR. Replies have the
// same envelope.
#ifndef HOSTLINK_FRAME_H
#define HOSTLINK_FRAME_H

#include "driver_codec.h"

enum { HOSTLINK_FRAME_SIZE = 256 };     // request and reply buffers; a request must be shorter

// "@", the unit and the command.
void hostlink_begin(drv_writer &w, unsigned unit, const char *command);
// FCS, "*" and CR; the frame fails when it would not be shorter than
// HOSTLINK_FRAME_SIZE.
void hostlink_finish(drv_writer &w);

// Sends a finished request and reads the reply up to its first CR;
// *length counts the reply up to and including that CR. DRV_FRAME with
// nothing sent when the request failed to build.
int hostlink_exchange(int fd, int timeout, const drv_writer &request, uint8_t *reply, int *length);

// Checks the reply's envelope: more than min_length characters, "@"
// first, "*" and CR last, the unit and the two-letter command repeated
// (DRV_FRAME otherwise), and the FCS (fcs_failure otherwise).
int hostlink_check(const uint8_t *reply, int length, unsigned unit, const char *command, int min_length,
                   int fcs_failure);

// Bit addresses of Omron word areas: a decimal number whose last two
// digits are the bit and whose other digits are the word. False for an
// empty text, anything but digits, a bit above 15 or a word above
// max_word.
bool hostlink_parse_bit(const char *text, unsigned long max_word, unsigned long *word, unsigned *bit);

#endif
