// allocfail.h - memory that runs out, for the tests of the configuration
// generator.
//
// Linked into a test program, this replaces the program's operator new
// (the runtime core's allocations reach it too). Unarmed, every allocation
// goes to the one it replaces. Armed, an allocation of at least the given
// size throws std::bad_alloc, as when memory runs out; smaller ones go
// through. Allocations can also be made to leave errno changed.
#ifndef ALLOCFAIL_H
#define ALLOCFAIL_H

#include <cstddef>

namespace allocfail {

void arm(std::size_t atLeast);
void disarm();
// Allocations refused since it was armed.
int refused();

// While set (not 0), every allocation that goes through leaves errno at
// this value, as an allocation may: a reader of errno that comes after
// one reads it instead of the failing call's.
void setErrnoLeft(int error);

// Arms for the life of the object.
class Scope
{
public:
    explicit Scope(std::size_t atLeast) { arm(atLeast); }
    ~Scope() { disarm(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

// Allocations leave errno at `error` for the life of the object.
class ErrnoScope
{
public:
    explicit ErrnoScope(int error) { setErrnoLeft(error); }
    ~ErrnoScope() { setErrnoLeft(0); }
    ErrnoScope(const ErrnoScope &) = delete;
    ErrnoScope &operator=(const ErrnoScope &) = delete;
};

} // namespace allocfail

#endif
