/*
 * runtimecore.c - whether the launchers have a panel runtime to hand over
 * to.
 */
#define _GNU_SOURCE
#include "launchers.h"

#include "zqrun.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

int launcher_runtime_installed(char *path, size_t size)
{
    /* The buffer is optional, so callers that want only the verdict pass null and skip the lookup. */
    if (path && size > 0) {
        Dl_info info;
        const char *file = "libZqRun.so";
        if (dladdr((void *)&dll_main, &info) && info.dli_fname && *info.dli_fname)
            file = info.dli_fname;
        snprintf(path, size, "%s", file);
    }
    /* The search covers the libraries loaded with the program, so finding the symbol yields 0. */
    return dlsym(RTLD_DEFAULT, "zq_reset") == NULL;
}

void launcher_report_missing_runtime(const char *program)
{
    char path[4096];
    /* Only the path matters here; the returned verdict is dropped because the caller has already
       tested it. */
    launcher_runtime_installed(path, sizeof path);
    fprintf(stderr,
            "%s: The panel runtime is not installed. The runtime core library was looked for as %s, "
            "and what is there is the suite's stand-in, which runs no project. Install the panel "
            "runtime's libZqRun.so there to run a project.\n",
            program, path);
}
