/*
 * Checks the variable and database names used by a project's screens, devices, alarms, history
 * records and data logs against the databases of the project and the system, and lists the ones
 * that are not found. Databases::read has to succeed first, because it builds the index that the
 * lookups go through. BindingChecker then hands a screen document or a settings file to a walker
 * function, which passes names with a description of their place to a Collector. The Collector
 * appends a Finding to the caller's list, and Finding::describe turns it into a line of text. An
 * unreadable settings file becomes a finding of its own, while a failed rtdb.xml ends
 * checkProject.
 */
#include "bindingcheck.h"

#include "alarmmodel.h"
#include "datalogmodel.h"
#include "devicemodel.h"
#include "domhmiproperty.h"
#include "domui.h"
#include "historymodel.h"
#include "managersupport.h"
#include "qhmidynproperty.h"
#include "qhmiwidget.h"
#include "rtdbmodel.h"
#include "rtdbnameindex.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <functional>

namespace bindingcheck {

namespace {

// Free functions and plain structs have no tr() of their own, so the texts here share the one
// translation context "BindingCheck".
QString tr(const char *text)
{
    return QCoreApplication::translate("BindingCheck", text);
}

bool cancelledNow(const std::atomic<bool> *cancelled)
{
    // A null flag means the run cannot be cancelled. Relaxed order is enough because the flag
    // announces no other data.
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

} // namespace

// ---------------------------------------------------------------- findings

QString Finding::describe() const
{
    // The arguments are passed in one arg() call, which replaces the markers in a single pass; a
    // "%1" inside a file or screen name therefore stays as it is.
    const QString file = screenName.isEmpty() ? fileName : tr("%1 (screen \"%2\")").arg(fileName, screenName);
    QString line;
    switch (kind) {
    case FileUnreadable:
        // Returns at once, since the database hints added below have no meaning for a file that
        // was not read.
        return tr("%1: %2").arg(file, detail);
    case NoDatabase:
        // A finding made by Collector::database has no variable, so its line names only the
        // database and leaves out the qualified name.
        if (variable.isEmpty())
            line = tr("%1: %2: no database \"%3\" in the project or the system").arg(file, place, database);
        else
            line = tr("%1: %2: \"%3\": no database \"%4\" in the project or the system")
                       .arg(file, place, name, database);
        break;
    case NoVariable:
        line = tr("%1: %2: \"%3\": the database \"%4\" holds no variable \"%5\"")
                   .arg(file, place, name, database, variable);
        break;
    }
    if (!dottedDatabase.isEmpty())
        line = tr("%1; a name ends its database's name at its first full stop, so it never reaches the database "
                  "\"%2\"")
                   .arg(line, dottedDatabase);
    // The system's read problem goes last, as a possible reason why the name was not found.
    return systemDetail.isEmpty() ? line : tr("%1; %2").arg(line, systemDetail);
}

// ---------------------------------------------------------------- the databases

Databases::Databases() = default;

Databases::~Databases()
{
    // The index watches the roots: it goes first.
    m_index.reset();
    if (m_system)
        deleteRtdbChildren(m_system.get());
}

// Fails only for the project's rtdb.xml. A missing rtdb.xml counts as a project without databases
// of its own, and a problem with the system file is kept in m_systemProblem to be attached to
// findings later.
bool Databases::read(const QString &projectDirectory, const QString &systemFile, QString *errorMessage,
                     const std::atomic<bool> *cancelled)
{
    // The index watches both roots, so it must be gone before they are replaced. After a failed
    // read it stays null, and hasDatabase and hasVariable then answer false for any name.
    m_index.reset();
    m_user = std::make_unique<UserDatabase>(projectDirectory);
    m_system = std::make_unique<QObject>();
    m_systemProblem.clear();
    m_dotted.clear();
    m_references = ReferenceNames();

    // The Missing status matches none of the branches below, so error stays empty and the reading
    // goes on with an empty user database.
    const screencheck::ProjectFile project = screencheck::openProjectFile(projectDirectory, QStringLiteral("rtdb.xml"));
    QString error;
    if (project.status == screencheck::ProjectFile::Refused)
        error = tr("a package would not carry the file: %1").arg(project.reason);
    else if (project.status == screencheck::ProjectFile::NotAFile
             || project.status == screencheck::ProjectFile::Unopened)
        error = tr("the file cannot be read: %1").arg(project.reason);
    else if (project.status == screencheck::ProjectFile::Opened) {
        screencheck::CancellableDevice device(project.file.get(), cancelled);
        if (!m_user->load(&device))
            error = m_user->errorString();
    }
    if (!error.isEmpty()) {
        if (errorMessage)
            *errorMessage = error;
        return false;
    }

    QString reason;
    // Tested in this order to tell an absent path from one that exists but is, say, a directory;
    // both would fail the isFile test alone.
    const QFileInfo system(systemFile);
    if (!system.exists())
        reason = tr("there is no such file");
    else if (!system.isFile())
        reason = tr("it is not a plain file");
    else {
        QFile file(systemFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            reason = file.errorString();
        } else {
            screencheck::CancellableDevice device(&file, cancelled);
            loadRtdbFile(m_system.get(), &device, systemFile, &reason);
        }
    }
    // Does not end the read: names in the project's own databases can still be checked.
    if (!reason.isEmpty())
        m_systemProblem = tr("the system's databases could not be read from \"%1\": %2").arg(systemFile, reason);

    // Built only now that both roots are loaded; the reference names and the dotted list below are
    // derived from it.
    m_index = std::make_unique<RtdbNameIndex>();
    m_index->setDatabases(m_user.get(), m_system.get());
    m_references = ReferenceNames::of(m_index.get());
    for (const QString &name : m_index->databaseNames()) {
        if (name.contains(QLatin1Char('.')))
            m_dotted.append(name);
    }
    // Longest first, so that dottedDatabase meets the closest match first: with databases "a.b"
    // and "a.b.c", the name "a.b.c.x" gives "a.b.c" and not "a.b".
    std::sort(m_dotted.begin(), m_dotted.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return true;
}

bool Databases::hasDatabase(const QString &name) const
{
    return m_index && m_index->findDatabase(name);
}

bool Databases::hasVariable(const QString &database, const QString &variable) const
{
    return m_index && m_index->find(database, variable);
}

QString Databases::systemProblem(const QString &database) const
{
    // The && binds tighter than the ?:, so a database of the project gives an empty text and any
    // other name gives the system file's problem, which is itself empty when that file was read
    // without one.
    return m_index && m_index->isUserDatabase(database) ? QString() : m_systemProblem;
}

// Finds a database with a full stop in its name that the writer of the qualified name may have
// meant. For "plant.a.temp" and a database "plant.a", the name is longer than 7 characters, starts
// with the database's name and has a full stop at index 7, so "plant.a" is returned, although the
// split at the first full stop looks for "plant".
QString Databases::dottedDatabase(const QString &qualifiedName) const
{
    for (const QString &name : m_dotted) {
        // The size test comes first because at(name.size()) is out of range when the two names are
        // equally long.
        if (qualifiedName.size() > name.size() && qualifiedName.startsWith(name)
            && qualifiedName.at(name.size()) == u'.')
            return name;
    }
    return QString();
}

// ---------------------------------------------------------------- the checker

namespace {

// The findings of one file, each name looked up once per place.
class Collector
{
public:
    // Keeps references to the databases and to the findings list, so both must outlive the
    // collector. The names already reported are kept per collector, hence per file or screen.
    Collector(const Databases &databases, QList<Finding> &findings, const QString &fileName,
              const QString &screenName = QString())
        : m_databases(databases), m_findings(findings), m_fileName(fileName), m_screenName(screenName)
    {
    }

    // A qualified name "database.variable".
    void variable(const QString &place, const QString &qualifiedName)
    {
        // An empty name means nothing is bound at this place, which is not a finding.
        if (qualifiedName.isEmpty())
            return;
        QString database, data;
        managersupport::splitQualifiedName(qualifiedName, &database, &data);
        lookUp(place, qualifiedName, database, data);
    }

    // A variable named by its database and its own name apart.
    void variable(const QString &place, const QString &database, const QString &data)
    {
        // Only a wholly empty pair counts as unbound; with one half filled in, the pair is looked
        // up, and an empty database with the variable "x" is reported as ".x".
        if (database.isEmpty() && data.isEmpty())
            return;
        lookUp(place, database + QLatin1Char('.') + data, database, data);
    }

    void database(const QString &place, const QString &name)
    {
        // firstAt is called last because it records the name; names that are found never enter the
        // set.
        if (name.isEmpty() || m_databases.hasDatabase(name) || !firstAt(place, name))
            return;
        Finding finding = base(place, name);
        finding.kind = Finding::NoDatabase;
        finding.database = name;
        finding.systemDetail = m_databases.systemProblem(name);
        m_findings.append(finding);
    }

    void unreadable(const QString &detail)
    {
        // Place and name stay empty, since the finding concerns the whole file.
        Finding finding = base(QString(), QString());
        finding.kind = Finding::FileUnreadable;
        finding.detail = detail;
        m_findings.append(finding);
    }

    // Opens the project's file and hands it to `read`, which reads it with
    // the designer's reader and gives why it did not read whole (empty when
    // it did); a file that is not there holds no names.
    void readFile(const QString &projectDirectory, const std::function<QString(QIODevice *)> &read)
    {
        // Owns the open device, so it has to stay alive until the reader below has returned.
        const screencheck::ProjectFile file = screencheck::openProjectFile(projectDirectory, m_fileName);
        switch (file.status) {
        case screencheck::ProjectFile::Missing:
            // An optional file that the project does not have is no finding.
            return;
        case screencheck::ProjectFile::Refused:
            unreadable(tr("a package would not carry the file: %1").arg(file.reason));
            return;
        case screencheck::ProjectFile::NotAFile:
        case screencheck::ProjectFile::Unopened:
            unreadable(tr("the file cannot be read: %1").arg(file.reason));
            return;
        case screencheck::ProjectFile::Opened:
            break;
        }
        // The reader may already have added findings for the part it could read; the error then
        // follows them in the list.
        const QString error = read(file.file.get());
        if (!error.isEmpty())
            unreadable(tr("the file cannot be read: %1").arg(error));
    }

private:
    Finding base(const QString &place, const QString &name) const
    {
        Finding finding;
        finding.fileName = m_fileName;
        finding.screenName = m_screenName;
        finding.place = place;
        finding.name = name;
        return finding;
    }

    bool firstAt(const QString &place, const QString &name)
    {
        const qsizetype before = m_seen.size();
        // The null character between the parts keeps pairs apart that would otherwise join to the
        // same text, such as "ab" with "c" and "a" with "bc".
        m_seen.insert(place + QChar(0) + name);
        // Inserting a value already in the set leaves its size unchanged, so growth means the pair
        // is new.
        return m_seen.size() != before;
    }

    void lookUp(const QString &place, const QString &name, const QString &database, const QString &data)
    {
        // A name used twice in one script is reported once, while the same name at another place
        // gets a finding of its own.
        if (m_databases.hasVariable(database, data) || !firstAt(place, name))
            return;
        Finding finding = base(place, name);
        // For a missing "plant.temp" this gives NoVariable if there is a database "plant", and
        // NoDatabase if there is none.
        finding.kind = m_databases.hasDatabase(database) ? Finding::NoVariable : Finding::NoDatabase;
        finding.database = database;
        finding.variable = data;
        finding.systemDetail = m_databases.systemProblem(database);
        // Takes the whole name and not the split database, because the split has already cut a
        // dotted name short.
        finding.dottedDatabase = m_databases.dottedDatabase(name);
        m_findings.append(finding);
    }

    const Databases &m_databases;
    QList<Finding> &m_findings;
    QString m_fileName;
    QString m_screenName;
    QSet<QString> m_seen;
};

// ---- screens

// Every "$" reference a binding makes, from all the texts it keeps, and
// the names its expressions (the texts but the script) write without "$".
QStringList bindingReferences(const QHmiDynProperty &binding, const ReferenceNames &names)
{
    // Collects the texts that only some binding classes have; the expression and the script are
    // common to all bindings and are added below.
    QStringList expressions;
    if (const auto *text = qobject_cast<const QHmiDynTextProperty *>(&binding))
        expressions << text->source;
    if (const auto *colour = qobject_cast<const QHmiDynColorProperty *>(&binding))
        expressions << colour->source;
    if (const auto *analog = qobject_cast<const QHmiDynAnalogColorProperty *>(&binding)) {
        for (const QHmiDynAnalogColorProperty::ColorEntry &entry : analog->colorList)
            expressions << entry.limit;
    }
    // The script is searched for "$" references only, whereas expressions are also searched for
    // bare names. Repeated names stay in the list, as the Collector drops repeats at the same
    // place.
    QStringList references = scriptReferences(binding.expression, names) + bareReferences(binding.expression, names)
        + scriptReferences(binding.code, names);
    for (const QString &text : std::as_const(expressions))
        references += scriptReferences(text, names) + bareReferences(text, names);
    return references;
}

// The names of one screen document.
void checkScreenDocument(const DomUI &document, const Databases &databases,
                         const BindingChecker::VariableKeys &variableKeys, Collector &collector)
{
    const ReferenceNames &names = databases.referenceNames();
    // Children first, in file order (reading keeps them in reverse).
    const std::function<void(const DomWidget &)> check = [&](const DomWidget &node) {
        // The lists are held in named locals so that the iterators and loops below work on one and
        // the same list.
        const QList<DomWidget *> children = node.elementWidget();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            check(**it);
        const QString widget = tr("widget \"%1\" (class %2)").arg(node.attributeName(), node.attributeClass());
        // Null when the class has no known variable keys. Plain property values are then skipped,
        // but dynamic properties and events are still checked.
        const QSet<QString> *keys = variableKeys(node.attributeClass());
        const QList<DomProperty *> properties = node.elementProperty();
        for (const DomProperty *slot : properties) {
            const DomHmiProperty *element =
                slot->kind() == DomProperty::HmiProperty ? slot->elementHmiProperty() : nullptr;
            if (!element)
                continue;
            // The set holds keys in the form that hmiKey gives, so the element's name has to be
            // converted before the lookup.
            if (keys && keys->contains(QHmiWidget::hmiKey(element->name())))
                collector.variable(tr("%1, property \"%2\"").arg(widget, element->name()), element->value());
            // Independent of the test above: one property can add both its plain value and the
            // names in its binding.
            if (const QHmiDynProperty *binding = element->dynProperty()) {
                const QString place = tr("%1, dynamic property of \"%2\"").arg(widget, element->name());
                for (const QString &name : bindingReferences(*binding, names))
                    collector.variable(place, name);
            }
        }
        const QList<DomHmiEvent *> events = node.elementHmiEvent();
        for (const DomHmiEvent *event : events) {
            const QString place = tr("%1, event \"%2\"").arg(widget, event->name());
            for (const QString &name : scriptReferences(event->script(), names))
                collector.variable(place, name);
        }
    };
    // A document without a top widget simply gives no findings.
    if (const DomWidget *top = document.elementWidget())
        check(*top);
}

// ---- the other files of the project

QString checkDevices(QIODevice *device, Collector &collector)
{
    DeviceSerialize root;
    // The result is used only at the end, so links read before an error are still checked.
    const bool read = root.load(device);
    const QString statusVariable = tr("status variable");
    const QString controlVariable = tr("control variable");
    for (const DeviceLink *link : root.links()) {
        const QString linkPlace = tr("link \"%1\"").arg(link->name());
        const LinkSettings *settings = link->settings();
        // A link may have no settings; its devices are checked all the same.
        if (settings) {
            collector.variable(tr("%1, %2").arg(linkPlace, statusVariable), settings->statusVar);
            collector.variable(tr("%1, %2").arg(linkPlace, controlVariable), settings->controlVar);
        }
        for (const DeviceObject *object : link->devices()) {
            // A disabled device is skipped together with its data rows.
            if (!object->enable)
                continue;
            const QString devicePlace = tr("%1, device \"%2\"").arg(linkPlace, object->name);
            collector.variable(tr("%1, %2").arg(devicePlace, statusVariable), object->statusVar);
            collector.variable(tr("%1, %2").arg(devicePlace, controlVariable), object->controlVar);
            int row = 0;
            for (const DeviceData *data : managersupport::childrenOfClass<DeviceData>(object)) {
                // Counted before the enable test, so the number is the row's position among all
                // rows: with row 1 disabled, the next one is still reported as row 2.
                ++row;
                if (!data->enable)
                    continue;
                const QString dataPlace = tr("%1, data row %2 (%3%4)")
                                              .arg(devicePlace, QString::number(row), data->type, data->address);
                collector.variable(dataPlace, data->dataName);
                collector.variable(tr("%1, %2").arg(dataPlace, statusVariable), data->statusVar);
            }
        }
    }
    return read ? QString() : root.errorText();
}

QString checkAlarms(QIODevice *device, Collector &collector)
{
    AlarmSettings settings;
    QObject container;
    // The groups are kept under container, which must live until the walk is over; reading goes on
    // to the walk even when it carries an error text.
    const AlarmFileReading reading = readAlarmFile(device, &settings, &container);
    for (const AlarmGroup *group : alarmGroups(&container)) {
        const QString groupPlace = tr("alarm group \"%1\"").arg(group->name());
        int index = 0;
        for (const AlarmMessage *alarm : alarmMessages(group)) {
            // Alarm numbers start at 1 in each group, as the index is raised before it is used.
            const QString place = tr("%1, alarm %2").arg(groupPlace, QString::number(++index));
            collector.variable(tr("%1, data").arg(place), alarm->dbName, alarm->dataName);
            collector.variable(tr("%1, status variable").arg(place), alarm->statusVar);
            // Shared by both alarm kinds, so that their enable variables are described alike.
            const auto enable = [&](const QString &element, const QString &name) {
                collector.variable(tr("%1, \"%2\" enable variable").arg(place, element), name);
            };
            if (const auto *digital = qobject_cast<const SwitchAlarmMessage *>(alarm)) {
                enable(QStringLiteral("Open"), digital->onEnableVar);
                enable(QStringLiteral("Close"), digital->offEnableVar);
            } else if (const auto *analog = qobject_cast<const AnalogAlarmMessage *>(alarm)) {
                // Each part has an enable variable and a limit variable; unused ones are empty and
                // are ignored by the collector.
                for (int p = 0; p < AnalogAlarmMessage::PartCount; ++p) {
                    const QString element = AnalogAlarmMessage::partElementName(p);
                    enable(element, analog->enableVar[p]);
                    collector.variable(tr("%1, \"%2\" limit variable").arg(place, element), analog->limitVar[p]);
                }
            }
        }
    }
    return reading.errorText;
}

QString checkHistory(const QString &projectDirectory, QIODevice *device, Collector &collector)
{
    UserHistoryRecord records(projectDirectory);
    // Records read before an error are still walked, and the error is returned afterwards.
    const bool read = records.read(device);
    for (const HistoryRecord *record : records.records()) {
        const QString recordPlace = tr("history record \"%1\"").arg(record->name);
        int index = 0;
        for (const HistoryData *data : record->entries()) {
            const QString entry = tr("%1, data %2").arg(recordPlace, QString::number(++index));
            collector.variable(entry, data->dbname, data->dataname);
            // The trigger variable is looked up only for entries of this type; the query variable
            // below is looked up for all types.
            if (data->type == QLatin1String("vartrigger"))
                collector.variable(tr("%1, trigger variable").arg(entry), data->trigvarname);
            collector.variable(tr("%1, query variable").arg(entry), data->queryvarname);
        }
    }
    return read ? QString() : records.errorString();
}

QString checkDataLogs(QIODevice *device, const QString &fileName, Collector &collector)
{
    QObject holder;
    // The logs are attached to holder, so it has to outlive the loop over them.
    const QString error = datalog::readFile(device, fileName, &holder);
    for (const RealTimeDataLog *log : datalog::logs(&holder)) {
        const QString place = tr("data log \"%1\"").arg(log->name);
        collector.variable(tr("%1, period variable").arg(place), log->period_var);
        collector.variable(tr("%1, control variable").arg(place), log->control_var);
        // Such a log names a whole database and not single variables, so the database alone is
        // looked up and its data entries are passed over.
        if (datalog::kindOf(log) == RecordTreeItem::DatabaseLog) {
            collector.database(tr("%1, database").arg(place), log->dbname);
            continue;
        }
        int index = 0;
        for (const RealTimeLogData *data : datalog::logData(log))
            collector.variable(tr("%1, data %2").arg(place, QString::number(++index)), data->dbname, data->dataname);
    }
    return error;
}

} // namespace

// m_classes takes its pointer from m_ownClasses. Members are initialised in the order of their
// declaration, so m_ownClasses has to be declared first in the class.
BindingChecker::BindingChecker(screencheck::ScreenChecker::WidgetMaker maker)
    : m_ownClasses(std::make_unique<screencheck::ScreenChecker>(std::move(maker))), m_classes(m_ownClasses.get())
{
}

// Borrows the caller's checker, which must outlive this object; m_ownClasses stays empty.
BindingChecker::BindingChecker(screencheck::ScreenChecker *classes) : m_classes(classes)
{
}

BindingChecker::~BindingChecker() = default;

QList<Finding> BindingChecker::databaseFindings(const QString &error)
{
    QList<Finding> findings;
    // The Collector needs a reference to some databases, but unreadable() never looks anything up,
    // so an unread object will do.
    const Databases none;
    Collector(none, findings, QStringLiteral("rtdb.xml")).unreadable(error);
    return findings;
}

QList<Finding> BindingChecker::checkScreens(const screencheck::ProjectScreens &screens, const Databases &databases,
                                            const std::atomic<bool> *cancelled,
                                            const QHash<qsizetype, QList<Finding>> &found)
{
    return screencheck::findingsPerScreen<Finding>(
        screens,
        [&](const screencheck::ListedFile &file, const screencheck::ProjectScreen &screen) {
            // Earlier results are keyed by the file's index in screens.files, worked out from its
            // address: the element at data() + 3 has key 3. This holds only while file refers to
            // the element itself and not to a copy.
            const auto checked = found.constFind(qsizetype(&file - screens.files.data()));
            if (checked != found.cend())
                return checked.value();
            // A file without a document adds nothing here.
            return file.document ? checkDocument(*file.document, screen.fileName, screen.name, databases)
                                 : QList<Finding>();
        },
        cancelled);
}

QList<Finding> BindingChecker::checkDocument(const DomUI &document, const QString &fileName,
                                             const QString &screenName, const Databases &databases)
{
    QList<Finding> findings;
    Collector collector(databases, findings, fileName, screenName);
    // The lambda captures this but is used only during the call, so it cannot outlast the checker.
    checkScreenDocument(
        document, databases, [this](const QString &className) { return m_classes->variableKeys(className); },
        collector);
    return findings;
}

QList<Finding> BindingChecker::checkDocument(const DomUI &document, const Databases &databases,
                                             const VariableKeys &variableKeys)
{
    QList<Finding> findings;
    // No file or screen name is known here, so the findings carry empty ones and the caller
    // supplies the class keys directly.
    Collector collector(databases, findings, QString());
    checkScreenDocument(document, databases, variableKeys, collector);
    return findings;
}

QList<Finding> BindingChecker::checkFiles(const QString &projectDirectory, const Databases &databases,
                                          const std::atomic<bool> *cancelled)
{
    QList<Finding> findings;
    // The order of the entries is the order of the findings. history.xml needs a lambda because
    // its reader also takes the project directory.
    const struct {
        const char *file;
        std::function<QString(QIODevice *, Collector &)> check;
    } files[] = {
        { "device.xml", checkDevices },
        { "alarm.xml", checkAlarms },
        { "history.xml",
          [&](QIODevice *device, Collector &collector) { return checkHistory(projectDirectory, device, collector); } },
        { "datalog.xml",
          [](QIODevice *device, Collector &collector) {
              return checkDataLogs(device, QStringLiteral("datalog.xml"), collector);
          } },
    };
    for (const auto &file : files) {
        // Looked at between files; on cancellation the findings gathered so far are returned, with
        // nothing in the list to show that it is incomplete.
        if (cancelledNow(cancelled))
            break;
        // A new collector for each file, so findings carry the right file name and repeats are
        // dropped only within one file.
        Collector collector(databases, findings, QLatin1String(file.file));
        collector.readFile(projectDirectory, [&](QIODevice *device) { return file.check(device, collector); });
    }
    return findings;
}

QList<Finding> BindingChecker::checkProject(const QString &projectDirectory, const QString &systemFile)
{
    Databases databases;
    QString error;
    // Stops here, because with no index each name in the project would be reported as missing and
    // bury the real cause.
    if (!databases.read(projectDirectory, systemFile, &error))
        return databaseFindings(error);
    QList<Finding> findings = checkScreens(screencheck::readProjectScreens(projectDirectory), databases);
    findings += checkFiles(projectDirectory, databases);
    return findings;
}

} // namespace bindingcheck
