/*
 * Declares the manager that the form editor's menus, tool bars and panels work through. The public
 * part hands out actions and forms, and the private slots behind the actions forward to the active
 * form. Nearly all of it rests on two pieces of shared state, the list of forms and the active
 * pointer, which addFormWindow, removeFormWindow and setActiveFormWindow keep in step. A form is
 * added first and made active in a separate call.
 */
#ifndef FORMWINDOWMANAGER_H
#define FORMWINDOWMANAGER_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_formwindowmanager.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class QAction;
class QUndoGroup;

namespace qdesigner_internal {

class FormWindow;

// The form editor's registry of open form windows: the active one, the
// editing actions with their enabled states, and the undo group that joins
// the undo stacks of all forms. As an event filter of the application it
// hands every event of a widget inside a form to that form's current tool,
// so that widgets on a screen are edited instead of reacting to input.
class PANELFORGECOMPONENTS4_EXPORT FormWindowManager : public QDesignerFormWindowManager
{
    Q_OBJECT
public:
    explicit FormWindowManager(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~FormWindowManager() override;

    QDesignerFormEditorInterface *core() const override;

    // The actions are created once, by the constructor, and belong to the manager. Callers may put
    // them into menus and tool bars but must not delete them.
    QAction *actionCut() const override { return m_actionCut; }
    QAction *actionCopy() const override { return m_actionCopy; }
    QAction *actionPaste() const override { return m_actionPaste; }
    QAction *actionDelete() const override { return m_actionDelete; }
    QAction *actionSelectAll() const override { return m_actionSelectAll; }
    QAction *actionLower() const override { return m_actionLower; }
    QAction *actionRaise() const override { return m_actionRaise; }
    QAction *actionUndo() const override { return m_actionUndo; }
    QAction *actionRedo() const override { return m_actionRedo; }
    QAction *actionAlignLeft() const override { return m_actionAlignLeft; }
    QAction *actionAlignRight() const override { return m_actionAlignRight; }
    QAction *actionAlignTop() const override { return m_actionAlignTop; }
    QAction *actionAlignBottom() const override { return m_actionAlignBottom; }
    QAction *actionAlignHCenter() const override { return m_actionAlignHCenter; }
    QAction *actionAlignVCenter() const override { return m_actionAlignVCenter; }
    QAction *actionSameWidth() const override { return m_actionSameWidth; }
    QAction *actionSameHeight() const override { return m_actionSameHeight; }
    QAction *actionSameWidthHeight() const override { return m_actionSameWidthHeight; }
    QAction *actionSpaceAcross() const override { return m_actionSpaceAcross; }
    QAction *actionSpaceDown() const override { return m_actionSpaceDown; }
    QAction *actionZoomWidgets() const override { return m_actionZoom; }
    QAction *actionAdjustSize() const override { return m_actionAdjustSize; }
    QAction *actionLock() const override { return m_actionLock; }
    QAction *actionShowFormWindowSettingsDialog() const override { return m_actionShowFormWindowSettingsDialog; }

    QDesignerFormWindowInterface *activeFormWindow() const override;
    int formWindowCount() const override;
    // Null for an index outside the list.
    QDesignerFormWindowInterface *formWindow(int index) const override;
    // The returned form is already registered but not yet active.
    QDesignerFormWindowInterface *createFormWindow(QWidget *parentWidget = nullptr,
                                                   Qt::WindowFlags flags = Qt::WindowFlags()) override;

    void dragItems(const QList<QDesignerDnDItemInterface *> &itemList) override;

    QUndoGroup *undoGroup() const { return m_undoGroup; }

    // True means the event was consumed and its receiver does not see it.
    bool eventFilter(QObject *o, QEvent *e) override;

public slots:
    // Takes the interface type but registers only a FormWindow, once; anything else is ignored
    // without a signal.
    void addFormWindow(QDesignerFormWindowInterface *formWindow) override;
    // Takes the form out of the list without deleting it, and clears the active form if it was
    // this one.
    void removeFormWindow(QDesignerFormWindowInterface *formWindow) override;
    // Null is allowed and means that no form is active.
    void setActiveFormWindow(QDesignerFormWindowInterface *formWindow) override;

private slots:
    void slotActionCutActivated();
    void slotActionCopyActivated();
    void slotActionPasteActivated();
    void slotActionDeleteActivated();
    void slotActionSelectAllActivated();
    void slotActionLowerActivated();
    void slotActionLockActivated(bool lock);
    void slotActionRaiseActivated();
    void slotActionAdjustSizeActivated();
    void slotActionShowFormWindowSettingsDialog();
    // Recomputes the enabled states from scratch, so it can be called at any time after
    // setupActions.
    void slotUpdateActions();
    void slotActionAlignWidgets();
    void slotActionSpaceDown();
    void slotActionSpaceAcross();
    void slotActionZoomWidgets();

private:
    void setupActions();
    void spaceWidgets(bool down);
    // Same form as activeFormWindow(), but with the concrete type that the slots need.
    FormWindow *activeForm() const;
    // Null when the climb from the widget meets neither a managed widget nor the form.
    QWidget *findManagedWidget(FormWindow *fw, QWidget *w) const;

    // Borrowed, not owned; it is used without a null check and has to outlive the manager.
    QDesignerFormEditorInterface *m_core;
    // A plain pointer that does not turn null by itself, so a form has to go through
    // removeFormWindow before it is gone.
    FormWindow *m_activeFormWindow = nullptr;
    // In order of registration and without duplicates. Forms still listed when the manager is
    // destroyed are deleted by it.
    QList<FormWindow *> m_formWindows;

    // This and the other action pointers are null until setupActions has run in the constructor.
    QAction *m_actionCut = nullptr;
    QAction *m_actionCopy = nullptr;
    QAction *m_actionPaste = nullptr;
    QAction *m_actionSelectAll = nullptr;
    QAction *m_actionDelete = nullptr;
    QAction *m_actionLower = nullptr;
    QAction *m_actionRaise = nullptr;
    QAction *m_actionLock = nullptr;

    // The nine pointers from here to the same-size actions are filled through the table in
    // setupActions, whose row order sets their mode numbers.
    QAction *m_actionAlignLeft = nullptr;
    QAction *m_actionAlignRight = nullptr;
    QAction *m_actionAlignTop = nullptr;
    QAction *m_actionAlignBottom = nullptr;
    QAction *m_actionAlignVCenter = nullptr;
    QAction *m_actionAlignHCenter = nullptr;
    QAction *m_actionSameWidth = nullptr;
    QAction *m_actionSameHeight = nullptr;
    QAction *m_actionSameWidthHeight = nullptr;
    QAction *m_actionSpaceDown = nullptr;
    QAction *m_actionSpaceAcross = nullptr;
    QAction *m_actionAdjustSize = nullptr;

    QAction *m_actionShowFormWindowSettingsDialog = nullptr;
    QAction *m_actionUndo = nullptr;
    QAction *m_actionRedo = nullptr;
    // Must exist before the undo and redo actions, which it creates.
    QUndoGroup *m_undoGroup = nullptr;
    QAction *m_actionZoom = nullptr;
};

} // namespace qdesigner_internal

#endif
