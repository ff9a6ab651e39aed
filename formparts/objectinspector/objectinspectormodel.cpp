/*
 * Turns a form's objects into a two-column tree and avoids work when little has changed.
 * collectEntries walks the main container depth first into a flat list; syncWithForm compares it
 * with the last list and either rewrites changed cells or rebuilds the rows. A watcher marks the
 * model stale when the tree may differ, so a sync after mere renames needs no walk. m_positions,
 * m_rowPlaces and m_rowItems refer to positions in m_entries and hold only as long as its order
 * does. Names typed by the user go to the undo stack, not straight into the items.
 */
#include "objectinspectormodel.h"

#include "formwindow.h"
#include "qdesignercontainerextension.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qextensionmanager.h"
#include "textpropertycommand.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QUndoStack>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

const char *const modelContext = "ObjectInspectorModel";

// Translates in the model's context, which a free function has to name itself.
QString modelTr(const char *text)
{
    return QCoreApplication::translate(modelContext, text);
}

} // namespace

namespace qdesigner_internal {

// ---------------------------------------------------------------- entries

InspectorEntry::BuildContext::BuildContext(QDesignerFormEditorInterface *c)
    : designerPrefix(QStringLiteral("QDesigner")), core(c), db(c ? c->widgetDataBase() : nullptr),
      mdb(c ? c->metaDataBase() : nullptr)
{
    // Translated at the first use and kept, so a language switched later does not change the text
    // of separators.
    static const QString separatorText = modelTr("separator");
    separator = separatorText;
}

// Reads everything shown about an object, which must not be null. A widget takes class name and
// icon from the widget database if it is listed there, and otherwise keeps the name from its meta
// object.
InspectorEntry::InspectorEntry(QObject *parent, QObject *object, const BuildContext &ctx)
    : m_parent(parent), m_object(object), m_className(QLatin1String(object->metaObject()->className())),
      m_objectName(object->objectName())
{
    if (object->isWidgetType()) {
        bool isContainer = false;
        if (ctx.db) {
            const int index = ctx.db->indexOfObject(object, true);
            if (QDesignerWidgetDataBaseItemInterface *item = index != -1 ? ctx.db->item(index) : nullptr) {
                m_classIcon = item->icon();
                m_className = item->name();
                isContainer = item->isContainer();
            }
        }
        QExtensionManager *manager = ctx.core ? ctx.core->extensionManager() : nullptr;
        // The container extension decides before the database does: an object that has one lists
        // its pages, whatever its database item says.
        if (qt_extension<QDesignerContainerExtension *>(manager, object))
            m_kind = PageContainer;
        else
            m_kind = isContainer ? ContainerWidget : PlainWidget;
    } else if (auto *action = qobject_cast<QAction *>(object)) {
        if (action->isSeparator()) {
            m_kind = SeparatorItem;
            m_objectName = ctx.separator;
        } else {
            m_kind = ActionItem;
        }
        m_classIcon = action->icon();
    }
    // "QDesignerFoo" is shown as "QFoo".
    if (m_className.startsWith(ctx.designerPrefix))
        m_className.remove(1, ctx.designerPrefix.size() - 1);
}

// Finds what the last walk recorded for an object. There is nothing to find on the first walk of a
// form; position is then left untouched, so callers set it beforehand. The pointer leads into the
// previous list and holds while that list is unchanged. Destroyed objects were taken out of the
// positions by their signal, so a new object at an old address is not mistaken for them.
const InspectorEntry *InspectorEntry::BuildContext::previousEntry(QObject *object, int *position) const
{
    if (!positions)
        return nullptr;
    const auto it = positions->constFind(object);
    if (it == positions->constEnd())
        return nullptr;
    if (position)
        *position = it->position;
    return &previous->at(it->position);
}

// Copies class name, icon and kind from the last walk, which saves the database and extension
// lookups of the constructor. Parent and name are fresh; name may carry one the caller has read
// already.
InspectorEntry InspectorEntry::refreshed(QObject *parent, const QString *name) const
{
    InspectorEntry entry = *this;
    entry.m_parent = parent;
    if (m_kind != SeparatorItem)
        entry.m_objectName = name ? *name : m_object->objectName();
    return entry;
}

// Returns the differences as a set of bits, 0 if the contents are equal. Object and parent are not
// looked at, as they concern the shape of the tree and not what a row shows.
unsigned InspectorEntry::compare(const InspectorEntry &other) const
{
    unsigned rc = 0;
    if (m_className != other.m_className)
        rc |= ClassDiffers;
    if (m_objectName != other.m_objectName)
        rc |= NameDiffers;
    // Copies of an icon share its cache key, so equal keys mean the same icon; a null icon differs
    // from any other but not from a second null one.
    if (m_classIcon.isNull() != other.m_classIcon.isNull()
        || (!m_classIcon.isNull() && m_classIcon.cacheKey() != other.m_classIcon.cacheKey()))
        rc |= IconDiffers;
    if (m_kind != other.m_kind)
        rc |= KindDiffers;
    return rc;
}

// ---------------------------------------------------------------- model

ObjectInspectorModel::ObjectInspectorModel(QObject *parent) : QStandardItemModel(0, 2, parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels(QStringList{ modelTr("Object"), modelTr("Class") });
}

ObjectInspectorModel::~ObjectInspectorModel()
{
    // The watcher's connections and filters go before what they update.
    m_positionWatcher.reset();
}

void ObjectInspectorModel::collectEntries(QDesignerFormWindowInterface *formWindow, QObject *parent, QObject *object,
                                          InspectorEntries &entries, const InspectorEntry::BuildContext &ctx)
{
    collectEntries(formWindow, parent, object, ctx.previousEntry(object), nullptr, entries, ctx);
}

// Appends the entry of an object and then those of everything below it. An entry thus precedes its
// descendants, an order on which rebuild and rowSelection depend.
void ObjectInspectorModel::collectEntries(QDesignerFormWindowInterface *formWindow, QObject *parent, QObject *object,
                                          const InspectorEntry *known, const QString *name,
                                          InspectorEntries &entries, const InspectorEntry::BuildContext &ctx)
{
    entries.append(known ? known->refreshed(parent, name) : InspectorEntry(parent, object, ctx));
    {
        // The caller places sorted children itself.
        InspectorEntry &added = entries.last();
        // An entry copied from the last walk still carries neighbour positions of the old list,
        // which would be wrong in the new one.
        added.m_sortedByName = false;
        added.m_sortedBefore = added.m_sortedAfter = -1;
    }
    bool pagesOnly = false;
    if (entries.last().kind() == InspectorEntry::PageContainer) {
        QExtensionManager *manager = ctx.core ? ctx.core->extensionManager() : nullptr;
        if (auto *container = qt_extension<QDesignerContainerExtension *>(manager, object)) {
            // From here on the other child widgets are passed over: the pages are listed in the
            // container's order, and a page that is also a direct child would otherwise appear
            // twice.
            pagesOnly = true;
            const int count = container->count();
            for (int i = 0; i < count; ++i) {
                if (QWidget *page = container->widget(i))
                    collectEntries(formWindow, object, page, entries, ctx);
            }
        }
    }

    // The children shown, in the order of their names: first the managed
    // widgets, then the button groups. Only those are sorted (a screen's
    // main container also holds the selection handles), each name read
    // once. The order of the last walk is tried first: when the names still
    // rise strictly in it, it is the sorted order.
    const QObjectList &children = object->children();
    if (!children.isEmpty()) {
        struct Child
        {
            QString name;
            QObject *object;
            const InspectorEntry *known;
            // Position in the last walk, or INT_MAX for a child that was not in it, which puts new
            // children behind the known ones.
            int previous;
            // Order among the listed children. It settles ties, since std::sort does not keep
            // equal elements in order.
            int original;
        };
        std::vector<Child> widgets;
        std::vector<Child> buttonGroups;
        int original = 0;
        for (QObject *child : children) {
            std::vector<Child> *list = nullptr;
            if (child->isWidgetType()) {
                // An unmanaged widget is left out together with everything below it.
                if (!pagesOnly && formWindow->isManaged(static_cast<QWidget *>(child)))
                    list = &widgets;
            } else if (qobject_cast<QButtonGroup *>(child)) {
                if (ctx.mdb && ctx.mdb->item(child))
                    list = &buttonGroups;
                else if (ctx.unknownToMetaDataBase)
                    ctx.unknownToMetaDataBase->append(child);
            }
            if (!list)
                continue;
            int previous = INT_MAX;
            const InspectorEntry *known = ctx.previousEntry(child, &previous);
            list->push_back({ child->objectName(), child, known, previous, original++ });
        }
        for (std::vector<Child> *list : { &widgets, &buttonGroups }) {
            std::sort(list->begin(), list->end(), [](const Child &a, const Child &b) {
                return a.previous != b.previous ? a.previous < b.previous : a.original < b.original;
            });
            // Looks for a neighbour that does not rise; equal names count as such and go to the
            // full sort. After a, b, c, renaming b to bb still rises and the second sort is
            // skipped, while renaming it to d gives a, d, c and sorts to a, c, d.
            const bool risingNames = std::adjacent_find(list->cbegin(), list->cend(), [](const Child &a, const Child &b) {
                                         return !(a.name < b.name);
                                     }) == list->cend();
            if (!risingNames) {
                std::sort(list->begin(), list->end(), [](const Child &a, const Child &b) {
                    const int c = a.name.compare(b.name);
                    return c != 0 ? c < 0 : a.original < b.original;
                });
            }
            // Starts anew for each list, so the last widget and the first button group are not
            // neighbours.
            int before = -1;
            for (const Child &child : std::as_const(*list)) {
                // The size before the call is the position at which the child lands. If a has one
                // child and is followed by b, they stand at 1, 2 and 3: a then has 3 after it and
                // b has 1 before it.
                const int position = int(entries.size());
                collectEntries(formWindow, object, child.object, child.known, &child.name, entries, ctx);
                // Taken after the recursive call, which appends to the list and may move its
                // elements; it also cleared these three fields.
                InspectorEntry &placed = entries[position];
                placed.m_sortedByName = true;
                placed.m_sortedBefore = before;
                if (before >= 0)
                    entries[before].m_sortedAfter = position;
                before = position;
            }
        }
    }

    if (object->isWidgetType()) {
        const QList<QAction *> actions = static_cast<QWidget *>(object)->actions();
        for (QAction *action : actions) {
            if (!ctx.mdb || !ctx.mdb->item(action)) {
                if (ctx.unknownToMetaDataBase)
                    ctx.unknownToMetaDataBase->append(action);
                continue;
            }
            // An action that opens a menu is represented by the menu, so the menu's own actions
            // come below it. An action used in two places, such as a menu and a tool bar, gets an
            // entry in each.
            QObject *entry = action->menu() ? static_cast<QObject *>(action->menu()) : action;
            collectEntries(formWindow, object, entry, entries, ctx);
        }
    }
}

// Marks the model stale on the events of the listed objects after which a
// walk may find another tree. It sees every event of thousands of widgets:
// only the switch on the type runs for all others.
class ObjectInspectorModel::Watcher : public QObject
{
public:
    explicit Watcher(ObjectInspectorModel *model) : m_model(model) { }

    // Returns false throughout, so the objects receive their events unchanged.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // A new child is listed once the form manages it or the meta
            // database takes it (both tell); one moved here may be listed
            // already.
            if (!m_model->m_stale && childMayBeListed(static_cast<QChildEvent *>(event)->child()))
                m_model->markStale();
            break;
        case QEvent::ChildRemoved:
            // The child may be half destroyed: only its address is used.
            if (m_model->m_positions.contains(static_cast<QChildEvent *>(event)->child()))
                m_model->markStale();
            break;
        case QEvent::ParentChange:
        // Raising or lowering a widget moves it among its parent's children, and that order
        // decides between equal names.
        case QEvent::ZOrderChange:
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            m_model->markStale();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Applies the tests of the walk to a new child. Where they cannot be made for lack of a form
    // the answer is yes, since an unneeded walk is harmless and a missed one leaves the tree
    // outdated.
    bool childMayBeListed(QObject *child) const
    {
        if (m_model->m_positions.contains(child))
            return true;
        QDesignerFormWindowInterface *formWindow = m_model->m_formWindow;
        if (!formWindow)
            return true;
        if (child->isWidgetType())
            return formWindow->isManaged(static_cast<QWidget *>(child));
        QDesignerFormEditorInterface *core = formWindow->core();
        QDesignerMetaDataBaseInterface *mdb = core ? core->metaDataBase() : nullptr;
        return mdb && mdb->item(child);
    }

    ObjectInspectorModel *m_model;
};

// Brings the model in line with the form by the cheapest means that will do. RowsUpdated means
// that the rows still exist, so indexes, selection and expansion in the view hold; after
// TreeRebuilt the caller has to restore them.
ObjectInspectorModel::SyncResult ObjectInspectorModel::syncWithForm(QDesignerFormWindowInterface *formWindow)
{
    QWidget *mainContainer = formWindow ? formWindow->mainContainer() : nullptr;
    if (!mainContainer) {
        clearTree();
        m_formWindow = nullptr;
        return FormCleared;
    }
    const bool sameForm = m_formWindow == formWindow;
    if (sameForm && refreshWithoutWalk(mainContainer))
        return RowsUpdated;
    m_formWindow = formWindow;
    ++m_walks;
    InspectorEntry::BuildContext ctx(formWindow->core());
    // The old entries are reused for the same form only; otherwise each object is looked up
    // afresh.
    if (sameForm) {
        ctx.previous = &m_entries;
        ctx.positions = &m_positions;
    }
    // Guarded pointers, because an object may be destroyed before the next sync looks at it again.
    QList<QPointer<QObject>> unknown;
    ctx.unknownToMetaDataBase = &unknown;
    InspectorEntries newEntries;
    newEntries.reserve(m_entries.size());
    collectEntries(formWindow, nullptr, mainContainer, newEntries, ctx);

    // Equal length and equal entries at each position mean the same tree, so the existing rows can
    // stay.
    bool same = newEntries.size() == m_entries.size();
    for (qsizetype i = 0; same && i < newEntries.size(); ++i)
        same = newEntries.at(i).sameEntry(m_entries.at(i));
    if (same) {
        updateItemContents(newEntries);
        watchEntries(formWindow, false);
        m_unknownToMetaDataBase = std::move(unknown);
        return RowsUpdated;
    }
    rebuild(newEntries);
    // Has to follow rebuild, which empties m_entries on its way.
    m_entries = newEntries;
    watchEntries(formWindow, true);
    m_unknownToMetaDataBase = std::move(unknown);
    return TreeRebuilt;
}

// Returns true if the rows are up to date without a walk, after writing new names where needed.
// Each doubt gives false, and syncWithForm then walks the form.
bool ObjectInspectorModel::refreshWithoutWalk(QWidget *mainContainer)
{
    if (m_stale || !m_positionWatcher || m_watchedForm != m_formWindow || m_entries.isEmpty()
        || m_entries.first().object() != mainContainer)
        return false;
    // The meta database takes back an object it knew before (an undone
    // removal) without telling: the groups and actions the walk left out
    // for it are looked up again.
    QDesignerFormEditorInterface *core = m_formWindow->core();
    if (QDesignerMetaDataBaseInterface *mdb = core ? core->metaDataBase() : nullptr) {
        for (const QPointer<QObject> &object : std::as_const(m_unknownToMetaDataBase)) {
            if (object && mdb->item(object))
                return false;
        }
    }
    // The pages are asked for again and compared with those of the last walk, so the result does
    // not depend on an event having announced a change.
    for (const PageList &known : std::as_const(m_pageLists)) {
        if (!known.container)
            return false;
        const PageList now = pagesOf(known.container);
        if (now.hasExtension != known.hasExtension || now.pages != known.pages)
            return false;
    }
    return writeNewNames();
}

// Writes the names of the objects renamed since the last sync. On false nothing has been written
// and m_renamed stays filled; the walk that follows reads the names itself and clears it.
bool ObjectInspectorModel::writeNewNames()
{
    if (m_renamed.isEmpty())
        return true;
    // Every new name is checked before any row is written: one that needs
    // a walk leaves the rows to it.
    std::vector<std::pair<int, QString>> names;
    names.reserve(size_t(m_renamed.size()));
    for (QObject *object : std::as_const(m_renamed)) {
        const auto slot = m_positions.constFind(object);
        // For an object with several rows just one position is stored, and the others could be
        // sorted differently, so a walk decides.
        if (slot == m_positions.constEnd() || slot->repeated)
            return false;
        const InspectorEntry &entry = m_entries.at(slot->position);
        // A separator shows a fixed text whatever its name.
        if (entry.kind() == InspectorEntry::SeparatorItem)
            continue;
        QString name = object->objectName();
        if (name == entry.objectName())
            continue;
        // Among children sorted by name the row stays where it is only when
        // the name still rises strictly from the row before to the row after.
        if (entry.isSortedByName()) {
            // The neighbours' names are read from the objects because they may have been renamed
            // in the same round. If a and b become m and n, m is compared with n and passes; the
            // recorded b would have failed it. The neighbours still exist, as a destroyed one
            // would have made the model stale.
            if (entry.sortedBefore() >= 0 && !(m_entries.at(entry.sortedBefore()).object()->objectName() < name))
                return false;
            if (entry.sortedAfter() >= 0 && !(name < m_entries.at(entry.sortedAfter()).object()->objectName()))
                return false;
        }
        names.emplace_back(slot->position, std::move(name));
    }
    for (const auto &[position, name] : names) {
        InspectorEntry &entry = m_entries[position];
        // Kept equal to the row, so that the next comparison does not report the name again.
        entry.m_objectName = name;
        rewriteRows(entry, InspectorEntry::NameDiffers);
    }
    m_renamed.clear();
    return true;
}

ObjectInspectorModel::PageList ObjectInspectorModel::pagesOf(QObject *container) const
{
    PageList list;
    list.container = container;
    QDesignerFormEditorInterface *core = m_formWindow ? m_formWindow->core() : nullptr;
    QExtensionManager *manager = core ? core->extensionManager() : nullptr;
    if (auto *extension = qt_extension<QDesignerContainerExtension *>(manager, container)) {
        // Recorded apart from the pages, so that a container without pages differs from an object
        // that has lost its extension.
        list.hasExtension = true;
        const int count = extension->count();
        for (int i = 0; i < count; ++i) {
            if (QWidget *page = extension->widget(i))
                list.pages.append(page);
        }
    }
    return list;
}

// Connects the watcher to the objects in m_entries and renews their positions. It must run after
// the entries are in place. rebuilt tells whether the order has changed; if not, the stored
// positions remain valid.
void ObjectInspectorModel::watchEntries(QDesignerFormWindowInterface *formWindow, bool rebuilt)
{
    const bool newWatcher = !m_positionWatcher || m_watchedForm != formWindow;
    if (newWatcher) {
        m_watched.clear();
        // Replacing the watcher destroys the former one, which ends its connections and event
        // filters. For this reason it serves as the context of the connections below.
        m_positionWatcher = std::make_unique<Watcher>(this);
        QObject *watcher = m_positionWatcher.get();
        const auto stale = [this]() { markStale(); };
        connect(formWindow, &QDesignerFormWindowInterface::widgetManaged, watcher, stale);
        connect(formWindow, &QDesignerFormWindowInterface::widgetUnmanaged, watcher, stale);
        connect(formWindow, &QDesignerFormWindowInterface::mainContainerChanged, watcher, stale);
        if (QDesignerMetaDataBaseInterface *mdb = formWindow->core() ? formWindow->core()->metaDataBase() : nullptr)
            connect(mdb, &QDesignerMetaDataBaseInterface::changed, watcher, stale);
        m_watchedForm = formWindow;
    }
    if (rebuilt || newWatcher) {
        m_positions.clear();
        m_positions.reserve(m_entries.size());
    }
    QObject *watcher = m_positionWatcher.get();
    m_pageLists.clear();
    // Objects watched already keep their connections (a rebuild of the
    // same form mostly lists the same objects); those listed for the first
    // time (a new object at the address of a destroyed one included) are
    // watched from now on.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const InspectorEntry &entry = m_entries.at(i);
        QObject *object = entry.object();
        if (entry.kind() == InspectorEntry::PageContainer)
            m_pageLists.append(pagesOf(object));
        const auto known = m_positions.find(object);
        if (known != m_positions.end()) {
            // A second entry of the same object. With an action at 4 and 9, position 4 is stored
            // and the visit at 9 marks it as repeated. When the positions were kept, an object
            // finds itself at its own position and is left alone.
            if (known->position != int(i))
                known->repeated = true;
            continue;
        }
        m_positions.insert(object, { int(i) });
        // A rebuild made the rows' guards; rows kept over a walk guard a
        // new object at a destroyed one's address only from here on.
        if (!rebuilt)
            m_guards.insert(object, object);
        if (m_watched.contains(object))
            continue;
        m_watched.insert(object);
        // Only the address may be used by now. Removing it from the sets lets a new object at the
        // same address be taken for the new one that it is.
        connect(object, &QObject::destroyed, watcher, [this](QObject *gone) {
            m_positions.remove(gone);
            m_watched.remove(gone);
            m_renamed.remove(gone);
            markStale();
        });
        // A rename does not make the model stale; the object is noted and writeNewNames deals with
        // it at the next sync.
        connect(object, &QObject::objectNameChanged, watcher, [this, object]() { m_renamed.insert(object); });
        object->installEventFilter(watcher);
    }
    // Objects no longer listed are no longer watched.
    if (m_watched.size() > m_positions.size()) {
        for (auto it = m_watched.begin(); it != m_watched.end();) {
            if (m_positions.contains(*it)) {
                ++it;
                continue;
            }
            // These pointers can be used, since a destroyed object has removed itself from the
            // set.
            disconnect(*it, nullptr, watcher, nullptr);
            (*it)->removeEventFilter(watcher);
            it = m_watched.erase(it);
        }
    }
    // Names changed before this point are covered by the walk that has just ended.
    m_renamed.clear();
    m_stale = false;
}

// The item holds a plain pointer. Until its guard shows that the object is alive it serves as a
// key and is not followed.
QObject *ObjectInspectorModel::objectOfIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const QStandardItem *item = itemFromIndex(index);
    if (!item)
        return nullptr;
    QObject *object = item->data(ObjectRole).value<QObject *>();
    if (!object)
        return nullptr;
    // Never hand out an object that has gone since the last walk.
    const auto guard = m_guards.constFind(object);
    return guard != m_guards.constEnd() && !guard.value().isNull() ? object : nullptr;
}

// Gives the index in column 0 of each row the object has, or an empty list. The indexes are not
// persistent and hold until the rows are next cleared.
QModelIndexList ObjectInspectorModel::indexesOfObject(QObject *object) const
{
    return m_objectIndexMultiMap.values(object);
}

void ObjectInspectorModel::clearTree()
{
    // Goes first, so that no event or signal can reach the collections while they are emptied.
    m_positionWatcher.reset();
    m_watchedForm = nullptr;
    m_watched.clear();
    m_positions.clear();
    m_pageLists.clear();
    m_unknownToMetaDataBase.clear();
    m_renamed.clear();
    // Forces a walk at the next sync, whatever form it is given.
    m_stale = true;
    clearRows();
}

// Builds a selection of the objects' rows with as few ranges as possible. The objects become
// positions in the entry list, the positions are put in order, and neighbouring rows are joined.
// Objects not in the tree are skipped. The ranges cover column 0, and the caller extends them to
// whole rows.
QItemSelection ObjectInspectorModel::rowSelection(const std::vector<QObject *> &objects) const
{
    const size_t count = m_rowPlaces.size();
    std::vector<int> positions;
    positions.reserve(objects.size());
    // The rows of an object listed more than once (or of one whose row has
    // no place) come from its indexes.
    std::vector<std::pair<QModelIndex, int>> repeated;
    for (QObject *object : objects) {
        const auto slot = m_positions.constFind(object);
        if (slot == m_positions.constEnd())
            continue;
        const size_t position = size_t(slot->position);
        if (!slot->repeated && position < count && m_rowPlaces[position].row >= 0) {
            positions.push_back(int(position));
            continue;
        }
        forEachIndexOfObject(object, [&repeated](const QModelIndex &index) {
            repeated.emplace_back(index.parent(), index.row());
        });
    }
    // The entries in the order of the tree, each once: sorted when that
    // costs less than a pass over all of them, else marked on such a pass.
    size_t bits = 0;
    // Counts the binary digits of the number of positions, an estimate of the comparisons per
    // element in a sort. Of 1000 entries, 10 positions cost about 10 * 4 = 40 and are sorted; 300
    // would cost 300 * 9 = 2700, so a pass over the 1000 is cheaper.
    for (size_t n = positions.size(); n; n >>= 1)
        ++bits;
    if (positions.size() * bits < count) {
        std::sort(positions.begin(), positions.end());
        // An object passed twice would otherwise open a second range over the same row.
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    } else {
        std::vector<unsigned char> listed(count, 0);
        for (int position : positions)
            listed[size_t(position)] = 1;
        positions.clear();
        for (size_t position = 0; position < count; ++position) {
            if (listed[position])
                positions.push_back(int(position));
        }
    }
    // In the order of the entries each parent's rows rise: a row that
    // follows the last one of its parent's open range extends it.
    struct Range
    {
        int parent;
        int first;
        int last;
    };
    std::vector<Range> ranges;
    int rootRange = -1;
    for (int position : positions) {
        const RowPlace &place = m_rowPlaces[size_t(position)];
        // The open range is kept per parent, because the descendants of a row come between it and
        // its next sibling. Rows 2, 3 and 5 of one parent thus give the ranges 2 to 3 and 5 to 5,
        // even if children of row 2 are selected as well.
        int &open = place.parent < 0 ? rootRange : m_rowPlaces[size_t(place.parent)].openRange;
        if (open >= 0 && ranges[size_t(open)].last + 1 == place.row) {
            ranges[size_t(open)].last = place.row;
            continue;
        }
        open = int(ranges.size());
        ranges.push_back({ place.parent, place.row, place.row });
    }
    std::sort(repeated.begin(), repeated.end());
    repeated.erase(std::unique(repeated.begin(), repeated.end()), repeated.end());

    QItemSelection selection;
    selection.reserve(qsizetype(ranges.size() + repeated.size()));
    for (const Range &range : ranges) {
        QModelIndex parent;
        if (range.parent >= 0) {
            // Taken back for the next call: an index left here would point into that call's own
            // list of ranges.
            m_rowPlaces[size_t(range.parent)].openRange = -1;
            parent = indexFromItem(m_rowItems[size_t(range.parent)]);
        }
        selection.append(QItemSelectionRange(index(range.first, 0, parent), index(range.last, 0, parent)));
    }
    for (const auto &[parent, row] : repeated)
        selection.append(QItemSelectionRange(index(row, 0, parent)));
    return selection;
}

// Empties the tables before the items are deleted, so that a view reacting to the removal finds no
// pointers to them.
void ObjectInspectorModel::clearRows()
{
    m_rowPlaces.clear();
    m_rowItems.clear();
    m_objectIndexMultiMap.clear();
    m_guards.clear();
    m_entries.clear();
    // The reset makes the views drop their indexes, selection and expansion before the rows go.
    // Removing the single top row then deletes the whole tree; on an empty model it does nothing.
    beginResetModel();
    endResetModel();
    removeRow(0);
}

// Creates the rows anew from a list that has an entry's parent before the entry. The list must not
// be m_entries itself, which clearRows empties.
void ObjectInspectorModel::rebuild(const InspectorEntries &entries)
{
    // The watching goes on: the objects that stay listed keep it.
    clearRows();
    if (entries.isEmpty())
        return;
    m_objectIndexMultiMap.reserve(entries.size());
    m_guards.reserve(entries.size());
    m_rowPlaces.resize(size_t(entries.size()));
    m_rowItems.resize(size_t(entries.size()));
    auto it = entries.cbegin();
    const StandardItemList root = createRow(*it);
    appendRow(root);
    // The index can be taken only now, as an item outside the model has none.
    m_objectIndexMultiMap.insert(it->object(), indexFromItem(root.first()));
    m_guards.insert(it->object(), it->object());
    m_rowPlaces[0] = { -1, 0 };
    m_rowItems[0] = root.first();
    // The entries from the main container down to the one before: the walk
    // is depth first, so an entry's parent is the last of them that holds
    // its parent object (the row it goes below).
    std::vector<int> path{ 0 };
    for (++it; it != entries.cend(); ++it) {
        const int position = int(it - entries.cbegin());
        // With the main container at 0, a at 1, its child at 2 and b at 3, the path is 0, 1, 2
        // when b is reached. 2 and 1 are removed and 0 is left as b's parent.
        while (!path.empty() && entries.at(path.back()).object() != it->parent())
            path.pop_back();
        const int parent = path.empty() ? -1 : path.back();
        path.push_back(position);
        // If the parent object has several rows, the lookup gives the one inserted last.
        const QModelIndex parentIndex = m_objectIndexMultiMap.value(it->parent());
        QStandardItem *parentItem = itemFromIndex(parentIndex);
        if (!parentItem)
            continue;
        const StandardItemList row = createRow(*it);
        parentItem->appendRow(row);
        m_objectIndexMultiMap.insert(it->object(), indexFromItem(row.first()));
        m_guards.insert(it->object(), it->object());
        // The place is recorded when both ways of finding the parent agree. If they do not,
        // rowSelection finds the row through its index instead.
        if (parent >= 0 && m_rowItems[size_t(parent)] == parentItem) {
            m_rowPlaces[size_t(position)] = { parent, parentItem->rowCount() - 1 };
            m_rowItems[size_t(position)] = row.first();
        }
    }
}

// Takes over the contents of a walk that found the same tree. The two lists have to match entry by
// entry, which syncWithForm has checked.
void ObjectInspectorModel::updateItemContents(InspectorEntries &entries)
{
    QSet<QObject *> handled;
    const qsizetype count = entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        InspectorEntry &current = m_entries[i];
        const InspectorEntry &entry = entries.at(i);
        // The neighbours are taken over even if nothing shown has changed, as compare does not
        // cover them and writeNewNames needs them.
        current.m_sortedByName = entry.m_sortedByName;
        current.m_sortedBefore = entry.m_sortedBefore;
        current.m_sortedAfter = entry.m_sortedAfter;
        const unsigned mask = current.compare(entry);
        if (!mask)
            continue;
        current = entry;
        // rewriteRows writes every row of the object, so its further entries update the list but
        // write nothing again.
        if (handled.contains(entry.object()))
            continue;
        handled.insert(entry.object());
        rewriteRows(entry, mask);
    }
}

void ObjectInspectorModel::rewriteRows(const InspectorEntry &entry, unsigned mask)
{
    const QModelIndexList indexes = indexesOfObject(entry.object());
    for (const QModelIndex &index : indexes) {
        QStandardItem *item = itemFromIndex(index);
        if (!item)
            continue;
        StandardItemList row{ item };
        // An item at the top level reports no parent, so the main container's cells are found
        // through the invisible root.
        QStandardItem *parentItem = item->parent() ? item->parent() : invisibleRootItem();
        for (int column = 1; column < columnCount(); ++column)
            row.append(parentItem->child(item->row(), column));
        setItemsDisplayData(row, entry, mask);
    }
}

ObjectInspectorModel::StandardItemList ObjectInspectorModel::createRow(const InspectorEntry &entry)
{
    auto *nameItem = new QStandardItem;
    nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled);
    auto *classItem = new QStandardItem;
    classItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled);
    const StandardItemList row{ nameItem, classItem };
    // Stored in both cells, so that an index of either column leads to the object.
    const QVariant object = QVariant::fromValue(entry.object());
    nameItem->setData(object, ObjectRole);
    classItem->setData(object, ObjectRole);
    // A new row has no earlier contents to compare with, so the mask is fixed instead of coming
    // from compare.
    setItemsDisplayData(row, entry, 31);
    return row;
}

// Writes the parts named by the mask. It works on the items and so bypasses the model's own
// setData, which would push an undo command for each text.
void ObjectInspectorModel::setItemsDisplayData(const StandardItemList &row, const InspectorEntry &entry,
                                               unsigned mask)
{
    if (row.size() < 2 || !row.at(0) || !row.at(1))
        return;
    if (mask & InspectorEntry::NameDiffers)
        row.at(0)->setText(entry.objectName());
    if (mask & InspectorEntry::ClassDiffers) {
        row.at(1)->setText(entry.className());
        row.at(1)->setToolTip(entry.className());
    }
    if (mask & InspectorEntry::IconGroupMask) {
        // The icon is shown beside the class name, and the name cell is kept without one.
        row.at(0)->setIcon(QIcon());
        row.at(1)->setIcon(entry.classIcon());
    }
}

QVariant ObjectInspectorModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = QStandardItemModel::data(index, role);
    // Replaces an empty text for display only. The edit role still gives the empty name, so an
    // editor does not open with the placeholder in it.
    if (role == Qt::DisplayRole && value.metaType() == QMetaType::fromType<QString>() && value.toString().isEmpty()) {
        static const QString noName = modelTr("<noname>");
        return noName;
    }
    return value;
}

// Receives the name typed into the tree and turns it into an undoable command. The item is not
// written here: the object's new name reaches its row with the next sync.
bool ObjectInspectorModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_formWindow)
        return false;
    QObject *object = objectOfIndex(index);
    if (!object)
        return false;
    QDesignerFormEditorInterface *core = m_formWindow->core();
    // An HMI widget keeps its name in the "hmi_name" entry of its property
    // sheet (which sets the object name too); other objects have none.
    QDesignerPropertySheetExtension *sheet =
        core ? qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), object) : nullptr;
    QString propertyName = QStringLiteral("objectName");
    if (sheet && sheet->indexOf(QStringLiteral("hmi_name")) != -1)
        propertyName = QStringLiteral("hmi_name");
    else if (!sheet || sheet->indexOf(propertyName) == -1)
        return false;

    QString name = value.toString();
    // An empty or unchanged name skips this step but is still pushed as a command below.
    if (!name.isEmpty() && name != object->objectName())
        makeNameUnique(m_formWindow, object, name, true);
    QUndoStack *stack = m_formWindow->commandHistory();
    if (!stack)
        return false;
    // Pushing runs the command at once and gives the stack ownership of it.
    stack->push(createTextPropertyCommand(propertyName, name, object, m_formWindow));
    return true;
}

} // namespace qdesigner_internal
