/* Compiles the same probe as a plug-in build, under its own name. */
#define PROBE symframe_probe_plugin
#include "probe.inc"
