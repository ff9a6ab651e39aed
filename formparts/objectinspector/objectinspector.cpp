/*
 * Shows the objects of a form in a tree and keeps the tree's selection and the form's in step.
 * setFormWindow brings the model up to date and applyFormSelection copies the form's selection
 * into the tree, with the selection model's signals blocked so that nothing is sent back. A change
 * made in the tree reaches slotSelectionChanged, and carrySelectionToForm passes it on. The form
 * can select managed widgets but no other objects, so the two kinds are kept from staying selected
 * together. During a drag the target widget is remembered in m_formFakeDropTarget, which the drop
 * then uses.
 */
#include "objectinspector.h"

#include "formeditorhooks.h"
#include "formwindowbase.h"
#include "itemviewfindwidget.h"
#include "objectinspectormodel.h"
#include "qdesigner_dnditem.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "shared_utils.h"
#include "textpropertyeditor.h"

#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <vector>

namespace qdesigner_internal {

// ---------------------------------------------------------------- tree view

void ObjectInspectorTreeView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging over rows selects no range and starts no drag.
    event->ignore();
}

void ObjectInspectorTreeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Ignoring the event and returning keeps QTreeView from extending the selection; without
        // Shift the arrow keys take the normal path below.
        if (event->modifiers() & Qt::ShiftModifier) {
            event->ignore();
            return;
        }
        break;
    case Qt::Key_Space: {
        const QModelIndex index = currentIndex();
        // The class column and rows with children are left to QTreeView's own handling of Space.
        if (index.isValid() && index.column() == 0 && !model()->hasChildren(index)
            && (model()->flags(index) & Qt::ItemIsEditable)) {
            event->accept();
            edit(index);
            return;
        }
        break;
    }
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

// ---------------------------------------------------------------- delegate

QWidget *ObjectInspectorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    if (index.column() != 0)
        return QItemDelegate::createEditor(parent, option, index);
    // The main container is the one row without a parent index. An index without a model is
    // treated the same way, so its name may be scoped as well.
    const bool isMainContainer = !index.model() || !index.parent().isValid();
    return new TextPropertyEditor(parent, TextPropertyEditor::TreeViewEmbedding,
                                  isMainContainer ? ScopedObjectNameValidation : ObjectNameValidation);
}

// ---------------------------------------------------------------- window

ObjectInspector::ObjectInspector(QDesignerFormEditorInterface *core, QWidget *parent)
    : QDesignerObjectInspector(parent), m_core(core), m_treeView(new ObjectInspectorTreeView),
      m_model(new ObjectInspectorModel(m_treeView)),
      m_findWidget(new ItemViewFindWidget(ItemViewFindWidget::CompactLayout | ItemViewFindWidget::HideWholeWords)),
      m_delegate(new ObjectInspectorDelegate)
{
    // The model has to be set before the lines below: setModel gives the view a new selection
    // model, to which selectionChanged is connected, and header section 1 exists only once the two
    // columns do.
    m_treeView->setModel(m_model);
    // A view does not take ownership of its delegate, and this one has no parent, so the
    // destructor deletes it.
    m_treeView->setItemDelegate(m_delegate);
    m_treeView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_treeView->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_treeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeView->setAlternatingRowColors(true);
    m_treeView->setTextElideMode(Qt::ElideMiddle);
    m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the tree and the find bar to the layout makes this widget their parent, which then
    // deletes them.
    layout->addWidget(m_treeView);

    connect(m_treeView, &QWidget::customContextMenuRequested, this, &ObjectInspector::slotPopupContextMenu);
    connect(m_treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ObjectInspector::slotSelectionChanged);
    connect(m_treeView->header(), &QHeaderView::sectionDoubleClicked, this,
            &ObjectInspector::slotHeaderDoubleClicked);
    setAcceptDrops(true);

    layout->addWidget(m_findWidget);
    m_findWidget->setTargetView(m_treeView);

    auto *findAction = new QAction(ItemViewFindWidget::searchIcon(), tr("&Find in Text..."), this);
    findAction->setShortcut(QKeySequence::Find);
    // The shortcut works while the focus is on this widget or one of its children, so the same
    // keys stay free for other parts of the window.
    findAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(findAction);
    connect(findAction, &QAction::triggered, m_findWidget, &AbstractFindWidget::activate);
}

ObjectInspector::~ObjectInspector()
{
    delete m_delegate;
}

QDesignerFormEditorInterface *ObjectInspector::core() const
{
    return m_core;
}

QTreeView *ObjectInspector::treeView() const
{
    return m_treeView;
}

ObjectInspectorModel *ObjectInspector::model() const
{
    return m_model;
}

ItemViewFindWidget *ObjectInspector::findWidget() const
{
    return m_findWidget;
}

QWidget *ObjectInspector::dropTarget() const
{
    return m_formFakeDropTarget;
}

// Accepts null and objects of other types. The isWidgetType test comes first because it is what
// makes the static_cast valid, here and in the callers that cast after a true result. Without a
// form nothing counts as managed.
bool ObjectInspector::isManagedWidget(QObject *object) const
{
    return object && object->isWidgetType() && m_formWindow && m_formWindow->isManaged(static_cast<QWidget *>(object));
}

// Works only as a slot: in a direct call sender() is null and nothing happens. A signal from a
// form other than the one shown is ignored, too.
void ObjectInspector::mainContainerChanged()
{
    if (sender() && sender() == m_formWindow.data())
        setFormWindow(nullptr);
}

// Called for a switch to another form and also to refresh the one shown. The result of
// syncWithForm decides how much is redone: nothing is left to show, the rows are new and need
// selection, expansion and scrolling, or the rows were kept and at most the selection is applied.
void ObjectInspector::setFormWindow(QDesignerFormWindowInterface *formWindow)
{
    QItemSelectionModel *selectionModel = m_treeView->selectionModel();
    // Without the block, each selection change below would run slotSelectionChanged and write a
    // half-applied selection back to the form.
    const bool blocked = selectionModel->blockSignals(true);
    {
        UpdateBlocker blocker(m_treeView);
        auto *fw = qobject_cast<FormWindowBase *>(formWindow);
        // Compared before m_formWindow is overwritten. After FormCleared the member is null, so
        // the same form counts as new when it comes back with a main container.
        const bool isNew = fw != m_formWindow.data();
        m_formWindow = fw;
        // Read before the sync, because a rebuild resets the model and with it the scroll
        // position. The values are put back only for a form that was already shown.
        const int columnWidth = m_treeView->columnWidth(0);
        const int horizontal = m_treeView->horizontalScrollBar()->value();
        const int vertical = m_treeView->verticalScrollBar()->value();
        if (isNew)
            m_formFakeDropTarget = nullptr;

        switch (m_model->syncWithForm(fw)) {
        case ObjectInspectorModel::FormCleared:
            m_formFakeDropTarget = nullptr;
            m_formWindow = nullptr;
            break;
        case ObjectInspectorModel::TreeRebuilt:
            applyFormSelection();
            // A reset tree comes up collapsed. The expansion has to precede the restored scroll
            // values, as the scroll range depends on the rows that are open.
            m_treeView->expandAll();
            if (isNew) {
                m_treeView->resizeColumnToContents(0);
            } else {
                m_treeView->setColumnWidth(0, columnWidth);
                m_treeView->horizontalScrollBar()->setValue(horizontal);
                m_treeView->verticalScrollBar()->setValue(vertical);
            }
            break;
        // The form is not null here, since a null one gives FormCleared.
        case ObjectInspectorModel::RowsUpdated: {
            // Keep a selection the form cannot show (a button group, say)
            // while only the form itself is current there.
            // The selected rows are listed only then: listing thousands of
            // them costs more than the whole refresh.
            QDesignerFormWindowCursorInterface *cursor = fw->cursor();
            bool keep = cursor && cursor->selectedWidgetCount() < 2
                && (cursor->current() == fw || cursor->current() == fw->mainContainer());
            if (keep) {
                const QModelIndexList rows = selectionModel->selectedRows(0);
                // The first selected row stands for the rest, as carrySelectionToForm does not
                // leave managed and other rows selected together. With a button group selected,
                // the form's current widget is the main container; applying that would move the
                // selection away from the group at each refresh.
                keep = !rows.isEmpty() && !isManagedWidget(m_model->objectOfIndex(rows.first()));
            }
            if (!keep)
                applyFormSelection();
            break;
        }
        }
    }
    // The view hears of no selection change while the signals are blocked, so a repaint is
    // requested here, after the update blocker has gone out of scope.
    m_treeView->update();
    selectionModel->blockSignals(blocked);
}

// Copies the form's selection into the tree. With nothing selected in the form it returns early
// and leaves the rows as they are. It does not block signals itself; setFormWindow does that
// around the call.
void ObjectInspector::applyFormSelection()
{
    QDesignerFormWindowCursorInterface *cursor = m_formWindow ? m_formWindow->cursor() : nullptr;
    if (!cursor)
        return;
    const int count = cursor->selectedWidgetCount();
    if (!count)
        return;
    // The rows of the current widget replace the selection (the first of
    // them becomes current); those of the other selected widgets are
    // added. All rows go to the selection model at once, neighbouring rows
    // as one range: row by row, its merging grows with the square of the
    // selection.
    QWidget *current = cursor->current();
    const QModelIndexList currentRows = current ? m_model->indexesOfObject(current) : QModelIndexList();
    QModelIndex currentIndex;
    for (const QModelIndex &index : currentRows) {
        if (index.column() == 0) {
            currentIndex = index;
            break;
        }
    }
    std::vector<QObject *> objects;
    // One more than the count, because the current widget is put first and need not be among the
    // selected ones.
    objects.reserve(size_t(count) + 1);
    if (current)
        objects.push_back(current);
    for (int i = 0; i < count; ++i) {
        QWidget *w = cursor->selectedWidget(i);
        if (w && w != current)
            objects.push_back(w);
    }
    const QItemSelection selection = m_model->rowSelection(objects);
    // A current widget without rows leaves the selection as it is.
    const bool replace = !current || !currentRows.isEmpty();
    QItemSelectionModel *selectionModel = m_treeView->selectionModel();
    const QItemSelectionModel::SelectionFlags command = QItemSelectionModel::Rows
        | (replace ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
    if (!selection.isEmpty() || replace)
        selectionModel->select(selection, command);
    if (currentIndex.isValid()) {
        // NoUpdate moves the current index alone; another command could change the selection just
        // made.
        selectionModel->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
        m_treeView->scrollTo(currentIndex, QAbstractItemView::EnsureVisible);
    }
}

// Selects the rows of the given indexes, counting those in column 0 and skipping the others.
// Without KeepSelection the former selection is replaced.
void ObjectInspector::selectRows(const QModelIndexList &indexes, unsigned flags)
{
    if (indexes.isEmpty())
        return;
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (!(flags & KeepSelection))
        command |= QItemSelectionModel::Clear;
    if (flags & SetCurrent)
        command |= QItemSelectionModel::Current;
    QItemSelectionModel *selectionModel = m_treeView->selectionModel();
    bool first = true;
    for (const QModelIndex &index : indexes) {
        if (index.column() != 0)
            continue;
        if (first && (flags & SetCurrent))
            selectionModel->setCurrentIndex(index, command);
        else
            selectionModel->select(index, command);
        // The first row clears the old selection and the following ones add to it. With three
        // rows, leaving Clear in the command would wipe the previous row each time and only the
        // third would remain selected.
        if (first) {
            command &= ~(QItemSelectionModel::Clear | QItemSelectionModel::Current);
            first = false;
        }
    }
    if (flags & SetCurrent)
        m_treeView->scrollTo(indexes.first(), QAbstractItemView::EnsureVisible);
}

// Returns true when the object's rows are selected afterwards, false when the meta database does
// not know it or the tree has no row for it.
bool ObjectInspector::selectObject(QObject *object)
{
    QDesignerMetaDataBaseInterface *mdb = m_core ? m_core->metaDataBase() : nullptr;
    if (!mdb || !mdb->item(object))
        return false;
    const QModelIndexList indexes = m_model->indexesOfObject(object);
    if (indexes.isEmpty())
        return false;
    const QModelIndexList selected = m_treeView->selectionModel()->selectedRows(0);
    if (!selected.isEmpty()) {
        // An object can have several rows, so the rows are compared as sets, whatever their order.
        // If they match, nothing is touched and no selectionChanged is sent to the form.
        const QSet<QModelIndex> selectedSet(selected.cbegin(), selected.cend());
        const QSet<QModelIndex> objectSet(indexes.cbegin(), indexes.cend());
        if (selectedSet == objectSet)
            return true;
    }
    selectRows(indexes, SetCurrent);
    return true;
}

// The tree emits selectionChanged inside this call, so the flag is still set when
// carrySelectionToForm reads it and passes its inverse to the form's clearSelection.
void ObjectInspector::clearSelection()
{
    m_withinClearSelection = true;
    m_treeView->clearSelection();
    m_withinClearSelection = false;
}

// Sorts the selected rows into managed widgets, other widgets and plain objects. Objects destroyed
// since the last sync come back as null and are skipped; a plain object has to be known to the
// meta database and is listed once even if several of its rows are selected.
void ObjectInspector::getSelection(Selection &selection) const
{
    selection.clear();
    if (!m_formWindow)
        return;
    QDesignerMetaDataBaseInterface *mdb = m_core ? m_core->metaDataBase() : nullptr;
    const QModelIndexList rows = m_treeView->selectionModel()->selectedRows(0);
    for (const QModelIndex &index : rows) {
        QObject *object = m_model->objectOfIndex(index);
        if (!object)
            continue;
        if (object->isWidgetType()) {
            auto *w = static_cast<QWidget *>(object);
            if (m_formWindow->isManaged(w))
                selection.managedWidgets.append(w);
            else
                selection.unmanagedWidgets.append(w);
        } else if (mdb && mdb->item(object) && !selection.objects.contains(object)) {
            selection.objects.append(object);
        }
    }
}

void ObjectInspector::slotSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!m_formWindow)
        return;
    carrySelectionToForm(selected, deselected);
    // Called directly rather than queued, and after the form has taken over the selection, so the
    // actions are updated against the new state.
    if (QDesignerFormWindowManagerInterface *manager = m_core ? m_core->formWindowManager() : nullptr)
        QMetaObject::invokeMethod(manager, "slotUpdateActions", Qt::DirectConnection);
}

// Applies a change of the tree's selection to the form: deselected widgets first, then the
// selected ones. The rows read from the selection model already include the change, whereas the
// two parameters hold just the difference.
void ObjectInspector::carrySelectionToForm(const QItemSelection &selected, const QItemSelection &deselected)
{
    auto objectsOf = [this](const QItemSelection &selection) {
        QList<QObject *> objects;
        const QModelIndexList indexes = selection.indexes();
        for (const QModelIndex &index : indexes) {
            // indexes() lists the cells of both columns; taking column 0 gives one object per row.
            // The list may hold nulls for objects that are gone, which isManagedWidget rejects.
            if (index.column() == 0)
                objects.append(m_model->objectOfIndex(index));
        }
        return objects;
    };
    const QList<QObject *> deselectedObjects = objectsOf(deselected);
    const QList<QObject *> selectedObjects = objectsOf(selected);
    const QModelIndexList rows = m_treeView->selectionModel()->selectedRows(0);

    const int deselectedCount = deselectedObjects.isEmpty() ? 0 : selectInForm(deselectedObjects, false);
    if (selectedObjects.isEmpty()) {
        if (rows.isEmpty())
            m_formWindow->clearSelection(!m_withinClearSelection);
        return;
    }
    const int selectedCount = selectInForm(selectedObjects, true);
    if (selectedCount > 0) {
        // Fewer widgets than rows means that older rows are selected as well, perhaps of objects
        // the form cannot select. Adding a label to a selected button group gives 1 widget and 2
        // rows, and the group's row is dropped.
        if (selectedCount < rows.size())
            keepManagedRows(rows);
        m_formWindow->emitSelectionChanged();
        return;
    }
    // The new rows are all of objects the form cannot select, but managed widgets are still
    // selected. Adding a button group to a selected label ends here: the group's row is deselected
    // again and the label stays.
    if (keepManagedRows(rows)) {
        if (deselectedCount > 0)
            m_formWindow->emitSelectionChanged();
        return;
    }
    // Only objects the form cannot select: show the first in the property
    // editor.
    m_formWindow->clearSelection(false);
    QObject *first = nullptr;
    for (QObject *object : selectedObjects) {
        if (object) {
            first = object;
            break;
        }
    }
    if (QDesignerPropertyEditorInterface *editor = m_core ? m_core->propertyEditor() : nullptr) {
        if (first)
            editor->setObject(first);
        editor->setEnabled(true);
    }
}

// Selects or deselects the managed widgets of the list and returns how many there were, whether or
// not their state changed. The form's selection signal is held back, so that the caller can emit
// it once for the whole list.
int ObjectInspector::selectInForm(const QList<QObject *> &objects, bool select)
{
    const bool blocked = m_formWindow->blockSelectionChanged(true);
    int count = 0;
    for (QObject *object : objects) {
        if (isManagedWidget(object)) {
            m_formWindow->selectWidget(static_cast<QWidget *>(object), select);
            ++count;
        }
    }
    m_formWindow->blockSelectionChanged(blocked);
    return count;
}

// Deselects the rows of objects that are not managed widgets, provided at least one managed row
// remains. If there is none it changes nothing and returns false.
bool ObjectInspector::keepManagedRows(const QModelIndexList &rows)
{
    bool anyManaged = false;
    for (const QModelIndex &index : rows) {
        if (isManagedWidget(m_model->objectOfIndex(index))) {
            anyManaged = true;
            break;
        }
    }
    if (!anyManaged)
        return false;
    QItemSelectionModel *selectionModel = m_treeView->selectionModel();
    // The deselection below would otherwise enter slotSelectionChanged again from within it.
    const bool blocked = selectionModel->blockSignals(true);
    for (const QModelIndex &index : rows) {
        if (!isManagedWidget(m_model->objectOfIndex(index)))
            selectionModel->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    selectionModel->blockSignals(blocked);
    return true;
}

void ObjectInspector::slotPopupContextMenu(const QPoint &pos)
{
    if (!m_formWindow || m_formWindow->currentTool() != 0)
        return;
    // The menu belongs to the row under the pointer, selected or not. A click below the last row
    // gives an invalid index, hence a null object and no menu.
    QObject *object = m_model->objectOfIndex(m_treeView->indexAt(pos));
    if (!object)
        return;
    QMenu *menu = nullptr;
    if (isManagedWidget(object))
        menu = m_formWindow->initializePopupMenu(static_cast<QWidget *>(object));
    else
        menu = FormWindowBase::createExtensionTaskMenu(m_formWindow, object, false);
    if (!menu)
        return;
    FormEditorHooks::execMenu(menu, m_treeView->viewport()->mapToGlobal(pos));
    // The menu is owned here and goes as soon as execMenu returns.
    delete menu;
}

void ObjectInspector::slotHeaderDoubleClicked(int column)
{
    m_treeView->resizeColumnToContents(column);
}

// ---------------------------------------------------------------- dropping on rows

QPoint ObjectInspector::dropOffset(const QWidget *widget) const
{
    // The point within the target at which widgets are dropped: its corner if it has a layout,
    // otherwise one grid step in. A grid of 10 by 10 gives (10, 10).
    if (widget->layout() || !m_formWindow)
        return QPoint(0, 0);
    const Grid &grid = m_formWindow->designerGrid();
    return QPoint(grid.deltaX, grid.deltaY);
}

QWidget *ObjectInspector::managedWidgetAt(const QPoint &globalPos) const
{
    if (!m_formWindow)
        return nullptr;
    // indexAt expects viewport coordinates, which differ from those of the inspector by the header
    // and margins.
    const QPoint pos = m_treeView->viewport()->mapFromGlobal(globalPos);
    QObject *object = m_model->objectOfIndex(m_treeView->indexAt(pos));
    return isManagedWidget(object) ? static_cast<QWidget *>(object) : nullptr;
}

// Finds the form's drop target for the row under the pointer and moves the highlight to it. Drags
// that do not carry designer items are refused.
void ObjectInspector::handleDragEnterMove(QDropEvent *event, bool isEnter)
{
    const auto *mimeData = qobject_cast<const QDesignerMimeData *>(event->mimeData());
    if (!m_formWindow || !mimeData) {
        event->ignore();
        return;
    }
    QPoint offset(0, 0);
    QWidget *target = nullptr;
    // The row's widget is turned into a point on the form, and the form decides which widget at
    // that point takes the drop. The target may therefore be another widget than the row's own.
    if (QWidget *managed = managedWidgetAt(mapToGlobal(event->position().toPoint()))) {
        offset = dropOffset(managed);
        const QPoint formPos = m_formWindow->mapFromGlobal(managed->mapToGlobal(offset));
        const FormWindowBase::WidgetUnderMouseMode mode = mimeData->items().size() == 1
            ? FormWindowBase::FindSingleSelectionDropTarget
            : FormWindowBase::FindMultiSelectionDropTarget;
        target = m_formWindow->widgetUnderMouse(formPos, mode);
    }
    // The old target is restored before the new one is stored, as nothing else remembers which
    // widget is highlighted.
    if (m_formFakeDropTarget && m_formFakeDropTarget != target)
        m_formWindow->highlightWidget(m_formFakeDropTarget, offset, FormWindowBase::Restore);
    m_formFakeDropTarget = target;
    if (target)
        m_formWindow->highlightWidget(target, offset, FormWindowBase::Highlight);

    // The enter event is accepted even without a target: Qt sends no move events to a widget that
    // refused it, so later rows could not be reached.
    if (isEnter || target)
        mimeData->acceptEvent(event);
    else
        event->ignore();
}

void ObjectInspector::dragEnterEvent(QDragEnterEvent *event)
{
    handleDragEnterMove(event, true);
}

void ObjectInspector::dragMoveEvent(QDragMoveEvent *event)
{
    handleDragEnterMove(event, false);
}

void ObjectInspector::dragLeaveEvent(QDragLeaveEvent *)
{
    // A drag that leaves is followed by no drop, so the highlight has to be removed here.
    if (m_formFakeDropTarget) {
        if (m_formWindow)
            m_formWindow->highlightWidget(m_formFakeDropTarget, QPoint(5, 5), FormWindowBase::Restore);
        m_formFakeDropTarget = nullptr;
    }
}

void ObjectInspector::dropEvent(QDropEvent *event)
{
    const auto *mimeData = qobject_cast<const QDesignerMimeData *>(event->mimeData());
    // The target comes from the last enter or move event. It is null when that row offered none or
    // when the widget has been destroyed since.
    if (!m_formWindow || !m_formFakeDropTarget || !mimeData) {
        event->ignore();
        return;
    }
    const QPoint globalPos = m_formFakeDropTarget->mapToGlobal(dropOffset(m_formFakeDropTarget));
    // The hot spot shifts the decoration alone; the widgets are dropped at globalPos itself.
    // Without items it is (0, 0).
    const QPoint hotSpot = mimeData->items().isEmpty() ? QPoint() : mimeData->items().first()->hotSpot();
    mimeData->moveDecoration(globalPos + hotSpot);
    if (m_formWindow->dropWidgets(mimeData->items(), m_formFakeDropTarget, globalPos))
        mimeData->acceptEvent(event);
    else
        event->ignore();
}

} // namespace qdesigner_internal
