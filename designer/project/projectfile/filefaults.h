#ifndef FILEFAULTS_H
#define FILEFAULTS_H

#include <QtCore/QString>

class QXmlStreamReader;

// What the designer says of a file of the project that it could not read or
// write, always with the file's name and the system's (or the reader's)
// reason; and the files of the open project that were not read whole.
//
// A file that was not read whole holds more than the designer made of it:
// writing back what was read would lose the rest. Such a file is noted when
// it is read, and every save asks before it replaces it
// (managersupport::mayReplaceUnreadFile()).
namespace filefaults {

// "Can't write file: %1: %2": the file and the writer's reason ("Read-only
// file system", "No space left on device", ...), whether the new file could
// not be made or not be written whole.
QString writeFailureText(const QString &path, const QString &reason);

// "Can't open file: %1: %2": a file that could not be opened for reading.
QString openFailureText(const QString &path, const QString &reason);

// Where and why a reader stopped: "line %1, column %2: %3".
QString readPosition(const QXmlStreamReader &reader);

// "%1 at line %2, column %3: %4": the file and the place where its reading
// stopped, with the reason; the managers' messages put their own words
// before it.
QString readFailurePlace(const QString &path, const QXmlStreamReader &reader);

// Notes that the file at `path` exists but was not read whole; `why` tells
// where and why (readPosition(), or the system's reason when it could not
// be opened). Nothing is noted for a file that does not exist: there is
// nothing in it to lose. A reader forgets what was noted of its file
// before it reads it again (forgetUnread()).
void noteUnread(const QString &path, const QString &why);
// What was noted of the file, or empty when it was read (or replaced since).
QString unreadFault(const QString &path);
// The file is read again, or holds what the designer made of it now: no
// longer noted.
void forgetUnread(const QString &path);
// A project is opened or created: nothing read before counts.
void forgetAllUnread();

} // namespace filefaults

#endif // FILEFAULTS_H
