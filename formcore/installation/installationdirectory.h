#ifndef INSTALLATIONDIRECTORY_H
#define INSTALLATIONDIRECTORY_H

#include "panelforge4_global.h"

#include <QtCore/QString>

// Where the designer's installation lies: the directory of the designer
// program, whose files beside it ("conffile/rtdb.xml", the catalogues in
// "config", the pictures, the external tools, the packages) every part of
// the designer reads, the property editor included. Tests point it
// elsewhere.
namespace installation {

// The installation directory; the program's directory unless set.
PANELFORGE4_EXPORT QString directory();
// An empty text restores the default.
PANELFORGE4_EXPORT void setDirectory(const QString &directory);

// The file of the system's databases, the items the panel's runtime
// provides: "conffile/rtdb.xml" of the installation. Every reader of them
// takes this path.
PANELFORGE4_EXPORT QString systemDatabaseFile();

} // namespace installation

#endif // INSTALLATIONDIRECTORY_H
