// Whether a piece of work dies of reading memory that cannot be read, as
// a block does under the stand-in's strict records when it reads a byte
// past a value's storage. The work runs in a child process, which must die
// of the read; the caller's process goes on as before. And pages that
// cannot be read which a piece of work may reach, each told apart, in the
// caller's process: the first access to one is let through. Plain C++,
// for the tests of this machine and of the panel (under emulation).
#ifndef STRICTPROBE_H
#define STRICTPROBE_H

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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

// Pages that cannot be read, each the end of some storage whose last
// bytes it stands for: while watch() runs its work, the first access that
// faults on such a page (or on the bytes just before it, where an access
// that runs into it starts) makes it readable and writable, holding those
// bytes at its start, and the access goes on as if they had been there.
// The page counts as reached. A fault anywhere else goes to the handler
// that was installed before, as if none of this were there. One set at a
// time; pages may be added before the work or while it runs (outside the
// faults) and must stay mapped until it ends.
class Tripwires
{
public:
    enum { Bytes = 8 };

    // The page at `end`, the first that cannot be read past storage that
    // lacks its last `count` bytes (at most 8), given here. Its number, or
    // -1 for more bytes.
    int add(void *end, const void *bytes, size_t count)
    {
        if (count > Bytes)
            return -1;
        Wire wire;
        wire.page = static_cast<unsigned char *>(end);
        std::memcpy(wire.bytes, bytes, count);
        wire.count = count;
        m_wires.push_back(wire);
        m_count = int(m_wires.size());
        m_first = m_wires.data();
        return m_count - 1;
    }

    bool reached(int wire) const { return wire >= 0 && wire < m_count && m_first[wire].reached; }

    // Runs work() with the faults on the pages let through.
    template <typename Work>
    void watch(const Work &work)
    {
        m_pageSize = size_t(sysconf(_SC_PAGESIZE));
        struct sigaction mine {};
        mine.sa_sigaction = &Tripwires::fault;
        mine.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&mine.sa_mask);
        active() = this;
        sigaction(SIGSEGV, &mine, &m_previousSegv);
        sigaction(SIGBUS, &mine, &m_previousBus);
        work();
        sigaction(SIGSEGV, &m_previousSegv, nullptr);
        sigaction(SIGBUS, &m_previousBus, nullptr);
        active() = nullptr;
    }

private:
    struct Wire {
        unsigned char *page = nullptr;
        unsigned char bytes[Bytes] = {};
        size_t count = 0;
        bool reached = false;
    };

    static Tripwires *&active()
    {
        static Tripwires *set = nullptr;
        return set;
    }

    static void fault(int signal, siginfo_t *info, void *context)
    {
        Tripwires *set = active();
        const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
        for (int i = 0; set && i < set->m_count; ++i) {
            Wire &wire = set->m_first[i];
            const auto page = reinterpret_cast<uintptr_t>(wire.page);
            if (wire.reached || address + Bytes < page || address >= page + set->m_pageSize)
                continue;
            if (mprotect(wire.page, set->m_pageSize, PROT_READ | PROT_WRITE) != 0)
                break;
            std::memcpy(wire.page, wire.bytes, wire.count);
            wire.reached = true;
            return;
        }
        // Not one of the pages: the fault is what it is. The access runs
        // again under the handler before.
        (void)context;
        if (set)
            sigaction(signal, signal == SIGBUS ? &set->m_previousBus : &set->m_previousSegv, nullptr);
        else
            ::signal(signal, SIG_DFL);
    }

    std::vector<Wire> m_wires;
    // What the handler reads of them.
    Wire *m_first = nullptr;
    int m_count = 0;
    size_t m_pageSize = 4096;
    struct sigaction m_previousSegv {};
    struct sigaction m_previousBus {};
};

} // namespace strictprobe

#endif
