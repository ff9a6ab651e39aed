#ifndef QDESIGNER_COMMAND_H
#define QDESIGNER_COMMAND_H

#include "panelforge4_global.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QUndoCommand>
#include <QtWidgets/QWidget>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QDesignerPropertySheetExtension;
class QLabel;

namespace qdesigner_internal {

// Base of the commands that act on the editor as a whole.
class PANELFORGE4_EXPORT QDesignerFormEditorCommand : public QUndoCommand
{
public:
    QDesignerFormEditorCommand(const QString &description, QDesignerFormEditorInterface *core);

    QDesignerFormEditorInterface *core() const;

private:
    QPointer<QDesignerFormEditorInterface> m_core;
};

// Base of the commands that act on one screen. Commands never destroy a
// widget: a deleted widget is kept hidden as a child of the form window so
// that undo can put it back, and every widget a command remembers is held
// through a guarded pointer, so a widget destroyed meanwhile is skipped
// instead of being touched.
class PANELFORGE4_EXPORT QDesignerFormWindowCommand : public QUndoCommand
{
public:
    QDesignerFormWindowCommand(const QString &description, QDesignerFormWindowInterface *formWindow,
                               QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

    QDesignerFormWindowInterface *formWindow() const;
    QDesignerFormEditorInterface *core() const;
    // The object's property sheet, or null.
    QDesignerPropertySheetExtension *propertySheet(QObject *object) const;

    // Labels of the form whose "buddy" names `oldName` get `newName`.
    static void updateBuddies(QDesignerFormWindowInterface *formWindow, const QString &oldName,
                              const QString &newName);

protected:
    // Lets the object inspector rebuild its tree.
    virtual void cheapUpdate();
    // Tells the form window that `count` of its widgets change now (see
    // FormWindowBase::noteWidgetChanges).
    void noteWidgetChanges(int count) const;
    // Shows an object that the form does not manage in the inspector and
    // the property editor.
    void selectUnmanagedObject(QObject *object);

private:
    QPointer<QDesignerFormWindowInterface> m_formWindow;
};

// A widget and those of its descendants that the form managed when the
// record was filled; takes them in and out of form management together.
class PANELFORGE4_EXPORT ManageWidgetCommandHelper
{
public:
    using WidgetVector = QVector<QWidget *>;

    ManageWidgetCommandHelper();

    void init(const QDesignerFormWindowInterface *formWindow, QWidget *widget);
    void init(QWidget *widget, const WidgetVector &managedChildren);

    // The widget first, then its descendants.
    void manage(QDesignerFormWindowInterface *formWindow);
    // The descendants first, the widget last.
    void unmanage(QDesignerFormWindowInterface *formWindow);

    QWidget *widget() const { return m_widget; }
    WidgetVector managedChildren() const;

private:
    QPointer<QWidget> m_widget;
    QVector<QPointer<QWidget>> m_managedChildren;
};

class InsertWidgetsCommand;

// Puts a widget on the screen (or back, on redo).
class PANELFORGE4_EXPORT InsertWidgetCommand : public QDesignerFormWindowCommand
{
public:
    explicit InsertWidgetCommand(QDesignerFormWindowInterface *formWindow);
    // One of the group's inserts, run by the group.
    explicit InsertWidgetCommand(InsertWidgetsCommand *group);
    ~InsertWidgetCommand() override;

    // The layout row and column have no effect.
    void init(QWidget *widget, bool alreadyInForm = false, int layoutRow = -1, int layoutColumn = -1);

    void redo() override;
    void undo() override;

    QWidget *widget() const { return m_widget.data(); }

private:
    void refreshBuddyLabels();

    InsertWidgetsCommand *m_group = nullptr;
    QPointer<QWidget> m_widget;
    bool m_insertMode = false;
};

// The labels of a form that have a buddy, by the name they give, found in
// one walk over the form.
class PANELFORGE4_EXPORT BuddyLabelIndex
{
public:
    void build(QDesignerFormWindowInterface *formWindow);
    void clear();
    bool isBuilt() const { return m_built; }

    // The labels that named `name` when the index was built.
    QList<QLabel *> labelsNaming(const QByteArray &name) const;

private:
    QHash<QByteArray, QList<QPointer<QLabel>>> m_labels;
    bool m_built = false;
};

// Puts a group of widgets on the screen in one step (a paste): an insert
// per widget, in the given order; undo takes them off in the reverse order.
// The labels that may name them are looked up once per run.
class PANELFORGE4_EXPORT InsertWidgetsCommand : public QDesignerFormWindowCommand
{
public:
    explicit InsertWidgetsCommand(QDesignerFormWindowInterface *formWindow);
    ~InsertWidgetsCommand() override;

    void init(const QWidgetList &widgets);

    void redo() override;
    void undo() override;

    // Valid while the group runs.
    const BuddyLabelIndex &buddyLabels() const { return m_buddyLabels; }
    // Shows one of the group's widgets while the group runs.
    void showWidget(QWidget *widget) const;

private:
    // The live widgets by parent, the parents in the order first met.
    QList<QPair<QWidget *, QWidgetList>> widgetsByParent() const;

    BuddyLabelIndex m_buddyLabels;
    QWidget *m_grabber = nullptr;
    QPoint m_pointer;
};

// Takes a widget off the screen: it stays alive, hidden, under the form
// window. Flag bit 0 keeps its form management as it is.
class PANELFORGE4_EXPORT DeleteWidgetCommand : public QDesignerFormWindowCommand
{
public:
    enum DeleteFlags { DoNotUnmanage = 0x1 };

    explicit DeleteWidgetCommand(QDesignerFormWindowInterface *formWindow);
    ~DeleteWidgetCommand() override;

    void init(QWidget *widget, unsigned flags = 0);

    void redo() override;
    void undo() override;

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_parentWidget;
    QRect m_geometry;
    unsigned m_flags = 0;
    int m_widgetOrderIndex = -1;
    int m_zOrderIndex = -1;
    ManageWidgetCommandHelper m_manageHelper;
};

// Moves a widget to another parent, keeping its place on the screen.
class PANELFORGE4_EXPORT ReparentWidgetCommand : public QDesignerFormWindowCommand
{
public:
    explicit ReparentWidgetCommand(QDesignerFormWindowInterface *formWindow);

    void init(QWidget *widget, QWidget *parentWidget);

    void redo() override;
    void undo() override;

private:
    QPointer<QWidget> m_widget;
    QPoint m_oldPos;
    QPoint m_newPos;
    QPointer<QWidget> m_oldParentWidget;
    QPointer<QWidget> m_newParentWidget;
    QList<QPointer<QWidget>> m_oldParentList;
    QList<QPointer<QWidget>> m_oldParentZOrder;
};

// Changes where a widget stands in its parent's stacking order.
class PANELFORGE4_EXPORT ChangeZOrderCommand : public QDesignerFormWindowCommand
{
public:
    explicit ChangeZOrderCommand(QDesignerFormWindowInterface *formWindow);

    void init(QWidget *widget);

    void redo() override;
    void undo() override;

protected:
    virtual QWidgetList reorderWidget(const QWidgetList &list, QWidget *widget) const = 0;
    virtual void reorder(QWidget *widget) const = 0;

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_oldPreceding;
    QList<QPointer<QWidget>> m_oldParentZOrder;
};

class PANELFORGE4_EXPORT RaiseWidgetCommand : public ChangeZOrderCommand
{
public:
    explicit RaiseWidgetCommand(QDesignerFormWindowInterface *formWindow);

    void init(QWidget *widget);

protected:
    QWidgetList reorderWidget(const QWidgetList &list, QWidget *widget) const override;
    void reorder(QWidget *widget) const override;
};

class PANELFORGE4_EXPORT LowerWidgetCommand : public ChangeZOrderCommand
{
public:
    explicit LowerWidgetCommand(QDesignerFormWindowInterface *formWindow);

    void init(QWidget *widget);

protected:
    QWidgetList reorderWidget(const QWidgetList &list, QWidget *widget) const override;
    void reorder(QWidget *widget) const override;
};

// Fits a widget to its size hint; for the form's main container the outer
// window that embeds the form is fitted.
class PANELFORGE4_EXPORT AdjustWidgetSizeCommand : public QDesignerFormWindowCommand
{
public:
    explicit AdjustWidgetSizeCommand(QDesignerFormWindowInterface *formWindow);

    void init(QWidget *widget);

    void redo() override;
    void undo() override;

private:
    QWidget *widgetForAdjust() const;
    void updatePropertyEditor() const;

    QPointer<QWidget> m_widget;
    QRect m_geometry;
};

} // namespace qdesigner_internal

#endif
