#include "bindingcheck.h"

#include "domhmiproperty.h"
#include "domui.h"
#include "installation.h"
#include "managersupport.h"
#include "projectxmlreader.h"
#include "qhmidynproperty.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"
#include "rtdbmodel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>

#include <functional>
#include <memory>

namespace bindingcheck {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BindingCheck", text);
}

QString attribute(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

bool isNamed(const QXmlStreamReader &reader, const char *name, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return reader.name().compare(QLatin1String(name), cs) == 0;
}

// The designer's reading of an "enable" attribute: on for an integer other
// than 0; an absent one is on.
bool enabled(const QXmlStreamReader &reader)
{
    if (!reader.attributes().hasAttribute(QLatin1String("enable")))
        return true;
    bool ok = false;
    const qlonglong value = attribute(reader, "enable").toLongLong(&ok);
    return ok && value != 0;
}

// What stands at a path: nothing, a plain file, or something else (a
// folder, or a pipe, whose reading would wait for a writer forever).
enum class Presence { Missing, File, NotAFile };

Presence presence(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Presence::Missing;
    return info.isFile() ? Presence::File : Presence::NotAFile;
}

QString notAFileText()
{
    return tr("the file cannot be read: it is not a plain file");
}

bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
        || u == u'.' || (u >= 0x4e00 && u <= 0x9fa5);
}

} // namespace

// ---------------------------------------------------------------- findings

QString Finding::describe() const
{
    const QString file = screenName.isEmpty() ? fileName : tr("%1 (screen \"%2\")").arg(fileName, screenName);
    QString line;
    switch (kind) {
    case FileUnreadable:
        return tr("%1: %2").arg(file, detail);
    case NoDatabase:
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
    return systemDetail.isEmpty() ? line : tr("%1; %2").arg(line, systemDetail);
}

// ---------------------------------------------------------------- the databases

bool Databases::read(const QString &projectDirectory, const QString &systemFile, QString *errorMessage)
{
    m_databases.clear();
    m_projectDatabases.clear();
    m_systemProblem.clear();
    UserDatabase project(projectDirectory);
    const Presence projectFile = presence(QDir(projectDirectory).filePath(QStringLiteral("rtdb.xml")));
    if (projectFile == Presence::NotAFile || (projectFile == Presence::File && !project.load())) {
        if (errorMessage)
            *errorMessage = projectFile == Presence::NotAFile ? notAFileText() : project.errorString();
        return false;
    }
    add(&project, true);

    QObject system;
    QString reason;
    switch (presence(systemFile)) {
    case Presence::Missing:
        reason = tr("there is no such file");
        break;
    case Presence::NotAFile:
        reason = tr("it is not a plain file");
        break;
    case Presence::File:
        loadRtdbFile(&system, systemFile, &reason);
        break;
    }
    if (!reason.isEmpty())
        m_systemProblem = tr("the system's databases could not be read from \"%1\": %2").arg(systemFile, reason);
    add(&system, false);
    deleteRtdbChildren(&system);
    return true;
}

void Databases::add(const QObject *root, bool project)
{
    for (QObject *child : root->children()) {
        const auto *database = qobject_cast<const RtdbDatabase *>(child);
        if (!database || m_databases.contains(database->name()))
            continue;
        if (project)
            m_projectDatabases.insert(database->name());
        QSet<QString> &variables = m_databases[database->name()];
        rtdbWalkBelow(database, [&](const QObject *object, const QObject *) {
            if (qobject_cast<const RtdbGroup *>(object))
                return RtdbWalk::Descend;
            if (const auto *data = qobject_cast<const RtdbData *>(object))
                variables.insert(data->name());
            return RtdbWalk::Skip;
        });
    }
}

bool Databases::hasDatabase(const QString &name) const
{
    return m_databases.contains(name);
}

bool Databases::hasVariable(const QString &database, const QString &variable) const
{
    const auto found = m_databases.constFind(database);
    return found != m_databases.cend() && found->contains(variable);
}

QString Databases::systemProblem(const QString &database) const
{
    return m_projectDatabases.contains(database) ? QString() : m_systemProblem;
}

QString systemDatabaseFile()
{
    return QDir(transfer::installationDirectory()).filePath(QStringLiteral("conffile/rtdb.xml"));
}

// ---------------------------------------------------------------- scripts

QStringList scriptReferences(const QString &text)
{
    QStringList references;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == u'/' && next == u'/') {
            i = text.indexOf(u'\n', i + 2);
            if (i < 0)
                break;
        } else if (c == u'/' && next == u'*') {
            i = text.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            i += 2;
        } else if (c == u'"' || c == u'\'') {
            // A literal ends at its closing quote, or at the end of its line.
            for (++i; i < n && text.at(i) != c && text.at(i) != u'\n'; ++i) {
                if (text.at(i) == u'\\')
                    ++i;
            }
            ++i;
        } else if (c == u'$') {
            qsizetype end = i + 1;
            while (end < n && isNameCharacter(text.at(end)))
                ++end;
            if (end > i + 1)
                references.append(text.mid(i + 1, end - i - 1));
            i = end;
        } else {
            ++i;
        }
    }
    return references;
}

// ---------------------------------------------------------------- the checker

namespace {

// The findings of one file, each name looked up once per place.
class Collector
{
public:
    Collector(const Databases &databases, QList<Finding> &findings, const QString &fileName,
              const QString &screenName = QString())
        : m_databases(databases), m_findings(findings), m_fileName(fileName), m_screenName(screenName)
    {
    }

    // A qualified name "database.variable".
    void variable(const QString &place, const QString &qualifiedName)
    {
        if (qualifiedName.isEmpty())
            return;
        QString database, data;
        managersupport::splitQualifiedName(qualifiedName, &database, &data);
        lookUp(place, qualifiedName, database, data);
    }

    // A variable named by its database and its own name apart.
    void variable(const QString &place, const QString &database, const QString &data)
    {
        if (database.isEmpty() && data.isEmpty())
            return;
        lookUp(place, database + QLatin1Char('.') + data, database, data);
    }

    void database(const QString &place, const QString &name)
    {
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
        Finding finding = base(QString(), QString());
        finding.kind = Finding::FileUnreadable;
        finding.detail = detail;
        m_findings.append(finding);
    }

    // Reads the project's file with the root element `root`; the reason of a
    // failure becomes a finding. A missing file holds nothing.
    void readFile(const QString &projectDirectory, const char *root,
                  const std::function<void(QXmlStreamReader &)> &readRoot)
    {
        const QString path = QDir(projectDirectory).filePath(m_fileName);
        const Presence file = presence(path);
        if (file == Presence::Missing)
            return;
        if (file == Presence::NotAFile) {
            unreadable(notAFileText());
            return;
        }
        const QString wrongRoot = tr("the root element is not <%1>").arg(QLatin1String(root));
        const projectxml::ReadResult result = projectxml::readXmlFile(path, QLatin1String(root), wrongRoot, readRoot);
        if (result.status != projectxml::ReadStatus::Read)
            unreadable(tr("the file cannot be read: %1").arg(result.errorText));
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
        m_seen.insert(place + QChar(0) + name);
        return m_seen.size() != before;
    }

    void lookUp(const QString &place, const QString &name, const QString &database, const QString &data)
    {
        if (m_databases.hasVariable(database, data) || !firstAt(place, name))
            return;
        Finding finding = base(place, name);
        finding.kind = m_databases.hasDatabase(database) ? Finding::NoVariable : Finding::NoDatabase;
        finding.database = database;
        finding.variable = data;
        finding.systemDetail = m_databases.systemProblem(database);
        m_findings.append(finding);
    }

    const Databases &m_databases;
    QList<Finding> &m_findings;
    QString m_fileName;
    QString m_screenName;
    QSet<QString> m_seen;
};

// ---- screens

// Every "$" reference a binding makes, from all the texts it keeps.
QStringList bindingReferences(const QHmiDynProperty &binding)
{
    QStringList texts { binding.expression, binding.code };
    if (const auto *text = qobject_cast<const QHmiDynTextProperty *>(&binding))
        texts << text->source;
    if (const auto *colour = qobject_cast<const QHmiDynColorProperty *>(&binding))
        texts << colour->source;
    if (const auto *analog = qobject_cast<const QHmiDynAnalogColorProperty *>(&binding)) {
        for (const QHmiDynAnalogColorProperty::ColorEntry &entry : analog->colorList)
            texts << entry.limit;
    }
    QStringList references;
    for (const QString &text : std::as_const(texts))
        references += scriptReferences(text);
    return references;
}

// ---- the other files of the project

void readDevices(QXmlStreamReader &reader, Collector &collector)
{
    const QString statusVariable = tr("status variable");
    const QString controlVariable = tr("control variable");
    while (reader.readNextStartElement()) {
        if (!isNamed(reader, "link")) {
            reader.skipCurrentElement();
            continue;
        }
        const QString link = tr("link \"%1\"").arg(attribute(reader, "name"));
        collector.variable(tr("%1, %2").arg(link, statusVariable), attribute(reader, "status_var"));
        collector.variable(tr("%1, %2").arg(link, controlVariable), attribute(reader, "control_var"));
        while (reader.readNextStartElement()) {
            if (!isNamed(reader, "device", Qt::CaseInsensitive) || !enabled(reader)) {
                reader.skipCurrentElement();
                continue;
            }
            const QString device = tr("%1, device \"%2\"").arg(link, attribute(reader, "name"));
            collector.variable(tr("%1, %2").arg(device, statusVariable), attribute(reader, "status_var"));
            collector.variable(tr("%1, %2").arg(device, controlVariable), attribute(reader, "control_var"));
            int row = 0;
            while (reader.readNextStartElement()) {
                if (!isNamed(reader, "data", Qt::CaseInsensitive)) {
                    reader.skipCurrentElement();
                    continue;
                }
                ++row;
                if (enabled(reader)) {
                    const QString data = tr("%1, data row %2 (%3%4)")
                                             .arg(device, QString::number(row), attribute(reader, "type"),
                                                  attribute(reader, "address"));
                    collector.variable(data, attribute(reader, "dataname"));
                    collector.variable(tr("%1, %2").arg(data, statusVariable), attribute(reader, "status_var"));
                }
                reader.skipCurrentElement();
            }
        }
    }
}

void readAlarms(QXmlStreamReader &reader, Collector &collector)
{
    static const char *const analogParts[] = { "High", "HighHigh", "Low", "LowLow" };
    struct Named {
        QString place;
        QString name;
    };
    while (reader.readNextStartElement()) {
        if (!isNamed(reader, "alarmgroup")) {
            reader.skipCurrentElement();
            continue;
        }
        const QString group = tr("alarm group \"%1\"").arg(attribute(reader, "name"));
        int index = 0;
        while (reader.readNextStartElement()) {
            if (!isNamed(reader, "data")) {
                reader.skipCurrentElement();
                continue;
            }
            const QString alarm = tr("%1, alarm %2").arg(group, QString::number(++index));
            const QString database = attribute(reader, "dbname");
            const QString data = attribute(reader, "dataname");
            const QString status = attribute(reader, "status_var");
            // The designer takes the alarm as the kind of its last part and
            // drops what the parts of the other kind name.
            QList<Named> switchParts, analogNames;
            const QList<Named> *kind = nullptr;
            while (reader.readNextStartElement()) {
                const QString element = reader.name().toString();
                if (element == QLatin1String("Open") || element == QLatin1String("Close")) {
                    switchParts.append({ tr("%1, \"%2\" enable variable").arg(alarm, element),
                                         attribute(reader, "enable_var") });
                    kind = &switchParts;
                } else {
                    for (const char *part : analogParts) {
                        if (element != QLatin1String(part))
                            continue;
                        analogNames.append({ tr("%1, \"%2\" enable variable").arg(alarm, element),
                                             attribute(reader, "enable_var") });
                        analogNames.append({ tr("%1, \"%2\" limit variable").arg(alarm, element),
                                             attribute(reader, "value_var") });
                        kind = &analogNames;
                    }
                }
                reader.skipCurrentElement();
            }
            if (!kind)
                continue;
            collector.variable(tr("%1, data").arg(alarm), database, data);
            collector.variable(tr("%1, status variable").arg(alarm), status);
            for (const Named &named : *kind)
                collector.variable(named.place, named.name);
        }
    }
}

void readHistory(QXmlStreamReader &reader, Collector &collector)
{
    while (reader.readNextStartElement()) {
        if (!isNamed(reader, "historydb")) {
            reader.skipCurrentElement();
            continue;
        }
        const QString record = tr("history record \"%1\"").arg(attribute(reader, "name"));
        int index = 0;
        const auto readData = [&] {
            const QString entry = tr("%1, data %2").arg(record, QString::number(++index));
            collector.variable(entry, attribute(reader, "dbname"), attribute(reader, "dataname"));
            if (attribute(reader, "type") == QLatin1String("vartrigger"))
                collector.variable(tr("%1, trigger variable").arg(entry), attribute(reader, "trigvarname"));
            collector.variable(tr("%1, query variable").arg(entry), attribute(reader, "queryvarname"));
            reader.skipCurrentElement();
        };
        while (reader.readNextStartElement()) {
            if (isNamed(reader, "logdata", Qt::CaseInsensitive)) {
                while (reader.readNextStartElement()) {
                    if (isNamed(reader, "data", Qt::CaseInsensitive))
                        readData();
                    else
                        reader.skipCurrentElement();
                }
            } else if (isNamed(reader, "data", Qt::CaseInsensitive)) {
                readData();
            } else {
                reader.skipCurrentElement();
            }
        }
    }
}

void readDataLogs(QXmlStreamReader &reader, Collector &collector)
{
    while (reader.readNextStartElement()) {
        const QString source = attribute(reader, "source");
        const bool wholeDatabase = source == QLatin1String("rtdb");
        if (!isNamed(reader, "log") || (!wholeDatabase && source != QLatin1String("rtdb_data"))) {
            reader.skipCurrentElement();
            continue;
        }
        const QString log = tr("data log \"%1\"").arg(attribute(reader, "name"));
        collector.variable(tr("%1, period variable").arg(log), attribute(reader, "period_var"));
        collector.variable(tr("%1, control variable").arg(log), attribute(reader, "control_var"));
        if (wholeDatabase)
            collector.database(tr("%1, database").arg(log), attribute(reader, "dbname"));
        int index = 0;
        while (reader.readNextStartElement()) {
            if (!wholeDatabase && isNamed(reader, "data"))
                collector.variable(tr("%1, data %2").arg(log, QString::number(++index)), attribute(reader, "dbname"),
                                   attribute(reader, "dataname"));
            reader.skipCurrentElement();
        }
    }
}

} // namespace

BindingChecker::BindingChecker(screencheck::ScreenChecker::WidgetMaker maker) : m_maker(std::move(maker))
{
}

const std::optional<QSet<QString>> &BindingChecker::variableKeys(const QString &className)
{
    auto known = m_classes.constFind(className);
    if (known != m_classes.cend())
        return known.value();
    std::optional<QSet<QString>> keys;
    const std::unique_ptr<QWidget> widget(m_maker ? m_maker(className) : nullptr);
    if (widget) {
        keys.emplace();
        const QList<QByteArray> names = widget->dynamicPropertyNames();
        for (const QByteArray &name : names) {
            const QVariant stored = widget->property(name.constData());
            if (stored.metaType() == QMetaType::fromType<QHmiProperty>()
                && stored.value<QHmiProperty>().kind == QHmiProperty::VariableKind)
                keys->insert(QString::fromLatin1(name));
        }
    }
    return m_classes.insert(className, keys).value();
}

void BindingChecker::checkScreens(const QString &projectDirectory, const Databases &databases,
                                  QList<Finding> &findings)
{
    QList<screencheck::ProjectScreen> screens;
    if (!screencheck::readScreenList(projectDirectory, &screens, nullptr))
        return;
    const QDir project(projectDirectory);
    const QString root = QDir::cleanPath(project.absolutePath()) + QLatin1Char('/');
    for (const screencheck::ProjectScreen &screen : std::as_const(screens)) {
        const QString path = QDir::cleanPath(project.absoluteFilePath(screen.fileName));
        const bool inProject = !screen.fileName.isEmpty() && path.startsWith(root);
        const std::unique_ptr<DomUI> document = inProject ? screencheck::readScreenDocument(path, nullptr) : nullptr;
        if (!document || !document->elementWidget())
            continue;
        Collector collector(databases, findings, screen.fileName, screen.name);
        // Children first, in file order (reading keeps them in reverse).
        const std::function<void(const DomWidget &)> check = [&](const DomWidget &node) {
            const QList<DomWidget *> children = node.elementWidget();
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                check(**it);
            const QString widget = tr("widget \"%1\" (class %2)").arg(node.attributeName(), node.attributeClass());
            const std::optional<QSet<QString>> &keys = variableKeys(node.attributeClass());
            const QList<DomProperty *> properties = node.elementProperty();
            for (const DomProperty *slot : properties) {
                const DomHmiProperty *element =
                    slot->kind() == DomProperty::HmiProperty ? slot->elementHmiProperty() : nullptr;
                if (!element)
                    continue;
                if (keys && keys->contains(QHmiWidget::hmiKey(element->name())))
                    collector.variable(tr("%1, property \"%2\"").arg(widget, element->name()), element->value());
                if (const QHmiDynProperty *binding = element->dynProperty()) {
                    const QString place = tr("%1, dynamic property of \"%2\"").arg(widget, element->name());
                    for (const QString &name : bindingReferences(*binding))
                        collector.variable(place, name);
                }
            }
            const QList<DomHmiEvent *> events = node.elementHmiEvent();
            for (const DomHmiEvent *event : events) {
                const QString place = tr("%1, event \"%2\"").arg(widget, event->name());
                for (const QString &name : scriptReferences(event->script()))
                    collector.variable(place, name);
            }
        };
        check(*document->elementWidget());
    }
}

QList<Finding> BindingChecker::checkProject(const QString &projectDirectory, const QString &systemFile)
{
    QList<Finding> findings;
    Databases databases;
    QString error;
    if (!databases.read(projectDirectory, systemFile, &error)) {
        Collector(databases, findings, QStringLiteral("rtdb.xml")).unreadable(error);
        return findings;
    }

    checkScreens(projectDirectory, databases, findings);
    const struct {
        const char *file;
        const char *root;
        void (*read)(QXmlStreamReader &, Collector &);
    } files[] = {
        { "device.xml", "devices", readDevices },
        { "alarm.xml", "alarm", readAlarms },
        { "history.xml", "zqhistory", readHistory },
        { "datalog.xml", "datalog", readDataLogs },
    };
    for (const auto &file : files) {
        Collector collector(databases, findings, QLatin1String(file.file));
        collector.readFile(projectDirectory, file.root,
                           [&](QXmlStreamReader &reader) { file.read(reader, collector); });
    }
    return findings;
}

} // namespace bindingcheck
