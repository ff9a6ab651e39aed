// The runner's check of the stand-in's strict records.
#ifndef TARGET_STRICTRECORDS_H
#define TARGET_STRICTRECORDS_H

// Checks the strict records on this machine; returns the failures.
int commandStrict();

#endif
