/* ZQRun: see launchers.h. */
#include "launchers.h"

int main(int argc, char **argv)
{
    return zqrun_main(argc, argv);
}
