/*
 * Gives tests a form editor without a user interface: the fixture wires a core to its manager,
 * sheet factory and tool windows, and the form window holds the state that commands change. A
 * request for a property sheet goes from sheet() through the extension manager to the registered
 * factory. Tests act through the interfaces and then read public counters, lists and flags. The
 * selection has a single store, the list inside the cursor, which the form window edits and the
 * cursor reports. Methods that keep no state do nothing or answer with fixed neutral values.
 */
#ifndef EDITORFIXTURE_H
#define EDITORFIXTURE_H

// A small form editor for the sheet and command tests: a core with an
// extension manager and the property-sheet factory, a form window that
// records what it is asked to do, and tool windows that record calls.

#include "qabstractextension.h"
#include "qdesigner_propertysheet.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerintegrationinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qextensionmanager.h"

#include <QtCore/QPointer>
#include <QtGui/QUndoStack>

namespace screentest {

class SheetFactory : public QDesignerAbstractPropertySheetFactory
{
    Q_OBJECT
public:
    explicit SheetFactory(QExtensionManager *manager) : QDesignerAbstractPropertySheetFactory(manager) { }

    // Counts the sheets built here; mutable because the creating method is const.
    mutable int created = 0;

protected:
    QObject *createPropertySheet(QObject *object, QObject *parent) const override
    {
        ++created;
        return new QDesignerPropertySheet(object, parent);
    }
};

class RecordingPropertyEditor : public QDesignerPropertyEditorInterface
{
    Q_OBJECT
public:
    bool isReadOnly() const override { return false; }
    QObject *object() const override { return m_object; }
    QString currentPropertyName() const override { return QString(); }

    // The counter also rises when the same object is set again, so a test can see a refresh that
    // leaves object() unchanged.
    void setObject(QObject *object) override
    {
        m_object = object;
        ++objectSets;
    }
    // The value is logged and not written to the object, so a changed property on the object
    // itself must have come by another path.
    void setPropertyValue(const QString &name, const QVariant &value, bool changed = true) override
    {
        values.append({ name, value });
        lastChanged = changed;
    }
    void setReadOnly(bool) override { }

    int objectSets = 0;
    QList<QPair<QString, QVariant>> values;
    bool lastChanged = false;

private:
    // A QPointer turns null when the object is destroyed, so object() then returns null and not a
    // dangling address.
    QPointer<QObject> m_object;
};

class RecordingObjectInspector : public QDesignerObjectInspectorInterface
{
    Q_OBJECT
public:
    void setFormWindow(QDesignerFormWindowInterface *formWindow) override
    {
        lastFormWindow = formWindow;
        ++formWindowSets;
    }

    // Needed beside the pointer: a null lastFormWindow with a count of 0 means never set, with a
    // count of 1 it means set to null.
    int formWindowSets = 0;
    QDesignerFormWindowInterface *lastFormWindow = nullptr;
};

class ContainerIntegration : public QDesignerIntegrationInterface
{
    Q_OBJECT
public:
    using QDesignerIntegrationInterface::QDesignerIntegrationInterface;

    QWidget *containerWindow(QWidget *) const override { return container; }

    QWidget *container = nullptr;
};

// The form window holds its cursor by value, so the cursor class must be complete first and can
// know the form window only by this declaration. That is why formWindow() is defined further down.
class ScreenFormWindow;

// Shows the selection as if it were the whole form: widgetCount() equals selectedWidgetCount(),
// and current() is the widget selected first. QList::value() returns null for an index out of
// range, so an empty selection or a bad index is allowed.
class SelectionCursor : public QDesignerFormWindowCursorInterface
{
public:
    explicit SelectionCursor(ScreenFormWindow *formWindow) : m_formWindow(formWindow) { }

    QDesignerFormWindowInterface *formWindow() const override;
    bool movePosition(MoveOperation, MoveMode) override { return false; }
    int position() const override { return 0; }
    void setPosition(int, MoveMode) override { }
    QWidget *current() const override { return selection.value(0); }
    int widgetCount() const override { return int(selection.size()); }
    QWidget *widget(int index) const override { return selection.value(index); }
    bool hasSelection() const override { return !selection.isEmpty(); }
    int selectedWidgetCount() const override { return int(selection.size()); }
    QWidget *selectedWidget(int index) const override { return selection.value(index); }
    void setProperty(const QString &, const QVariant &) override { }
    void setWidgetProperty(QWidget *, const QString &, const QVariant &) override { }
    void resetWidgetProperty(QWidget *, const QString &) override { }

    QList<QWidget *> selection;

private:
    ScreenFormWindow *m_formWindow;
};

// A form window that keeps a managed set, a selection and an undo stack,
// and logs "manage <name>" and "unmanage <name>".
class ScreenFormWindow : public QDesignerFormWindowInterface
{
    Q_OBJECT
public:
    explicit ScreenFormWindow(QDesignerFormEditorInterface *core = nullptr)
        : m_core(core), m_cursor(this)
    {
    }

    QString fileName() const override { return QString(); }
    QDir absoluteDir() const override { return QDir(); }
    QString contents() const override { return QString(); }
    bool setContents(QIODevice *) override { return false; }
    Feature features() const override { return DefaultFeature; }
    bool hasFeature(Feature f) const override { return DefaultFeature & f; }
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
    QDesignerFormWindowCursorInterface *cursor() const override
    {
        // The interface wants a modifiable cursor from a const method, hence the cast;
        // commandHistory() does the same for the undo stack.
        return const_cast<SelectionCursor *>(&m_cursor);
    }
    int toolCount() const override { return 0; }
    int currentTool() const override { return 0; }
    void setCurrentTool(int) override { }
    QDesignerFormWindowToolInterface *tool(int) const override { return nullptr; }
    void registerTool(QDesignerFormWindowToolInterface *) override { }
    QPoint grid() const override { return QPoint(10, 10); }
    QWidget *mainContainer() const override { return m_mainContainer; }
    void setMainContainer(QWidget *w) override { m_mainContainer = w; }
    bool isManaged(QWidget *w) const override { return managed.contains(w); }
    bool isDirty() const override { return dirty; }
    QUndoStack *commandHistory() const override { return const_cast<QUndoStack *>(&m_undoStack); }
    void beginCommand(const QString &d) override { m_undoStack.beginMacro(d); }
    void endCommand() override { m_undoStack.endMacro(); }
    void simplifySelection(QList<QWidget *> *) const override { }
    // Only counts the request; no signal is sent, so connected slots do not run.
    void emitSelectionChanged() override { ++selectionSignals; }
    QStringList resourceFiles() const override { return QStringList(); }
    void addResourceFile(const QString &) override { }
    void removeResourceFile(const QString &) override { }

    // Names stay unique: a taken name gets "_2", "_3" and so on.
    void ensureUniqueObjectName(QObject *object) override
    {
        ++uniqueNameChecks;
        const QString base = object->objectName();
        QString name = base;
        // The suffix is added to the original name, not to the last attempt: with lamp and lamp_2
        // taken, the result is lamp_3. The object itself is left out of the search, so a name that
        // is already unique stays. An empty name follows the same rule and can become "_2".
        for (int i = 2; isTaken(name, object); ++i)
            name = base + QLatin1Char('_') + QString::number(i);
        object->setObjectName(name);
    }

    void manageWidget(QWidget *w) override
    {
        // Duplicates are not filtered: managing a widget twice lists it twice, and one
        // unmanageWidget() removes both entries. The log keeps the name the widget had at the time
        // of the call.
        managed.append(w);
        log << QStringLiteral("manage ") + w->objectName();
    }
    void unmanageWidget(QWidget *w) override
    {
        managed.removeAll(w);
        log << QStringLiteral("unmanage ") + w->objectName();
    }
    void setFeatures(Feature) override { }
    void setDirty(bool d) override { dirty = d; }
    void clearSelection(bool) override
    {
        // Counted even if nothing was selected; the bool argument has no effect.
        m_cursor.selection.clear();
        ++selectionClears;
    }
    void selectWidget(QWidget *w, bool select = true) override
    {
        if (select)
            m_cursor.selection.append(w);
        else
            m_cursor.selection.removeAll(w);
    }
    void setGrid(const QPoint &) override { }
    void setFileName(const QString &) override { }
    bool setContents(const QString &) override { return false; }
    void editWidgets() override { }

    QList<QWidget *> managed;
    QStringList log;
    bool dirty = true;
    int selectionSignals = 0;
    int selectionClears = 0;
    int uniqueNameChecks = 0;

private:
    // Looks through the widgets at any depth below the form window. A widget outside that tree
    // does not block a name, even if it is managed or set as main container, because neither call
    // reparents it.
    bool isTaken(const QString &name, const QObject *except) const
    {
        const QList<QWidget *> widgets = findChildren<QWidget *>();
        for (const QWidget *w : widgets) {
            if (w != except && w->objectName() == name)
                return true;
        }
        return false;
    }

    QDesignerFormEditorInterface *m_core;
    SelectionCursor m_cursor;
    QPointer<QWidget> m_mainContainer;
    QUndoStack m_undoStack;
};

// Inline because the header may be included by several source files. The conversion to the
// interface needs the complete form window class above.
inline QDesignerFormWindowInterface *SelectionCursor::formWindow() const
{
    return m_formWindow;
}

// The core with its extension manager, the sheet factory and the tool
// windows; `form` is a form window of this core.
struct EditorFixture
{
    EditorFixture()
    {
        // The core is the parent and deletes the manager, so the fixture's pointer does not own
        // it.
        manager = new QExtensionManager(&core);
        core.setExtensionManager(manager);
        factory = new SheetFactory(manager);
        // Registered under the same id that sheet() asks for; with another id the manager would
        // not find this factory.
        manager->registerExtensions(factory, QStringLiteral(PF_IID_PROPERTYSHEET));
        core.setPropertyEditor(&propertyEditor);
        core.setObjectInspector(&objectInspector);
    }

    QDesignerPropertySheet *sheet(QObject *object) const
    {
        // The cast gives null when there is no extension or when it is another kind of sheet.
        return qobject_cast<QDesignerPropertySheet *>(
            manager->extension(object, QStringLiteral(PF_IID_PROPERTYSHEET)));
    }

    // Declared first because form takes its address. Members are destroyed in reverse order, so
    // the core outlives the form window and both recording tool windows.
    QDesignerFormEditorInterface core;
    QExtensionManager *manager = nullptr;
    SheetFactory *factory = nullptr;
    RecordingPropertyEditor propertyEditor;
    RecordingObjectInspector objectInspector;
    ScreenFormWindow form { &core };
};

} // namespace screentest

#endif
