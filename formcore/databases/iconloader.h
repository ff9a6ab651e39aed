#ifndef ICONLOADER_H
#define ICONLOADER_H

#include "panelforge4_global.h"

#include <QtGui/QIcon>

namespace qdesigner_internal {

// The icon of the form editor's image resources: the first of
// ":/quillsoft/formeditor/images/" + name, ".../images/win/" + name and
// ".../images/designer_" + name that exists; a null icon when none does.
PANELFORGE4_EXPORT QIcon createIconSet(const QString &name);
// A transparent icon, shared by the whole process.
PANELFORGE4_EXPORT QIcon emptyIcon();

} // namespace qdesigner_internal

#endif
