/*
 * Resolves icons from embedded resources: named ones through an ordered list of path prefixes, the
 * transparent one through a static built on first call.
 */
#include "iconloader.h"

#include "resourceicon.h"

namespace qdesigner_internal {

QIcon createIconSet(const QString &name)
{
    return firstExistingIcon({ ":/quillsoft/formeditor/images/", ":/quillsoft/formeditor/images/win/",
                               ":/quillsoft/formeditor/images/designer_" },
                             name);
}

QIcon emptyIcon()
{
    static const QIcon icon(QStringLiteral(":/quillsoft/formeditor/images/emptyicon.png"));
    return icon;
}

} // namespace qdesigner_internal
