/*
 * Loads the screens a project lists and compares the properties stored in the screen files with
 * what a freshly made widget of the same class declares and writes. readScreenList and
 * ProjectFolder find and open the files, readScreenDocument parses them into DomUI trees, and
 * ScreenChecker walks the trees and returns a Finding for a mismatch, which conform can then
 * settle in the tree. What the checker learns is cached by class name. A frozen checker neither
 * makes widgets nor asks the cached ones, so learnClass has to run for the classes before the
 * freeze.
 */
#include "screencheck.h"

#include "domhmiproperty.h"
#include "domui.h"
#include "pluginmanager.h"
#include "projectpath.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"
#include "qhmiwindow.h"
#include "widgetfactory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QFont>
#include <QtWidgets/QFrame>

#include <cerrno>
#include <cstring>
#include <cmath>

namespace screencheck {

namespace {

// Stands in for QObject::tr, which free functions lack, and gives all messages here the one
// translation context "ScreenCheck".
QString tr(const char *text)
{
    return QCoreApplication::translate("ScreenCheck", text);
}

// Looked up inside the project folder; also serves as the file name in the finding that reports an
// unreadable list.
const char screenListName[] = "hmiwindow.xml";

// The two failures are kept apart because conform treats them differently: an out-of-range value
// stays as stored, an unreadable one is replaced.
enum class Fit { Fits, Unreadable, OutOfRange };

// Whether the value text reads as the type word on the panel: a decimal
// number of the type's width for the number types, a font description for
// "font"; any text for the others.
Fit valueFit(const QString &type, const QString &value)
{
    QHmiNumberRange number;
    if (QHmiNumberRange::ofType(type, &number)) {
        if (number.integer) {
            bool ok = false;
            const qlonglong v = value.toLongLong(&ok);
            // toLongLong fails both for text and for overflow, so a second, unsigned attempt tells
            // them apart: "9223372036854775808" is one above the signed maximum and comes out as
            // OutOfRange, while "abc" fails both times and is Unreadable.
            if (!ok) {
                // A number too large for 64 bits still is one.
                (void)value.toULongLong(&ok);
                return ok ? Fit::OutOfRange : Fit::Unreadable;
            }
            // Both bounds belong to the range.
            return v < number.min || v > number.max ? Fit::OutOfRange : Fit::Fits;
        }
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            return Fit::Unreadable;
        if (!std::isfinite(v) || std::fabs(v) > number.realMax)
            return Fit::OutOfRange;
        return Fit::Fits;
    }
    if (type == QLatin1String("font")) {
        // The font object only serves as a parser; what it read is thrown away.
        QFont font;
        return font.fromString(value) ? Fit::Fits : Fit::Unreadable;
    }
    return Fit::Fits;
}

QString rangeText(const QString &type)
{
    // Gives the range for integer types only. The result is empty for real numbers and for types
    // that are no numbers, and describe() then picks the wording without a range.
    QHmiNumberRange number;
    if (!QHmiNumberRange::ofType(type, &number) || !number.integer)
        return QString();
    return tr("%1 to %2").arg(number.min).arg(number.max);
}

// A length that holds the text and its terminator.
bool lengthHolds(const QString &length, const QString &value)
{
    bool ok = false;
    const int n = length.toInt(&ok);
    // Counts UTF-8 bytes, not characters: "é" takes 2 bytes, so length "2" is too short and "3"
    // just holds it. A length that is no integer holds nothing. The sum is done in 64 bits so that
    // adding the terminator cannot overflow an int.
    return ok && qint64(n) >= qint64(value.toUtf8().size()) + 1;
}

// Builds a finding about a whole file. The widget and property fields and the node and element
// pointers stay unset, so describe() has to handle this kind before it touches them.
Finding unreadable(const QString &fileName, const QString &screenName, const QString &detail)
{
    Finding finding;
    finding.kind = Finding::ScreenUnreadable;
    finding.fileName = fileName;
    finding.screenName = screenName;
    finding.detail = detail;
    return finding;
}

} // namespace

// Folds both kinds of failure into false. A type word that is neither a number type nor "font"
// fits with any value.
bool fitsType(const QString &type, const QString &value)
{
    return valueFit(type, value) == Fit::Fits;
}

// ---------------------------------------------------------------- the project's screens

namespace {

// Why a file that is there cannot be read as a whole file: a folder, or a
// FIFO, socket or device, which an open would wait on or read without end.
// Empty for a regular file, also through links.
QString notARegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return QString();
    if (info.isDir())
        return tr("it is a folder, not a file");
    return tr("it is not a regular file (a FIFO, a socket or a device)");
}

} // namespace

// Returns true with no screens when the list file does not exist; a project without a list counts
// as an empty one. On any other failure the result is false and `screens` is empty, so a caller
// does not see half a list. `errorMessage` may be null and is left alone on success.
bool readScreenList(const QString &projectDirectory, QList<ProjectScreen> *screens, QString *errorMessage)
{
    screens->clear();
    const ProjectFile list = openProjectFile(projectDirectory, QLatin1String(screenListName));
    if (list.status == ProjectFile::Missing)
        return true;
    // Clears the list again because a parse error can come after some windows were already
    // appended.
    const auto fail = [&](const QString &reason) {
        if (errorMessage)
            *errorMessage = reason;
        screens->clear();
        return false;
    };
    if (list.status != ProjectFile::Opened)
        return fail(tr("The screen list cannot be read: %1").arg(list.reason));

    QXmlStreamReader reader(list.file.get());
    if (reader.readNextStartElement()) {
        // A wrong root element goes through the reader's own error state: the loop below then does
        // not start, and the common error exit reports it with line and column.
        if (reader.name() != QLatin1String("hmiwindow"))
            reader.raiseError(tr("Not a HMI window file"));
        while (!reader.hasError() && reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("window")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                screens->append({ attributes.value(QLatin1String("name")).toString(),
                                  attributes.value(QLatin1String("caption")).toString(),
                                  attributes.value(QLatin1String("filename")).toString() });
            }
            // Moves past the end tag of this element. Without it the next readNextStartElement
            // would meet that end tag, return false and end the loop after the first window.
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError()) {
        return fail(tr("The screen list cannot be read at line %1, column %2: %3")
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(reader.errorString()));
    }
    return true;
}

// Opens the path directly, without the project folder rules that ProjectFolder applies. Returns
// null on failure, with the reason in `errorMessage` if one is given. The document is parsed
// completely before the local QFile closes.
std::unique_ptr<DomUI> readScreenDocument(const QString &path, QString *errorMessage)
{
    const auto fail = [errorMessage](const QString &reason) {
        if (errorMessage)
            *errorMessage = reason;
        return nullptr;
    };
    if (const QString why = notARegularFile(path); !why.isEmpty())
        return fail(tr("the file cannot be read: %1").arg(why));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("the file cannot be read: %1").arg(file.errorString()));
    return readScreenDocument(&file, errorMessage);
}

// Returns null on any failure; whatever was parsed up to an error is dropped with the unique_ptr.
// The device has to be open for reading and stays with the caller.
std::unique_ptr<DomUI> readScreenDocument(QIODevice *device, QString *errorMessage)
{
    const auto fail = [errorMessage](const QString &reason) {
        if (errorMessage)
            *errorMessage = reason;
        return nullptr;
    };
    QXmlStreamReader reader(device);
    auto document = std::make_unique<DomUI>();
    bool rootFound = false;
    // atEnd() also turns true once an error is raised, whether here or inside DomUI::read, so no
    // separate error test is needed to leave the loop. Reading on after the root's end tag also
    // catches malformed content behind it.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // DomUI::read consumes everything up to the root's end tag, so a start element seen here
        // is either the root itself or does not belong in a screen file.
        if (!rootFound && reader.name().compare(QLatin1String("hmiwidget"), Qt::CaseInsensitive) == 0) {
            document->read(reader);
            rootFound = true;
        } else {
            reader.raiseError(tr("Unexpected element <%1>").arg(reader.name()));
        }
    }
    // Tested before `rootFound`, so that a malformed file is reported with its position and not as
    // a file without a screen.
    if (reader.hasError()) {
        return fail(tr("the file cannot be read at line %1, column %2: %3")
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(reader.errorString()));
    }
    if (!rootFound)
        return fail(tr("the file holds no screen (no <hmiwidget> element)"));
    return document;
}

// Finds the screen that lists a given file by comparing cleaned absolute paths. With the project
// in "/p", the entry "sub/../a.xml" becomes "/p/a.xml" and matches that path. Links are not
// resolved, so a file reached under another name does not match. The first matching entry wins;
// the result is empty when nothing matches or the list cannot be read.
QString screenNameOf(const QString &projectDirectory, const QString &path)
{
    if (projectDirectory.isEmpty() || path.isEmpty())
        return QString();
    QList<ProjectScreen> screens;
    if (!readScreenList(projectDirectory, &screens, nullptr))
        return QString();
    const QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QDir project(projectDirectory);
    for (const ProjectScreen &screen : std::as_const(screens)) {
        if (!screen.fileName.isEmpty() && QDir::cleanPath(project.absoluteFilePath(screen.fileName)) == wanted)
            return screen.name;
    }
    return QString();
}

ProjectFile::ProjectFile() = default;
ProjectFile::ProjectFile(ProjectFile &&other) noexcept = default;
ProjectFile &ProjectFile::operator=(ProjectFile &&other) noexcept = default;
ProjectFile::~ProjectFile() = default;

// Keeps the C project handle together with the outcome of opening it. The destructor of
// ProjectFolder hands `project` to pp_project_close even after a failed open, hence the braces
// that give it defined contents from the start.
struct ProjectFolder::Project
{
    pp_project_t project {};
    bool open = false;
    QString error;
};

// A failure does not surface here. The errno text is kept, and each later open() returns it with
// the status Unopened.
ProjectFolder::ProjectFolder(const QString &directory) : m_project(std::make_unique<Project>())
{
    m_project->open = pp_project_open(&m_project->project, QFile::encodeName(directory).constData()) == 1;
    if (!m_project->open)
        m_project->error = QString::fromLocal8Bit(std::strerror(errno));
}

ProjectFolder::~ProjectFolder()
{
    pp_project_close(&m_project->project);
}

// Opens a name within the project folder and maps the verdict of pp_open to a ProjectFile status.
// Only the status Opened comes with a usable `file`; for the others `reason` says why. The device
// and inode numbers identify what was really opened, whatever name led there.
ProjectFile ProjectFolder::open(const QString &name) const
{
    ProjectFile opened;
    if (!m_project->open) {
        opened.status = ProjectFile::Unopened;
        opened.reason = tr("the project folder cannot be opened: %1").arg(m_project->error);
        return opened;
    }
    // A list entry without a "filename" attribute arrives here as an empty name.
    if (name.isEmpty()) {
        opened.status = ProjectFile::Refused;
        opened.reason = tr("no file is named");
        return opened;
    }
    pp_result_t result;
    const pp_verdict_t verdict =
        pp_open(&m_project->project, QFile::encodeName(name).constData(), PP_WANT_FILE, 0, &result);
    // Filled in for all verdicts at once, then overwritten by the failures inside PP_INSIDE and
    // cleared on success.
    opened.reason = QString::fromLocal8Bit(pp_reason_string(result).c_str());
    switch (verdict) {
    case PP_INSIDE: {
        pp_identity_t identity;
        // Without an identity the file counts as not opened, since readProjectScreens relies on it
        // to recognise a file listed twice.
        if (!pp_identity(&result, &identity)) {
            opened.status = ProjectFile::Unopened;
            opened.reason = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        opened.device = quint64(identity.dev);
        opened.inode = quint64(identity.ino);
        opened.file = std::make_unique<QFile>();
        // Works on the descriptor that pp_open checked; opening the path a second time could reach
        // a different file. AutoCloseHandle makes the QFile close the descriptor.
        if (!opened.file->open(result.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            opened.status = ProjectFile::Unopened;
            opened.reason = opened.file->errorString();
            opened.file.reset();
            break;
        }
        // The QFile owns the descriptor from here on, so it is taken out of `result` before
        // pp_result_free sees it; otherwise two owners would hold the same descriptor. On the
        // failure path above it stays in `result`.
        result.fd = -1;
        opened.status = ProjectFile::Opened;
        opened.reached = QFile::decodeName(result.reached);
        opened.reason.clear();
        break;
    }
    // Has a status of its own because readScreenList accepts a missing list while it reports any
    // other failure.
    case PP_MISSING:
        opened.status = ProjectFile::Missing;
        break;
    // These verdicts share the status Refused, which readProjectScreens words as a file that a
    // package would not carry.
    case PP_DANGLING:
    case PP_OUTSIDE:
    case PP_NOT_PACKED:
    case PP_THROUGH_PROC:
    case PP_LINK_LOOP:
    case PP_LINKED_OUTPUT:
        opened.status = ProjectFile::Refused;
        break;
    case PP_FOLDER:
    case PP_NOT_REGULAR:
        opened.status = ProjectFile::NotAFile;
        break;
    case PP_NOT_FOLDER:
    case PP_SYSTEM_ERROR:
        opened.status = ProjectFile::Unopened;
        break;
    }
    // The cases leave the switch with break and not with return, so that this call is reached for
    // each verdict.
    pp_result_free(&result);
    return opened;
}

// Meant for a single file: the folder is opened and closed within this call. The returned file
// stays readable because it holds its own open QFile. For several names, one ProjectFolder saves
// reopening the folder.
ProjectFile openProjectFile(const QString &projectDirectory, const QString &name)
{
    return ProjectFolder(projectDirectory).open(name);
}

// Passes reads on to `source` until the flag is set. Neither pointer is owned and both have to
// outlive the device; `cancelled` may be null, which means no cancelling. The device opens itself
// because QIODevice refuses to read while closed.
CancellableDevice::CancellableDevice(QIODevice *source, const std::atomic<bool> *cancelled)
    : m_source(source), m_cancelled(cancelled)
{
    open(QIODevice::ReadOnly);
}

// Looks at the flag before each chunk, so a cancel takes effect at the next read and not in the
// middle of one. Relaxed order is enough, as no other data is read on the strength of the flag.
qint64 CancellableDevice::readData(char *data, qint64 maxSize)
{
    if (m_cancelled && m_cancelled->load(std::memory_order_relaxed)) {
        setErrorString(tr("the check was cancelled"));
        return -1;
    }
    const qint64 n = m_source->read(data, maxSize);
    if (n < 0)
        setErrorString(m_source->errorString());
    return n;
}

// Required by QIODevice, but the device is opened read-only, so writing fails.
qint64 CancellableDevice::writeData(const char *, qint64)
{
    return -1;
}

ProjectScreens::ProjectScreens() = default;
ProjectScreens::ProjectScreens(ProjectScreens &&other) noexcept = default;
ProjectScreens &ProjectScreens::operator=(ProjectScreens &&other) noexcept = default;
ProjectScreens::~ProjectScreens() = default;

// Reads each listed file once and links screens to files by index: `fileOf[i]` is the position in
// `files` of the file of screen i. If screens 0 and 2 lead to the same file and screen 1 to
// another, `files` has two entries and `fileOf` is 0, 1, 0. A file that fails still gets an entry,
// with its error and no document. Only an unreadable list makes the whole call fail.
ProjectScreens readProjectScreens(const QString &projectDirectory, const std::atomic<bool> *cancelled,
                                  const std::function<void(qsizetype, qsizetype)> &progress,
                                  const std::function<void(qsizetype, ListedFile &)> &onRead)
{
    ProjectScreens result;
    result.listRead = readScreenList(projectDirectory, &result.screens, &result.listError);
    if (!result.listRead)
        return result;

    // One entry per file, however many screens list it and whatever name
    // leads them there, hard links included: the identity of what the name
    // opened decides.
    const ProjectFolder project(projectDirectory);
    QHash<QString, qsizetype> byFile;
    const qsizetype total = result.screens.size();
    for (qsizetype i = 0; i < total; ++i) {
        const QString &name = result.screens.at(i).fileName;
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            break;
        ProjectFile opened = project.open(name);
        // An opened file is keyed by device and inode, such as "8:42"; one that could not be
        // opened has no identity and is keyed by its name. The leading line feed keeps a file that
        // is itself named "8:42" from matching such an identity.
        const QString key = opened.status == ProjectFile::Opened
                ? QStringLiteral("%1:%2").arg(opened.device).arg(opened.inode)
                : QStringLiteral("\n") + name;
        const auto known = byFile.constFind(key);
        // A file seen before is not parsed again; the handle just opened closes as `opened` goes
        // out of scope.
        if (known != byFile.cend()) {
            result.fileOf.append(known.value());
            continue;
        }
        // The size before emplace_back is the index of the entry about to be added.
        byFile.insert(key, qsizetype(result.files.size()));
        result.fileOf.append(qsizetype(result.files.size()));
        result.files.emplace_back();
        // This reference, which is also passed to `onRead`, holds only until the next
        // emplace_back; a callback must not keep it.
        ListedFile &file = result.files.back();
        file.status = opened.status;
        file.reached = opened.reached;
        switch (opened.status) {
        case ProjectFile::Refused:
            file.error = tr("a package would not carry the screen file: %1").arg(opened.reason);
            break;
        case ProjectFile::Missing:
            file.error = tr("the screen file is missing");
            break;
        case ProjectFile::NotAFile:
        case ProjectFile::Unopened:
            file.error = tr("the file cannot be read: %1").arg(opened.reason);
            break;
        case ProjectFile::Opened: {
            // What is read is what was opened, a cancel stopping it soon.
            CancellableDevice reading(opened.file.get(), cancelled);
            file.document = readScreenDocument(&reading, &file.error);
            break;
        }
        }
        if (onRead)
            onRead(qsizetype(result.files.size()) - 1, file);
        // Counts screens, not files, and reports only after a newly read file: if three screens
        // list a, a and b, the calls are (1, 3) and (3, 3).
        if (progress)
            progress(i + 1, total);
    }
    // Cancelled: the screens left have no file.
    if (result.fileOf.size() < result.screens.size()) {
        // Cuts the list to the screens handled so far, so that each remaining screen has its entry
        // in `fileOf`.
        result.screens.resize(result.fileOf.size());
    }
    return result;
}

// Gathers one sample element per class and property name, in the form learnClass takes. Results
// add up when the same map is passed for several documents, the first sample of a name being kept.
// The tree is walked with an explicit stack instead of recursion.
void collectClasses(const DomUI &document, ScreenClasses *classes)
{
    const DomWidget *top = document.elementWidget();
    if (!top)
        return;
    QList<const DomWidget *> nodes { top };
    while (!nodes.isEmpty()) {
        const DomWidget *node = nodes.takeLast();
        const QList<DomWidget *> children = node->elementWidget();
        for (const DomWidget *child : children)
            nodes.append(child);
        // The access by operator[] also enters a class whose widgets store no properties, so that
        // the class itself still gets learnt.
        QHash<QString, WrittenElement> &elements = (*classes)[node->attributeClass()];
        const QList<DomProperty *> properties = node->elementProperty();
        for (const DomProperty *slot : properties) {
            const DomHmiProperty *element =
                slot->kind() == DomProperty::HmiProperty ? slot->elementHmiProperty() : nullptr;
            if (element && !elements.contains(element->name()))
                elements.insert(element->name(),
                                { element->name(), element->type(), element->length(), element->value() });
        }
    }
}

// ---------------------------------------------------------------- what is written

QList<WrittenElement> writtenElements(QHmiWidget *widget)
{
    // Lets the widget's properties go through the same writer that produces screen files and reads
    // that XML back. Names, types, lengths and values thus come out as they would stand in a file,
    // with no second copy of the writing rules here.
    QList<WrittenElement> elements;
    if (!widget)
        return elements;
    QByteArray text;
    {
        QXmlStreamWriter writer(&text);
        // Gives the property elements a common root; the reader below would reject several
        // elements side by side at the top level.
        writer.writeStartElement(QStringLiteral("properties"));
        const QList<QByteArray> names = widget->dynamicPropertyNames();
        for (const QByteArray &name : names) {
            const QVariant stored = widget->property(name.constData());
            // Dynamic properties can hold other kinds of values as well; only those stored as
            // QHmiProperty become elements.
            if (stored.metaType() != QMetaType::fromType<QHmiProperty>())
                continue;
            DomHmiProperty(stored.value<QHmiProperty>()).writeProperty(writer, widget);
        }
        writer.writeEndElement();
    }
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("property"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        elements.append({ a.value(QLatin1String("name")).toString(), a.value(QLatin1String("type")).toString(),
                          a.value(QLatin1String("length")).toString(), a.value(QLatin1String("value")).toString() });
    }
    return elements;
}

// ---------------------------------------------------------------- findings

bool Finding::refusesPackage() const
{
    // Does not depend on the kind: a value out of range counts as much as an unknown class.
    return true;
}

QString Finding::screenText() const
{
    // The name is empty for the screen list itself and can be for a file checked on its own.
    if (screenName.isEmpty())
        return fileName;
    return tr("%1 (screen \"%2\")").arg(fileName, screenName);
}

// Builds one line of text for the user. `withScreen` puts the file and screen in front, except
// that an unreadable file is named in either case, since there is no widget to name instead.
QString Finding::describe(bool withScreen) const
{
    if (kind == ScreenUnreadable)
        return tr("%1: %2").arg(screenText(), detail);

    const QString widget = tr("widget \"%1\" (class %2)").arg(widgetName, className);
    QString text;
    if (kind == UnknownClass) {
        text = tr("%1: no loaded widget plug-in provides this class").arg(widget);
    } else {
        const QString property = tr("%1, property \"%2\"").arg(widget, propertyName);
        switch (kind) {
        case UnknownProperty:
            text = tr("%1: the class has no such property").arg(property);
            break;
        case TypeMissing:
            text = tr("%1: stored without a type word, the class declares \"%2\"").arg(property, declaredType);
            break;
        case TypeDiffers:
            text = tr("%1: stored as \"%2\", the class declares \"%3\"").arg(property, storedType, declaredType);
            break;
        case ValueUnreadable:
            // Filling all places in a single arg() call matters: a stored value that itself
            // contains "%3" is then not taken for a placeholder.
            text = tr("%1: the value \"%2\" does not read as \"%3\"").arg(property, value, declaredType);
            break;
        case ValueOutOfRange: {
            const QString range = rangeText(declaredType);
            text = range.isEmpty()
                ? tr("%1: the value %2 does not fit \"%3\"").arg(property, value, declaredType)
                : tr("%1: the value %2 does not fit \"%3\" (%4)").arg(property, value, declaredType, range);
            break;
        }
        case LengthUnfit:
            // Gives the size in UTF-8 bytes plus one, the same sum that lengthHolds compares with.
            text = tr("%1: the length \"%2\" does not hold its text (%3 bytes with the terminator)")
                       .arg(property, length)
                       .arg(value.toUtf8().size() + 1);
            break;
        default:
            break;
        }
    }
    return withScreen ? tr("%1: %2").arg(screenText(), text) : text;
}

// ---------------------------------------------------------------- the checker

struct ScreenChecker::Expected
{
    QString type;
    QString value; // what a fresh widget writes
    // Set for string properties that support dynamics; only for these is the stored length
    // compared with the text.
    bool reservesLength = false;
    // Names of the enum values in order. The number stored for a name is its position plus
    // `enumBase`: with base 1, the second name stands for 2.
    QStringList choices;
    int enumBase = 0;
};

// What the checker knows about one class. classInfo fills the tables from a fresh widget, and
// lookup consults them from the most exact to the least: written elements, untyped keys, declared
// keys, and last the answers of the probe.
struct ScreenChecker::ClassInfo
{
    // Elements as a fresh widget writes them, by element name.
    QHash<QString, Expected> written;
    // Properties declared with a type word, by key.
    QHash<QString, Expected> declared;
    // Keys of the properties declared without one.
    QSet<QString> untyped;
    // Keys of the variable properties.
    QSet<QString> variableKeys;
    // The fresh widget, afterwards asked whether it takes an element, and
    // what it answered, by element name (the answer depends on the name).
    std::unique_ptr<QWidget> probe;
    // Mutable because lookup is const yet remembers new answers. With `mayAsk` false lookup only
    // reads it.
    mutable QHash<QString, bool> taken;

    // Expect comes with an Expected to compare against, Allowed accepts the element without
    // further checks, and Unknown leads to an UnknownProperty finding.
    enum Answer { Expect, Allowed, Unknown };

    // `mayAsk`: whether the probe may be asked (on the GUI thread).
    Answer lookup(const QString &name, const QString &type, const QString &length, const QString &value,
                  const Expected **expected, bool mayAsk) const
    {
        // The exact element name goes first, since its entry holds what the widget really writes;
        // the tables below go by the coarser key. `*expected` points into the tables and is set
        // only when the answer is Expect.
        auto w = written.constFind(name);
        if (w != written.cend()) {
            *expected = &w.value();
            return Expect;
        }
        const QString key = QHmiWidget::hmiKey(name);
        if (untyped.contains(key))
            return Allowed;
        auto d = declared.constFind(key);
        if (d != declared.cend()) {
            *expected = &d.value();
            return Expect;
        }
        // An element that the widget reads but never writes (an older form
        // of one of its own).
        auto known = taken.constFind(name);
        // The probe is asked once per name, and later elements of that name get the same answer
        // whatever they hold. A plain QWidget or QFrame cannot be asked, so any property stored on
        // one comes out as Unknown. An Unknown given because asking was not allowed is not
        // remembered.
        if (known == taken.cend()) {
            auto *hmi = qobject_cast<QHmiWidget *>(probe.get());
            if (!mayAsk || !hmi)
                return Unknown;
            known = taken.insert(name, hmi->loadProperty(name, type, length, value));
        }
        return known.value() ? Allowed : Unknown;
    }

    Answer lookup(const DomHmiProperty &element, const Expected **expected, bool mayAsk) const
    {
        return lookup(element.name(), element.type(), element.length(), element.value(), expected, mayAsk);
    }
};

ScreenChecker::ScreenChecker(WidgetMaker maker) : m_maker(std::move(maker))
{
}

ScreenChecker::~ScreenChecker() = default;

// Returns a function that makes a widget for a class name, or null when no one provides the class;
// the caller owns the widget. The plug-in manager and the factory are held through QPointer, so
// the function can still be called after they are gone and then makes only the classes built in
// here.
ScreenChecker::WidgetMaker ScreenChecker::widgetMaker(QDesignerFormEditorInterface *core)
{
    const QPointer<QDesignerPluginManager> plugins(core ? core->pluginManager() : nullptr);
    const QPointer<QDesignerWidgetFactoryInterface> factory(core ? core->widgetFactory() : nullptr);
    return [plugins, factory](const QString &className) -> QWidget * {
        if (className == QLatin1String("window"))
            return new QHmiWindow(nullptr);
        if (className == QLatin1String("QWidget"))
            return new QWidget;
        if (className == QLatin1String("QFrame"))
            return new QFrame;
        // While a plug-in manager exists its registry decides alone: a class missing there yields
        // null and the factory is not tried.
        if (plugins) {
            const QDesignerPluginManager::CustomWidgetList widgets = plugins->registeredCustomWidgets();
            for (QDesignerCustomWidgetInterface *c : widgets) {
                if (c->name() == className)
                    return c->createWidget(nullptr);
            }
            return nullptr;
        }
        if (!factory || className.isEmpty())
            return nullptr;
        QWidget *w = factory->createWidget(className, nullptr);
        // The factory can answer with a placeholder for a class it does not have. Taking that for
        // the real class would hide the unknown class, so it is deleted and reported as null.
        if (w && !qdesigner_internal::WidgetFactory::placeholderClassName(w).isEmpty()) {
            delete w;
            return nullptr;
        }
        return w;
    };
}

// Looks the elements up only for the side effects: the class gets its ClassInfo, and the probe's
// answers land in `taken`. The results are ignored here. A frozen checker can afterwards find them
// without a widget.
void ScreenChecker::learnClass(const QString &className, const QHash<QString, WrittenElement> &elements)
{
    const ClassInfo *info = classInfo(className);
    if (!info)
        return;
    for (const WrittenElement &element : elements) {
        const Expected *expected = nullptr;
        info->lookup(element.name, element.type, element.length, element.value, &expected, !m_frozen);
    }
}

// Null for an unknown class. The set belongs to the cached ClassInfo, so the pointer is good only
// as long as the checker keeps that entry.
const QSet<QString> *ScreenChecker::variableKeys(const QString &className)
{
    const ClassInfo *info = classInfo(className);
    return info ? &info->variableKeys : nullptr;
}

// Returns the cached knowledge about a class, making one fresh widget on the first request. Null
// means that the class is unknown.
ScreenChecker::ClassInfo *ScreenChecker::classInfo(const QString &className)
{
    auto known = m_classes.constFind(className);
    if (known != m_classes.cend())
        return known.value().get();
    // A frozen checker makes no widget: a class not learnt is none it knows.
    if (m_frozen)
        return nullptr;

    QWidget *widget = m_maker ? m_maker(className) : nullptr;
    std::shared_ptr<ClassInfo> info;
    if (widget) {
        info = std::make_shared<ClassInfo>();
        // The ClassInfo takes the widget over and keeps it as the probe for later questions.
        info->probe.reset(widget);
        if (auto *hmi = qobject_cast<QHmiWidget *>(widget)) {
            const QList<QByteArray> names = hmi->dynamicPropertyNames();
            for (const QByteArray &name : names) {
                const QVariant stored = hmi->property(name.constData());
                if (stored.metaType() != QMetaType::fromType<QHmiProperty>())
                    continue;
                const QHmiProperty property = stored.value<QHmiProperty>();
                const QString key = QString::fromLatin1(name);
                if (property.kind == QHmiProperty::VariableKind)
                    info->variableKeys.insert(key);
                // A property without a type word offers nothing to compare, so only its key is
                // noted and lookup allows it.
                if (property.type.isEmpty()) {
                    info->untyped.insert(key);
                    continue;
                }
                Expected expected;
                expected.type = property.type;
                expected.value = DomHmiProperty(property).value();
                expected.reservesLength = property.supportsDynamic && property.value.typeId() == QMetaType::QString;
                if (property.kind == QHmiProperty::EnumKind) {
                    expected.choices = property.enumNames;
                    expected.enumBase = property.enumBase;
                }
                info->declared.insert(key, expected);
            }
            // Done here, before the probe is asked to load anything, so that the recorded values
            // are those of an untouched widget.
            const QList<WrittenElement> elements = writtenElements(hmi);
            for (const WrittenElement &element : elements) {
                // Starts from the declared entry to keep its length rule and enum choices, which
                // the written XML does not carry, then takes type and value from the element.
                // Without a declared entry the defaults apply: no length check and no choices.
                Expected expected = info->declared.value(QHmiWidget::hmiKey(element.name));
                expected.type = element.type;
                expected.value = element.value;
                info->written.insert(element.name, expected);
            }
        }
    }
    // Failures are stored too, as a null pointer, so the maker is asked only once per class.
    m_classes.insert(className, info);
    return info.get();
}

// Adds the findings of a node and the widgets below it, with at most one finding per property. A
// cancel ends the walk early and leaves the findings made so far in the list.
void ScreenChecker::checkNode(const DomWidget &node, const QString &fileName, const QString &screenName,
                              QList<Finding> &findings)
{
    if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
        return;
    // Read in reverse file order; reported in file order, children first.
    const QList<DomWidget *> children = node.elementWidget();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        checkNode(**it, fileName, screenName, findings);

    Finding base;
    base.fileName = fileName;
    base.screenName = screenName;
    base.widgetName = node.attributeName();
    base.className = node.attributeClass();
    // Points into the document, like `element` below, and is good only while the document lives.
    base.node = &node;

    const ClassInfo *info = classInfo(base.className);
    // One finding stands for the whole widget; without a ClassInfo its properties cannot be
    // judged. The children were already checked above.
    if (!info) {
        base.kind = Finding::UnknownClass;
        findings.append(base);
        return;
    }

    const QList<DomProperty *> properties = node.elementProperty();
    for (const DomProperty *slot : properties) {
        // The pointer needs its own test: a slot keeps the kind HmiProperty after its element was
        // handed out by takeElementHmiProperty.
        DomHmiProperty *element = slot->kind() == DomProperty::HmiProperty ? slot->elementHmiProperty() : nullptr;
        if (!element)
            continue;
        Finding finding = base;
        finding.propertyName = element->name();
        finding.storedType = element->type();
        finding.value = element->value();
        finding.length = element->length();
        finding.element = element;

        const Expected *expected = nullptr;
        const ClassInfo::Answer answer = info->lookup(*element, &expected, !m_frozen);
        if (answer == ClassInfo::Allowed)
            continue;
        if (answer == ClassInfo::Unknown) {
            finding.kind = Finding::UnknownProperty;
            findings.append(finding);
            continue;
        }

        finding.declaredType = expected->type;
        // The tests run from the type word to the value to the length, and the first that fails
        // decides the kind. The value is judged only once the type words agree, and an empty
        // length passes.
        if (finding.storedType.isEmpty()) {
            finding.kind = Finding::TypeMissing;
        } else if (finding.storedType != expected->type) {
            finding.kind = Finding::TypeDiffers;
        } else {
            const Fit fit = valueFit(expected->type, finding.value);
            if (fit == Fit::Unreadable)
                finding.kind = Finding::ValueUnreadable;
            else if (fit == Fit::OutOfRange)
                finding.kind = Finding::ValueOutOfRange;
            else if (expected->reservesLength && !finding.length.isEmpty()
                     && !lengthHolds(finding.length, finding.value))
                finding.kind = Finding::LengthUnfit;
            else
                continue;
        }
        findings.append(finding);
    }
}

// The findings point into `document`. The caller has to keep it alive for as long as it uses
// `node` or `element`, or passes the findings to conform.
QList<Finding> ScreenChecker::checkDocument(const DomUI &document, const QString &fileName,
                                            const QString &screenName)
{
    QList<Finding> findings;
    if (const DomWidget *top = document.elementWidget())
        checkNode(*top, fileName, screenName, findings);
    return findings;
}

// Checks a file by path. As the returned findings have no element, conform leaves them as NotRead.
QList<Finding> ScreenChecker::checkFile(const QString &path, const QString &fileName, const QString &screenName)
{
    QString error;
    const std::unique_ptr<DomUI> document = readScreenDocument(path, &error);
    if (!document)
        return { unreadable(fileName, screenName, error) };

    QList<Finding> findings = checkDocument(*document, fileName, screenName);
    // The document goes with this call.
    for (Finding &finding : findings) {
        finding.node = nullptr;
        finding.element = nullptr;
    }
    return findings;
}

// Reads all screens first and checks them afterwards, so the documents of the whole project are in
// memory together.
QList<Finding> ScreenChecker::checkProject(const QString &projectDirectory)
{
    return checkScreens(readProjectScreens(projectDirectory));
}

// Checks screens that were already read. `found` may hold findings made earlier, by index into
// `screens.files`; they are used in place of a new check of that file.
QList<Finding> ScreenChecker::checkScreens(const ProjectScreens &screens, const QHash<qsizetype, QList<Finding>> &found)
{
    if (!screens.listRead)
        return { unreadable(QLatin1String(screenListName), QString(), screens.listError) };

    return findingsPerScreen<Finding>(
        screens,
        [&](const ListedFile &file, const ProjectScreen &screen) {
            // Recovers the index from the address, which works only because `file` refers to the
            // element inside `screens.files` and not to a copy.
            const auto checked = found.constFind(qsizetype(&file - screens.files.data()));
            if (checked != found.cend())
                return checked.value();
            QList<Finding> findings = file.document ? checkDocument(*file.document, screen.fileName, screen.name)
                                                    : QList<Finding> { unreadable(screen.fileName, screen.name,
                                                                                  file.error) };
            // The documents go with the screens.
            for (Finding &finding : findings) {
                finding.node = nullptr;
                finding.element = nullptr;
            }
            return findings;
        },
        m_cancelled);
}

// Changes the element in the document so that it reads as the class declares, and records in
// `reading` how that came out. It needs the live element of a finding from checkDocument. Unknown
// properties, out-of-range values and unfit lengths are only classified; the element stays
// untouched.
void ScreenChecker::conform(Finding &finding)
{
    finding.reading = Finding::NotRead;
    if (!finding.element)
        return;
    switch (finding.kind) {
    case Finding::UnknownProperty:
        finding.reading = Finding::LeftOut;
        return;
    case Finding::ValueOutOfRange:
    case Finding::LengthUnfit:
        finding.reading = Finding::AsStored;
        return;
    case Finding::TypeMissing:
    case Finding::TypeDiffers:
    case Finding::ValueUnreadable:
        break;
    default:
        return;
    }

    // Looked up again because the finding carries the declared type but neither the choices nor
    // the default value.
    const ClassInfo *info = classInfo(finding.className);
    const Expected *expected = nullptr;
    if (!info || info->lookup(*finding.element, &expected, !m_frozen) != ClassInfo::Expect)
        return;
    DomHmiProperty *element = finding.element;
    // The declared type word is set in all remaining cases; what follows only decides which value
    // goes with it.
    element->setType(expected->type);
    if (valueFit(expected->type, finding.value) != Fit::Unreadable) {
        finding.reading = Finding::AsDeclared;
        return;
    }
    // A value may be stored as the name of a choice where a number is declared. With the choices
    // "Off" and "On" and base 1, "On" is at position 1 and is stored as "2". The name has to match
    // exactly, including letter case.
    const qsizetype choice = expected->choices.indexOf(finding.value);
    if (choice >= 0) {
        element->setValue(QString::number(qint64(choice) + expected->enumBase));
        finding.reading = Finding::AsChoice;
        return;
    }
    // Last resort: the stored text is replaced by the value that a fresh widget of the class has.
    element->setValue(expected->value);
    finding.reading = Finding::AsDefault;
}

} // namespace screencheck
