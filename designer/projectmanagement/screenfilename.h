#ifndef SCREENFILENAME_H
#define SCREENFILENAME_H

#include <QtCore/QString>

// Screen files of a project lie in the project directory itself: a listed
// file name is a plain name, without a directory part, that is neither "."
// nor "..". Names that are not are refused, so that nothing outside the
// project directory is written, replaced or deleted through the list.
inline bool isPlainScreenFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
            && name != QLatin1String(".") && name != QLatin1String("..");
}

#endif // SCREENFILENAME_H
