// modcollect <installation folder> <project folder>
#include "modcollect.h"

int main(int argc, char *argv[])
{
    return modcollect::run(argc, argv);
}
