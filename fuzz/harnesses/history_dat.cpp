// History data files ("*.dat"): the header with its columns, then every
// record with the columns' value texts.
#include "fuzz_support.h"
#include "historyfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::writeScratch("history.dat", data, size);
    history_file_header_t *header = zqhis_read_history_file_header(path.c_str());
    if (!header)
        return 0;
    // The records read from the file and, in step, taken from the bytes in
    // memory (as the CSV export takes them) give the same records and texts.
    history_file_header_t *taking = zqhis_read_history_file_header(path.c_str());
    size_t at = size_t(header->data_start);
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        if (taking && std::fseek(file, long(header->data_start), SEEK_SET) == 0) {
            unsigned char *payload = nullptr;
            int n;
            while ((n = zqhis_read_history_file_rec(header, file, &payload)) > 0) {
                std::free(payload);
                if (zqhis_take_history_rec(taking, data + at, size - at) != n || taking->complete != header->complete)
                    __builtin_trap();
                at += size_t(n);
                for (int32_t c = 0; c < header->column_count; ++c) {
                    const char *text = header->columns[c].value_text;
                    const char *taken = taking->columns[c].value_text;
                    if (!text != !taken || (text && std::strcmp(text, taken) != 0))
                        __builtin_trap();
                }
            }
            if (zqhis_take_history_rec(taking, data + at, size - at) > 0)
                __builtin_trap();
        }
        std::fclose(file);
    }
    zqhis_release_history_file_header(taking);
    zqhis_release_history_file_header(header);
    return 0;
}
