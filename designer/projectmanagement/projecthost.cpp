/*
 * Gives the interface's only non-pure virtual, its destructor, a single out-of-line definition.
 */
#include "projecthost.h"

ProjectHost::~ProjectHost() = default;
