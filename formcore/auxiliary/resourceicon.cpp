/*
 * Looks up an icon by testing candidate paths one at a time, so an earlier prefix hides matches
 * under later ones.
 */
#include "resourceicon.h"

#include <QtCore/QFile>

namespace qdesigner_internal {

QIcon firstExistingIcon(std::initializer_list<const char *> prefixes, const QString &name)
{
    for (const char *prefix : prefixes) {
        const QString path = QLatin1String(prefix) + name;
        if (QFile::exists(path))
            return QIcon(path);
    }
    return QIcon();
}

} // namespace qdesigner_internal
