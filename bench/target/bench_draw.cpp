// Draws every widget family's sample instances (the panel modules' classes,
// and the other runtime blocks' module of the tests, with the samples of
// the Qt-free tests) and prints, per module, the time of one round over
// all of them, the median of three passes of ROUNDS rounds:
// "<module> <microseconds>". With "pixels" the
// primitives also draw into the runtime core's screen, cleared before
// each instance, as the panel draws them. Built for this machine and for
// the panel; bench/target/compare runs both side by side.
#include "samples.h"

#include "zqrun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: bench_draw BIN_DIR [ROUNDS [BLOCKS_DIR [pixels]]]\n", stderr);
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    std::vector<std::string> paths;
    for (const std::string &folder : {std::string(argv[1]) + "/panel", std::string(argc > 3 ? argv[3] : "")})
        for (const std::string &file : samples::moduleFiles(folder))
            paths.push_back(folder + "/" + file);
    zq_debug_set_port(0);
    const bool pixels = argc > 4 && std::string(argv[4]) == "pixels";
    if (pixels && !zq_screen_open(320, 120)) {
        std::fputs("no screen\n", stderr);
        return 1;
    }
    std::function<void()> clear;
    if (pixels)
        clear = [] { zq_screen_fill(0x202020); };
    double total = 0;
    for (const std::string &path : paths) {
        const std::string file = path.substr(path.rfind('/') + 1);
        samples::Module m = samples::load(path);
        if (!m.handle || m.init != 1) {
            std::fprintf(stderr, "%s does not load\n", file.c_str());
            return 1;
        }
        // The median of three timings, so that one slow pass on a shared
        // machine does not decide the figure.
        std::string out;
        double passes[3];
        for (double &pass : passes) {
            const auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < rounds; ++r) {
                out.clear();
                for (const std::string &c : m.classes)
                    samples::drawClass(c, &out, clear);
            }
            pass = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / rounds;
        }
        std::sort(passes, passes + 3);
        const double us = passes[1];
        total += us;
        std::printf("%s %.1f\n", file.c_str(), us);
        zq_module_unload(m.handle);
    }
    std::printf("all %.1f\n", total);
    zq_screen_close();
    return 0;
}
