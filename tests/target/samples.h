// Sample instances of every widget class a panel module registers, drawn
// through the runtime-core stand-in, and the text of what they drew.
#ifndef TARGET_SAMPLES_H
#define TARGET_SAMPLES_H

#include "zqrun.h"

#include <functional>
#include <string>
#include <vector>

namespace samples {

// A loaded module and the widget classes its module_init registered.
struct Module {
    std::string file;
    void *handle = nullptr;
    int init = -1;
    std::vector<std::string> classes;
};

// The row of a class's property as its class declares it (the stand-in's
// table); null for a property no screen holds.
const zq_declared_prop_t *declared(const std::string &className, const char *name);

// Loads path through the stand-in; the classes are those it added.
Module load(const std::string &path);

// The panel modules of dir (sorted file names ending in ".so").
std::vector<std::string> moduleFiles(const std::string &dir);

// Draws every sample instance of className and appends to out, per
// instance, its box and property seed, the results of create, draw,
// changed and event and, when it was bound to variables, of the same after
// they were rebound, and every line the stand-in recorded. Returns the
// number of instances drawn. before runs ahead of each instance, after
// once it is freed, with the instance's head line (class, box, seed).
int drawClass(const std::string &className, std::string *out, const std::function<void()> &before = {},
              const std::function<void(const std::string &head)> &after = {});

} // namespace samples

#endif
