// The parameter dialogs the elements open from EditProperties. Each answers
// true when the user confirmed it; the texts are program texts.
#ifndef ELEMENTDIALOGS_H
#define ELEMENTDIALOGS_H

#include <QString>

#include <string>
#include <vector>

// Variable Setting: the variable of a contact or coil.
bool RunVariableSetting(std::string &variable, bool monitoring);
// Setting Expression: typeIndex 0 integer, 1 float.
bool RunSettingExpression(std::string &expression, int &typeIndex, bool monitoring);
// Timing Module Parameter Setting: choiceKind 0 none, 1 counting, 2 wave
// form; selected -1 for none.
bool RunTimingSetting(std::string &preset, std::string &elapsed, int choiceKind, int &selected, bool monitoring);

struct BlockParameter {
    QString name;
    QString description;
    std::string value;
};
// Function Block Configuration.
bool RunBlockConfiguration(std::vector<BlockParameter> &parameters);

#endif
