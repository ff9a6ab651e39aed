/*
 * Builds record icons from the resources, registering the images once, on the first request.
 */
#include "recordsupport.h"

#include "managersupport.h"

// Stands outside the namespace, since Q_INIT_RESOURCE does not work inside one.
static void registerRecordResources()
{
    Q_INIT_RESOURCE(records);
}

namespace recordsupport {

QIcon icon(const char *path)
{
    static const bool registered = (registerRecordResources(), managersupport::initResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/") + QLatin1String(path));
}

} // namespace recordsupport
