#ifndef BINDINGCHECK_H
#define BINDINGCHECK_H

#include "screencheck.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The check, before a package is made, that every variable the project's
// files name is one that its databases hold.
//
// A panel finds a bound variable by its qualified name: the database's
// name, a full stop and the variable's name (split at the first full stop).
// The database is the project's first of that name, else the system's
// first ("conffile/rtdb.xml" of the installation), and the variable the
// first of that name in it, through its groups; names compare exactly. A
// name that no database holds reaches nothing on the panel: the screen
// shows nothing, the device maps nothing, the alarm never fires. The check
// reads the files as they stand on disk, which is what a package carries.
// While the system's file is missing or does not read whole, every finding
// of a database that is not the project's says so, with the path the file
// was looked for at.
//
// What names a variable, file by file:
// - every screen of "hmiwindow.xml": the value of each property that the
//   widget's class declares a variable property (a fresh widget of the
//   class tells which), and each "$" reference ("$" and a qualified name)
//   in the widget's event scripts and in its dynamic properties (their
//   expression, script, source and thresholds), outside comments and C
//   string and character literals;
// - "device.xml", what "device.bin" maps: the status and control variables
//   of every link and of every enabled device, and the variable and status
//   variable of every enabled data row of an enabled device;
// - "alarm.xml": each alarm's data ("dbname" and "dataname") and status
//   variable, and the enable variables of its parts and the limit
//   variables of an analog alarm's parts, of the kind the designer reads
//   the alarm as (the kind of its last part element; an alarm without a
//   part is not read at all);
// - "history.xml": each entry's data, the trigger variable of an entry
//   saved by "vartrigger" and its query variable;
// - "datalog.xml": each log's period and control variables, the database a
//   whole-database log records and the data items of a data log.
// An empty name binds nothing and passes, and so does a "$" without a name;
// a file that is not there holds no names. Screens that cannot be read are
// the screen check's findings (screencheck.h) and are passed over here.
namespace bindingcheck {

struct Finding
{
    enum Kind {
        FileUnreadable, // a file that cannot be read (the databases' own included)
        NoDatabase,     // no database of the name
        NoVariable      // the database holds no variable of the name
    };

    Kind kind = FileUnreadable;
    QString fileName;   // as the project names it
    QString screenName; // the screen's name in the project's list, for a screen
    QString place;      // where in the file, e.g. `widget "level" (class BarGraph), property "varname1"`
    QString name;       // the qualified name as the file gives it (a database name for a whole-database log)
    QString database;
    QString variable;   // empty for a whole-database log
    QString detail;     // why a file cannot be read
    // For a database that is not the project's, while the system's file is
    // missing or does not read whole: why, naming its path; else empty.
    QString systemDetail;

    // One line naming the file, the place and the name.
    QString describe() const;
};

// The names the project's and the system's databases hold.
class Databases
{
public:
    // Reads the project's "rtdb.xml" (a project without one has no
    // databases) and the system's file. False, with the reason, when the
    // project's file is there but cannot be read; a system file that is
    // missing or broken gives the databases it holds, as in the designer.
    bool read(const QString &projectDirectory, const QString &systemFile, QString *errorMessage);

    bool hasDatabase(const QString &name) const;
    bool hasVariable(const QString &database, const QString &variable) const;

    // Why a name of the database may be missing only because the system's
    // file is missing or did not read whole, naming the path it was looked
    // for at; empty for a database of the project, or when the file read.
    QString systemProblem(const QString &database) const;

private:
    void add(const QObject *root, bool project);

    // The variables of the first database of each name, the project's
    // before the system's.
    QHash<QString, QSet<QString>> m_databases;
    QSet<QString> m_projectDatabases;
    QString m_systemProblem;
};

// The system's databases of the installation: "conffile/rtdb.xml" of
// transfer::installationDirectory(), beside the designer.
QString systemDatabaseFile();

// The qualified names of the "$" references in a script or an expression,
// in order of appearance (repeats included), without those inside "//" and
// "/* */" comments and string and character literals. A name runs over the
// characters a database or variable name may hold: letters, digits, "_",
// "." and the CJK ideographs U+4E00 to U+9FA5.
QStringList scriptReferences(const QString &text);

// Checks the files of a project. What each widget class declares a
// variable is learnt once per class from a fresh widget that `maker`
// makes (screencheck::ScreenChecker::widgetMaker()); a class it cannot
// make is the screen check's finding, and only its scripts and dynamic
// properties are looked at. Lives and dies on the GUI thread.
class BindingChecker
{
public:
    explicit BindingChecker(screencheck::ScreenChecker::WidgetMaker maker);

    // Every finding of the project's files, file by file: the screens in
    // list order, then "device.xml", "alarm.xml", "history.xml" and
    // "datalog.xml". A project database that cannot be read is the one
    // finding: no name could be looked up.
    QList<Finding> checkProject(const QString &projectDirectory, const QString &systemFile);

private:
    // The keys ("hmi_" names) of the class's variable properties; none for
    // a class that cannot be made.
    const std::optional<QSet<QString>> &variableKeys(const QString &className);
    void checkScreens(const QString &projectDirectory, const Databases &databases, QList<Finding> &findings);

    screencheck::ScreenChecker::WidgetMaker m_maker;
    QHash<QString, std::optional<QSet<QString>>> m_classes;
};

} // namespace bindingcheck

#endif // BINDINGCHECK_H
