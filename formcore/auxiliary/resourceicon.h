#ifndef RESOURCEICON_H
#define RESOURCEICON_H

#include <QtGui/QIcon>

#include <initializer_list>

namespace qdesigner_internal {

// The icon of the first existing file among prefix + name, in the order
// given; a null icon when none exists.
QIcon firstExistingIcon(std::initializer_list<const char *> prefixes, const QString &name);

} // namespace qdesigner_internal

#endif
