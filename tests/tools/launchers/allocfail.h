// allocfail.h - memory that runs out, for the tests of the configuration
// generator.
//
// Linked into a test program, this replaces the program's operator new
// (the runtime core's allocations reach it too). Unarmed, every allocation
// goes to the one it replaces. Armed, an allocation of at least the given
// size throws std::bad_alloc, as when memory runs out; smaller ones go
// through.
#ifndef ALLOCFAIL_H
#define ALLOCFAIL_H

#include <cstddef>

namespace allocfail {

void arm(std::size_t atLeast);
void disarm();
// Allocations refused since it was armed.
int refused();

// Arms for the life of the object.
class Scope
{
public:
    explicit Scope(std::size_t atLeast) { arm(atLeast); }
    ~Scope() { disarm(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace allocfail

#endif
