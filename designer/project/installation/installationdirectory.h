#ifndef INSTALLATIONDIRECTORY_H
#define INSTALLATIONDIRECTORY_H

#include <QtCore/QString>

// Where the designer's installation lies: the directory of the designer
// program, whose files beside it ("conffile/rtdb.xml", the external tools,
// the packages) the designer reads. Tests point it elsewhere.
namespace installation {

// The installation directory; the program's directory unless set.
QString directory();
// An empty text restores the default.
void setDirectory(const QString &directory);

// The file of the system's databases, the items the panel's runtime
// provides: "conffile/rtdb.xml" of the installation. Every reader of them
// takes this path.
QString systemDatabaseFile();

} // namespace installation

#endif // INSTALLATIONDIRECTORY_H
