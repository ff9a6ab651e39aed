/* ZQRun: see launchers.h. Without a panel runtime it says so and ends with
 * LAUNCHER_RUNTIME_MISSING instead of handing the project to nothing. */
#include "launchers.h"

int main(int argc, char **argv)
{
    if (!launcher_runtime_installed(NULL, 0)) {
        launcher_report_missing_runtime("ZQRun");
        return LAUNCHER_RUNTIME_MISSING;
    }
    return zqrun_main(argc, argv);
}
