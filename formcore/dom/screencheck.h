#ifndef SCREENCHECK_H
#define SCREENCHECK_H

#include "panelforge4_global.h"

#include <QtCore/QHash>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DomHmiProperty;
class DomUI;
class DomWidget;
class QDesignerFormEditorInterface;
class QFile;
class QHmiWidget;
class QIODevice;
class QWidget;

// The check of screen files against their widget classes.
//
// A panel reads each property of a widget at the width of the type word
// that the widget's class declares, whatever the file says. A screen whose
// property elements carry other type words (a file edited by hand or made
// by another tool) would be misread there, and the designer, reading it,
// would turn such values into something else. The check compares every
// property element of a screen with what the designer itself writes for
// that property: the elements a fresh widget of the class writes (also the
// ones a widget writes in a form of its own, such as the fonts and pixel
// records of the multi-line and bitmap texts), else the property the class
// declares (`QHmiWidget::getHmiProperty` on a fresh widget). So a screen the
// designer wrote always passes.
//
// What is a finding, for an element whose class expects the type word T:
// - a missing or empty type word, or one that differs from T (compared
//   exactly, as the designer and the panel compare it);
// - for a number type, a value that does not read as a decimal number (the
//   text of an enumeration choice included) or does not fit T's width; for
//   "font", a value that is no font description;
// - for a text that can carry a binding (the panel reserves its length), a
//   "length" that is not a whole number or cannot hold the text and its
//   terminator; a missing length is not one: the panel and the designer then
//   reserve the class's default. Lengths of other elements are not checked:
//   they do not change how a value is read.
// - a widget of a class that no loaded widget plug-in provides (its types
//   cannot be known, and the panel has no module for it);
// - an element the class neither declares, nor writes, nor takes itself:
//   the designer leaves it out when it saves the screen, and a panel must
//   not get it either, since a routine may read the name at a width of its
//   own (the switches' bevel words, read as 32-bit words, are not declared
//   by every switch that reads them).
// Events, bindings and the properties declared without a type word (the
// name, the width and the height) are not elements of this kind and pass.
namespace screencheck {

// One screen of the project's list "hmiwindow.xml".
struct ProjectScreen
{
    QString name;
    QString caption;
    QString fileName; // relative to the project directory
};

// The screens the project lists, in list order. A project without the file
// lists none (true); a file that cannot be read or is not a screen list
// gives false with the reason.
PANELFORGE4_EXPORT bool readScreenList(const QString &projectDirectory, QList<ProjectScreen> *screens,
                                       QString *errorMessage);

// The screen file at `path` read as the designer's loader reads it; null,
// with the reason, when it is no regular file, cannot be opened, is not
// well-formed or holds no screen.
PANELFORGE4_EXPORT std::unique_ptr<DomUI> readScreenDocument(const QString &path, QString *errorMessage);
// The same from a screen file already opened as `device`.
PANELFORGE4_EXPORT std::unique_ptr<DomUI> readScreenDocument(QIODevice *device, QString *errorMessage);

// A file of the project, opened for reading when it lies inside the
// project and is a regular file: the one decision of the checks before a
// package on what they may read, the rule of what lies inside the project
// (projectpath.h) that the configuration generator and the packing keep
// too, taken on what the name really opens. Each file is read from what
// was opened, so that a link put in the way afterwards is not followed.
struct PANELFORGE4_EXPORT ProjectFile
{
    enum Status {
        Opened,
        Missing,  // nothing stands at the name
        Refused,  // the rule refuses it: outside the project, in a folder
                  // never packed, through /proc, a link to nothing or in a loop
        NotAFile, // a folder, a FIFO, a socket or a device
        Unopened  // a file on the way, or the open failed
    };

    ProjectFile();
    ProjectFile(ProjectFile &&other) noexcept;
    ProjectFile &operator=(ProjectFile &&other) noexcept;
    ~ProjectFile();

    Status status = Missing;
    std::unique_ptr<QFile> file; // open for reading when Opened
    QString reached;             // Opened: where the name leads, relative to the project
    quint64 device = 0;          // Opened: the file's identity (projectpath.h: pp_identity),
    quint64 inode = 0;           // one for every name of it, hard links included
    QString reason;              // why not, in the rule's words (projectpath.h: pp_reason)
};

// The project folder, opened once for the names of its files.
class PANELFORGE4_EXPORT ProjectFolder
{
public:
    explicit ProjectFolder(const QString &directory);
    ~ProjectFolder();
    ProjectFile open(const QString &name) const;

private:
    Q_DISABLE_COPY(ProjectFolder)
    struct Project;
    std::unique_ptr<Project> m_project;
};
PANELFORGE4_EXPORT ProjectFile openProjectFile(const QString &projectDirectory, const QString &name);

// A screen file the project lists, read once however many screens list it.
struct PANELFORGE4_EXPORT ListedFile
{
    ProjectFile::Status status = ProjectFile::Missing;
    QString reached;
    std::unique_ptr<DomUI> document; // null when the file could not be read
    QString error;                   // why it could not, as the screen check says it
};

// The project's screens with their files, each file read once.
struct PANELFORGE4_EXPORT ProjectScreens
{
    ProjectScreens();
    ProjectScreens(ProjectScreens &&other) noexcept;
    ProjectScreens &operator=(ProjectScreens &&other) noexcept;
    ~ProjectScreens();

    bool listRead = true;
    QString listError;             // why "hmiwindow.xml" could not be read
    QList<ProjectScreen> screens;  // in list order
    QList<qsizetype> fileOf;       // for each screen, its file in `files`
    std::vector<ListedFile> files; // in the order first listed
};

// Reads the project's screen list and each file it lists, as the designer's
// loader reads a screen. `cancelled`, when given, is looked at between files
// and while a file is read: once set, reading stops soon and what is left
// is not read. `onRead` (when given) gets each file as soon as it is read,
// with its place in `files`, and may take its document (the file then keeps
// none). `progress` (when given) hears each file read, once however many
// screens list it, with the screens done and all of them.
PANELFORGE4_EXPORT ProjectScreens
readProjectScreens(const QString &projectDirectory, const std::atomic<bool> *cancelled = nullptr,
                   const std::function<void(qsizetype read, qsizetype total)> &progress = {},
                   const std::function<void(qsizetype index, ListedFile &file)> &onRead = {});

// The findings of each screen in list order: those of a file that several
// screens list are found once, by `findingsOf(file, first screen listing
// it)`, and named with each screen (`fileName` and `screenName`). Ends
// early once `cancelled` is set.
template <typename Finding, typename FindingsOf>
QList<Finding> findingsPerScreen(const ProjectScreens &screens, FindingsOf findingsOf,
                                 const std::atomic<bool> *cancelled = nullptr)
{
    QHash<qsizetype, QList<Finding>> found;
    QList<Finding> findings;
    for (qsizetype i = 0; i < screens.screens.size(); ++i) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            break;
        const ProjectScreen &screen = screens.screens.at(i);
        const qsizetype index = screens.fileOf.at(i);
        auto known = found.find(index);
        if (known == found.end())
            known = found.insert(index, findingsOf(screens.files.at(size_t(index)), screen));
        for (Finding finding : std::as_const(known.value())) {
            finding.fileName = screen.fileName;
            finding.screenName = screen.name;
            findings.append(finding);
        }
    }
    return findings;
}

// A device that reads `source` until `cancelled` is set, then fails: a
// reader stops at the next piece it asks for. Does not own the source.
class PANELFORGE4_EXPORT CancellableDevice : public QIODevice
{
    Q_OBJECT
public:
    CancellableDevice(QIODevice *source, const std::atomic<bool> *cancelled);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice *m_source;
    const std::atomic<bool> *m_cancelled;
};

// The name under which the project lists the screen file at `path`; empty
// when it does not list it.
PANELFORGE4_EXPORT QString screenNameOf(const QString &projectDirectory, const QString &path);

// True when the value text reads as the type word on a panel: a decimal
// number of the type's width, a font description, or any text for the
// other words.
PANELFORGE4_EXPORT bool fitsType(const QString &type, const QString &value);

// One element as the screen writer writes it.
struct WrittenElement
{
    QString name;
    QString type;
    QString length;
    QString value;
};

// What the screen writer writes for the widget's HMI properties, in order:
// the elements the widget writes itself and the generic ones.
PANELFORGE4_EXPORT QList<WrittenElement> writtenElements(QHmiWidget *widget);

struct PANELFORGE4_EXPORT Finding
{
    enum Kind {
        ScreenUnreadable, // the screen (or the list) cannot be read
        UnknownClass,
        UnknownProperty,
        TypeMissing,
        TypeDiffers,
        ValueUnreadable,
        ValueOutOfRange,
        LengthUnfit
    };
    // How the designer reads the element (see ScreenChecker::conform()).
    enum Reading {
        NotRead,
        AsDeclared, // the value as the declared type
        AsChoice,   // the text of a choice as that choice
        AsDefault,  // the class's default in place of a value that does not read
        AsStored,   // the designer's own reading, unchanged
        LeftOut     // not kept: the next save leaves it out
    };

    Kind kind = ScreenUnreadable;
    QString fileName;   // the screen file, as the project lists it
    QString screenName; // its name in the project's list; may be empty
    QString widgetName;
    QString className;
    QString propertyName;
    QString storedType;
    QString declaredType;
    QString value;
    QString length;
    QString detail; // why a screen cannot be read

    // While the checked document lives: its node and element.
    const DomWidget *node = nullptr;
    DomHmiProperty *element = nullptr;
    Reading reading = NotRead;

    // Whether the finding stops a package: every one does, an element the
    // class does not know included.
    bool refusesPackage() const;
    // One line naming the screen (unless `withScreen` is false), the widget,
    // the property and what is wrong with it.
    QString describe(bool withScreen = true) const;
    // "file (screen "name")", or the file alone.
    QString screenText() const;
};

// The widget classes of screens, each with its elements by name (the first
// of each name met): what the checker must learn of each class.
using ScreenClasses = QHash<QString, QHash<QString, WrittenElement>>;
PANELFORGE4_EXPORT void collectClasses(const DomUI &document, ScreenClasses *classes);

// Checks screens with fresh widgets that `maker` makes by class name (null
// for a class it cannot make); what each class writes and declares is
// learnt once per class and checker. The widgets made are the checker's;
// it must live and die on the GUI thread.
//
// Off the GUI thread: learn every class of a document first (learnClass(),
// on the GUI thread, with the elements collectClasses() found), then
// freeze the checker; while frozen, checkDocument() and variableKeys()
// make no widget and ask none, and may run on one other thread while the
// GUI thread leaves the checker alone. Unfrozen by that other thread, the
// GUI thread may learn more classes while the other thread waits.
class PANELFORGE4_EXPORT ScreenChecker
{
public:
    using WidgetMaker = std::function<QWidget *(const QString &className)>;

    explicit ScreenChecker(WidgetMaker maker);
    ~ScreenChecker();

    // Makes a fresh widget of the class, unless one was made, and asks it
    // about each element it neither writes nor declares (whether it takes
    // it). On the GUI thread, while not frozen.
    void learnClass(const QString &className, const QHash<QString, WrittenElement> &elements);
    void setFrozen(bool frozen) { m_frozen = frozen; }
    // Once `cancelled` is set, checkScreens() and checkDocument() end soon
    // with what they found so far.
    void setCancelFlag(const std::atomic<bool> *cancelled) { m_cancelled = cancelled; }
    // The keys ("hmi_" names) of the class's variable properties; null for
    // a class that cannot be made.
    const QSet<QString> *variableKeys(const QString &className);

    // The widgets of a form-editor core: the screen window ("window"), the
    // plain containers "QWidget" and "QFrame", and the classes of its
    // widget plug-ins (through its widget factory when it has no plug-in
    // manager). Nothing else is made, nothing is registered anywhere.
    static WidgetMaker widgetMaker(QDesignerFormEditorInterface *core);

    // The findings of a document, in file order (the screen window last).
    QList<Finding> checkDocument(const DomUI &document, const QString &fileName,
                                 const QString &screenName = QString());
    // The findings of the screen file at `path`, named `fileName`.
    QList<Finding> checkFile(const QString &path, const QString &fileName,
                             const QString &screenName = QString());
    // Every screen the project lists, files as they stand on disk; a list
    // that cannot be read, a listed file that is missing, cannot be read or
    // lies outside the project give findings of their own. A file that
    // several screens list is read and checked once, its findings named
    // with each screen in list order.
    QList<Finding> checkProject(const QString &projectDirectory);
    // `found`: the findings of files already checked, by their place in
    // `files`, taken in place of their documents.
    QList<Finding> checkScreens(const ProjectScreens &screens, const QHash<qsizetype, QList<Finding>> &found = {});

    // Makes the finding's element read as the designer should read it, and
    // says so in `reading`: a value that reads as the declared type keeps
    // it, the text of an enumeration choice becomes that choice, any other
    // value the class's default; a value that does not fit, or a length, is
    // left to the designer's own reading; an element the class does not
    // know is left out. Needs the document the finding came from.
    void conform(Finding &finding);

private:
    struct Expected;
    struct ClassInfo;
    ClassInfo *classInfo(const QString &className);
    void checkNode(const DomWidget &node, const QString &fileName, const QString &screenName,
                   QList<Finding> &findings);

    WidgetMaker m_maker;
    QHash<QString, std::shared_ptr<ClassInfo>> m_classes;
    bool m_frozen = false;
    const std::atomic<bool> *m_cancelled = nullptr;
};

} // namespace screencheck

#endif
