/*
 * Sets up, in memory, the surroundings a property editor needs, so a test can drive it without a
 * user or a real project. The designer struct builds the core first, hangs the other parts on it
 * and, on request, a form window with two widgets. Selecting a widget only changes the list the
 * cursor reads; a listener hears of it when the selection signal is emitted. Scripted modal
 * answers and fake pickers are reached through static hooks, set on construction and cleared on
 * destruction, so they must be alive while the editor runs. The fakes also record what they were
 * asked, for the test to compare afterwards.
 */
#ifndef PROPERTYEDITORTESTKIT_H
#define PROPERTYEDITORTESTKIT_H

// A small designer around the property editor: a core with the real
// property sheets, settings kept in memory, a screen (form window) with a
// selection and an undo stack, the pickers of the real-time database and the
// screen manager as fakes, an HMI widget with one property of every kind,
// and scripted answers for every modal dialog and message box.

#include "propertyeditordialogs.h"

#include "formwindowbase.h"
#include "qabstractextension.h"
#include "qdesigner_propertysheet.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignersettingsinterface.h"
#include "qextensionmanager.h"
#include "qhmiproject.h"
#include "qhmiwidget.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtGui/QUndoStack>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

namespace petest {

using qdesigner_internal::PropertyEditorDialogs;
using qdesigner_internal::PropertyEditorMessage;

// ---------------------------------------------------------------- modal answers

// Answers the dialogs, message boxes and file choosers that open while it
// lives, in the order they open; each answer is taken once. A dialog
// without an answer left is rejected and a message answered with its
// default (Cancel, No or Ok), and both are counted as unexpected.
class ModalScript
{
public:
    using DialogAnswer = std::function<int(QDialog *)>;

    // The three handlers are set through static functions and capture this object, so it must
    // outlive every dialog that opens. The destructor installs empty handlers, not the previous
    // ones, so a script nested inside another would leave the outer one without handlers.
    ModalScript()
    {
        PropertyEditorDialogs::setDialogHandler([this](QDialog *dialog) {
            // Recorded before an answer is looked up, so the list also holds dialogs that had
            // none. The name comes from the meta-object, so it includes the namespace, and a class
            // without Q_OBJECT shows up as its nearest base that has it.
            dialogs.append(QString::fromUtf8(dialog->metaObject()->className()));
            if (m_dialogAnswers.isEmpty()) {
                ++unexpected;
                dialog->reject();
                return int(QDialog::Rejected);
            }
            // Taken off the queue before it runs, because the answer may itself open a second
            // dialog; that one must find the next answer, not this one again.
            const DialogAnswer answer = m_dialogAnswers.takeFirst();
            return answer(dialog);
        });
        PropertyEditorDialogs::setMessageHandler([this](const PropertyEditorMessage &message) {
            messages.append(message.text);
            messageTitles.append(message.title);
            if (m_messageAnswers.isEmpty()) {
                ++unexpected;
                // The least committing button on offer wins: Yes, No and Cancel give Cancel, while
                // Yes and No give No. Ok is returned when neither is offered, even if the message
                // has no Ok button.
                if (message.buttons & QMessageBox::Cancel)
                    return QMessageBox::Cancel;
                if (message.buttons & QMessageBox::No)
                    return QMessageBox::No;
                return QMessageBox::Ok;
            }
            return m_messageAnswers.takeFirst();
        });
        PropertyEditorDialogs::setFileHandler([this](QWidget *, const QString &caption, const QString &dir,
                                                     const QString &) {
            // Stored as caption and folder in one string, so "Open" in "/tmp" becomes "Open|/tmp".
            // The parent and the last argument are not recorded.
            fileRequests.append(caption + QLatin1Char('|') + dir);
            if (m_fileAnswers.isEmpty()) {
                ++unexpected;
                // An empty string is also what Qt's own file dialog returns when it is cancelled.
                return QString();
            }
            return m_fileAnswers.takeFirst();
        });
    }

    ~ModalScript()
    {
        // Empty handlers replace the lambdas, which would otherwise keep pointing at the destroyed
        // script.
        PropertyEditorDialogs::setDialogHandler({});
        PropertyEditorDialogs::setMessageHandler({});
        PropertyEditorDialogs::setFileHandler({});
    }

    // The next dialog is cast to Dialog and handed to the answer, which
    // returns the result; a dialog of another class is rejected.
    template <class Dialog>
    ModalScript &onDialog(std::function<int(Dialog *)> answer)
    {
        // The answer is captured by value because it runs long after this call has returned. A
        // dialog of the wrong class still uses it up, so later answers keep their place in the
        // order.
        m_dialogAnswers.append([answer, this](QDialog *dialog) {
            auto *typed = qobject_cast<Dialog *>(dialog);
            if (!typed) {
                ++unexpected;
                dialog->reject();
                return int(QDialog::Rejected);
            }
            return answer(typed);
        });
        return *this;
    }

    // The next dialog of that class is accepted through its own accept(),
    // after `fill` has set its fields; the result is what the dialog says.
    template <class Dialog>
    ModalScript &accept(std::function<void(Dialog *)> fill = {})
    {
        // Built on onDialog(), so the class check and the count of unexpected dialogs apply here
        // too. An empty fill accepts the dialog as it opened.
        return onDialog<Dialog>([fill](Dialog *dialog) {
            if (fill)
                fill(dialog);
            // An accept() override may refuse its input and return without closing. Resetting the
            // result first makes such a refusal read as Rejected instead of a value left from an
            // earlier run.
            dialog->setResult(QDialog::Rejected);
            dialog->accept();
            return dialog->result();
        });
    }

    template <class Dialog>
    ModalScript &reject()
    {
        // Goes through the dialog's own reject(), so cleanup in an override runs, but the reported
        // result is Rejected whatever that override does.
        return onDialog<Dialog>([](Dialog *dialog) {
            dialog->reject();
            return int(QDialog::Rejected);
        });
    }

    // Messages have a queue apart from dialogs and files. The order holds within one kind; how
    // calls to answer() and onDialog() are interleaved makes no difference.
    ModalScript &answer(QMessageBox::StandardButton button)
    {
        m_messageAnswers.append(button);
        return *this;
    }

    // An empty path plays a cancelled chooser and, unlike a missing answer, does not raise the
    // unexpected count.
    ModalScript &chooseFile(const QString &path)
    {
        m_fileAnswers.append(path);
        return *this;
    }

    // Tells only that no answer is left over. With an empty script and one surprise dialog this is
    // still true while the unexpected count is 1, so a strict test checks both.
    bool allAnswered() const
    {
        return m_dialogAnswers.isEmpty() && m_messageAnswers.isEmpty() && m_fileAnswers.isEmpty();
    }

    QStringList dialogs;
    QStringList messages;
    QStringList messageTitles;
    QStringList fileRequests;
    // Rises for a dialog, message or file request without an answer, and for a dialog whose class
    // differs from the scripted one.
    int unexpected = 0;

private:
    QList<DialogAnswer> m_dialogAnswers;
    QList<QMessageBox::StandardButton> m_messageAnswers;
    QStringList m_fileAnswers;

    // A copy would share no handlers: the installed lambdas point at the original object.
    Q_DISABLE_COPY(ModalScript)
};

// ---------------------------------------------------------------- pickers

class FakeRtdbManager : public QHmiRtdbManager
{
public:
    QString name() override { return QStringLiteral("rtdb_manager"); }
    void createNewProject(QHmiProject *) override { }
    void loadProject(QHmiProject *) override { }
    void saveProject(QHmiProject *) override { }
    void closeProject(QHmiProject *) override { }
    // Opens nothing: it notes the mode and returns the preset result at once. The picked name
    // stays available whatever the result is.
    int execMode(int mode) override
    {
        modes.append(mode);
        return result;
    }
    bool hasDatabase(const QString &) override { return true; }
    // Names exist by default; a test lists the ones that should be reported as absent.
    bool hasData(const QString &name) override { return !missing.contains(name); }
    QString selectedName() override { return picked; }
    // Each of `bare` where it stands, but not behind a "$".
    QStringList bareReferences(const QString &expression) override
    {
        QStringList found;
        for (const QString &name : std::as_const(bare)) {
            // With "a.b" in the list and the expression "$a.b+a.b", the hit at 1 follows a "$" and
            // is skipped, and the hit at 5 is added. Searching on from the next character is what
            // ends the loop. This is plain substring matching, so "tank" is also found inside
            // "tank2", and a name is added once per hit.
            for (qsizetype at = expression.indexOf(name); at >= 0; at = expression.indexOf(name, at + 1)) {
                if (at == 0 || expression.at(at - 1) != QLatin1Char('$'))
                    found.append(name);
            }
        }
        return found;
    }

    int result = 1;
    QString picked = QStringLiteral("plant.level");
    QList<int> modes;
    QStringList bare;
    QStringList missing;
};

class FakeScreenManager : public QHmiScreenManager
{
public:
    QString name() override { return QStringLiteral("screen_manager"); }
    void createNewProject(QHmiProject *) override { }
    void loadProject(QHmiProject *) override { }
    void saveProject(QHmiProject *) override { }
    void closeProject(QHmiProject *) override { }
    // Like the database picker, records the mode and returns the preset result without showing a
    // window.
    int show(int mode) override
    {
        modes.append(mode);
        return result;
    }
    int addScreen(const QString &, const QString &, const QString &, bool, bool) override { return 0; }
    QString selectedScreen() override { return picked; }
    // The picked screen is the whole list, so changing it also changes which screens exist.
    QStringList screenNames() override { return { picked }; }

    int result = 1;
    QString picked = QStringLiteral("Main");
    QList<int> modes;
};

// Puts the fakes in the project's places for the test's duration.
struct RegisteredPickers
{
    // The project's static pointers refer to members of this struct, so it must stay alive for as
    // long as the editor may open a picker.
    RegisteredPickers()
    {
        QHmiProject::m_rtdbManager = &rtdb;
        QHmiProject::m_screenManager = &screens;
    }
    ~RegisteredPickers()
    {
        // A destructor body runs before the members are destroyed, so the pointers are cleared
        // while both fakes still exist.
        QHmiProject::m_rtdbManager = nullptr;
        QHmiProject::m_screenManager = nullptr;
    }

    FakeRtdbManager rtdb;
    FakeScreenManager screens;
};

// ---------------------------------------------------------------- designer parts

class MemorySettings : public QDesignerSettingsInterface
{
public:
    // The prefix is pushed as one entry even if it contains slashes, so a single endGroup() undoes
    // it.
    void beginGroup(const QString &prefix) override { m_groups.append(prefix); }
    void endGroup() override
    {
        // A surplus endGroup() is ignored, as removing from an empty list is not allowed.
        if (!m_groups.isEmpty())
            m_groups.removeLast();
    }
    bool contains(const QString &key) const override { return values.contains(path(key)); }
    void setValue(const QString &key, const QVariant &value) override { values.insert(path(key), value); }
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const override
    {
        return values.value(path(key), defaultValue);
    }
    // Removes just the one exact key; entries below it, as in a group of that name, stay.
    void remove(const QString &key) override { values.remove(path(key)); }

    // Keyed by full path, so a test can preset or read an entry without opening its group.
    QMap<QString, QVariant> values;

private:
    // Joins the open groups and the key: after beginGroup("A") and beginGroup("B"), key "x"
    // becomes "A/B/x". With no group open the key is used as it is.
    QString path(const QString &key) const
    {
        QStringList parts = m_groups;
        parts.append(key);
        return parts.join(QLatin1Char('/'));
    }

    QStringList m_groups;
};

class SheetFactory : public QDesignerAbstractPropertySheetFactory
{
    Q_OBJECT
public:
    explicit SheetFactory(QExtensionManager *manager) : QDesignerAbstractPropertySheetFactory(manager) { }

protected:
    // Hands out the real sheet rather than a fake, so reads and writes of properties take the
    // designer's normal route. The given parent owns the sheet.
    QObject *createPropertySheet(QObject *object, QObject *parent) const override
    {
        return new QDesignerPropertySheet(object, parent);
    }
};

// The window holds its cursor by value, so the cursor class must be complete first; the cursor in
// turn needs only a pointer to the window, for which this declaration is enough.
class ScreenFormWindow;

class ScreenCursor : public QDesignerFormWindowCursorInterface
{
public:
    explicit ScreenCursor(ScreenFormWindow *formWindow) : m_formWindow(formWindow) { }

    QDesignerFormWindowInterface *formWindow() const override;
    bool movePosition(MoveOperation, MoveMode) override { return false; }
    int position() const override { return 0; }
    void setPosition(int, MoveMode) override { }
    // Gives null when nothing is selected, since value() returns a default for an index out of
    // range; the other lookups by index do the same.
    QWidget *current() const override { return selection.value(0); }
    // Counts the selected widgets, not all widgets on the screen.
    int widgetCount() const override { return int(selection.size()); }
    QWidget *widget(int index) const override { return selection.value(index); }
    bool hasSelection() const override { return !selection.isEmpty(); }
    int selectedWidgetCount() const override { return int(selection.size()); }
    QWidget *selectedWidget(int index) const override { return selection.value(index); }
    // This and the next two calls drop the change, so code that edits through the cursor leaves
    // the widgets untouched.
    void setProperty(const QString &, const QVariant &) override { }
    void setWidgetProperty(QWidget *, const QString &, const QVariant &) override { }
    void resetWidgetProperty(QWidget *, const QString &) override { }

    // Order matters, as the first entry is the current widget. The pointers are plain, so a widget
    // must be deselected before it is deleted.
    QList<QWidget *> selection;

private:
    ScreenFormWindow *m_formWindow;
};

// A screen: its widgets are children of the main container, which is a
// child of the form window; the selection is what the cursor reports.
class ScreenFormWindow : public qdesigner_internal::FormWindowBase
{
    Q_OBJECT
public:
    // Handing out this object before it is fully built is fine here, because the cursor only
    // stores the pointer.
    explicit ScreenFormWindow(QDesignerFormEditorInterface *core)
        : FormWindowBase(core), m_core(core), m_cursor(this)
    {
    }

    QString fileName() const override { return QString(); }
    QDir absoluteDir() const override { return QDir(); }
    QString contents() const override { return QString(); }
    bool setContents(QIODevice *) override { return false; }
    QString metaText1() const override { return QString(); }
    void setMetaText1(const QString &) override { }
    QString metaText2() const override { return QString(); }
    void setMetaText2(const QString &) override { }
    void metaIntPair(int *a, int *b) const override { *a = *b = 0; }
    void setMetaIntPair(int, int) override { }
    void metaTextPair(QString &, QString &) const override { }
    void setMetaTextPair(const QString &, const QString &) override { }
    QString metaText3() const override { return QString(); }
    void setMetaText3(const QString &) override { }
    QString metaText4() const override { return QString(); }
    void setMetaText4(const QString &) override { }
    QStringList metaTextList() const override { return QStringList(); }
    void setMetaTextList(const QStringList &) override { }

    QDesignerFormEditorInterface *core() const override { return m_core; }
    // The cursor is a direct member, so inside a const function it is const; the interface asks
    // for a modifiable pointer, hence the cast. The undo stack below is handled the same way.
    QDesignerFormWindowCursorInterface *cursor() const override { return const_cast<ScreenCursor *>(&m_cursor); }
    int toolCount() const override { return 1; }
    int currentTool() const override { return 0; }
    void setCurrentTool(int) override { }
    QDesignerFormWindowToolInterface *tool(int) const override { return nullptr; }
    void registerTool(QDesignerFormWindowToolInterface *) override { }
    QWidget *mainContainer() const override { return m_mainContainer; }
    void setMainContainer(QWidget *widget) override { m_mainContainer = widget; }
    // A widget counts as managed only while it is selected, so code that asks about an unselected
    // child gets false.
    bool isManaged(QWidget *widget) const override { return m_cursor.selection.contains(widget); }
    bool isDirty() const override { return dirty; }
    QUndoStack *commandHistory() const override { return const_cast<QUndoStack *>(&m_undoStack); }
    // Commands pushed until endCommand() become one undo step. The calls must be paired, because
    // QUndoStack does not undo or redo while a macro is open.
    void beginCommand(const QString &text) override { m_undoStack.beginMacro(text); }
    void endCommand() override { m_undoStack.endMacro(); }
    void simplifySelection(QList<QWidget *> *) const override { }
    // The selection functions change the list silently, so this has to be called afterwards for
    // listeners to notice.
    void emitSelectionChanged() override { emit selectionChanged(); }
    QStringList resourceFiles() const override { return QStringList(); }
    void addResourceFile(const QString &) override { }
    void removeResourceFile(const QString &) override { }
    void ensureUniqueObjectName(QObject *) override { }
    void manageWidget(QWidget *) override { }
    void unmanageWidget(QWidget *) override { }
    void setDirty(bool d) override { dirty = d; }
    void clearSelection(bool) override { m_cursor.selection.clear(); }
    // Adds to the selection without clearing it, which is how several widgets are selected
    // together. A widget selected twice is listed twice, and deselecting removes both entries.
    void selectWidget(QWidget *widget, bool select) override
    {
        if (select)
            m_cursor.selection.append(widget);
        else
            m_cursor.selection.removeAll(widget);
    }
    void setFileName(const QString &) override { }
    bool setContents(const QString &) override { return false; }
    void editWidgets() override { }
    QWidget *formContainer() const override { return const_cast<ScreenFormWindow *>(this); }
    bool dropWidgets(const QList<QDesignerDnDItemInterface *> &, QWidget *, const QPoint &) override
    {
        return false;
    }
    QWidget *widgetAt(const QPoint &) override { return nullptr; }
    QWidget *findContainer(QWidget *, bool) const override { return m_mainContainer; }
    void highlightWidget(QWidget *, const QPoint &, HighlightMode) override { }
    void paste(PasteMode) override { }
    qdesigner_internal::QEditorFormBuilder *createResourceBuilder() override { return nullptr; }
    // Returns the earlier state so that a caller can put it back when done.
    bool blockSelectionChanged(bool blocked) override
    {
        const bool was = m_blocked;
        m_blocked = blocked;
        return was;
    }

    // Public so that a test can reset it before an edit and check it afterwards.
    bool dirty = false;

private:
    QDesignerFormEditorInterface *m_core;
    ScreenCursor m_cursor;
    QPointer<QWidget> m_mainContainer;
    // Destroyed before the base class deletes the child widgets, so the remaining commands go
    // while the widgets they may refer to still exist.
    QUndoStack m_undoStack;
    bool m_blocked = false;
};

// Defined down here because converting to the interface pointer requires the complete window
// class; inline because the header may be included in several sources.
inline QDesignerFormWindowInterface *ScreenCursor::formWindow() const
{
    return m_formWindow;
}

class ScreenManager : public QDesignerFormWindowManagerInterface
{
    Q_OBJECT
public:
    using QDesignerFormWindowManagerInterface::QDesignerFormWindowManagerInterface;

    QDesignerFormWindowInterface *activeFormWindow() const override { return active; }
    // Follows the guarded pointer: the count drops to 0 by itself once the active window is
    // deleted.
    int formWindowCount() const override { return active ? 1 : 0; }
    QDesignerFormWindowInterface *formWindow(int index) const override { return index == 0 ? active : nullptr; }
    void dragItems(const QList<QDesignerDnDItemInterface *> &) override { }

    // Set by plain assignment, which emits no signal.
    QPointer<QDesignerFormWindowInterface> active;
};

// ---------------------------------------------------------------- a widget

// One HMI property of every kind the editor knows, two of them able to
// carry a binding.
class SampleWidget : public QHmiWidget
{
    Q_OBJECT
public:
    explicit SampleWidget(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        const QString group = QStringLiteral("Sample");
        addProperty(QStringLiteral("text"), QStringLiteral("Text"), group, QStringLiteral("string"),
                    QStringLiteral("abc"), true);
        addProperty(QStringLiteral("label"), QStringLiteral("Label"), group, QStringLiteral("string"),
                    QStringLiteral("fixed"), false);
        // Shares the type name "ulong" with "count" below, but starts from a QColor where that one
        // starts from an unsigned 7, so the type name alone does not tell the two apart.
        addProperty(QStringLiteral("color"), QStringLiteral("Color"), group, QStringLiteral("ulong"),
                    QColor(Qt::red), true);
        addProperty(QStringLiteral("align"), QStringLiteral("Align"), group, QStringLiteral("uchar"),
                    QStringList{ QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right") }, 0, 1,
                    false);
        addProperty(QStringLiteral("count"), QStringLiteral("Count"), group, QStringLiteral("ulong"),
                    QVariant(7u), false);
        addProperty(QStringLiteral("ratio"), QStringLiteral("Ratio"), group, QStringLiteral("float"),
                    QVariant(1.5), true);
        // This overload takes a list of strings and no type name, unlike the properties above.
        addProperty(QStringLiteral("items"), QStringLiteral("Items"), group,
                    QStringList{ QStringLiteral("a"), QStringLiteral("b") }, false);
        const QString binding = QStringLiteral("Binding");
        addVarProperty(QStringLiteral("var"), QStringLiteral("Variable"), binding, QStringLiteral("plant.flow"),
                       true);
        addFileProperty(QStringLiteral("file"), QStringLiteral("File"), binding, QString(), false);
        // The second list is a reordered part of the first: C comes before A and B is left out, so
        // a result that lost the order or the omission would be noticed.
        addDisplayFieldProperty(QStringLiteral("fields"), QStringLiteral("Fields"), binding, 1,
                                { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
                                { QStringLiteral("C"), QStringLiteral("A") }, false);
    }
};

// A widget of another class whose "text" sits in another group.
class OtherWidget : public QHmiWidget
{
    Q_OBJECT
public:
    explicit OtherWidget(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        // Same name and type name as in the sample widget but with another group and value, so
        // selecting both widgets shows how the editor treats a partial match.
        addProperty(QStringLiteral("text"), QStringLiteral("Text"), QStringLiteral("Other"),
                    QStringLiteral("string"), QStringLiteral("other"), true);
    }
};

// ---------------------------------------------------------------- the designer

// The core with its parts; a screen with one widget of each class when
// asked for. The property editor is made by the test, which hands it to
// installPropertyEditor().
struct Designer
{
    // The core comes first because the extension manager and the form manager take it as parent.
    // The factory is registered under the property sheet identifier, which is how a lookup for
    // that extension reaches it.
    Designer()
    {
        core = std::make_unique<QDesignerFormEditorInterface>();
        extensions = new QExtensionManager(core.get());
        core->setExtensionManager(extensions);
        extensions->registerExtensions(new SheetFactory(extensions), QStringLiteral(PF_IID_PROPERTYSHEET));
        settings = new MemorySettings;
        core->setSettingsManager(settings);
        manager = new ScreenManager(core.get());
        core->setFormManager(manager);
        // Code that finds the core through the project's static pointer, not through an argument,
        // gets this one.
        QHmiProject::m_core = core.get();
    }

    ~Designer()
    {
        // The window goes first, while the core it points to is alive; the core itself is released
        // after this body. Its child widgets go with it, and if no screen was opened the pointer
        // is null and the delete does nothing.
        delete formWindow.data();
        QHmiProject::m_core = nullptr;
    }

    // A screen with a main container and widgets on it, made the active one.
    void openScreen()
    {
        // Call this at most once per designer, since the destructor deletes just the window held
        // at the end.
        formWindow = new ScreenFormWindow(core.get());
        formWindow->resize(400, 300);
        auto *container = new QWidget(formWindow);
        container->setObjectName(QStringLiteral("window"));
        formWindow->setMainContainer(container);
        sample = new SampleWidget(container);
        sample->setObjectName(QStringLiteral("sample1"));
        sample->setGeometry(10, 20, 100, 50);
        other = new OtherWidget(container);
        other->setObjectName(QStringLiteral("other1"));
        manager->active = formWindow;
    }

    // Needs openScreen() first, as the window is null until then. Leaves exactly this widget
    // selected and emits nothing; the test follows with emitSelectionChanged() if the editor
    // should react.
    void select(QWidget *widget)
    {
        formWindow->clearSelection(false);
        formWindow->selectWidget(widget, true);
    }

    std::unique_ptr<QDesignerFormEditorInterface> core;
    // This and the next two are plain pointers for the test's convenience; the struct does not
    // delete them itself.
    QExtensionManager *extensions = nullptr;
    MemorySettings *settings = nullptr;
    ScreenManager *manager = nullptr;
    // Guarded pointers: null before openScreen(), and null again when the window or a widget is
    // deleted during a test.
    QPointer<ScreenFormWindow> formWindow;
    QPointer<SampleWidget> sample;
    QPointer<OtherWidget> other;
};

} // namespace petest

#endif
