// Replies of the panel's services (file, status probe, run monitor and
// clock) from a listener on 127.0.0.1 that stands for the panel: the first
// byte picks the operation, the rest are the panel's replies, one per
// request.
#include "fuzz_qt.h"
#include "fuzz_support.h"

#include "panelservice.h"


namespace {
fuzz::ListenerPeer *g_panel = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startQuietApplication(argc, argv, false);
    g_panel = new fuzz::ListenerPeer;
    PanelServiceSettings s = panelServiceSettings();
    s.filePort = s.probePort = s.monitorPort = s.clockPort = g_panel->port();
    s.receiveTimeout = 1;
    s.connectTimeout = 1;
    s.probeInterval = 1;
    s.panelProbes = 1;
    s.flashProbes = 1;
    s.flashDelay = 0;
    setPanelServiceSettings(s);
    const uint8_t content[] = "a small project file\n";
    fuzz::writeScratch("local.bin", content, sizeof content - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t op = fuzz::takeByte(data, size);
    g_panel->start(fuzz::splitReplies(data, size));
    const std::string local = fuzz::scratchDir() + "/local.bin";
    switch (op % 6) {
    case 0: {
        char model[64];
        net_query_hmi_type("127.0.0.1", model, sizeof model);
        break;
    }
    case 1: {
        TransferFailure failure;
        const int result = net_get_file("/home/app/version", (fuzz::scratchDir() + "/fetched.bin").c_str(),
                                        "127.0.0.1", &failure);
        // What is counted as come never exceeds what was announced, and a
        // fetch that ends well took all of it.
        if (failure.received > failure.expected || (result == TransferSuccess && failure.received != failure.expected))
            __builtin_trap();
        break;
    }
    case 2:
        net_put_file(local.c_str(), "zqupdate.zqp", "/home/app", "127.0.0.1", 1, "secret");
        break;
    case 3:
        net_probe_status("127.0.0.1");
        break;
    case 4: {
        int connection = 0;
        uint32_t values[6];
        for (int i = 0; i < 3; ++i)
            net_monitor_poll("127.0.0.1", &connection, values);
        net_monitor_close(&connection);
        break;
    }
    default:
        net_set_time("127.0.0.1");
        break;
    }
    g_panel->finish();
    return 0;
}
