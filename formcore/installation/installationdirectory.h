#ifndef INSTALLATIONDIRECTORY_H
#define INSTALLATIONDIRECTORY_H

#include "panelforge4_global.h"

#include <QtCore/QString>

// Where the designer's installation lies: the directory of the designer
// program, whose files beside it every part of the designer reads, the
// shell, the form-editor core and the property editor included: the start-up
// picture "splash.png", the language choice "lang.ini" and its
// "translations", the catalogues in "config", "conffile/rtdb.xml", the
// pictures, the screen templates in "templates", the "modules", the external
// tools, the companion programs and the packages. No reader takes the
// program's directory itself: this is the one setting, which tests point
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

// The folder "modules" of the installation, which holds the widget plug-ins
// and the controller drivers side by side: the plug-in manager and the
// driver list both scan it.
PANELFORGE4_EXPORT QString modulesDirectory();

} // namespace installation

#endif // INSTALLATIONDIRECTORY_H
