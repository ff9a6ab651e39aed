#ifndef OBJECTINSPECTOR_H
#define OBJECTINSPECTOR_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_objectinspector.h"

#include <QtCore/QItemSelection>
#include <QtCore/QPointer>
#include <QtWidgets/QItemDelegate>
#include <QtWidgets/QTreeView>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QDesignerDnDItemInterface;
class ItemViewFindWidget;

namespace qdesigner_internal {

class FormWindowBase;
class ObjectInspectorModel;

// The tree of the object inspector: the mouse never extends a selection
// by dragging, Shift with the arrow keys does not extend it, and Space
// renames the current leaf.
class PANELFORGECOMPONENTS4_EXPORT ObjectInspectorTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Names typed into the tree are identifiers; the main container's may be
// scoped with colons.
class PANELFORGECOMPONENTS4_EXPORT ObjectInspectorDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// The object inspector: the objects of the active screen as a tree with a
// find bar. Its selection and the form window's follow each other; each
// row offers the object's context menu; widgets dragged onto a row go to
// the form as if dropped on the row's widget.
class PANELFORGECOMPONENTS4_EXPORT ObjectInspector : public QDesignerObjectInspector
{
    Q_OBJECT
public:
    explicit ObjectInspector(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~ObjectInspector() override;

    QDesignerFormEditorInterface *core() const override;
    void setFormWindow(QDesignerFormWindowInterface *formWindow) override;

    bool selectObject(QObject *object) override;
    void getSelection(Selection &selection) const override;
    void clearSelection() override;

    QTreeView *treeView() const;
    ObjectInspectorModel *model() const;
    ItemViewFindWidget *findWidget() const;
    // The widget of the form highlighted as the target of a drag.
    QWidget *dropTarget() const;

public slots:
    void mainContainerChanged() override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void slotSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void slotPopupContextMenu(const QPoint &pos);
    void slotHeaderDoubleClicked(int column);

private:
    enum SelectionFlag { KeepSelection = 1, SetCurrent = 2 };

    void applyFormSelection();
    void selectRows(const QModelIndexList &indexes, unsigned flags);
    void carrySelectionToForm(const QItemSelection &selected, const QItemSelection &deselected);
    int selectInForm(const QList<QObject *> &objects, bool select);
    bool keepManagedRows(const QModelIndexList &rows);
    bool isManagedWidget(QObject *object) const;
    QWidget *managedWidgetAt(const QPoint &globalPos) const;
    QPoint dropOffset(const QWidget *widget) const;
    void handleDragEnterMove(QDropEvent *event, bool isEnter);

    QDesignerFormEditorInterface *m_core;
    ObjectInspectorTreeView *m_treeView;
    ObjectInspectorModel *m_model;
    ItemViewFindWidget *m_findWidget;
    ObjectInspectorDelegate *m_delegate;
    QPointer<FormWindowBase> m_formWindow;
    QPointer<QWidget> m_formFakeDropTarget;
    bool m_withinClearSelection = false;
};

} // namespace qdesigner_internal

#endif
