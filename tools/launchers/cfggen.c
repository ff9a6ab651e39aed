/*
 * cfggen.c - launcher of the runtime core's configuration generator.
 */
#include "launchers.h"

#include "zqrun.h"

int cfggen_main(int argc, char **argv)
{
    return dll_mcgen(argc, argv) == 0 ? 1 : CFGGEN_FAILED;
}
