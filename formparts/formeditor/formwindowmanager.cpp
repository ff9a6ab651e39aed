/*
 * Keeps the list of open form windows and the one that is active, and routes application events
 * and editing actions to them. Events enter through eventFilter, which finds the form and managed
 * widget behind the receiver, may switch the active form, and passes the rest to the form's tool.
 * Changes of selection, undo index, tool or active form lead to slotUpdateActions, which sets the
 * enabled states, and the action slots then call the active form. The constructor builds the
 * actions before anything can refresh them, since slotUpdateActions uses their pointers unchecked.
 */
#include "formwindowmanager.h"

#include "formeditorhooks.h"
#include "formwindow.h"
#include "formwindowsettings.h"
#include "iconloader.h"
#include "qdesignerintegrationinterface.h"
#include "qdesigner_objectinspector.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "widgetfactory.h"
#include "widgetselection.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtGui/QUndoGroup>
#include <QtGui/QUndoStack>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <bitset>

namespace qdesigner_internal {

namespace {

// The event types the filter lets pass untouched while a form is active
// (the toolkit's numbers; some of them have no name any more).
std::bitset<256> makePassThroughTable()
{
    std::bitset<256> table;
    static const int types[] = { 1,   12,  15,  16,  21,  39,  40,  43,  52,  68,  69,  71,  74,  75,  86,
                                 89,  100, 102, 110, 111, 112, 113, 114, 115, 116, 118, 119, 120, 123, 127,
                                 128, 129, 130, 131, 170, 178 };
    for (int type : types)
        table.set(size_t(type));
    return table;
}

bool passesThrough(QEvent::Type type)
{
    // Built once, on the first call, because this test runs for a large share of the application's
    // events.
    static const std::bitset<256> table = makePassThroughTable();
    const int t = int(type);
    // The range check comes before the lookup since bitset::test throws for a position past the
    // end. A custom event, numbered from 1000 up, therefore gives false and goes on to the other
    // checks of the filter.
    return t >= 0 && t < 256 && table.test(size_t(t));
}

bool isMouseButtonOrMove(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// Builds an action owned by the parent and disabled at first; slotUpdateActions enables it once
// there is something to act on. An empty icon name leaves the action without an icon.
QAction *createAction(QObject *parent, const char *objectName, const QString &text, const QString &iconName,
                      const QString &statusTip)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QLatin1String(objectName));
    if (!iconName.isEmpty())
        action->setIcon(createIconSet(iconName));
    action->setStatusTip(statusTip);
    action->setEnabled(false);
    return action;
}

} // namespace

FormWindowManager::FormWindowManager(QDesignerFormEditorInterface *core, QObject *parent)
    : QDesignerFormWindowManager(parent), m_core(core)
{
    // The actions have to exist before the filter is installed, because an activation event can
    // lead through setActiveFormWindow to slotUpdateActions.
    setupActions();
    qApp->installEventFilter(this);
}

FormWindowManager::~FormWindowManager()
{
    // The filter goes first, so that events raised while the forms are torn down no longer enter
    // this object.
    qApp->removeEventFilter(this);
    // Each form window leaves the list while it is destroyed.
    while (!m_formWindows.isEmpty()) {
        FormWindow *fw = m_formWindows.constFirst();
        delete fw;
        // Makes sure the loop ends even if the form did not take itself out of the list. The
        // pointer is only compared here, not followed.
        m_formWindows.removeAll(fw);
    }
}

QDesignerFormEditorInterface *FormWindowManager::core() const
{
    return m_core;
}

// The active form with its concrete type, for the action slots; null while no form is active.
FormWindow *FormWindowManager::activeForm() const
{
    return m_activeFormWindow;
}

QDesignerFormWindowInterface *FormWindowManager::activeFormWindow() const
{
    return m_activeFormWindow;
}

int FormWindowManager::formWindowCount() const
{
    return int(m_formWindows.size());
}

QDesignerFormWindowInterface *FormWindowManager::formWindow(int index) const
{
    return m_formWindows.value(index);
}

QDesignerFormWindowInterface *FormWindowManager::createFormWindow(QWidget *parentWidget, Qt::WindowFlags flags)
{
    auto *formWindow = new FormWindow(m_core, parentWidget, flags);
    // Set before the form is registered, so receivers of formWindowAdded already find the property
    // on it. The new form joins the list but does not become the active one.
    formWindow->setProperty(WidgetFactory::disableStyleCustomPaintingPropertyC, QVariant(true));
    addFormWindow(formWindow);
    return formWindow;
}

void FormWindowManager::dragItems(const QList<QDesignerDnDItemInterface *> &itemList)
{
    FormEditorHooks::execDrag(itemList, m_core->topLevel());
}

// ---------------------------------------------------------------- the list and the active form

void FormWindowManager::addFormWindow(QDesignerFormWindowInterface *w)
{
    // Null and implementations other than FormWindow are ignored, and so is a form already in the
    // list: adding it twice would double its connections and run each update twice.
    auto *formWindow = qobject_cast<FormWindow *>(w);
    if (!formWindow || m_formWindows.contains(formWindow))
        return;

    connect(formWindow, &QDesignerFormWindowInterface::selectionChanged, this,
            &FormWindowManager::slotUpdateActions);
    // The index moves with each push, undo and redo, so the enabled states follow edits that leave
    // the selection alone.
    connect(formWindow->commandHistory(), &QUndoStack::indexChanged, this, &FormWindowManager::slotUpdateActions);
    connect(formWindow, &QDesignerFormWindowInterface::toolChanged, this, &FormWindowManager::slotUpdateActions);

    if (auto *inspector = qobject_cast<QDesignerObjectInspector *>(m_core->objectInspector())) {
        connect(formWindow, &QDesignerFormWindowInterface::mainContainerChanged, inspector,
                &QDesignerObjectInspector::mainContainerChanged);
    }

    // Appended before the signal, so a receiver that asks for the count or the list already finds
    // the new form.
    m_formWindows.append(formWindow);
    emit formWindowAdded(formWindow);
}

void FormWindowManager::removeFormWindow(QDesignerFormWindowInterface *w)
{
    auto *formWindow = qobject_cast<FormWindow *>(w);
    // A null or foreign window gives -1 just as an unlisted form does, so removing a form twice
    // has no effect the second time.
    const qsizetype index = formWindow ? m_formWindows.indexOf(formWindow) : -1;
    if (index == -1)
        return;

    // Cuts the form's and its undo stack's signals to the manager, so later changes in a removed
    // form no longer refresh the actions. The form itself is not deleted here.
    formWindow->disconnect(this);
    if (QUndoStack *stack = formWindow->commandHistory())
        stack->disconnect(this);
    m_formWindows.removeAt(index);
    emit formWindowRemoved(formWindow);

    // The active pointer is a plain one and has to be cleared when its form leaves. This happens
    // after formWindowRemoved, so during that signal activeFormWindow() can still return the
    // removed form.
    if (formWindow == m_activeFormWindow)
        setActiveFormWindow(nullptr);

    // The widget box is enabled here once the last form has gone; while other forms remain, its
    // state is left alone.
    if (m_formWindows.isEmpty()) {
        if (QDesignerWidgetBoxInterface *box = m_core->widgetBox())
            box->setEnabled(true);
    }
}

void FormWindowManager::setActiveFormWindow(QDesignerFormWindowInterface *w)
{
    auto *formWindow = qobject_cast<FormWindow *>(w);
    // Setting the same form again is a no-op. This also ends the recursion if a receiver of the
    // signals below, or the activated sub-window, asks for the same form once more.
    if (formWindow == m_activeFormWindow)
        return;

    FormWindow *old = m_activeFormWindow;
    // Stored before slotUpdateActions, which reads this member to decide what is enabled.
    m_activeFormWindow = formWindow;
    slotUpdateActions();

    // The old form is repainted only when another takes over. When the active form is cleared it
    // is left untouched, since removeFormWindow comes this way for a form that may be in the
    // middle of its destruction.
    if (m_activeFormWindow) {
        m_activeFormWindow->repaintSelectionHandles();
        if (old)
            old->repaintSelectionHandles();
    }

    // Sent before the selection is announced, so receivers know the new form by the time its
    // selection arrives. It is also sent with null when the active form is cleared.
    emit activeFormWindowChanged(m_activeFormWindow);

    if (m_activeFormWindow) {
        m_activeFormWindow->emitSelectionChanged();
        // The shared undo and redo actions work on the group's active stack, so from here on they
        // act on this form's history.
        m_undoGroup->setActiveStack(m_activeFormWindow->commandHistory());

        // A form shown in a sub-window of an MDI area brings that
        // sub-window forward.
        QWidget *parent = m_activeFormWindow->parentWidget();
        // Expects the form two levels below the sub-window: the form, a container widget, then the
        // QMdiSubWindow. Any other nesting skips the activation.
        if (auto *subWindow = qobject_cast<QMdiSubWindow *>(parent ? parent->parentWidget() : nullptr)) {
            // The search climbs instead of testing the direct parent, because a sub-window's
            // parent is the viewport of the area and not the area itself.
            for (QWidget *p = subWindow->parentWidget(); p; p = p->parentWidget()) {
                if (auto *area = qobject_cast<QMdiArea *>(p)) {
                    area->setActiveSubWindow(subWindow);
                    break;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- the event filter

QWidget *FormWindowManager::findManagedWidget(FormWindow *fw, QWidget *w) const
{
    // Climbs from the widget to the nearest one the form manages, the widget itself included. For
    // the line edit inside a managed spin box, the line edit is not managed, so the spin box is
    // returned. The form itself ends the climb, and null means that neither was met.
    for (; w; w = w->parentWidget()) {
        if (w == fw)
            return fw;
        if (fw->isManaged(w))
            return w;
    }
    return nullptr;
}

bool FormWindowManager::eventFilter(QObject *o, QEvent *e)
{
    // Returning true stops the event here, while false lets the receiver handle it as usual. The
    // checks run from cheap to costly, as this is called for each event of the application.
    const QEvent::Type type = e->type();
    // Every event of the application comes here: those that pass untouched
    // while a form is active go first, before any look at the object.
    if (m_activeFormWindow && passesThrough(type))
        return false;
    // A header view keeps its own events, except the mouse buttons and
    // moves: whether those reach the header (resizing a column of a
    // selected widget) or select the widget is the tool's choice.
    if (o->parent() && (qobject_cast<QHeaderView *>(o) || qobject_cast<QHeaderView *>(o->parent()))
        && !isMouseButtonOrMove(type)) {
        return false;
    }
    // Needed before the static_cast below, which is valid only for widgets.
    if (!o->isWidgetType())
        return false;

    // With no active form, window activation is the one event worth following, because it can make
    // a form active.
    if (!m_activeFormWindow && type != QEvent::WindowActivate)
        return false;

    auto *widget = static_cast<QWidget *>(o);
    // The selection handles process their own mouse input, so their events must not be taken for
    // events of the widget beneath them.
    if (qobject_cast<WidgetHandle *>(widget))
        return false;

    // Widgets outside any form, such as the editor's own panels, leave here and behave normally.
    FormWindow *fw = FormWindow::formWindowOf(widget);
    if (!fw)
        return false;
    QWidget *managedWidget = findManagedWidget(fw, widget);
    if (!managedWidget)
        return false;

    // A close aimed at an inner part of a managed widget is refused and swallowed, so a piece of
    // the edited widget cannot vanish on its own. A close of the managed widget itself goes on to
    // the tool.
    if (type == QEvent::Close && widget != managedWidget) {
        e->setAccepted(false);
        return true;
    }

    switch (type) {
    // The form becomes active when its parent is a window of its own and the event concerns the
    // main container. The event is let through in every case, so the window also does its normal
    // activation work.
    case QEvent::WindowActivate: {
        QWidget *parent = fw->parentWidget();
        if (parent && parent->isWindow() && fw->isMainContainer(managedWidget) && m_activeFormWindow != fw)
            setActiveFormWindow(fw);
        return false;
    }
    // Losing the window's focus does not end the form's active state; the handles are just
    // repainted.
    case QEvent::WindowDeactivate:
        if (widget == fw && m_activeFormWindow == fw)
            fw->repaintSelectionHandles();
        return false;
    case QEvent::KeyPress:
        // Escape reaches neither the tool nor the widget. Otherwise an edited dialog, for
        // instance, could react to it by closing.
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            e->accept();
            return true;
        }
        // Typing into another form makes it the active one first, so the key then acts on a form
        // whose actions and undo stack are already in place.
        if (m_activeFormWindow != fw)
            setActiveFormWindow(fw);
        break;
    case QEvent::Drop:
        if (m_activeFormWindow != fw)
            setActiveFormWindow(fw);
        break;
    default:
        break;
    }
    // The tool gets both the real receiver and the managed widget around it, and its answer
    // decides whether the receiver still sees the event.
    return fw->routeEventToTool(widget, managedWidget, e);
}

// ---------------------------------------------------------------- actions

void FormWindowManager::setupActions()
{
    m_actionCut = createAction(this, "__qt_cut_action", tr("Cu&t"), QStringLiteral("editcut.png"),
                               tr("Cuts the selected widgets and puts them on the clipboard"));
    m_actionCut->setShortcuts(QKeySequence::Cut);
    m_actionCut->setWhatsThis(QStringLiteral("Edit|Cut"));
    connect(m_actionCut, &QAction::triggered, this, &FormWindowManager::slotActionCutActivated);

    m_actionCopy = createAction(this, "__qt_copy_action", tr("&Copy"), QStringLiteral("editcopy.png"),
                                tr("Copies the selected widgets to the clipboard"));
    m_actionCopy->setShortcuts(QKeySequence::Copy);
    m_actionCopy->setWhatsThis(QStringLiteral("Edit|Copy"));
    connect(m_actionCopy, &QAction::triggered, this, &FormWindowManager::slotActionCopyActivated);

    m_actionPaste = createAction(this, "__qt_paste_action", tr("&Paste"), QStringLiteral("editpaste.png"),
                                 tr("Pastes the clipboard's contents"));
    m_actionPaste->setShortcuts(QKeySequence::Paste);
    m_actionPaste->setWhatsThis(QStringLiteral("Edit|Paste"));
    connect(m_actionPaste, &QAction::triggered, this, &FormWindowManager::slotActionPasteActivated);

    // There is no shortcut on this action, so a press of the Delete key in a form goes through
    // eventFilter to the current tool instead of triggering it.
    m_actionDelete = createAction(this, "__qt_delete_action", tr("&Delete"), QString(),
                                  tr("Deletes the selected widgets"));
    m_actionDelete->setWhatsThis(QStringLiteral("Edit|Delete"));
    connect(m_actionDelete, &QAction::triggered, this, &FormWindowManager::slotActionDeleteActivated);

    m_actionSelectAll = createAction(this, "__qt_select_all_action", tr("Select &All"), QString(),
                                     tr("Selects all widgets"));
    m_actionSelectAll->setShortcuts(QKeySequence::SelectAll);
    m_actionSelectAll->setWhatsThis(QStringLiteral("Edit|Select All"));
    connect(m_actionSelectAll, &QAction::triggered, this, &FormWindowManager::slotActionSelectAllActivated);

    m_actionRaise = createAction(this, "__qt_raise_action", tr("Bring to &Front"), QStringLiteral("editraise.png"),
                                 tr("Raises the selected widgets"));
    m_actionRaise->setShortcut(Qt::CTRL | Qt::Key_L);
    m_actionRaise->setWhatsThis(tr("Raises the selected widgets"));
    connect(m_actionRaise, &QAction::triggered, this, &FormWindowManager::slotActionRaiseActivated);

    m_actionLower = createAction(this, "__qt_lower_action", tr("Send to &Back"), QStringLiteral("editlower.png"),
                                 tr("Lowers the selected widgets"));
    m_actionLower->setShortcut(Qt::CTRL | Qt::Key_K);
    m_actionLower->setWhatsThis(tr("Lowers the selected widgets"));
    connect(m_actionLower, &QAction::triggered, this, &FormWindowManager::slotActionLowerActivated);

    m_actionLock = createAction(this, "__qt_lock_action", tr("Lock Widgets"), QString(), tr("Lock all widgets"));
    QIcon lockIcon;
    // The Off image shows while the action is unchecked and the On image while it is checked, so
    // the icon changes with each click.
    lockIcon.addFile(QStringLiteral(":/quillsoft/formeditor/lock"), QSize(), QIcon::Normal, QIcon::Off);
    lockIcon.addFile(QStringLiteral(":/quillsoft/formeditor/unlock"), QSize(), QIcon::Normal, QIcon::On);
    m_actionLock->setIcon(lockIcon);
    m_actionLock->setCheckable(true);
    // Undoes the disabled start from createAction. The next slotUpdateActions decides again, by
    // the number of managed widgets.
    m_actionLock->setEnabled(true);
    m_actionLock->setWhatsThis(tr("Lock all widgets"));
    // The signal carries the new checked state, which the slot receives as its lock argument. It
    // fires on user activation and not when code calls setChecked.
    connect(m_actionLock, &QAction::triggered, this, &FormWindowManager::slotActionLockActivated);

    m_actionAdjustSize = createAction(this, "__qt_adjust_size_action", tr("Adjust &Size"),
                                      QStringLiteral("adjustsize.png"), tr("Adjusts the size of the selected widget"));
    m_actionAdjustSize->setShortcut(Qt::CTRL | Qt::Key_J);
    m_actionAdjustSize->setWhatsThis(QStringLiteral("Layout|Adjust Size"));
    connect(m_actionAdjustSize, &QAction::triggered, this, &FormWindowManager::slotActionAdjustSizeActivated);

    struct AlignAction
    {
        // The address of the member that receives the action, so that one loop can fill all nine.
        QAction **action;
        const char *objectName;
        // Holds the untranslated text: QT_TR_NOOP just marks it for the translation tools, and the
        // loop looks it up with tr.
        const char *text;
        const char *icon;
        int key;
        const char *statusTip;
        const char *whatsThis;
    };
    const AlignAction alignActions[] = {
        { &m_actionAlignLeft, "__qt_align_left_action", QT_TR_NOOP("Align &Left"), "align_left.png", Qt::Key_1,
          QT_TR_NOOP("Aligns the left edges of selected widgets"), "Layout|Align Left" },
        { &m_actionAlignRight, "__qt_align_right_action", QT_TR_NOOP("Align &Right"), "align_right.png", Qt::Key_2,
          QT_TR_NOOP("Aligns the right edges of selected widgets"), "Layout|Align Right" },
        { &m_actionAlignTop, "__qt_align_top_action", QT_TR_NOOP("Align &Top"), "align_top.png", Qt::Key_3,
          QT_TR_NOOP("Aligns the top edges of selected widgets"), "Layout|Align Top" },
        { &m_actionAlignBottom, "__qt_align_bottom_action", QT_TR_NOOP("Align &Bottom"), "align_bottom.png",
          Qt::Key_4, QT_TR_NOOP("Aligns the bottom edges of selected widgets"), "Layout|Align Bottom" },
        { &m_actionAlignVCenter, "__qt_align_vcenter_action", QT_TR_NOOP("Align &Vertical Center"),
          "align_middle.png", Qt::Key_5, QT_TR_NOOP("Aligns the vertical center of selected widgets"),
          "Layout|Align VCenter" },
        { &m_actionAlignHCenter, "__qt_align_hcenter_action", QT_TR_NOOP("Align &Horizontal Center"),
          "align_center.png", Qt::Key_6, QT_TR_NOOP("Aligns the Horizontal center of selected widgets"),
          "Layout|Align HCenter" },
        { &m_actionSameWidth, "__qt_same_width_action", QT_TR_NOOP("&Make the same width"), "same_width.png",
          Qt::Key_7, QT_TR_NOOP("Make the widget same width"), "Layout|Make same width" },
        { &m_actionSameHeight, "__qt_same_height_action", QT_TR_NOOP("&Make the same height"), "same_height.png",
          Qt::Key_8, QT_TR_NOOP("Make the widget same height"), "Layout|Make same height" },
        { &m_actionSameWidthHeight, "__qt_same_widthheight_action", QT_TR_NOOP("&Make the same width and height"),
          "same_width_height.png", Qt::Key_9, QT_TR_NOOP("Make the widget same width and height"),
          "Layout|Make same width height" },
    };
    // The data of each is its align mode, in table order from 0.
    int mode = 0;
    for (const AlignAction &a : alignActions) {
        QAction *action = createAction(this, a.objectName, tr(a.text), QLatin1String(a.icon), tr(a.statusTip));
        action->setShortcut(Qt::CTRL | Qt::Key(a.key));
        // Left gets 0, Right 1, Top 2, Bottom 3, VCenter 4, HCenter 5, and the three size actions
        // 6 to 8. Moving a row in the table changes these numbers.
        action->setData(mode++);
        action->setWhatsThis(QLatin1String(a.whatsThis));
        // The nine actions share one slot, so the data is what tells them apart.
        connect(action, &QAction::triggered, this, &FormWindowManager::slotActionAlignWidgets);
        *a.action = action;
    }

    m_actionSpaceAcross = createAction(this, "__qt_space_across_action", tr("&Space Evenly Across"),
                                       QStringLiteral("space_across.png"), tr("Make the widget space evenly across"));
    m_actionSpaceAcross->setShortcut(Qt::ALT | Qt::Key_1);
    m_actionSpaceAcross->setWhatsThis(QStringLiteral("Layout|Space Across"));
    connect(m_actionSpaceAcross, &QAction::triggered, this, &FormWindowManager::slotActionSpaceAcross);

    m_actionSpaceDown = createAction(this, "__qt_space_down_action", tr("&Space Evenly Down"),
                                     QStringLiteral("space_down.png"), tr("Make the widget space evenly down"));
    m_actionSpaceDown->setShortcut(Qt::ALT | Qt::Key_2);
    m_actionSpaceDown->setWhatsThis(QStringLiteral("Layout|Space Down"));
    connect(m_actionSpaceDown, &QAction::triggered, this, &FormWindowManager::slotActionSpaceDown);

    m_actionZoom = createAction(this, "__qt_zoom_action", tr("&Zoom"), QStringLiteral("zoom.png"),
                                tr("Zoom in/out widgets"));
    m_actionZoom->setShortcut(Qt::ALT | Qt::Key_3);
    connect(m_actionZoom, &QAction::triggered, this, &FormWindowManager::slotActionZoomWidgets);

    m_undoGroup = new QUndoGroup(this);
    // The group itself keeps the enabled state and text of these two actions in step with its
    // active stack, which is why slotUpdateActions does not touch them.
    m_actionUndo = m_undoGroup->createUndoAction(this, QString());
    m_actionUndo->setEnabled(false);
    m_actionUndo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), createIconSet(QStringLiteral("undo.png"))));
    m_actionRedo = m_undoGroup->createRedoAction(this, QString());
    m_actionRedo->setEnabled(false);
    m_actionRedo->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"), createIconSet(QStringLiteral("redo.png"))));

    m_actionShowFormWindowSettingsDialog =
        new QAction(tr("Window &Settings..."), this);
    m_actionShowFormWindowSettingsDialog->setObjectName(QStringLiteral("__qt_form_settings_action"));
    m_actionShowFormWindowSettingsDialog->setEnabled(false);
    connect(m_actionShowFormWindowSettingsDialog, &QAction::triggered, this,
            &FormWindowManager::slotActionShowFormWindowSettingsDialog);

    // The icons set earlier become the fallback for themes that lack these names, so this has to
    // come after the actions are created.
    m_actionCopy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"), m_actionCopy->icon()));
    m_actionCut->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut"), m_actionCut->icon()));
    m_actionPaste->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste"), m_actionPaste->icon()));
}

void FormWindowManager::slotUpdateActions()
{
    FormWindow *fw = m_activeFormWindow;
    // The editing actions depend on the tool at index 0 being current. With another tool, the
    // counts below become 0 and the actions that rely on them go off.
    const bool editing = fw && fw->currentTool() == 0;
    const int selected = editing ? int(fw->selectedWidgetList().size()) : 0;
    const int managed = editing ? fw->widgetCount() : 0;
    const QMimeData *mimeData = QApplication::clipboard()->mimeData();
    // Any text on the clipboard enables pasting; whether it describes widgets is not checked here.
    const bool pasteAvailable = editing && mimeData && mimeData->hasText();

    m_actionCut->setEnabled(selected >= 1);
    m_actionCopy->setEnabled(selected >= 1);
    m_actionDelete->setEnabled(selected >= 1);
    m_actionRaise->setEnabled(selected >= 1);
    m_actionLower->setEnabled(selected >= 1);
    m_actionPaste->setEnabled(pasteAvailable);
    // Needs just an active form, whichever tool is current.
    m_actionSelectAll->setEnabled(fw != nullptr);
    m_actionAdjustSize->setEnabled(false);

    for (QAction *action : { m_actionAlignLeft, m_actionAlignRight, m_actionAlignTop, m_actionAlignBottom,
                             m_actionAlignVCenter, m_actionAlignHCenter, m_actionSameWidth, m_actionSameHeight,
                             m_actionSameWidthHeight }) {
        // Aligning and matching sizes relate one widget to another, so they need two. With two of
        // five widgets selected, these and the lock action are on, but the spacing actions are
        // off.
        action->setEnabled(selected >= 2);
    }
    // Even spacing compares at least two gaps, which takes three widgets.
    m_actionSpaceAcross->setEnabled(selected >= 3);
    m_actionSpaceDown->setEnabled(selected >= 3);
    m_actionZoom->setEnabled(selected >= 1);
    // Counts the managed widgets rather than the selected ones, since locking applies to the whole
    // form.
    m_actionLock->setEnabled(managed >= 2);
    m_actionShowFormWindowSettingsDialog->setEnabled(fw != nullptr);
}

// ---------------------------------------------------------------- action slots

void FormWindowManager::slotActionCutActivated()
{
    // The test covers a trigger that arrives with no active form; the other action slots make it
    // too.
    if (FormWindow *fw = activeForm())
        fw->cut();
}

void FormWindowManager::slotActionCopyActivated()
{
    if (FormWindow *fw = activeForm()) {
        fw->copy();
        // No clipboard signal is connected to slotUpdateActions, so the refresh after a copy is
        // made by hand; it lets the paste action see the new text.
        slotUpdateActions();
    }
}

void FormWindowManager::slotActionPasteActivated()
{
    if (FormWindow *fw = activeForm())
        fw->paste();
}

void FormWindowManager::slotActionDeleteActivated()
{
    if (FormWindow *fw = activeForm())
        fw->deleteWidgets();
}

void FormWindowManager::slotActionLowerActivated()
{
    if (FormWindow *fw = activeForm())
        fw->lowerWidgets();
}

void FormWindowManager::slotActionRaiseActivated()
{
    if (FormWindow *fw = activeForm())
        fw->raiseWidgets();
}

void FormWindowManager::slotActionLockActivated(bool lock)
{
    if (FormWindow *fw = activeForm())
        fw->lockAllWidgets(lock);
}

void FormWindowManager::slotActionSelectAllActivated()
{
    if (FormWindow *fw = activeForm())
        fw->selectAll();
}

void FormWindowManager::slotActionShowFormWindowSettingsDialog()
{
    FormWindow *fw = activeForm();
    if (!fw)
        return;
    // Remembered so that the state after the dialog can be compared with it.
    const bool wasDirty = fw->isDirty();

    QPointer<FormWindowSettings> dialog = new FormWindowSettings(fw);
    // The title uses the bare file name, so a path ending in forms/main.ui gives main.ui. A form
    // without a file name takes the title of its container window, if the integration has one.
    QString name = QFileInfo(fw->fileName()).fileName();
    if (name.isEmpty()) {
        if (QDesignerIntegrationInterface *integration = m_core->integration()) {
            if (QWidget *container = integration->containerWindow(fw))
                name = container->windowTitle();
        }
    }
    dialog->setWindowTitle(tr("Window Settings - %1").arg(name));

    // The dialog is the form's child: it goes with a form closed meanwhile.
    QPointer<FormWindow> guard(fw);
    const int result = FormEditorHooks::execDialog(dialog);
    // The guard is tested before the form is used again, because it may have been closed while the
    // dialog was open. The signal needs a change of the dirty flag: a clean form that becomes
    // dirty sends it, one that was dirty already and stays so does not.
    if (result == QDialog::Accepted && guard && guard->isDirty() != wasDirty)
        emit formWindowSettingsChanged(fw);
    // If the form took the dialog with it, the QPointer is null and the delete does nothing.
    delete dialog.data();
}

} // namespace qdesigner_internal
