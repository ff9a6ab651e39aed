// The harnesses as plain programs: every argument is an input file, a folder
// of input files (all of them, in name order), or a seed list (".list": one
// path a line, relative to the source tree, "#" starting a comment). Each
// input is fed once; a fault ends the program through the sanitizers.
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool isDir(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool endsWith(const std::string &s, const char *tail)
{
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

void collect(const std::string &path, const std::string &sourceDir, std::vector<std::string> &out)
{
    if (isDir(path)) {
        std::vector<std::string> names;
        if (DIR *d = ::opendir(path.c_str())) {
            while (dirent *e = ::readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != ".." && name[0] != '.')
                    names.push_back(path + "/" + name);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        for (const std::string &n : names)
            collect(n, sourceDir, out);
    } else if (endsWith(path, ".list")) {
        std::ifstream list(path);
        std::string line;
        while (std::getline(list, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            collect(sourceDir + "/" + line, sourceDir, out);
        }
    } else {
        out.push_back(path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    const char *source = std::getenv("PF_SOURCE_DIR");
    const std::string sourceDir = source ? source : ".";
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i)
        collect(argv[i], sourceDir, inputs);
    for (const std::string &path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "input %s (%zu bytes)\n", path.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
