// Whether a piece of work dies of reading memory that cannot be read, as
// a block does under the stand-in's strict records when it reads a byte
// past a value's storage. The work runs in a child process, which must die
// of the read; the caller's process goes on as before. Plain C++, for the
// tests of this machine and of the panel (under emulation).
#ifndef STRICTPROBE_H
#define STRICTPROBE_H

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace strictprobe {

// Runs work() in a child process; true when the child died of a fault
// (SIGSEGV or SIGBUS), false when it ended otherwise or could not start.
template <typename Work>
bool diesOfRead(const Work &work)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Die of the signal itself, quietly and without a core file,
        // whatever handler a sanitizer, a test frame or an emulator
        // installed.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigaction(SIGSEGV, &plain, nullptr);
        sigaction(SIGBUS, &plain, nullptr);
        const struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, 2);
        work();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && (WTERMSIG(status) == SIGSEGV || WTERMSIG(status) == SIGBUS);
}

} // namespace strictprobe

#endif
