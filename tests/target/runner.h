// A small Qt-free test frame for the runtime side: checks that report
// where they failed and count the failures, so that one program runs the
// same on this machine and on the panel under emulation.
#ifndef TARGET_RUNNER_H
#define TARGET_RUNNER_H

#include <cstdio>
#include <string>

namespace runner {

inline int &failures()
{
    static int n = 0;
    return n;
}

inline bool check(bool ok, const char *what, const char *file, int line, const std::string &detail = {})
{
    if (!ok) {
        ++failures();
        std::fprintf(stderr, "FAIL %s:%d: %s%s%s\n", file, line, what, detail.empty() ? "" : ": ", detail.c_str());
    }
    return ok;
}

} // namespace runner

#define TR_CHECK(cond) runner::check(bool(cond), #cond, __FILE__, __LINE__)
#define TR_CHECK_MSG(cond, detail) runner::check(bool(cond), #cond, __FILE__, __LINE__, (detail))

#endif
