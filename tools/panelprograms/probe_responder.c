/*
 * probe_responder.c - answers one probe on TCP port 8102.
 */
#include "probe_responder.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

/* Socket, option, bind and listen run in this order, and a failure after the socket exists closes
   it before returning -1, so the caller owns a descriptor only when the result is not negative. */
int probe_listen(int port, int *bound_port)
{
    int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        fputs("create sock error!\n", stderr);
        return -1;
    }
    /* Without SO_REUSEADDR, bind can fail while connections of an earlier run on the same port are
       still in TIME_WAIT. */
    int on = 1;
    if (setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        fputs("setsockopt failed!\n", stderr);
        close(sock);
        return -1;
    }
    struct sockaddr_in addr = { 0 };
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons((uint16_t)port);
    if (bind(sock, (struct sockaddr *)&addr, sizeof addr) != 0 || listen(sock, 5) != 0) {
        fputs("bind failed!\n", stderr);
        close(sock);
        return -1;
    }
    /* With port 0 the number exists only after bind, so it is read back from the socket; if that
       fails, the requested port is reported. */
    if (bound_port) {
        socklen_t len = sizeof addr;
        *bound_port = getsockname(sock, (struct sockaddr *)&addr, &len) == 0 ? ntohs(addr.sin_port) : port;
    }
    return sock;
}

/* Receives exactly count bytes, each wait for data at most timeout
 * seconds; 0 at a time-out, an error or when the peer closes. */
static int receive_exactly(int sock, unsigned char *buffer, size_t count, int timeout)
{
    /* TCP may split the bytes: four of them arriving as one and then three take two rounds. Each
       round starts a new wait, so the timeout bounds the gaps, not the whole call. */
    while (count > 0) {
        struct pollfd p = { sock, POLLIN, 0 };
        int r = poll(&p, 1, timeout * 1000);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return 0;
        ssize_t n = recv(sock, buffer, count, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        buffer += n;
        count -= (size_t)n;
    }
    return 1;
}

int probe_answer_one(int listen_sock, int timeout)
{
    int conn;
    /* A signal restarts the accept; the wait for a connection itself has no time limit. */
    do
        conn = accept(listen_sock, NULL, NULL);
    while (conn < 0 && errno == EINTR);
    if (conn < 0) {
        fputs("accept failed,error!\n", stderr);
        return 0;
    }
    unsigned char type, length[4];
    int answered = 0;
    /* The type is tested last, so a head of another type is still received whole before the
       connection is closed without a reply. */
    if (receive_exactly(conn, &type, 1, timeout) && receive_exactly(conn, length, 4, timeout) && type == 2) {
        static const unsigned char reply[6] = { 2, 0, 0, 0, 1, 0 };
        /* MSG_NOSIGNAL turns a peer that has already gone into a failed send; otherwise SIGPIPE
           would end the process. */
        answered = send(conn, reply, sizeof reply, MSG_NOSIGNAL) == (ssize_t)sizeof reply;
    }
    close(conn);
    return answered;
}

int probe_responder_main(void)
{
    int sock = probe_listen(PROBE_PORT, NULL);
    if (sock < 0)
        return 1;
    probe_answer_one(sock, PROBE_RECEIVE_TIMEOUT);
    close(sock);
    return 0;
}
