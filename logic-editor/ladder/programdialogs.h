// The dialogs of the program tree and of the monitor settings; each answers
// true on OK. Texts are program texts.
#ifndef PROGRAMDIALOGS_H
#define PROGRAMDIALOGS_H

#include <cstdint>
#include <string>

// "Section Parameter": the section name and its run variable.
bool RunSectionDialog(std::string &name, std::string &enableVar);
// "Setting Rung": the rung name.
bool RunRungDialog(std::string &name);
// "Monitor Setting": panel address and scan period.
bool RunMonitorSetting(std::string &address, int32_t &scanPeriod);

#endif
