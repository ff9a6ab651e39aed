// 10,000 reads of 100 holding registers against a libmodbus server, over
// TCP on 127.0.0.1 and over a pty pair: the "vorda" driver, loaded as the
// runtime core loads it, next to libmodbus's own client in the same run.
// The goal on each line: the driver's transactions per second at least 0.90
// of libmodbus's, printed with "met" or "missed". Ends with 1 when a goal
// was missed or a read failed.
//
// Usage: bench_vorda [reads]
#include "benchfigures.h"
#include "driver_testkit.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A Result left at its defaults stands for a run that did not get as far as reading: a rate of 0,
// with failures then set to the full number of reads.
struct Result {
    double perSecond = 0;
    double p50us = 0;
    double p99us = 0;
    int failures = 0;
};

// Calls read() back to back and returns rate and latencies; reads must be above 0, as the
// percentiles index into the samples. The warm-up's results are dropped, so a failure there is not
// counted.
template <typename Read>
Result measure(int reads, Read read)
{
    for (int i = 0; i < 200; ++i)        // warm-up
        read();
    std::vector<double> latencies;
    // Reserved up front so that push_back does not reallocate inside the timed loop.
    latencies.reserve(size_t(reads));
    Result r;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < reads; ++i) {
        Clock::time_point t = Clock::now();
        // A failed read still leaves its latency and counts towards the rate; only failures tells
        // it apart.
        if (!read())
            ++r.failures;
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    r.perSecond = reads / seconds;
    r.p50us = latencies[latencies.size() / 2];
    // The samples are sorted by now, so a percentile is an index: 10,000 reads give 5000 for the
    // median and 9900 here, a single read gives 0 for both.
    r.p99us = latencies[latencies.size() * 99 / 100];
    return r;
}

void report(const char *line, const Result &driver, const Result &reference, benchfigures::Goals &goals)
{
    std::printf("%-4s vorda     %9.0f transactions/s  p50 %7.1f us  p99 %7.1f us  failures %d\n", line,
                driver.perSecond, driver.p50us, driver.p99us, driver.failures);
    std::printf("%-4s libmodbus %9.0f transactions/s  p50 %7.1f us  p99 %7.1f us  failures %d\n", line,
                reference.perSecond, reference.p50us, reference.p99us, reference.failures);
    const double ratio = driver.perSecond / reference.perSecond;
    std::printf("%-4s ratio     %9.2f (goal 0.90: %s)\n", line, ratio, goals.atLeast(ratio, 0.90));
}

// Takes over the link and frees it on both paths. If the device does not open, every read counts
// as failed, which makes main() end with 1.
Result driverReads(io_link_t *link, int reads)
{
    io_device_t *device = zq_device_new(link, "bench", "vorda", "1", "Modbus", "");
    Result r;
    if (zq_device_open(device) != 1) {
        std::fprintf(stderr, "the driver did not open the device\n");
        r.failures = reads;
    } else {
        uint16_t values[100];
        // Success is 0 here but the register count, 100, in libmodbusReads(); both also want 1099
        // in the last register.
        r = measure(reads, [&] { return zq_device_read(device, 4, 0, 100, values) == 0 && values[99] == 1099; });
    }
    zq_link_free(link);
    return r;
}

Result libmodbusReads(modbus_t *ctx, int reads)
{
    Result r;
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus client did not connect\n");
        r.failures = reads;
    } else {
        uint16_t values[100];
        r = measure(reads, [&] { return modbus_read_registers(ctx, 0, 100, values) == 100 && values[99] == 1099; });
        modbus_close(ctx);
    }
    // A context that failed to connect must still be freed; only a null one has nothing to free.
    if (ctx)
        modbus_free(ctx);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    int reads = argc > 1 ? std::atoi(argv[1]) : 10000;
    // atoi() gives 0 for text that is no number, so that falls back to 10,000 as well.
    if (reads <= 0)
        reads = 10000;
    if (!std::getenv("PF_BIN_DIR")) {
        char self[4096];
        // readlink() writes no terminating zero, hence the string built from n. The block runs
        // before the module is loaded, and a PF_BIN_DIR already set is kept.
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            std::string dir(self, size_t(n));
            // bench-bin/bench_vorda: the installation is bin/ beside it.
            setenv("PF_BIN_DIR", (dir.substr(0, dir.rfind('/')) + "/../bin").c_str(), 1);
        }
    }
    testkit::LoadedModule module("vorda.so");
    if (!module.ok() || module.initResult() != 1) {
        std::fprintf(stderr, "cannot load vorda.so: %s\n", module.error().c_str());
        return 1;
    }
    std::printf("%d reads of 100 holding registers each\n", reads);
    benchfigures::Goals goals;
    int failures = 0;

    {
        testkit::LibmodbusServer server(testkit::LibmodbusServer::Tcp);
        if (!server.ok())
            return 1;
        Result driver = driverReads(zq_link_new_tcp("eth0", "127.0.0.1", server.port(), 1000), reads);
        Result reference = libmodbusReads(modbus_new_tcp("127.0.0.1", server.port()), reads);
        report("tcp", driver, reference, goals);
        failures += driver.failures + reference.failures;
    }
    {
        // Declared before the server, so destroyed after it: the server does not outlive the pty
        // whose master end it was given.
        testkit::PtyPair pty;
        if (!pty.open())
            return 1;
        testkit::LibmodbusServer server(testkit::LibmodbusServer::Rtu, pty.master);
        if (!server.ok())
            return 1;
        Result driver = driverReads(
            zq_link_new_serial("COM1", pty.slavePath.c_str(), 115200, 8, IO_PARITY_NONE, 1, 1000), reads);
        // Opens the same slave end with the same settings, 115200 baud and 8N1, after
        // driverReads() has freed its link.
        Result reference = libmodbusReads(modbus_new_rtu(pty.slavePath.c_str(), 115200, 'N', 8, 1), reads);
        report("pty", driver, reference, goals);
        failures += driver.failures + reference.failures;
    }
    // Comes before the goals, so failed reads end the run with 1 even where both ratios were met.
    if (failures) {
        std::fprintf(stderr, "bench_vorda: %d reads failed\n", failures);
        return 1;
    }
    return goals.exitCode();
}
