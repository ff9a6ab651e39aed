/*
 * Implements the undoable edits of a form's widgets: inserting, deleting, reparenting, restacking
 * and adjusting the size. An init() call gives a command its widgets and must come before the
 * first redo(); redo() and undo() then work from what was recorded and return early when a widget
 * they need is gone. The edits share two lists kept on each parent, "_q_widgetOrder" and
 * "_q_zOrder", which have to follow the changes to its children. A group insert runs its single
 * inserts as child commands and does the list work and the search for buddy labels once for all of
 * them.
 */
#include "qdesigner_command.h"
#include "formwindowbase.h"
#include "designerhooks.h"
#include "qabstractextension.h"
#include "qdesignercontainerextension.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerintegrationinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"
#include "widgetorder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMainWindow>

namespace qdesigner_internal {

namespace {

QString tr(const char *text)
{
    // Translations are looked up under this context, so it has to match the one used in the
    // translation files.
    return QCoreApplication::translate("Command", text);
}

// Reads the list, removes every occurrence of the widget, inserts it at
// `index` (appends when the index is outside the shortened list) and
// writes the list back.
void addToWidgetListProperty(QWidget *parent, QWidget *widget, const char *name, int index = -1)
{
    QWidgetList list = widgetListProperty(parent, name);
    list.removeAll(widget);
    // The index counts in the list without the widget. B taken from [A, B, C] had index 1 and goes
    // back between A and C; C had index 2, which equals the shortened size, so it is appended and
    // lands in its old place too.
    if (index >= 0 && index < list.size())
        list.insert(index, widget);
    else
        list.append(widget);
    setWidgetListProperty(parent, name, list);
}

// Removes every occurrence of the widget; returns its first position, or -1
// (the property is then left as it was).
int removeFromWidgetListProperty(QWidget *parent, QWidget *widget, const char *name)
{
    QWidgetList list = widgetListProperty(parent, name);
    const int index = int(list.indexOf(widget));
    if (index != -1) {
        list.removeAll(widget);
        setWidgetListProperty(parent, name, list);
    }
    // This is the position that addToWidgetListProperty takes to put the widget back.
    return index;
}

// The two lists a parent keeps of its children.
const char *const orderLists[] = { "_q_widgetOrder", "_q_zOrder" };

// What adding each of the widgets in turn with addToWidgetListProperty
// leaves, in one pass: the list without them, then them in their order.
void appendToWidgetListProperties(QWidget *parent, const QWidgetList &widgets)
{
    QSet<QWidget *> moved;
    QWidgetList appended;
    for (QWidget *w : widgets) {
        if (!moved.contains(w)) {
            moved.insert(w);
            appended.append(w);
        }
    }
    for (const char *name : orderLists) {
        // With [A, B, C] on the parent and B and D to add, the list becomes [A, C, B, D]: widgets
        // already listed move to the end.
        QWidgetList list = widgetListProperty(parent, name);
        list.removeIf([&](QWidget *w) { return moved.contains(w); });
        list.append(appended);
        setWidgetListProperty(parent, name, list);
    }
}

// What removing each of the widgets in turn with
// removeFromWidgetListProperty leaves, in one pass.
void removeFromWidgetListProperties(QWidget *parent, const QWidgetList &widgets)
{
    const QSet<QWidget *> removed(widgets.cbegin(), widgets.cend());
    for (const char *name : orderLists) {
        QWidgetList list = widgetListProperty(parent, name);
        // The property is written only when something was taken out, as in the single-widget
        // version.
        if (list.removeIf([&](QWidget *w) { return removed.contains(w); }) > 0)
            setWidgetListProperty(parent, name, list);
    }
}

QList<QPointer<QWidget>> guardedList(const QWidgetList &list)
{
    // A snapshot lives as long as its command, which may be longer than the widgets; a guarded
    // pointer turns null when its widget is deleted.
    QList<QPointer<QWidget>> guarded;
    guarded.reserve(list.size());
    for (QWidget *w : list)
        guarded.append(w);
    return guarded;
}

// The widgets of a snapshot that still exist.
QWidgetList liveList(const QList<QPointer<QWidget>> &guarded)
{
    QWidgetList list;
    list.reserve(guarded.size());
    for (const QPointer<QWidget> &w : guarded) {
        if (w)
            list.append(w.data());
    }
    return list;
}

// The list with every occurrence of the widget taken out and the widget put
// last (on top) or first (at the bottom).
QWidgetList withWidgetAtEnd(const QWidgetList &list, QWidget *widget, bool top)
{
    QWidgetList reordered = list;
    reordered.removeAll(widget);
    if (top)
        reordered.append(widget);
    else
        reordered.prepend(widget);
    return reordered;
}

QDesignerPropertySheetExtension *sheetOf(QDesignerFormEditorInterface *core, QObject *object)
{
    if (!core || !object)
        return nullptr;
    // The result is also null when the object has no sheet extension, so one test of the sheet
    // covers every case.
    return qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), object);
}

QString objectNameOf(const QWidget *widget)
{
    return widget ? widget->objectName() : QString();
}

const QString buddyProperty = QStringLiteral("buddy");

// Calls `visit(label, sheet, index)` for every label of the form whose
// property sheet has a "buddy".
template <typename Visit>
void forEachBuddyProperty(QDesignerFormWindowInterface *formWindow, Visit visit)
{
    QDesignerFormEditorInterface *core = formWindow ? formWindow->core() : nullptr;
    if (!core)
        return;
    // This searches the whole tree of the form, which is why a group insert does it once through
    // BuddyLabelIndex and not for each widget.
    const QList<QLabel *> labels = formWindow->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QDesignerPropertySheetExtension *sheet = sheetOf(core, label);
        if (!sheet)
            continue;
        const int index = sheet->indexOf(buddyProperty);
        if (index != -1)
            visit(label, sheet, index);
    }
}

// Sets a buddy that names `name` once more, so that the label takes up the
// widget that now carries the name.
void refreshBuddy(QDesignerPropertySheetExtension *sheet, int index, const QByteArray &name)
{
    const QVariant value = sheet->property(index);
    if (value.toByteArray() == name)
        sheet->setProperty(index, value);
}

} // namespace

// ---------------------------------------------------------------- QDesignerFormEditorCommand

QDesignerFormEditorCommand::QDesignerFormEditorCommand(const QString &description,
                                                       QDesignerFormEditorInterface *core)
    : QUndoCommand(description), m_core(core)
{
}

QDesignerFormEditorInterface *QDesignerFormEditorCommand::core() const
{
    return m_core.data();
}

// ---------------------------------------------------------------- QDesignerFormWindowCommand

QDesignerFormWindowCommand::QDesignerFormWindowCommand(const QString &description,
                                                       QDesignerFormWindowInterface *formWindow,
                                                       QUndoCommand *parent)
    : QUndoCommand(description, parent), m_formWindow(formWindow)
{
}

QDesignerFormWindowInterface *QDesignerFormWindowCommand::formWindow() const
{
    return m_formWindow.data();
}

QDesignerFormEditorInterface *QDesignerFormWindowCommand::core() const
{
    return m_formWindow ? m_formWindow->core() : nullptr;
}

// The base steps only ask for an inspector refresh; a subclass that overrides them calls
// cheapUpdate() itself where it wants one, as ReparentWidgetCommand does.
void QDesignerFormWindowCommand::undo()
{
    cheapUpdate();
}

void QDesignerFormWindowCommand::redo()
{
    cheapUpdate();
}

void QDesignerFormWindowCommand::noteWidgetChanges(int count) const
{
    // Only a FormWindowBase takes the count; for another kind of form window, or none, the cast
    // gives null and the count is dropped.
    if (auto *fwb = qobject_cast<FormWindowBase *>(formWindow()))
        fwb->noteWidgetChanges(count);
}

void QDesignerFormWindowCommand::cheapUpdate()
{
    QDesignerFormEditorInterface *c = core();
    // The refresh is requested, not made here, so many commands in one step of the stack walk the
    // form once.
    if (c && c->objectInspector())
        requestInspectorRefresh(formWindow());
}

void QDesignerFormWindowCommand::selectUnmanagedObject(QObject *object)
{
    QDesignerFormEditorInterface *c = core();
    if (!c)
        return;
    // Both tool windows are called directly, not through the merged requests, so the calls have
    // been made when this returns.
    selectInObjectInspector(c->objectInspector(), object);
    if (c->propertyEditor())
        c->propertyEditor()->setObject(object);
}

QDesignerPropertySheetExtension *QDesignerFormWindowCommand::propertySheet(QObject *object) const
{
    return sheetOf(core(), object);
}

void QDesignerFormWindowCommand::updateBuddies(QDesignerFormWindowInterface *formWindow,
                                               const QString &oldName, const QString &newName)
{
    // A buddy is kept as the UTF-8 bytes of an object name, so both names are converted once and
    // compared as bytes.
    const QByteArray oldBytes = oldName.toUtf8();
    const QByteArray newBytes = newName.toUtf8();
    forEachBuddyProperty(formWindow, [&](QLabel *, QDesignerPropertySheetExtension *sheet, int index) {
        if (sheet->property(index).toByteArray() == oldBytes)
            sheet->setProperty(index, QVariant(newBytes));
    });
}

// ---------------------------------------------------------------- ManageWidgetCommandHelper

ManageWidgetCommandHelper::ManageWidgetCommandHelper() = default;

// Records only the descendants that are managed at this moment, so manage() later brings back
// those and leaves a widget's internal children alone. The widget must not be null.
void ManageWidgetCommandHelper::init(const QDesignerFormWindowInterface *formWindow, QWidget *widget)
{
    m_widget = widget;
    m_managedChildren.clear();
    const QList<QWidget *> descendants = widget->findChildren<QWidget *>();
    m_managedChildren.reserve(descendants.size());
    for (QWidget *child : descendants) {
        if (formWindow->isManaged(child))
            m_managedChildren.append(child);
    }
}

// Takes the caller's list as it is, without asking a form whether the children are managed.
void ManageWidgetCommandHelper::init(QWidget *widget, const WidgetVector &managedChildren)
{
    m_widget = widget;
    m_managedChildren.clear();
    for (QWidget *child : managedChildren)
        m_managedChildren.append(child);
}

ManageWidgetCommandHelper::WidgetVector ManageWidgetCommandHelper::managedChildren() const
{
    WidgetVector children;
    for (const QPointer<QWidget> &child : m_managedChildren) {
        if (child)
            children.append(child.data());
    }
    return children;
}

void ManageWidgetCommandHelper::manage(QDesignerFormWindowInterface *formWindow)
{
    // The widget is managed before its children; unmanage() goes the opposite way and takes the
    // widget last. Children deleted since init() are skipped in both.
    if (m_widget)
        formWindow->manageWidget(m_widget);
    for (QWidget *child : managedChildren())
        formWindow->manageWidget(child);
}

void ManageWidgetCommandHelper::unmanage(QDesignerFormWindowInterface *formWindow)
{
    for (QWidget *child : managedChildren())
        formWindow->unmanageWidget(child);
    if (m_widget)
        formWindow->unmanageWidget(m_widget);
}

// ---------------------------------------------------------------- InsertWidgetCommand

InsertWidgetCommand::InsertWidgetCommand(QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(QString(), formWindow)
{
}

// Passing the group as parent makes it own this command and run it from its own redo() and undo().
// A set m_group also leaves the order lists to the group.
InsertWidgetCommand::InsertWidgetCommand(InsertWidgetsCommand *group)
    : QDesignerFormWindowCommand(QString(), group->formWindow(), group), m_group(group)
{
}

InsertWidgetCommand::~InsertWidgetCommand() = default;

void InsertWidgetCommand::init(QWidget *widget, bool alreadyInForm, int, int)
{
    m_widget = widget;
    // True means that the form already manages the widget, so redo() does not manage it and undo()
    // neither unmanages nor hides it.
    m_insertMode = alreadyInForm;
    setText(tr("Insert '%1'").arg(objectNameOf(widget)));
}

void InsertWidgetCommand::redo()
{
    QDesignerFormWindowInterface *fw = formWindow();
    if (!fw || !m_widget)
        return;
    noteWidgetChanges(1);
    QWidget *parent = m_widget->parentWidget();
    // A group's run keeps the order lists itself.
    if (parent && !m_group) {
        // The widget is moved to the end of both lists and never doubled, so running redo() again
        // after an undo() leaves the same result.
        for (const char *name : orderLists)
            addToWidgetListProperty(parent, m_widget, name);
    }
    if (!m_insertMode)
        fw->manageWidget(m_widget);
    if (m_group)
        m_group->showWidget(m_widget);
    else
        m_widget->show();
    fw->emitSelectionChanged();

    if (parent && parent->layout()) {
        // The layout must drop its cached sizes to take account of the shown widget, and the
        // parent and all its descendants are repainted.
        parent->update();
        for (QWidget *child : parent->findChildren<QWidget *>())
            child->update();
        parent->layout()->invalidate();
    }
    // Comes last, when the widget is managed and shown, so that labels naming it as buddy can take
    // it up.
    refreshBuddyLabels();
}

void InsertWidgetCommand::undo()
{
    QDesignerFormWindowInterface *fw = formWindow();
    if (!fw || !m_widget)
        return;
    noteWidgetChanges(1);
    QWidget *parent = m_widget->parentWidget();
    // The widget is hidden but not deleted and keeps its parent, which is what lets redo() bring
    // the same object back.
    if (!m_insertMode) {
        fw->unmanageWidget(m_widget);
        m_widget->hide();
    }
    if (parent && !m_group) {
        // The positions are not kept, because redo() puts the widget at the end again.
        for (const char *name : orderLists)
            removeFromWidgetListProperty(parent, m_widget, name);
    }
    fw->emitSelectionChanged();
    refreshBuddyLabels();
}

void InsertWidgetCommand::refreshBuddyLabels()
{
    const QByteArray nameBytes = m_widget->objectName().toUtf8();
    // In a group's run the labels come from the index built for that run. It stores labels only,
    // so sheet and property index are fetched anew, and refreshBuddy() checks the current value
    // before setting it.
    if (m_group && m_group->buddyLabels().isBuilt()) {
        for (QLabel *label : m_group->buddyLabels().labelsNaming(nameBytes)) {
            if (QDesignerPropertySheetExtension *sheet = propertySheet(label)) {
                const int index = sheet->indexOf(buddyProperty);
                if (index != -1)
                    refreshBuddy(sheet, index, nameBytes);
            }
        }
        // A built index is the full answer even when it has no label for the name, so the walk
        // over the form below is skipped.
        return;
    }
    forEachBuddyProperty(formWindow(), [&](QLabel *, QDesignerPropertySheetExtension *sheet, int index) {
        refreshBuddy(sheet, index, nameBytes);
    });
}

// ---------------------------------------------------------------- BuddyLabelIndex

void BuddyLabelIndex::build(QDesignerFormWindowInterface *formWindow)
{
    // Cleared first, so that the early return leaves the index marked as not built and callers
    // fall back to walking the form.
    clear();
    if (!formWindow || !formWindow->core())
        return;
    forEachBuddyProperty(formWindow, [&](QLabel *label, QDesignerPropertySheetExtension *sheet, int index) {
        // The key is the buddy name in bytes, the same form in which refreshBuddyLabels() asks for
        // it.
        m_labels[sheet->property(index).toByteArray()].append(label);
    });
    // Set even when no label was found: an empty index that is built saves the walk, one that is
    // not built does not.
    m_built = true;
}

void BuddyLabelIndex::clear()
{
    m_labels.clear();
    m_built = false;
}

QList<QLabel *> BuddyLabelIndex::labelsNaming(const QByteArray &name) const
{
    QList<QLabel *> labels;
    const auto it = m_labels.constFind(name);
    if (it == m_labels.constEnd())
        return labels;
    // Labels may have been deleted since build(), so dead entries are left out.
    for (const QPointer<QLabel> &label : it.value()) {
        if (label)
            labels.append(label.data());
    }
    return labels;
}

// ---------------------------------------------------------------- InsertWidgetsCommand

InsertWidgetsCommand::InsertWidgetsCommand(QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(QString(), formWindow)
{
}

InsertWidgetsCommand::~InsertWidgetsCommand() = default;

void InsertWidgetsCommand::init(const QWidgetList &widgets)
{
    for (QWidget *widget : widgets) {
        // The new command belongs to this group through its parent argument. Children are redone
        // in the order of the list and undone in reverse.
        auto *insert = new InsertWidgetCommand(this);
        insert->init(widget);
    }
    setText(tr("Insert %1 widgets").arg(widgets.size()));
}

void InsertWidgetsCommand::redo()
{
    // The index must exist before the children run, since each of them asks it for the labels that
    // name its widget.
    m_buddyLabels.build(formWindow());
    // Never shown, so that holding the mouse grab involves no window.
    QWidget grabber;
    // Points at a local widget, so it is valid only while the children run and is reset below
    // before this function returns.
    m_grabber = &grabber;
    // Read once, so that every widget of the run is tested against the same pointer position.
    m_pointer = QCursor::pos();
    // The children skip the lists when they have a group, so both lists of each parent are brought
    // up to date here, before any child runs.
    for (const auto &children : widgetsByParent())
        appendToWidgetListProperties(children.first, children.second);
    // Calls QUndoCommand directly, which runs the children; the base class of this command would
    // only ask for an inspector refresh.
    QUndoCommand::redo();
    m_grabber = nullptr;
    m_buddyLabels.clear();
}

QList<QPair<QWidget *, QWidgetList>> InsertWidgetsCommand::widgetsByParent() const
{
    QList<QPair<QWidget *, QWidgetList>> groups;
    if (!formWindow())
        return groups;
    // Maps a parent to its place in groups, which keeps parents in order of first appearance. For
    // a in P, b in Q and c in P the result is (P, [a, c]), (Q, [b]).
    QHash<QWidget *, qsizetype> indexOfParent;
    for (int i = 0; i < childCount(); ++i) {
        // The cast requires that every child be an InsertWidgetCommand, which is what init()
        // creates.
        QWidget *w = static_cast<const InsertWidgetCommand *>(child(i))->widget();
        QWidget *parent = w ? w->parentWidget() : nullptr;
        if (!parent)
            continue;
        const auto it = indexOfParent.constFind(parent);
        if (it != indexOfParent.constEnd()) {
            groups[it.value()].second.append(w);
        } else {
            // An index is stored and not a pointer, because appending to groups may move its
            // elements.
            indexOfParent.insert(parent, groups.size());
            groups.append({ parent, QWidgetList{ w } });
        }
    }
    return groups;
}

// A widget shown into a visible parent makes the toolkit look through the
// whole window for the widget under the pointer, to send that one enter and
// leave events: a screen's worth of widgets for each pasted one. A widget
// that does not cover the pointer cannot be the one found, so it is shown
// while a mouse grab, which makes the toolkit skip the look-up, is held by
// a widget of its own. A widget under the pointer is shown as it always
// was, and so is any widget while someone else holds the grab or a mouse
// button is down (taking the grab would end the hold of the pressed widget
// on the mouse).
void InsertWidgetsCommand::showWidget(QWidget *widget) const
{
    QWidget *parent = widget->parentWidget();
    // geometry() is in the parent's coordinates, so the pointer is mapped there first. With the
    // parent at (100, 50) on screen and the pointer at (130, 70), the mapped point is (30, 20); a
    // 50 by 50 widget at (40, 0) does not contain it and can be shown quietly.
    const bool quiet = m_grabber && parent && !widget->isWindow() && !widget->isVisible() && parent->isVisible()
        && !QWidget::mouseGrabber() && QGuiApplication::mouseButtons() == Qt::NoButton
        && !widget->geometry().contains(parent->mapFromGlobal(m_pointer));
    if (!quiet) {
        widget->show();
        return;
    }
    m_grabber->grabMouse();
    widget->show();
    // Released after each widget, so that the test for another mouse grabber passes for the next
    // one.
    m_grabber->releaseMouse();
}

void InsertWidgetsCommand::undo()
{
    m_buddyLabels.build(formWindow());
    // Mirrors redo(): the children are undone first and the lists are trimmed afterwards, once per
    // parent.
    const QList<QPair<QWidget *, QWidgetList>> groups = widgetsByParent();
    QUndoCommand::undo();
    for (const auto &children : groups)
        removeFromWidgetListProperties(children.first, children.second);
    m_buddyLabels.clear();
}

// ---------------------------------------------------------------- DeleteWidgetCommand

DeleteWidgetCommand::DeleteWidgetCommand(QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(QString(), formWindow)
{
}

DeleteWidgetCommand::~DeleteWidgetCommand() = default;

void DeleteWidgetCommand::init(QWidget *widget, unsigned flags)
{
    m_widget = widget;
    // Parent, geometry and managed descendants are taken while the widget is still in its place,
    // because redo() moves it under the form. The widget must not be null.
    m_parentWidget = widget->parentWidget();
    m_geometry = widget->geometry();
    m_flags = flags;
    m_manageHelper.init(formWindow(), widget);
    setText(tr("Delete '%1'").arg(widget->objectName()));
}

void DeleteWidgetCommand::redo()
{
    QDesignerFormWindowInterface *fw = formWindow();
    if (!fw || !m_widget)
        return;
    noteWidgetChanges(1);
    fw->clearSelection(true);

    QWidget *parent = m_parentWidget.data();
    if (parent) {
        QDesignerFormEditorInterface *c = core();
        QDesignerContainerExtension *container =
            c ? qt_extension<QDesignerContainerExtension *>(c->extensionManager(), parent) : nullptr;
        if (container && container->count() > 0) {
            for (int i = 0; i < container->count(); ++i) {
                // A container's page is taken out by the container extension, and the step ends
                // there: the order lists, the managed state and the parent are not touched by the
                // code below.
                if (container->widget(i) == m_widget) {
                    container->remove(i);
                    return;
                }
            }
        }
        // The widget may stand at different positions in the two lists, so each index is kept on
        // its own for undo().
        m_widgetOrderIndex = removeFromWidgetListProperty(parent, m_widget, "_q_widgetOrder");
        m_zOrderIndex = removeFromWidgetListProperty(parent, m_widget, "_q_zOrder");
    }

    // undo() tests the same flag, so a widget is managed again exactly when this step unmanaged
    // it.
    if (!(m_flags & DoNotUnmanage))
        m_manageHelper.unmanage(fw);

    // The widget is parked as a hidden child of the form and not deleted, so undo() brings back
    // the same object with its children.
    m_widget->setParent(fw);
    m_widget->hide();
}

void DeleteWidgetCommand::undo()
{
    QDesignerFormWindowInterface *fw = formWindow();
    QWidget *parent = m_parentWidget.data();
    // Without its parent the widget would become a window of its own.
    if (!fw || !m_widget || !parent)
        return;
    noteWidgetChanges(1);
    fw->clearSelection(true);
    m_widget->setParent(parent);

    QDesignerFormEditorInterface *c = core();
    if (QDesignerContainerExtension *container =
            c ? qt_extension<QDesignerContainerExtension *>(c->extensionManager(), parent) : nullptr) {
        container->addWidget(m_widget);
        return;
    }

    addToWidgetListProperty(parent, m_widget, "_q_widgetOrder", m_widgetOrderIndex);
    addToWidgetListProperty(parent, m_widget, "_q_zOrder", m_zOrderIndex);
    // Changing the parent moves a widget to (0, 0), so the recorded geometry has to be set after
    // setParent().
    m_widget->setGeometry(m_geometry);

    if (!(m_flags & DoNotUnmanage))
        m_manageHelper.manage(fw);
    // setParent() also hides the widget, so it has to be shown explicitly.
    m_widget->show();
}

// ---------------------------------------------------------------- ReparentWidgetCommand

ReparentWidgetCommand::ReparentWidgetCommand(QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(QString(), formWindow)
{
}

void ReparentWidgetCommand::init(QWidget *widget, QWidget *parentWidget)
{
    m_widget = widget;
    m_oldParentWidget = widget->parentWidget();
    m_newParentWidget = parentWidget;

    m_oldPos = widget->pos();
    // Keeps the widget at the same place on screen. At (10, 20) in a parent at (100, 100) it is at
    // (110, 120) globally; in a new parent at (60, 40) that is (50, 80). This needs the widget to
    // be still in its old parent.
    if (m_oldParentWidget && m_newParentWidget)
        m_newPos = m_newParentWidget->mapFromGlobal(m_oldParentWidget->mapToGlobal(m_oldPos));
    else
        m_newPos = m_oldPos;

    setText(tr("Reparent '%1'").arg(widget->objectName()));

    if (m_oldParentWidget) {
        // Both lists are recorded with the widget still in them, so undo() can restore its
        // position by writing them back whole.
        m_oldParentList = guardedList(widgetListProperty(m_oldParentWidget, "_q_widgetOrder"));
        m_oldParentZOrder = guardedList(widgetListProperty(m_oldParentWidget, "_q_zOrder"));
    }
}

void ReparentWidgetCommand::redo()
{
    QWidget *oldParent = m_oldParentWidget.data();
    QWidget *newParent = m_newParentWidget.data();
    if (!m_widget || !oldParent || !newParent)
        return;

    m_widget->setParent(newParent);
    // The move has to follow setParent(), which resets the position.
    m_widget->move(m_newPos);

    // The old parent's list is built from the snapshot, less the moved widget and those deleted
    // since, whereas the new parent's list is read as it is now and extended.
    QWidgetList oldList = liveList(m_oldParentList);
    oldList.removeAll(m_widget.data());
    setWidgetListProperty(oldParent, "_q_widgetOrder", oldList);

    QWidgetList newList = widgetListProperty(newParent, "_q_widgetOrder");
    newList.append(m_widget);
    setWidgetListProperty(newParent, "_q_widgetOrder", newList);

    QWidgetList oldZOrder = liveList(m_oldParentZOrder);
    oldZOrder.removeAll(m_widget.data());
    setWidgetListProperty(oldParent, "_q_zOrder", oldZOrder);

    QWidgetList newZOrder = widgetListProperty(newParent, "_q_zOrder");
    newZOrder.append(m_widget);
    setWidgetListProperty(newParent, "_q_zOrder", newZOrder);

    // Needed because setParent() hid the widget.
    m_widget->show();
    cheapUpdate();
}

void ReparentWidgetCommand::undo()
{
    QWidget *oldParent = m_oldParentWidget.data();
    QWidget *newParent = m_newParentWidget.data();
    if (!m_widget || !oldParent || !newParent)
        return;

    m_widget->setParent(oldParent);
    m_widget->move(m_oldPos);

    // The old parent gets its recorded lists back, while the new parent's current lists only lose
    // this widget, so other changes to them are kept.
    setWidgetListProperty(oldParent, "_q_widgetOrder", liveList(m_oldParentList));
    QWidgetList newList = widgetListProperty(newParent, "_q_widgetOrder");
    newList.removeAll(m_widget.data());
    setWidgetListProperty(newParent, "_q_widgetOrder", newList);

    setWidgetListProperty(oldParent, "_q_zOrder", liveList(m_oldParentZOrder));
    QWidgetList newZOrder = widgetListProperty(newParent, "_q_zOrder");
    newZOrder.removeAll(m_widget.data());
    setWidgetListProperty(newParent, "_q_zOrder", newZOrder);

    m_widget->show();
    cheapUpdate();
}

// ---------------------------------------------------------------- ChangeZOrderCommand

ChangeZOrderCommand::ChangeZOrderCommand(QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(QString(), formWindow)
{
}

void ChangeZOrderCommand::init(QWidget *widget)
{
    m_widget = widget;
    setText(tr("Change Z-order of '%1'").arg(widget->objectName()));

    const QWidgetList zOrder = widget->parentWidget()
        ? widgetListProperty(widget->parentWidget(), "_q_zOrder") : QWidgetList();
    m_oldParentZOrder = guardedList(zOrder);
    const qsizetype index = zOrder.indexOf(widget);
    // The list runs from bottom to top, so the next entry is the widget directly above. In [A, B,
    // C] the command for B records C; for C, which is on top, it records null.
    m_oldPreceding = (index != -1 && index + 1 < zOrder.size()) ? zOrder.at(index + 1) : nullptr;
}

void ChangeZOrderCommand::redo()
{
    if (!m_widget || !m_widget->parentWidget())
        return;
    // The stored list and the real stacking are changed by two separate hooks, so a subclass's
    // reorderWidget() and reorder() must put the widget at the same end.
    setWidgetListProperty(m_widget->parentWidget(), "_q_zOrder",
                          reorderWidget(liveList(m_oldParentZOrder), m_widget));
    reorder(m_widget);
}

void ChangeZOrderCommand::undo()
{
    if (!m_widget || !m_widget->parentWidget())
        return;
    setWidgetListProperty(m_widget->parentWidget(), "_q_zOrder", liveList(m_oldParentZOrder));
    // stackUnder() works between siblings and puts the widget right below the recorded one; with
    // none recorded, the widget goes on top.
    if (m_oldPreceding)
        m_widget->stackUnder(m_oldPreceding);
    else
        m_widget->raise();
}

RaiseWidgetCommand::RaiseWidgetCommand(QDesignerFormWindowInterface *formWindow)
    : ChangeZOrderCommand(formWindow)
{
}

void RaiseWidgetCommand::init(QWidget *widget)
{
    // The base call takes the snapshot that redo() and undo() need and sets a general text, which
    // the next line replaces.
    ChangeZOrderCommand::init(widget);
    setText(tr("Raise '%1'").arg(widget->objectName()));
}

QWidgetList RaiseWidgetCommand::reorderWidget(const QWidgetList &list, QWidget *widget) const
{
    // Raising A in [A, B, C] gives [B, C, A].
    return withWidgetAtEnd(list, widget, true);
}

void RaiseWidgetCommand::reorder(QWidget *widget) const
{
    widget->raise();
}

LowerWidgetCommand::LowerWidgetCommand(QDesignerFormWindowInterface *formWindow)
    : ChangeZOrderCommand(formWindow)
{
}

void LowerWidgetCommand::init(QWidget *widget)
{
    ChangeZOrderCommand::init(widget);
    setText(tr("Lower '%1'").arg(widget->objectName()));
}

QWidgetList LowerWidgetCommand::reorderWidget(const QWidgetList &list, QWidget *widget) const
{
    // Lowering C in [A, B, C] gives [C, A, B].
    return withWidgetAtEnd(list, widget, false);
}

void LowerWidgetCommand::reorder(QWidget *widget) const
{
    widget->lower();
}

// ---------------------------------------------------------------- AdjustWidgetSizeCommand

AdjustWidgetSizeCommand::AdjustWidgetSizeCommand(QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(QString(), formWindow)
{
}

void AdjustWidgetSizeCommand::init(QWidget *widget)
{
    // The geometry is not recorded here; redo() reads it just before it changes the size.
    m_widget = widget;
    setText(tr("Adjust Size of '%1'").arg(widget->objectName()));
}

QWidget *AdjustWidgetSizeCommand::widgetForAdjust() const
{
    QDesignerFormWindowInterface *fw = formWindow();
    if (!fw || !m_widget)
        return m_widget.data();

    // The form's main container, or the central widget when that container is a QMainWindow, is
    // adjusted through the window around it if the integration names one. Otherwise the widget
    // itself is adjusted.
    QWidget *mainContainer = fw->mainContainer();
    bool isMain = m_widget == mainContainer;
    if (!isMain) {
        if (auto *mainWindow = qobject_cast<QMainWindow *>(mainContainer))
            isMain = mainWindow->centralWidget() == m_widget;
    }
    if (isMain) {
        QDesignerFormEditorInterface *c = core();
        if (c && c->integration()) {
            if (QWidget *container = c->integration()->containerWindow(m_widget))
                return container;
        }
    }
    return m_widget.data();
}

void AdjustWidgetSizeCommand::redo()
{
    QPointer<QWidget> target = widgetForAdjust();
    if (!target)
        return;
    // Taken before pending events run and the size changes, and taken anew on every redo(), so
    // undo() returns to the state just before the latest one.
    m_geometry = target->geometry();

    // Pending events may destroy the widget; it is checked again after them.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!target || !m_widget)
        return;

    target->adjustSize();

    QWidget *parent = m_widget->parentWidget();
    // A parent's layout places its children itself, so the position is corrected only without one,
    // and only when the widget itself was the target.
    if (target == m_widget && parent && !parent->layout()) {
        const QRect contents = parent->contentsRect();
        const QRect geometry = target->geometry();
        QPoint position = m_geometry.topLeft();
        // A widget that shrank may now lie wholly above or left of the contents. At x -50 and 30
        // wide, its right edge is -21; with contents starting at 0, x becomes 0 and y is kept.
        if (geometry.bottom() <= contents.top())
            position.setY(contents.top());
        if (geometry.right() <= contents.left())
            position.setX(contents.left());
        if (position != m_geometry.topLeft())
            target->move(position);
    }
    updatePropertyEditor();
}

void AdjustWidgetSizeCommand::undo()
{
    QWidget *target = widgetForAdjust();
    if (!target)
        return;
    // The size and then the position are restored, the latter only if it differs, as it does when
    // redo() moved the widget into view.
    target->resize(m_geometry.size());
    if (target->geometry().topLeft() != m_geometry.topLeft())
        target->move(m_geometry.topLeft());
    updatePropertyEditor();
}

void AdjustWidgetSizeCommand::updatePropertyEditor() const
{
    QDesignerFormEditorInterface *c = core();
    if (!c || !m_widget)
        return;
    if (QDesignerPropertyEditorInterface *editor = c->propertyEditor()) {
        // Only an editor that is showing this widget is updated, and it gets the widget's own
        // geometry even when a surrounding window was resized.
        if (editor->object() == m_widget)
            editor->setPropertyValue(QStringLiteral("geometry"), m_widget->geometry(), true);
    }
}

} // namespace qdesigner_internal
