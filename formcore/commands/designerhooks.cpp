/*
 * Merges the tool-window refreshes that commands ask for, so that a run of commands costs one
 * refresh of each kind. The request functions find or create one pending object per undo stack and
 * set flags on it; the stack's indexChanged signal or a zero timer, whichever comes first, carries
 * the flags out and clears them. A form without an undo stack has its refresh carried out at once.
 * The remaining functions cast an interface to the concrete designer class and do nothing when the
 * cast fails.
 */
#include "designerhooks.h"
#include "qdesigner_integration.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_propertyeditor.h"
#include "qdesignerformwindowinterface.h"

#include "qdesignerformeditorinterface.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QUndoStack>

#include <utility>

namespace qdesigner_internal {

namespace {

// The merged requests of one form, kept beside its undo stack.
class PendingRefresh : public QObject
{
public:
    PendingRefresh(QDesignerFormWindowInterface *formWindow, QUndoStack *stack)
        : QObject(stack), m_formWindow(formWindow)
    {
        // The name is how of() finds this object again; as a child of the stack it also dies with
        // the stack.
        setObjectName(QLatin1String(objectNameC));
        connect(stack, &QUndoStack::indexChanged, this, &PendingRefresh::flush);
    }

    static PendingRefresh *of(QDesignerFormWindowInterface *formWindow)
    {
        QUndoStack *stack = formWindow ? formWindow->commandHistory() : nullptr;
        if (!stack)
            return nullptr;
        // The class has no Q_OBJECT, so the type alone would match any QObject child; the name
        // picks out the right one.
        auto *pending = stack->findChild<PendingRefresh *>(QLatin1String(objectNameC), Qt::FindDirectChildrenOnly);
        return pending ? pending : new PendingRefresh(formWindow, stack);
    }

    void requestInspector() { m_inspector = true; arm(); }
    void requestEditor(QObject *object)
    {
        // A null object does not cancel an earlier explicit one: a request for A followed by one
        // for null still shows A.
        m_editor = true;
        if (object) {
            m_editorObject = object;
            m_explicitObject = true;
        }
        arm();
    }
    void requestSheet() { m_sheet = true; arm(); }

    void flush()
    {
        // Both the stack signal and the timer end up here; whichever comes second finds nothing
        // armed and returns.
        if (!m_armed)
            return;
        m_armed = false;
        // The flags are emptied before any tool window is called, so a request made during the
        // flush arms a new run and is not lost.
        const bool inspector = std::exchange(m_inspector, false);
        const bool editor = std::exchange(m_editor, false);
        const bool sheet = std::exchange(m_sheet, false);
        const bool explicitObject = std::exchange(m_explicitObject, false);
        const QPointer<QObject> object = std::exchange(m_editorObject, nullptr);
        QDesignerFormEditorInterface *core = m_formWindow ? m_formWindow->core() : nullptr;
        if (!core)
            return;
        if (inspector && core->objectInspector())
            core->objectInspector()->setFormWindow(m_formWindow);
        if (QDesignerPropertyEditorInterface *propertyEditor = core->propertyEditor()) {
            // If the requested object was destroyed in the meantime, the editor is left alone;
            // without an explicit object it reloads the one it shows.
            if (editor && (!explicitObject || object))
                propertyEditor->setObject(explicitObject ? object.data() : propertyEditor->object());
            if (sheet)
                updatePropertySheetOf(propertyEditor);
        }
    }

private:
    static constexpr const char *objectNameC = "__qt_pending_tool_refresh";

    // A request that no step of the stack follows still runs, later.
    void arm()
    {
        if (m_armed)
            return;
        m_armed = true;
        // With this object as the timer's context, the call is dropped if the stack, and so this
        // object, is destroyed first.
        QTimer::singleShot(0, this, &PendingRefresh::flush);
    }

    QPointer<QDesignerFormWindowInterface> m_formWindow;
    QPointer<QObject> m_editorObject;
    bool m_armed = false;
    bool m_inspector = false;
    bool m_editor = false;
    // Tells "no object was given" from "the given object has died", since m_editorObject is null
    // in both cases.
    bool m_explicitObject = false;
    bool m_sheet = false;
};

} // namespace

void requestInspectorRefresh(QDesignerFormWindowInterface *formWindow)
{
    if (PendingRefresh *pending = PendingRefresh::of(formWindow)) {
        pending->requestInspector();
    } else if (QDesignerFormEditorInterface *core = formWindow ? formWindow->core() : nullptr) {
        if (core->objectInspector())
            core->objectInspector()->setFormWindow(formWindow);
    }
}

void requestPropertyEditorObject(QDesignerFormWindowInterface *formWindow, QObject *object)
{
    if (PendingRefresh *pending = PendingRefresh::of(formWindow)) {
        pending->requestEditor(object);
    } else if (QDesignerFormEditorInterface *core = formWindow ? formWindow->core() : nullptr) {
        if (QDesignerPropertyEditorInterface *propertyEditor = core->propertyEditor())
            propertyEditor->setObject(object ? object : propertyEditor->object());
    }
}

void requestPropertySheetRefresh(QDesignerFormWindowInterface *formWindow)
{
    if (PendingRefresh *pending = PendingRefresh::of(formWindow)) {
        pending->requestSheet();
    } else if (QDesignerFormEditorInterface *core = formWindow ? formWindow->core() : nullptr) {
        updatePropertySheetOf(core->propertyEditor());
    }
}

void updatePropertySheetOf(QDesignerPropertyEditorInterface *propertyEditor)
{
    if (auto *editor = qobject_cast<QDesignerPropertyEditor *>(propertyEditor))
        editor->updatePropertySheet();
}

void emitObjectNameChanged(QDesignerIntegrationInterface *integration,
                           QDesignerFormWindowInterface *formWindow, QObject *object,
                           const QString &newName, const QString &oldName)
{
    if (auto *designerIntegration = qobject_cast<QDesignerIntegration *>(integration))
        designerIntegration->emitObjectNameChanged(formWindow, object, newName, oldName);
}

void selectInObjectInspector(QDesignerObjectInspectorInterface *inspector, QObject *object)
{
    auto *designerInspector = qobject_cast<QDesignerObjectInspector *>(inspector);
    if (!designerInspector)
        return;
    designerInspector->clearSelection();
    designerInspector->selectObject(object);
}

} // namespace qdesigner_internal
