#ifndef PROJECTFILE_H
#define PROJECTFILE_H

#include <QtCore/QString>

class QHmiProject;

// The project's own two files in its directory: "zqrun.xml" (name,
// description, protected download password, panel model, default panel IP
// address, compile information, display mode) and "displaymode.ini" (the
// display mode again, for the display-mode reader). Both are written whole:
// a failed write leaves the previous file as it was.

// Writes the project file and then the display-mode file of `project`.
// False, with a warning on the debug output and a message in *error, when the
// project is null, the download password cannot be stored (too long, or not
// 8-bit text) or a file cannot be written; the display-mode file is not
// written when the project file failed.
bool writeProjectFile(const QHmiProject *project, QString *error = nullptr);

// Reads the project file of the project's directory into the project through
// its setters (which mark it modified). False only for a null project or a
// file that cannot be opened (*problem then names the file and the system's
// reason); a file that is not well-formed keeps the values read before the
// error, is noted as not read whole (filefaults::noteUnread()) and *problem
// names it and the place where its reading stopped; else *problem is left
// alone. A download password that cannot be deciphered is left empty, with
// a warning.
bool readProjectFile(QHmiProject *project, QString *problem = nullptr);

// Writes "[display]", a line break and "mode=" followed by `mode`, with no
// line break at the end, to directory + "/displaymode.ini".
bool writeDisplayModeFile(const QString &directory, const QString &mode, QString *error = nullptr);

#endif // PROJECTFILE_H
