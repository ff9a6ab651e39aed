#ifndef OBJECTINSPECTORMODEL_H
#define OBJECTINSPECTORMODEL_H

#include "panelforgecomponents4_global.h"

#include <QtCore/QHash>
#include <QtCore/QItemSelection>
#include <QtCore/QList>
#include <QtCore/QMultiHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QIcon>
#include <QtGui/QStandardItemModel>

#include <memory>
#include <vector>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QDesignerMetaDataBaseInterface;
class QDesignerWidgetDataBaseInterface;
class QWidget;

namespace qdesigner_internal {

// What the object inspector shows of one object.
class PANELFORGECOMPONENTS4_EXPORT InspectorEntry
{
public:
    enum EntryKind {
        PlainObject = 0,
        ActionItem = 1,
        SeparatorItem = 2,
        PlainWidget = 3,
        ContainerWidget = 4,
        PageContainer = 6
    };
    enum ChangeMask { ClassDiffers = 1, NameDiffers = 2, IconDiffers = 4, KindDiffers = 8, IconGroupMask = 28 };

    // The look-ups of one walk over a form.
    struct BuildContext
    {
        explicit BuildContext(QDesignerFormEditorInterface *core);
        QString designerPrefix;
        QString separator;
        QDesignerFormEditorInterface *core;
        QDesignerWidgetDataBaseInterface *db;
        QDesignerMetaDataBaseInterface *mdb;
        // The entries of the last walk and where each object stood in it
        // (objects gone since are no longer listed): their class, icon and
        // kind are taken over instead of being looked up again, and their
        // order is tried before the children are sorted.
        struct Slot
        {
            int position = -1;
            // The object has more than one row.
            bool repeated = false;
        };
        const QList<InspectorEntry> *previous = nullptr;
        const QHash<QObject *, Slot> *positions = nullptr;
        // Where the walk lists the button groups and actions it leaves out
        // because the meta database does not know them (when set).
        QList<QPointer<QObject>> *unknownToMetaDataBase = nullptr;
        // The entry of `object` in the last walk, or null.
        const InspectorEntry *previousEntry(QObject *object, int *position = nullptr) const;
    };

    InspectorEntry() = default;
    InspectorEntry(QObject *parent, QObject *object, const BuildContext &ctx);
    // This entry of the same object under `parent`, with the name it has now
    // (`name` when the caller has read it already).
    InspectorEntry refreshed(QObject *parent, const QString *name = nullptr) const;

    // Same parent and same object.
    bool sameEntry(const InspectorEntry &other) const { return m_parent == other.m_parent && m_object == other.m_object; }
    // Which of the shown data differ.
    unsigned compare(const InspectorEntry &other) const;

    QObject *parent() const { return m_parent; }
    QObject *object() const { return m_object; }
    EntryKind kind() const { return m_kind; }
    QString className() const { return m_className; }
    QString objectName() const { return m_objectName; }
    QIcon classIcon() const { return m_classIcon; }
    // Whether the walk placed this entry among the children its parent
    // sorts by name, and the positions in the walk of its neighbours there
    // (-1 at either end).
    bool isSortedByName() const { return m_sortedByName; }
    int sortedBefore() const { return m_sortedBefore; }
    int sortedAfter() const { return m_sortedAfter; }

private:
    friend class ObjectInspectorModel;

    QObject *m_parent = nullptr;
    QObject *m_object = nullptr;
    EntryKind m_kind = PlainObject;
    QString m_className;
    QString m_objectName;
    QIcon m_classIcon;
    bool m_sortedByName = false;
    int m_sortedBefore = -1;
    int m_sortedAfter = -1;
};

using InspectorEntries = QList<InspectorEntry>;

// The rows of the object inspector: one per object of the form that can be
// picked (main container, managed widgets, container pages, button groups
// and actions known to the meta database), with its name and class. A walk
// over an unchanged object tree only rewrites the data that changed, and
// the form is walked again only when something the walk reads may have
// changed since the last one: the objects listed, their children and
// actions, the form's managed widgets, its main container or the meta
// database. New names alone are written into their rows when they keep
// the order of the rows.
class PANELFORGECOMPONENTS4_EXPORT ObjectInspectorModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum { ObjectRole = 1000 };
    enum SyncResult { FormCleared = 0, TreeRebuilt = 1, RowsUpdated = 2 };

    explicit ObjectInspectorModel(QObject *parent = nullptr);
    ~ObjectInspectorModel() override;

    SyncResult syncWithForm(QDesignerFormWindowInterface *formWindow);

    QObject *objectOfIndex(const QModelIndex &index) const;
    // The first-column indexes of the rows of the object, last made first.
    QModelIndexList indexesOfObject(QObject *object) const;
    // Calls `f` with each of them, in the same order, without a list.
    template <class F>
    void forEachIndexOfObject(QObject *object, F f) const
    {
        for (auto range = m_objectIndexMultiMap.equal_range(object); range.first != range.second; ++range.first)
            f(*range.first);
    }
    void clearTree();
    // The first-column rows of the objects as a selection: each run of
    // neighbouring rows of one parent one range, the ranges in the order of
    // the tree. One look-up per object, then at most one pass over the rows
    // of the tree: a few objects are put in order by sorting them, many by
    // that pass.
    QItemSelection rowSelection(const std::vector<QObject *> &objects) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A new name in the first column becomes an undoable command.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // How many times the form has been walked (for tests: a refresh of an
    // unchanged form does not walk it).
    quint64 walkCount() const { return m_walks; }

    // The depth-first walk over a form.
    static void collectEntries(QDesignerFormWindowInterface *formWindow, QObject *parent, QObject *object,
                               InspectorEntries &entries, const InspectorEntry::BuildContext &ctx);

private:
    using StandardItemList = QList<QStandardItem *>;
    class Watcher;
    friend class Watcher;

    // The pages a page container had at the last walk.
    struct PageList
    {
        QPointer<QObject> container;
        bool hasExtension = false;
        QList<QWidget *> pages;
    };
    PageList pagesOf(QObject *container) const;

    static void collectEntries(QDesignerFormWindowInterface *formWindow, QObject *parent, QObject *object,
                               const InspectorEntry *known, const QString *name, InspectorEntries &entries,
                               const InspectorEntry::BuildContext &ctx);

    // Whether the last walk still holds for the form (nothing structural
    // happened since): then only new names are written, when they keep
    // the order. False when the form has to be walked again.
    bool refreshWithoutWalk(QWidget *mainContainer);
    bool writeNewNames();
    void watchEntries(QDesignerFormWindowInterface *formWindow, bool rebuilt);
    void markStale() { m_stale = true; }
    void clearRows();
    void rebuild(const InspectorEntries &entries);
    void updateItemContents(InspectorEntries &entries);
    void rewriteRows(const InspectorEntry &entry, unsigned mask);
    StandardItemList createRow(const InspectorEntry &entry);
    void setItemsDisplayData(const StandardItemList &row, const InspectorEntry &entry, unsigned mask);

    QMultiHash<QObject *, QModelIndex> m_objectIndexMultiMap;
    // Where the row of each entry of m_entries stands, made with the rows:
    // the entry of its parent (-1 for the main container) and its row there
    // (-1 for an entry without a row); while rowSelection() runs, the range
    // of its children's rows being extended. Kept apart from the rows'
    // first-column items, which only the ranges' parents need.
    struct RowPlace
    {
        int parent = -1;
        int row = -1;
        mutable int openRange = -1;
    };
    std::vector<RowPlace> m_rowPlaces;
    std::vector<QStandardItem *> m_rowItems;
    // Rows keep plain pointers; a row whose object is gone answers null.
    QHash<QObject *, QPointer<QObject>> m_guards;
    InspectorEntries m_entries;
    // Where each object of m_entries stands, made again with the entries;
    // an object leaves it when it is destroyed (a new object at its address
    // must not inherit its entry). The watcher holds those connections,
    // those to the form's and the meta database's signals, and filters the
    // events of the listed objects.
    QHash<QObject *, InspectorEntry::BuildContext::Slot> m_positions;
    std::unique_ptr<QObject> m_positionWatcher;
    QPointer<QDesignerFormWindowInterface> m_formWindow;
    QPointer<QDesignerFormWindowInterface> m_watchedForm;
    // The objects the watcher is connected to and filters: those of
    // m_positions once a walk is done.
    QSet<QObject *> m_watched;
    QList<PageList> m_pageLists;
    QList<QPointer<QObject>> m_unknownToMetaDataBase;
    // Listed objects given a new name since the last walk.
    QSet<QObject *> m_renamed;
    // Something the walk reads may have changed since the last walk.
    bool m_stale = true;
    quint64 m_walks = 0;
};

} // namespace qdesigner_internal

#endif
