/*
 * probe_responder.h - the panel's probe responder: answers one probe of
 * the designer's transfer client on TCP port 8102.
 *
 * Request: a panel message frame of type 2 (its length and payload are not
 * read). Reply: type 2, length 1, one byte 0. Plain C with C linkage.
 */
#ifndef PROBE_RESPONDER_H
#define PROBE_RESPONDER_H

#ifdef __cplusplus
extern "C" {
#endif

#define PROBE_PORT 8102
/* Seconds each receive of the request head waits at most. */
#define PROBE_RECEIVE_TIMEOUT 20

/* A socket listening on the port of every local address (port 0: one the
 * system picks, told in *bound_port when not null), or -1 with
 * "create sock error!", "setsockopt failed!" or "bind failed!" on the
 * standard error stream. */
int probe_listen(int port, int *bound_port);

/* Accepts one connection on the listening socket, answers a probe on it
 * and closes it; the listening socket stays open. timeout: seconds per
 * receive. Returns 1 when a reply was sent, else 0 ("accept failed,error!"
 * on the standard error stream when no connection came). */
int probe_answer_one(int listen_sock, int timeout);

/* The program: listens on port 8102, answers one probe, closes both
 * sockets. 1 when the listening socket cannot be set up, else 0. */
int probe_responder_main(void);

#ifdef __cplusplus
}
#endif

#endif
