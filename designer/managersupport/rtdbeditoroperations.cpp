/*
 * Reaches the editor's operations by casting across to QObject, then using qobject_cast.
 */
#include "rtdbeditoroperations.h"

#include "qhmiproject.h"

namespace managersupport {

RtdbEditorOperations *rtdbEditorOperations()
{
    return qobject_cast<RtdbEditorOperations *>(dynamic_cast<QObject *>(QHmiProject::m_rtdbManager));
}

} // namespace managersupport
