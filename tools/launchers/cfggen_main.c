/* cfggen: see launchers.h. The runtime core's generator, the suite's
 * stand-in's included, writes the project's configuration files. */
#include "launchers.h"

int main(int argc, char **argv)
{
    return cfggen_main(argc, argv);
}
