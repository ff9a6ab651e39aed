/*
 * Holds the working parts behind the tree browser: a private class that pairs browser items with
 * tree rows, a tree widget that handles input and row painting, and a delegate that keeps track of
 * open editors. The private class points to the view and the delegate, and each of them has a
 * plain pointer back that stays null until setEditorPrivate is called. Editor creation can pass
 * from the delegate through the private class to the public browser's createEditor.
 */
#ifndef QTTREEPROPERTYBROWSER_P_H
#define QTTREEPROPERTYBROWSER_P_H

#include "qttreepropertybrowser.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtWidgets/QItemDelegate>
#include <QtWidgets/QTreeWidget>

class QtPropertyEditorView;
class QtPropertyEditorDelegate;

class QtTreePropertyBrowserPrivate
{
public:
    // Only records the public widget. m_treeWidget and m_delegate are still null after
    // construction.
    explicit QtTreePropertyBrowserPrivate(QtTreePropertyBrowser *q) : q_ptr(q) {}

    void init();

    void propertyInserted(QtBrowserItem *index, QtBrowserItem *afterIndex);
    void propertyRemoved(QtBrowserItem *index);
    void propertyChanged(QtBrowserItem *index);
    // The browser inherits createEditor, and its friend declaration lets this class call it even
    // if the base keeps it protected.
    QWidget *createEditor(QtProperty *property, QWidget *parent) { return q_ptr->createEditor(property, parent); }

    QtProperty *indexToProperty(const QModelIndex &index) const;
    QTreeWidgetItem *indexToItem(const QModelIndex &index) const;
    QtBrowserItem *indexToBrowserItem(const QModelIndex &index) const;
    bool lastColumn(int column) const;
    void updateItem(QTreeWidgetItem *item);
    void disableItem(QTreeWidgetItem *item) const;
    void enableItem(QTreeWidgetItem *item) const;
    void closeEditors(QTreeWidgetItem *item) const;
    bool hasValue(QTreeWidgetItem *item) const;
    void refreshRowsWithoutValue();
    QIcon markerIcon(QtProperty *property);

    void slotCollapsed(const QModelIndex &index);
    void slotExpanded(const QModelIndex &index);
    void slotCurrentBrowserItemChanged(QtBrowserItem *item);
    void slotCurrentTreeItemChanged(QTreeWidgetItem *newItem, QTreeWidgetItem *);
    void slotItemClicked(QTreeWidgetItem *item, int column);

    QColor calculatedBackgroundColor(QtBrowserItem *item) const;
    QtPropertyEditorView *treeWidget() const { return m_treeWidget; }
    bool markPropertiesWithoutValue() const { return m_markPropertiesWithoutValue; }
    QtBrowserItem *currentItem() const;
    // A row without child rows may have its expanded state in m_expandedLeaves and not in the
    // view. Asking the view directly could then report such a row as collapsed.
    bool isRowExpanded(QTreeWidgetItem *row) const;
    void setRowExpanded(QTreeWidgetItem *row, bool expanded);
    void setCurrentItem(QtBrowserItem *browserItem, bool block);
    void editItem(QtBrowserItem *browserItem);

    QtTreePropertyBrowser *const q_ptr;
    // This map and the next hold the same pairs in opposite directions, so a row has to be added
    // to or taken out of both together. They own neither side: an entry left behind after its row
    // is deleted would be a dangling pointer.
    QMap<QtBrowserItem *, QTreeWidgetItem *> m_indexToItem;
    QMap<QTreeWidgetItem *, QtBrowserItem *> m_itemToIndex;
    // Looking up an item that has no entry with value() gives an invalid QColor, which can be told
    // apart from a colour that was set.
    QMap<QtBrowserItem *, QColor> m_indexToBackgroundColor;
    QtPropertyEditorView *m_treeWidget = nullptr;
    bool m_headerVisible = true;
    QtTreePropertyBrowser::ResizeMode m_resizeMode = QtTreePropertyBrowser::Stretch;
    QtPropertyEditorDelegate *m_delegate = nullptr;
    bool m_markPropertiesWithoutValue = false;
    bool m_browserChangedBlocked = false;
    QIcon m_expandIcon;
    // The grey (empty) and red (set) markers, drawn once per browser.
    QIcon m_markerIcons[2];
    // Rows watched while a dynamic-property editor runs: a row that goes in
    // the meantime is marked so that it is not touched afterwards.
    struct RowWatch
    {
        // Neither member has a default value, so whoever makes a watch must fill in both, as in
        // RowWatch{row, false}.
        QTreeWidgetItem *row;
        bool gone;
    };
    // The list holds pointers, so setting gone through it is seen by the code that owns the watch.
    // It deletes nothing, and a watch must be taken out before its own lifetime ends.
    QList<RowWatch *> m_rowWatches;
    // Rows are expanded when they are made. For a row without child rows
    // that is only remembered here, and applied when its first child row
    // arrives: the view keeps a persistent index for every expanded row,
    // which would make removing many rows slow.
    QSet<QTreeWidgetItem *> m_expandedLeaves;
};

class QtPropertyEditorView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QtPropertyEditorView(QWidget *parent = nullptr);

    void setEditorPrivate(QtTreePropertyBrowserPrivate *editorPrivate) { m_editorPrivate = editorPrivate; }
    // An invalid index gives a null row.
    QTreeWidgetItem *indexToItem(const QModelIndex &index) const { return itemFromIndex(index); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QtTreePropertyBrowserPrivate *m_editorPrivate = nullptr;
    float m_ratio = 0.0f;
};

class QtPropertyEditorDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit QtPropertyEditorDelegate(QObject *parent = nullptr) : QItemDelegate(parent) {}

    void setEditorPrivate(QtTreePropertyBrowserPrivate *editorPrivate) { m_editorPrivate = editorPrivate; }

    bool eventFilter(QObject *object, QEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // This and setModelData are empty on purpose: the stock delegate would copy values between the
    // model and the editor here. Editor values therefore have to reach the property by another
    // route than the model.
    void setEditorData(QWidget *, const QModelIndex &) const override {}
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void closeEditor(QtProperty *property);
    QTreeWidgetItem *editedItem() const { return m_editedItem; }
    // A row that is going away stops being the edited row.
    void forgetRow(QTreeWidgetItem *row);

private Q_SLOTS:
    // When QObject::destroyed is emitted the QWidget part is already gone, so the object cannot be
    // cast back to a widget. Its address has to be looked up in m_objectToEditor to get the key
    // used by the other editor maps.
    void slotEditorDestroyed(QObject *object);

private:
    // The editor records are mutable because createEditor is a const override and could not update
    // them otherwise.
    mutable QMap<QWidget *, QtProperty *> m_editorToProperty;
    // Holds one editor per property, so inserting a second editor for the same property replaces
    // the first entry.
    mutable QMap<QtProperty *, QWidget *> m_propertyToEditor;
    // The editors by their object address, taken while they were alive.
    mutable QHash<QObject *, QWidget *> m_objectToEditor;
    QtTreePropertyBrowserPrivate *m_editorPrivate = nullptr;
    // A plain pointer does not turn null when its row is deleted, so forgetRow has to run for a
    // row that goes away, or editedItem would return a dangling pointer.
    mutable QTreeWidgetItem *m_editedItem = nullptr;
    mutable QWidget *m_editedWidget = nullptr;
};

#endif
