#ifndef RTDBEDITOROPERATIONS_H
#define RTDBEDITOROPERATIONS_H

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

// What the real-time database editor offers the other managers beyond its
// picker: its database list, the type of a variable, and the type filter
// that a pick starts with. The editor behind QHmiProject::m_rtdbManager
// implements it.
class RtdbEditorOperations
{
public:
    virtual ~RtdbEditorOperations() = default;

    // The project's database names in order (no system database).
    virtual QStringList databaseNames() = 0;
    // The type keyword of the variable "database.data" (a project or a
    // system database), empty when there is no such variable.
    virtual QString dataTypeOf(const QString &qualifiedName) = 0;
    // Filter switch off; every type box unticked and disabled.
    virtual void clearTypeFilters() = 0;
    // Ticks or unticks "Filter Setting:", as the user would.
    virtual void setTypeFilterEnabled(bool on) = 0;
    // Ticks the box of one type keyword ("bit" ... "string"); any other
    // text changes nothing.
    virtual void checkTypeFilter(const QString &keyword) = 0;
};

Q_DECLARE_INTERFACE(RtdbEditorOperations, "RtdbEditorOperations")

namespace managersupport {

// The operations of the registered real-time database editor, or null when
// there is none or it does not offer them.
RtdbEditorOperations *rtdbEditorOperations();

} // namespace managersupport

#endif // RTDBEDITOROPERATIONS_H
