// The files of the project and of the installation that the logic editor
// reads besides its own: the panel address of "zqrun.xml", the databases of
// "rtdb.xml" for the variable picker, and the function block catalogue
// "fbdtree.xml".
#ifndef PROJECTFILES_H
#define PROJECTFILES_H

#include <QString>

#include <string>
#include <vector>

// The project directory, ending in "/" once set (empty when the program was
// started without one).
void SetProjectDirectory(const QString &directory);
QString ProjectDirectory();

// The "addr" attribute of the last "slaveip" element of the root "zqrun";
// false when the file does not read.
bool ReadProjectAddress(const QString &path, std::string &address);

// One row of the variable picker's list.
struct VariableEntry {
    bool alias = false;
    std::string name;
    std::string typeText;
    std::string length;
    std::string initialValue;
    std::string aliasedName;
};

// A database or a data group with its entries and nested groups.
struct DatabaseNode {
    std::string name;
    std::vector<VariableEntry> entries;
    std::vector<DatabaseNode> groups;
};

// Appends the databases of one "rtdb.xml"; false when the file does not
// read.
bool ReadDatabaseFile(const QString &path, std::vector<DatabaseNode> &databases);
// The description of a type keyword; empty for one not in the table.
std::string TypeDescription(const std::string &type);

struct FunctionBlockInfo {
    std::string type;
    std::string subtype;
    std::string description;
};

struct FunctionBlockGroup {
    std::string name;
    std::vector<FunctionBlockInfo> blocks;
};

bool ReadFunctionBlockCatalogue(const QString &path, std::vector<FunctionBlockGroup> &groups);
// Where the catalogue is installed for the programs of a folder:
// "config/fbdtree.xml" below it.
QString FunctionBlockCataloguePath(const QString &programDirectory);

#endif
