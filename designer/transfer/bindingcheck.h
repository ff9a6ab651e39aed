#ifndef BINDINGCHECK_H
#define BINDINGCHECK_H

#include "rtdbreferences.h"
#include "screencheck.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <memory>

class RtdbNameIndex;
class UserDatabase;

// The check, before a package is made, that every variable the project's
// files name is one that its databases hold.
//
// A panel finds a bound variable by its qualified name: the database's
// name, a full stop and the variable's name (split at the first full stop).
// The database is the project's first of that name, else the system's
// first (installation::systemDatabaseFile()), and the variable the first of
// that name in it, through its groups; names compare exactly. The look-up
// is the designer's own (RtdbNameIndex). A name that no database holds
// reaches nothing on the panel: the screen shows nothing, the device maps
// nothing, the alarm never fires. The check reads the files as they stand
// on disk, which is what a package carries, each through the designer's
// own reader of it. While the system's file is missing or does not read
// whole, every finding of a database that is not the project's says so,
// with the path the file was looked for at.
//
// What names a variable, file by file:
// - every screen of "hmiwindow.xml": the value of each property that the
//   widget's class declares a variable property (a fresh widget of the
//   class tells which), and each "$" reference ("$" and a qualified name,
//   scriptReferences()) in the widget's event scripts and in its dynamic
//   properties (their expression, script, source and thresholds), outside
//   comments and C string and character literals; in the expressions of
//   the dynamic properties (all but their scripts) also each qualified name
//   of one of the databases written without "$" (bareReferences()), looked
//   up as a "$" reference is;
// - "device.xml", what "device.bin" maps: the status and control variables
//   of every link and of every enabled device, and the variable and status
//   variable of every enabled data row of an enabled device;
// - "alarm.xml", as the alarm manager reads it: each alarm's data
//   ("dbname" and "dataname") and status variable, and the enable
//   variables of its parts and the limit variables of an analog alarm's
//   parts;
// - "history.xml": each entry's data, the trigger variable of an entry
//   saved by "vartrigger" and its query variable;
// - "datalog.xml": each log's period and control variables, the database a
//   whole-database log records and the data items of a data log.
// An empty name binds nothing and passes, and so does a "$" without a name;
// a file that is not there holds no names. Screens that cannot be read are
// the screen check's findings (screencheck.h) and are passed over here.
namespace bindingcheck {

// The reader of the names that scripts and expressions give
// (rtdbreferences.h).
using rtdbreferences::bareReferences;
using rtdbreferences::ReferenceNames;
using rtdbreferences::scriptReferences;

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
    // A database whose name holds a full stop and begins the qualified
    // name: a name split at its first full stop never reaches it.
    QString dottedDatabase;

    // One line naming the file, the place and the name.
    QString describe() const;
};

// The names the project's and the system's databases hold.
class Databases
{
public:
    Databases();
    ~Databases();

    // Reads the project's "rtdb.xml" (a project without one has no
    // databases) and the system's file, each through the designer's reader.
    // False, with the reason, when the project's file is there but cannot
    // be read; a system file that is missing or broken gives the databases
    // it holds, as in the designer.
    // Once `cancelled` is set, the reading stops soon (and fails).
    bool read(const QString &projectDirectory, const QString &systemFile, QString *errorMessage,
              const std::atomic<bool> *cancelled = nullptr);

    bool hasDatabase(const QString &name) const;
    bool hasVariable(const QString &database, const QString &variable) const;

    // Why a name of the database may be missing only because the system's
    // file is missing or did not read whole, naming the path it was looked
    // for at; empty for a database of the project, or when the file read.
    QString systemProblem(const QString &database) const;
    // The database with a full stop in its name that begins the qualified
    // name (the longest such); empty for none.
    QString dottedDatabase(const QString &qualifiedName) const;

    const ReferenceNames &referenceNames() const { return m_references; }

private:
    std::unique_ptr<UserDatabase> m_user;
    std::unique_ptr<QObject> m_system;
    std::unique_ptr<RtdbNameIndex> m_index;
    QString m_systemProblem;
    QStringList m_dotted; // longest first
    ReferenceNames m_references;
};

// Checks the files of a project. What each widget class declares a
// variable is learnt once per class from a fresh widget (a screen checker
// learns it, screencheck::ScreenChecker::variableKeys()); a class that
// cannot be made is the screen check's finding, and only its scripts and
// dynamic properties are looked at.
class BindingChecker
{
public:
    // Classes learnt from the widgets that `maker` makes: lives and dies on
    // the GUI thread.
    explicit BindingChecker(screencheck::ScreenChecker::WidgetMaker maker);
    // Classes learnt by `classes`, which stays the caller's; frozen, it
    // lets the check run off the GUI thread.
    explicit BindingChecker(screencheck::ScreenChecker *classes);
    ~BindingChecker();

    // Every finding of the project's files, file by file: the screens in
    // list order, then "device.xml", "alarm.xml", "history.xml" and
    // "datalog.xml". A project database that cannot be read is the one
    // finding: no name could be looked up.
    QList<Finding> checkProject(const QString &projectDirectory, const QString &systemFile);

    // The parts of checkProject(), for a check that reads each file once
    // for both checks. The findings of the databases themselves.
    static QList<Finding> databaseFindings(const QString &error);
    // The findings of the screens read, a file that several screens list
    // looked at once and named with each; `found`: those of files already
    // checked, by their place in `files`, taken in place of their documents.
    QList<Finding> checkScreens(const screencheck::ProjectScreens &screens, const Databases &databases,
                                const std::atomic<bool> *cancelled = nullptr,
                                const QHash<qsizetype, QList<Finding>> &found = {});
    // The findings of one screen document.
    QList<Finding> checkDocument(const DomUI &document, const QString &fileName, const QString &screenName,
                                 const Databases &databases);
    // The same with what each class declares a variable property given by
    // `variableKeys` (null for a class that cannot be made), for a thread
    // that has no checker of the classes; named with no file.
    using VariableKeys = std::function<const QSet<QString> *(const QString &className)>;
    static QList<Finding> checkDocument(const DomUI &document, const Databases &databases,
                                        const VariableKeys &variableKeys);
    // The findings of the project's other files; needs no widget class.
    static QList<Finding> checkFiles(const QString &projectDirectory, const Databases &databases,
                                     const std::atomic<bool> *cancelled = nullptr);

private:
    std::unique_ptr<screencheck::ScreenChecker> m_ownClasses;
    screencheck::ScreenChecker *m_classes;
};

} // namespace bindingcheck

#endif // BINDINGCHECK_H
