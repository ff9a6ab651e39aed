// A driver's reply parser, driven as the runtime core drives it: the driver
// module (DRIVER_MODULE, in the modules folder) is loaded through the
// runtime-core stand-in, a device on a serial line (one end of a socket
// pair) or, with DRIVER_TCP, on a TCP link to a listener on 127.0.0.1, and
// one read or write whose replies are the input.
//
// Input: operation (even: read, odd: write), area (an index into the areas
// the driver describes), element address (16 bits), element count, then
// the controller's replies, one per request.
#include "fuzz_drivers.h"
#include "fuzz_support.h"
#include "zqrun.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#ifndef DRIVER_PARAMS
#define DRIVER_PARAMS ""
#endif
#ifndef DRIVER_STATION
#define DRIVER_STATION "1"
#endif

namespace {

const io_device_driver *g_driver = nullptr;
struct Area {
    int type;
    int size;
};
std::vector<Area> g_areas;
constexpr int kTimeoutMs = 30;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The serial line is a socket here: a write after the peer is gone must
    // fail as on a line, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    g_driver = fuzz::loadDriverModule(std::string(PF_MODULES_DIR) + "/" + DRIVER_MODULE)[0];
    for (int type = 0; type < 256; ++type) {
        int dataType = 0, size = 0, a = 0, b = 0;
        if (g_driver->get_type_info && g_driver->get_type_info(type, &dataType, &size, &a, &b) == 1)
            g_areas.push_back({type, size > 0 ? size : 1});
    }
    if (g_areas.empty())
        g_areas.push_back({0, 2});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t op = fuzz::takeByte(data, size);
    const Area area = g_areas[fuzz::takeByte(data, size) % g_areas.size()];
    const int address = fuzz::takeU16(data, size);
    const int count = 1 + fuzz::takeByte(data, size) % 64;
    std::vector<fuzz::Bytes> replies = fuzz::splitReplies(data, size);

#ifdef DRIVER_TCP
    static fuzz::ListenerPeer listener;
    listener.start(std::move(replies));
    io_link_t *link = zq_link_new_tcp("eth0", "127.0.0.1", listener.port(), kTimeoutMs);
    int mine = -1;
#else
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    fuzz::ReplyPeer peer;
    peer.start(pair[1], std::move(replies));
    io_link_t *link = zq_link_new_serial_fd("COM1", pair[0], kTimeoutMs);
    int mine = pair[0];
#endif
    if (link) {
        io_device_t *device = zq_device_new(link, "plc", g_driver->name, DRIVER_STATION, "", DRIVER_PARAMS);
        if (device && zq_device_open(device) == 1) {
            // Exactly the bytes the elements take, so that a write past
            // them is seen.
            std::vector<uint8_t> buffer(size_t(count) * size_t(area.size), 0x5a);
            if (op % 2 == 0)
                zq_device_read(device, area.type, address, count, buffer.data());
            else
                zq_device_write(device, area.type, address, count, buffer.data());
        }
        zq_link_free(link);
    }
    if (mine >= 0)
        ::close(mine);
#ifdef DRIVER_TCP
    listener.finish();
#else
    peer.stop();
#endif
    return 0;
}
