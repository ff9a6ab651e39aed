#ifndef SCREENFILENAME_H
#define SCREENFILENAME_H

#include <QtCore/QString>
#include <QtCore/QStringList>

// Screen files of a project lie in the project directory itself: a listed
// file name is a plain name, without a directory part, that is neither "."
// nor "..". Names that are not are refused, so that nothing outside the
// project directory is written, replaced or deleted through the list.
inline bool isPlainScreenFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
            && name != QLatin1String(".") && name != QLatin1String("..");
}

// The files of the project itself in its directory, which the designer, its
// managers and the logic editor write whole: the project file, the screen
// list and every manager's file, whether they exist yet or not.
const QStringList &projectOwnFileNames();

// Why a new screen may not take the plain file name `fileName` in the
// project directory, or empty when it may: the name of one of the project's
// own files, or a name that anything in the directory has already (a file,
// a folder, a link, even one to nothing), since writing the new screen
// would replace it. The text names the file.
QString screenFileNameRefusal(const QString &directory, const QString &fileName);

#endif // SCREENFILENAME_H
