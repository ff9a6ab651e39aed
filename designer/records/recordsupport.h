#ifndef RECORDSUPPORT_H
#define RECORDSUPPORT_H

#include <QtGui/QIcon>

namespace recordsupport {

// The icon at ":/" + `path` among the record managers' images (the picker
// icon ":/RealTimeRecord/view" included).
QIcon icon(const char *path);

} // namespace recordsupport

#endif // RECORDSUPPORT_H
