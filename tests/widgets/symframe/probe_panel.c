/* Compiles the shared probe as a panel build; the switch must precede the include. */
#define HMI_PANEL_BUILD 1
#define PROBE symframe_probe_panel
#include "probe.inc"
