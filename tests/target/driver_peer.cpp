// The host side of a driver test on the panel: a simulated controller (the
// driver tests' own simulators) on the master end of a pseudo-terminal
// pair, and the program under test started with the slave's path.
//
//   pf_driver_peer SIMULATOR STATION -- PROGRAM ARGS...
//
// Every argument "@TTY@" becomes the slave path. The result is the
// program's, or 1 when it did not finish within the time-out or the
// controller received nothing.
#include "driver_testkit.h"

#include "cnet_sim.h"
#include "fins_sim.h"
#include "fx_plc.h"
#include "hostlink_sim.h"
#include "lg_loader_sim.h"
#include "memobus_sim.h"
#include "mewtocol_plc.h"
#include "q_plc.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

template <typename Controller, typename... Args>
std::unique_ptr<testkit::Responder> serve(int fd, std::shared_ptr<void> *keep, Args &&...args)
{
    // The controller is shared by the answering lambda and by `keep`, which holds it without its
    // type but still destroys it as a Controller. The type must offer a static requestEnd and an
    // answer() that takes the request's bytes.
    auto plc = std::make_shared<Controller>(std::forward<Args>(args)...);
    *keep = plc;
    return std::make_unique<testkit::Responder>(fd, Controller::requestEnd,
                                                [plc](const testkit::Bytes &q) { return plc->answer(q); });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fputs("usage: pf_driver_peer SIMULATOR STATION -- PROGRAM ARGS...\n", stderr);
        return 2;
    }
    const std::string sim = argv[1];
    // Text that is no number gives station 0. Simulators built without a station ignore the value.
    const int station = std::atoi(argv[2]);
    testkit::PtyPair pty;
    if (!pty.open()) {
        std::fputs("no pseudo-terminal\n", stderr);
        return 1;
    }
    // Declared after the terminal pair and before the responder, so the responder is destroyed
    // first, then the controller, then the pair.
    std::shared_ptr<void> keep;
    std::unique_ptr<testkit::Responder> responder;
    std::unique_ptr<testkit::LibmodbusServer> modbus;
    std::shared_ptr<QPlc> q;
    if (sim == "cnet")
        responder = serve<cnetsim::Controller>(pty.master, &keep, station);
    else if (sim == "lg_loader")
        responder = serve<lgsim::Controller>(pty.master, &keep);
    else if (sim == "memobus")
        responder = serve<memosim::Controller>(pty.master, &keep);
    else if (sim == "fins")
        responder = serve<finssim::Controller>(pty.master, &keep, station);
    else if (sim == "hostlink")
        responder = serve<hlsim::Controller>(pty.master, &keep, station);
    else if (sim == "fx2n" || sim == "fx1n")
        responder = serve<FxPlc>(pty.master, &keep, sim == "fx1n");
    else if (sim == "mewtocol")
        responder = serve<MewtocolPlc>(pty.master, &keep, station);
    else if (sim == "q02" || sim == "q01") {
        // Built here and not by serve() because the line has to be set before the responder
        // exists.
        q = std::make_shared<QPlc>(sim == "q02" ? QPlc::Q02 : QPlc::Q01);
        q->setLine(pty.holder);
        responder = std::make_unique<testkit::Responder>(pty.master, QPlc::requestEnd,
                                                         [q](const testkit::Bytes &r) { return q->answer(r); });
    } else if (sim == "modbus") {
        // This server answers on the master end itself, so `responder` stays null and the request
        // count comes from `modbus` further down.
        modbus = std::make_unique<testkit::LibmodbusServer>(testkit::LibmodbusServer::Rtu, pty.master);
        if (!modbus->ok())
            return 1;
    } else {
        std::fprintf(stderr, "unknown simulator %s\n", sim.c_str());
        return 2;
    }

    std::vector<std::string> args(argv + 4, argv + argc);
    std::vector<char *> cargs;
    for (std::string &a : args) {
        if (a == "@TTY@")
            a = pty.slavePath;
        // The pointer is taken after the replacement, since assigning the path may move the
        // string's buffer. `args` must stay unchanged until execvp() has used the pointers.
        cargs.push_back(a.data());
    }
    // execvp() finds the end of the arguments by this null pointer.
    cargs.push_back(nullptr);
    // The simulator is set up before the fork, so it is in place when the program opens the slave.
    const pid_t child = fork();
    if (child == 0) {
        execvp(cargs[0], cargs.data());
        std::perror("exec");
        // _exit() keeps the child from running the parent's exit handlers and flushing its copied
        // output buffers.
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    pid_t done;
    // waitpid() returns 0 while the child runs, so `done` is still 0 after the loop only when the
    // 120 seconds have passed.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(child, SIGKILL);
        // The killed child is waited for so that it does not remain a zombie.
        waitpid(child, &status, 0);
        std::fputs("the program did not finish\n", stderr);
        return 1;
    }
    const size_t served = responder ? responder->requests().size() : size_t(modbus->requests());
    std::fprintf(stderr, "%s: %zu requests served\n", sim.c_str(), served);
    // A program that exits with 0 without having sent a request still fails the test.
    if (served == 0)
        return 1;
    // A program ended by a signal has no exit code and counts as 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
