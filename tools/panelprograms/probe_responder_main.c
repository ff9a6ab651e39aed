/* probe_responder: see probe_responder.h. */
#include "probe_responder.h"

int main(void)
{
    return probe_responder_main();
}
