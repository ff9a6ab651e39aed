// The variable monitor's database image: "rtdb.xml" (RTDB_FROM_XML) or
// "rtdb.bin", then every variable's value text, value bytes and a write
// from text, and the receive buffers; all freed after each input.
#include "fuzz_support.h"
#include "rtdbimage.h"

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The image logs under the working folder: a plain file named "log"
    // keeps the log folder from being made.
    if (chdir(fuzz::scratchDir().c_str()) != 0)
        return 1;
    fuzz::writeScratch("log", nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#ifdef RTDB_FROM_XML
    rtdb_load_xml(fuzz::writeScratch("rtdb.xml", data, size));
#else
    rtdb_load_bin(fuzz::writeScratch("rtdb.bin", data, size));
#endif
    static const char *const kTexts[] = { "1", "0x7f", "-2.5", "x41x42x43", "abcdefgh" };
    int i = 0;
    for (auto &db : rtdb_databases()) {
        for (auto &v : db->variables) {
            (void)rtdb_value_text(*v);
            std::vector<uint8_t> bytes;
            (void)rtdb_read_value(*v, bytes);
            rtdb_write_value_from_text(*v, kTexts[i++ % 5]);
            (void)rtdb_value_text(*v);
        }
    }
    rtdb_alloc_receive_buffers();
    rtdb_free_all();
    return 0;
}
