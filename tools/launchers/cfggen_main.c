/* cfggen: see launchers.h. Without a panel runtime it says so; its exit
 * code is 1 in every case. */
#include "launchers.h"

int main(int argc, char **argv)
{
    if (!launcher_runtime_installed(NULL, 0)) {
        launcher_report_missing_runtime("cfggen");
        return 1;
    }
    return cfggen_main(argc, argv);
}
