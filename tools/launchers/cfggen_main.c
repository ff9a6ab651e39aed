/* cfggen: see launchers.h. */
#include "launchers.h"

int main(int argc, char **argv)
{
    return cfggen_main(argc, argv);
}
