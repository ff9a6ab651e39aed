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
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        if (std::fseek(file, long(header->data_start), SEEK_SET) == 0) {
            unsigned char *payload = nullptr;
            while (zqhis_read_history_file_rec(header, file, &payload) > 0) {
                std::free(payload);
                for (int32_t c = 0; c < header->column_count; ++c)
                    if (const char *text = header->columns[c].value_text)
                        (void)std::strlen(text);
            }
        }
        std::fclose(file);
    }
    zqhis_release_history_file_header(header);
    return 0;
}
