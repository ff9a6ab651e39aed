// Draws every widget family's sample instances (the panel modules' classes,
// the samples of the Qt-free tests) and prints, per module, the time of
// one round over all of them: "<module> <microseconds>". Built for this
// machine and for the panel; bench/target/compare runs both side by side.
#include "samples.h"

#include "zqrun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: bench_draw BIN_DIR [ROUNDS]\n", stderr);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/panel";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    zq_debug_set_port(0);
    double total = 0;
    for (const std::string &file : samples::moduleFiles(folder)) {
        samples::Module m = samples::load(folder + "/" + file);
        if (!m.handle || m.init != 1) {
            std::fprintf(stderr, "%s does not load\n", file.c_str());
            return 1;
        }
        std::string out;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r) {
            out.clear();
            for (const std::string &c : m.classes)
                samples::drawClass(c, &out);
        }
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / rounds;
        total += us;
        std::printf("%s %.1f\n", file.c_str(), us);
        zq_module_unload(m.handle);
    }
    std::printf("all %.1f\n", total);
    return 0;
}
