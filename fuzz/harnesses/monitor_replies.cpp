// Replies of the monitor protocol as a panel could send them: the first
// byte picks the exchange (database blocks of a polling cycle, or one rung
// state with the row and column counts of the next bytes, polled up to three
// times on one connection); the rest are the panel's replies, one per
// request.
#include "fuzz_support.h"
#include "monitorlink.h"

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Databases of 0, 5, 13 and 64 bytes, with a double and its alias.
const char kDatabases[] =
    "<rtdbs><rtdb name=\"db1\"><data name=\"s\" type=\"short\"/><data name=\"d\" type=\"double\"/>"
    "<datalias name=\"d\" aliasname=\"e\"/><data name=\"b\" type=\"bit\" length=\"1\"/></rtdb>"
    "<rtdb name=\"empty\"/><rtdb name=\"db2\"><data name=\"l\" type=\"long\"/><data name=\"c\" type=\"char\"/></rtdb>"
    "<rtdb name=\"db3\"><data name=\"a\" type=\"array\" length=\"64\"/></rtdb></rtdbs>";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (chdir(fuzz::scratchDir().c_str()) != 0)
        return 1;
    fuzz::writeScratch("log", nullptr, 0);
    const std::string path =
        fuzz::writeScratch("rtdb.xml", reinterpret_cast<const uint8_t *>(kDatabases), sizeof kDatabases - 1);
    if (!rtdb_load_xml(path))
        return 1;
    rtdb_alloc_receive_buffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t op = fuzz::takeByte(data, size);
    monitor::RungRequest request;
    request.section = "S";
    request.rung = "R";
    request.rows = fuzz::takeByte(data, size) % 32;
    request.columns = fuzz::takeByte(data, size) % 32;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    fuzz::ReplyPeer peer;
    peer.start(pair[1], fuzz::splitReplies(data, size));
    if (op % 2 == 0) {
        monitor::Link link;
        monitor::LinkSettings settings;
        settings.receiveTimeout = 1;
        link.setSettings(settings);
        link.adopt(pair[0]);
        monitor::pollDatabases(link);
        link.adopt(-1);
    } else {
        // Cycles on one connection, as the logic editor polls: the bytes a
        // reply still owes are carried to the next.
        monitor::Connection connection;
        connection.adopt(pair[0]);
        std::vector<uint8_t> cells;
        for (int cycle = 0; cycle < 3; ++cycle) {
            if (connection.readRungState(request, cells, 1) != monitor::Success)
                break;
            for (int c = 0; c < request.columns; ++c)
                for (int r = 0; r < request.rows; ++r)
                    (void)monitor::rungCell(cells, request.rows, r, c);
        }
        connection.close();
    }
    peer.stop();
    return 0;
}
