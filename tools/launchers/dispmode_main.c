/* dispmode: see launchers.h. */
#include "launchers.h"

int main(int argc, char **argv)
{
    return dispmode_main(argc, argv);
}
