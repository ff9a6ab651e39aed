/*
 * Records which actions sit on which tool bars of a main window and rebuilds the tool bars from
 * that record. An action must be registered before a layout can place it; registerDefaultToolBar
 * registers those a tool bar already has and keeps their order as its default. Dialog edits,
 * resets and restored states then go through applyToolBarActions. Layouts hold action pointers
 * with nullptr for a separator, while saveState writes names that restoreState looks up again.
 * QtToolBarManager at the end forwards its calls to a QtFullToolBarManager.
 */
#include "qttoolbarmanager.h"

#include <QtCore/QDataStream>
#include <QtCore/QHash>
#include <QtCore/QIODevice>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>

namespace {

// Written as four bytes, while the two section markers below take one byte each; restoreState has
// to read them at the same widths.
const qint32 versionMarker = 0xff;
const uchar defaultSectionMarker = 0xfe;
const uchar customSectionMarker = 0xfd;
// The encoding of strings and numbers in the saved state.
const QDataStream::Version streamVersion = QDataStream::Qt_4_6;
// A string costs at least its 4-byte length; a record at least a string and
// a count.
const qint64 minNameBytes = 4;
// Used to refuse impossible counts before looping: with 20 bytes left, at most 20 / 8 = 2 records
// can follow.
const qint64 minRecordBytes = 8;

// Compares the class name from the meta-object, so a derived class with its own Q_OBJECT does not
// match and is treated as a plain action.
bool isWidgetActionClass(const QAction *action)
{
    return qstrcmp(action->metaObject()->className(), "QToolBarWidgetAction") == 0;
}

// The name an object is saved under: its object name, else (with a warning)
// the fallback text.
QString nameInState(const QObject *object, const char *className, const QString &fallback,
                    const char *fallbackName)
{
    const QString name = object->objectName();
    if (!name.isEmpty())
        return name;
    qDebug("QtToolBarManager::saveState(): 'objectName' not set for %s %p '%s', using '%s' instead", className,
           static_cast<const void *>(object), fallback.toLocal8Bit().constData(), fallbackName);
    return fallback;
}

// What remains of the data behind the stream.
qint64 bytesLeft(const QDataStream &stream, qint64 size)
{
    return size - stream.device()->pos();
}

} // namespace

// The records behind the manager. A tool bar is managed exactly while it is a key of
// layoutByToolBar, and has a default layout while it is a key of defaultLayoutByToolBar. The
// pointers are borrowed, so tool bars and actions must be unregistered before they are destroyed
// elsewhere.
class QtFullToolBarManagerPrivate
{
public:
    explicit QtFullToolBarManagerPrivate(QtFullToolBarManager *q) : q(q) { }

    QToolBar *widgetActionOwner(QAction *action) const { return widgetActionOwners.value(action, nullptr); }
    bool isManaged(QToolBar *toolBar) const { return layoutByToolBar.contains(toolBar); }
    QToolBar *findToolBarByObjectName(const QString &name) const;
    QToolBar *findDefaultToolBarByName(const QString &name) const;
    QAction *findActionByName(const QString &name) const;
    void releaseWidgetActions(const QList<QPair<QToolBar *, QList<QAction *>>> &removals);
    void removeToolBarEntries(QToolBar *toolBar);
    bool readLayout(QDataStream &stream, qint64 size, QList<QAction *> *layout) const;
    void writeLayout(QDataStream &stream, const QList<QAction *> &layout) const;

    QtFullToolBarManager *q;
    // A QMap, so categories come out sorted by name; a search by action name goes through them in
    // that order and takes the first match.
    QMap<QString, QList<QAction *>> actionsByCategory;
    QHash<QAction *, QString> categoryByAction;
    QSet<QAction *> knownActions;
    // Has a key for each registered widget action, with null for no owner. isToolBarWidgetAction
    // asks for the key alone, so releasing an action must keep it.
    QHash<QAction *, QToolBar *> widgetActionOwners;
    QSet<QAction *> plainActions;
    // Lets unregisterAction find the tool bars it has to take the action from.
    QHash<QAction *, QList<QToolBar *>> toolBarsByAction;
    // Managed tool bars in the order they became managed.
    QList<QToolBar *> toolBarOrder;
    // Runs parallel to placedByToolBar: this list has nullptr where the other has the separator's
    // real QAction. Cut, separator, paste is {cut, nullptr, paste} here and {cut, sep, paste}
    // there. The real pointers are needed to take separators off and delete them.
    QHash<QToolBar *, QList<QAction *>> layoutByToolBar;
    QHash<QToolBar *, QList<QAction *>> placedByToolBar;
    QList<QToolBar *> defaultOrder;
    QHash<QToolBar *, QList<QAction *>> defaultLayoutByToolBar;
    // The tool bars made by createCustomToolBar, which resetAllToolBars deletes and restoreState
    // deletes when the state does not name them.
    QList<QToolBar *> createdToolBars;
    // Turns null when the window is destroyed; createCustomToolBar then returns null.
    QPointer<QMainWindow> hostWindow;
};

QToolBar *QtFullToolBarManagerPrivate::findToolBarByObjectName(const QString &name) const
{
    for (QToolBar *toolBar : toolBarOrder) {
        if (toolBar->objectName() == name)
            return toolBar;
    }
    return nullptr;
}

// Object names are tried on the whole list before titles, so an exact name wins over an earlier
// tool bar that merely has it as its title. The title pass matches what nameInState writes when an
// object name is empty.
QToolBar *QtFullToolBarManagerPrivate::findDefaultToolBarByName(const QString &name) const
{
    for (QToolBar *toolBar : defaultOrder) {
        if (toolBar->objectName() == name)
            return toolBar;
    }
    qDebug("QtToolBarManager::restoreState(): cannot find a QToolBar named '%s', trying to match using "
           "'windowTitle' instead.",
           name.toLocal8Bit().constData());
    for (QToolBar *toolBar : defaultOrder) {
        if (toolBar->windowTitle() == name)
            return toolBar;
    }
    qDebug("QtToolBarManager::restoreState(): cannot find a QToolBar with matching 'windowTitle' (looking for "
           "'%s').",
           name.toLocal8Bit().constData());
    return nullptr;
}

// Same two passes as for tool bars, with the action's text as the second choice. Null when neither
// matches, and readLayout then leaves the action out.
QAction *QtFullToolBarManagerPrivate::findActionByName(const QString &name) const
{
    for (const QList<QAction *> &actions : actionsByCategory) {
        for (QAction *action : actions) {
            if (action->objectName() == name)
                return action;
        }
    }
    qDebug("QtToolBarManager::restoreState(): cannot find a QAction named '%s', trying to match using 'text' "
           "instead.",
           name.toLocal8Bit().constData());
    for (const QList<QAction *> &actions : actionsByCategory) {
        for (QAction *action : actions) {
            if (action->text() == name)
                return action;
        }
    }
    qDebug("QtToolBarManager::restoreState(): cannot find a QAction with matching 'text' (looking for '%s').",
           name.toLocal8Bit().constData());
    return nullptr;
}

// Takes widget actions out of the records of the tool bars that own them, so that another layout
// can have them. A pair is skipped if the action is no longer in that layout or has a different
// owner by now.
void QtFullToolBarManagerPrivate::releaseWidgetActions(
    const QList<QPair<QToolBar *, QList<QAction *>>> &removals)
{
    for (const auto &removal : removals) {
        QToolBar *owner = removal.first;
        QList<QAction *> layout = layoutByToolBar.value(owner);
        QList<QAction *> placed = placedByToolBar.value(owner);
        QList<QAction *> removed;
        for (QAction *action : removal.second) {
            if (layout.contains(action) && widgetActionOwner(action) == owner) {
                layout.removeAll(action);
                placed.removeAll(action);
                removed.append(action);
            }
        }
        layoutByToolBar.insert(owner, layout);
        placedByToolBar.insert(owner, placed);
        for (QAction *action : std::as_const(removed)) {
            // Set to null instead of removed, because the key marks the action as a widget action.
            widgetActionOwners.insert(action, nullptr);
            toolBarsByAction[action].removeAll(owner);
        }
    }
}

// Leaves toolBarsByAction and widgetActionOwners alone, so both callers apply an empty layout
// first, which removes the tool bar from the action records.
void QtFullToolBarManagerPrivate::removeToolBarEntries(QToolBar *toolBar)
{
    toolBarOrder.removeAll(toolBar);
    layoutByToolBar.remove(toolBar);
    placedByToolBar.remove(toolBar);
    defaultOrder.removeAll(toolBar);
    defaultLayoutByToolBar.remove(toolBar);
    createdToolBars.removeAll(toolBar);
}

bool QtFullToolBarManagerPrivate::readLayout(QDataStream &stream, qint64 size, QList<QAction *> *layout) const
{
    qint32 count = 0;
    stream >> count;
    // A name takes at least 4 bytes, so with 10 bytes left a count above 2 is refused. This keeps
    // a damaged count from driving a long loop.
    if (stream.status() != QDataStream::Ok || count < 0 || count > bytesLeft(stream, size) / minNameBytes)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        stream >> name;
        if (stream.status() != QDataStream::Ok)
            return false;
        // An empty name stands for a separator. An unknown name is skipped without failing, so a
        // state that mentions a vanished action still restores the rest of the layout.
        if (name.isEmpty()) {
            layout->append(nullptr);
        } else if (QAction *action = findActionByName(name)) {
            layout->append(action);
        }
    }
    return true;
}

// The counterpart of readLayout: a count, then one string per element. An action needs an object
// name or a text, because an empty string reads back as a separator.
void QtFullToolBarManagerPrivate::writeLayout(QDataStream &stream, const QList<QAction *> &layout) const
{
    stream << qint32(layout.size());
    for (QAction *action : layout) {
        if (!action) {
            stream << QString();
            continue;
        }
        stream << nameInState(action, "QAction", action->text(), "text");
    }
}

QtFullToolBarManager::QtFullToolBarManager(QObject *parent)
    : QObject(parent)
    , d(new QtFullToolBarManagerPrivate(this))
{
}

QtFullToolBarManager::~QtFullToolBarManager() = default;

void QtFullToolBarManager::setHostWindow(QMainWindow *window)
{
    d->hostWindow = window;
}

QMainWindow *QtFullToolBarManager::hostWindow() const
{
    return d->hostWindow;
}

void QtFullToolBarManager::declareCategory(const QString &category)
{
    // insert() replaces an existing list by an empty one, so declare a category before registering
    // actions in it. registerAction creates a category on demand.
    d->actionsByCategory.insert(category, QList<QAction *>());
}

bool QtFullToolBarManager::isCategory(const QString &category) const
{
    return d->actionsByCategory.contains(category);
}

QStringList QtFullToolBarManager::categoryNames() const
{
    return d->actionsByCategory.keys();
}

QList<QAction *> QtFullToolBarManager::actionsInCategory(const QString &category) const
{
    return d->actionsByCategory.value(category);
}

QString QtFullToolBarManager::categoryOfAction(QAction *action) const
{
    return d->categoryByAction.value(action);
}

void QtFullToolBarManager::registerAction(QAction *action, const QString &category)
{
    // Separators are never registered; layouts show them as nullptr. A known action is skipped, so
    // it keeps the category of its first registration.
    if (!action || action->isSeparator() || d->knownActions.contains(action))
        return;
    if (isWidgetActionClass(action))
        d->widgetActionOwners.insert(action, nullptr);
    else
        d->plainActions.insert(action);
    d->knownActions.insert(action);
    d->actionsByCategory[category].append(action);
    d->categoryByAction.insert(action, category);
}

void QtFullToolBarManager::unregisterAction(QAction *action)
{
    if (!d->knownActions.contains(action))
        return;
    // Taken by value, so the loop does not depend on the record while the tool bars change.
    const QList<QToolBar *> toolBars = d->toolBarsByAction.value(action);
    for (QToolBar *toolBar : toolBars) {
        d->layoutByToolBar[toolBar].removeAll(action);
        d->placedByToolBar[toolBar].removeAll(action);
        toolBar->removeAction(action);
    }
    // Defaults lose the action as well; otherwise a later reset would work with a pointer that is
    // no longer registered.
    for (QList<QAction *> &layout : d->defaultLayoutByToolBar)
        layout.removeAll(action);
    d->knownActions.remove(action);
    d->widgetActionOwners.remove(action);
    d->plainActions.remove(action);
    d->toolBarsByAction.remove(action);
    const QString category = d->categoryByAction.take(action);
    auto it = d->actionsByCategory.find(category);
    if (it != d->actionsByCategory.end()) {
        it->removeAll(action);
        // A category disappears with its last action.
        if (it->isEmpty())
            d->actionsByCategory.erase(it);
    }
}

QSet<QAction *> QtFullToolBarManager::registeredActions() const
{
    return d->knownActions;
}

bool QtFullToolBarManager::isToolBarWidgetAction(QAction *action) const
{
    return d->widgetActionOwners.contains(action);
}

void QtFullToolBarManager::registerDefaultToolBar(QToolBar *toolBar, const QString &category)
{
    if (!toolBar || d->isManaged(toolBar))
        return;
    // The tool bar's present actions become both its current and its default layout. The widget is
    // left unchanged; its separators go into placed as they are and into layout as nullptr.
    QList<QAction *> layout;
    QList<QAction *> placed;
    const QList<QAction *> actions = toolBar->actions();
    for (QAction *action : actions) {
        registerAction(action, category);
        if (isToolBarWidgetAction(action))
            d->widgetActionOwners.insert(action, toolBar);
        placed.append(action);
        if (action->isSeparator()) {
            layout.append(nullptr);
        } else {
            layout.append(action);
            d->toolBarsByAction[action].append(toolBar);
        }
    }
    d->toolBarOrder.append(toolBar);
    d->defaultOrder.append(toolBar);
    d->defaultLayoutByToolBar.insert(toolBar, layout);
    d->layoutByToolBar.insert(toolBar, layout);
    d->placedByToolBar.insert(toolBar, placed);
}

void QtFullToolBarManager::unregisterDefaultToolBar(QToolBar *toolBar)
{
    if (!hasDefaultToolBar(toolBar))
        return;
    // Copied first, because unregisterAction strips the actions from the stored default. The
    // actions are then unregistered, which also takes them off other tool bars, and finally put
    // back in the default order on the now unmanaged tool bar.
    const QList<QAction *> defaults = d->defaultLayoutByToolBar.value(toolBar);
    applyToolBarActions(toolBar, QList<QAction *>());
    for (QAction *action : defaults)
        unregisterAction(action);
    d->removeToolBarEntries(toolBar);
    for (QAction *action : defaults) {
        if (action)
            toolBar->addAction(action);
        else
            toolBar->addSeparator();
    }
}

QMap<QToolBar *, QList<QAction *>> QtFullToolBarManager::defaultToolBarActions() const
{
    // The map is sorted by pointer, so its order says nothing about the tool bars;
    // defaultToolBars() gives them in the order of registration.
    QMap<QToolBar *, QList<QAction *>> result;
    for (QToolBar *toolBar : d->defaultOrder)
        result.insert(toolBar, d->defaultLayoutByToolBar.value(toolBar));
    return result;
}

QList<QToolBar *> QtFullToolBarManager::defaultToolBars() const
{
    return d->defaultOrder;
}

bool QtFullToolBarManager::hasDefaultToolBar(QToolBar *toolBar) const
{
    return d->defaultLayoutByToolBar.contains(toolBar);
}

QToolBar *QtFullToolBarManager::createCustomToolBar(const QString &title)
{
    if (!d->hostWindow)
        return nullptr;
    auto *toolBar = new QToolBar(title, d->hostWindow);
    const QString pattern = QStringLiteral("_Custom_Toolbar_%1");
    // Takes the lowest number that no managed tool bar uses: with _Custom_Toolbar_1 and
    // _Custom_Toolbar_3 present, the new one gets 2. Names must differ because restoreState finds
    // custom tool bars by them.
    int number = 1;
    while (d->findToolBarByObjectName(pattern.arg(number)))
        ++number;
    toolBar->setObjectName(pattern.arg(number));
    d->hostWindow->addToolBar(toolBar);
    d->createdToolBars.append(toolBar);
    d->toolBarOrder.append(toolBar);
    d->layoutByToolBar.insert(toolBar, QList<QAction *>());
    d->placedByToolBar.insert(toolBar, QList<QAction *>());
    return toolBar;
}

void QtFullToolBarManager::deleteCustomToolBar(QToolBar *toolBar)
{
    if (!d->isManaged(toolBar) || hasDefaultToolBar(toolBar))
        return;
    // The empty layout takes the actions off and clears their records; then the tool bar's own
    // entries go, so none of them still points at it when it is deleted.
    applyToolBarActions(toolBar, QList<QAction *>());
    d->removeToolBarEntries(toolBar);
    delete toolBar;
}

QList<QToolBar *> QtFullToolBarManager::toolBars() const
{
    return d->toolBarOrder;
}

QList<QAction *> QtFullToolBarManager::toolBarActions(QToolBar *toolBar) const
{
    return d->layoutByToolBar.value(toolBar);
}

QMap<QToolBar *, QList<QAction *>> QtFullToolBarManager::currentToolBarActions() const
{
    QMap<QToolBar *, QList<QAction *>> result;
    for (QToolBar *toolBar : d->toolBarOrder)
        result.insert(toolBar, d->layoutByToolBar.value(toolBar));
    return result;
}

// Replaces the whole layout of a managed tool bar. It filters the wanted list, releases widget
// actions that other tool bars own, takes everything off and adds the new list in order. A list
// equal to the stored layout returns at once, so unchanged tool bars are not rebuilt.
void QtFullToolBarManager::applyToolBarActions(QToolBar *toolBar, const QList<QAction *> &actions)
{
    if (!toolBar || !d->isManaged(toolBar) || actions == d->layoutByToolBar.value(toolBar))
        return;

    QList<QAction *> layout;
    QList<QPair<QToolBar *, QList<QAction *>>> removals;
    for (QAction *action : actions) {
        // Unregistered and repeated actions drop out, while separators may repeat: {cut, nullptr,
        // unknown, cut, nullptr, paste} becomes {cut, nullptr, nullptr, paste}.
        if (!action)
            layout.append(nullptr);
        else if (d->knownActions.contains(action) && !layout.contains(action))
            layout.append(action);
        QToolBar *owner = action ? d->widgetActionOwner(action) : nullptr;
        if (owner && owner != toolBar) {
            // Grouped by owner, so releaseWidgetActions handles each of those tool bars once
            // however many actions it gives up.
            auto it = std::find_if(removals.begin(), removals.end(),
                                   [owner](const auto &removal) { return removal.first == owner; });
            if (it == removals.end())
                removals.append(qMakePair(owner, QList<QAction *>{action}));
            else if (!it->second.contains(action))
                it->second.append(action);
        }
    }
    d->releaseWidgetActions(removals);

    const QList<QAction *> oldPlaced = d->placedByToolBar.value(toolBar);
    for (QAction *action : oldPlaced) {
        if (d->widgetActionOwner(action) == toolBar)
            d->widgetActionOwners.insert(action, nullptr);
        // Taken off before the separator test, because a separator is deleted here: the rebuild
        // below makes new ones. Other actions live on and only lose this tool bar from their
        // record.
        toolBar->removeAction(action);
        if (action->isSeparator())
            delete action;
        else
            d->toolBarsByAction[action].removeAll(toolBar);
    }

    QList<QAction *> placed;
    for (QAction *action : std::as_const(layout)) {
        // addSeparator() returns the new QAction, which placed must keep so that the next call can
        // remove it.
        if (!action) {
            placed.append(toolBar->addSeparator());
        } else {
            toolBar->addAction(action);
            placed.append(action);
            d->toolBarsByAction[action].append(toolBar);
        }
    }
    d->layoutByToolBar.insert(toolBar, layout);
    d->placedByToolBar.insert(toolBar, placed);
}

void QtFullToolBarManager::applyAllToolBarActions(const QMap<QToolBar *, QList<QAction *>> &actions)
{
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        applyToolBarActions(it.key(), it.value());
}

// The layout is: marker and version, then the default section, then the custom section, each with
// its marker and count. Without tool bars that makes 4 + 4 + 1 + 4 + 1 + 4 = 18 bytes. Default
// records store the current layout, not the default one.
QByteArray QtFullToolBarManager::saveState(int version) const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    stream << versionMarker << qint32(version);

    stream << defaultSectionMarker << qint32(d->defaultOrder.size());
    for (QToolBar *toolBar : d->defaultOrder) {
        stream << nameInState(toolBar, "QToolBar", toolBar->windowTitle(), "windowTitle");
        d->writeLayout(stream, d->layoutByToolBar.value(toolBar));
    }

    QList<QToolBar *> customs;
    for (QToolBar *toolBar : d->toolBarOrder) {
        if (!hasDefaultToolBar(toolBar))
            customs.append(toolBar);
    }
    stream << customSectionMarker << qint32(customs.size());
    for (QToolBar *toolBar : std::as_const(customs)) {
        // Custom records carry a title as well, since restoreState may have to create the tool bar
        // from the record alone.
        stream << toolBar->objectName() << toolBar->windowTitle();
        d->writeLayout(stream, d->layoutByToolBar.value(toolBar));
    }
    return data;
}

bool QtFullToolBarManager::restoreState(const QByteArray &state, int version)
{
    // The state comes from the user's settings file: it is read whole before
    // anything is applied, so that a truncated or damaged state changes
    // nothing. Only a wrong custom-section marker after a sound default
    // section leaves the default tool bars restored.
    QDataStream stream(state);
    stream.setVersion(streamVersion);
    const qint64 size = state.size();

    qint32 marker = 0;
    qint32 storedVersion = 0;
    stream >> marker >> storedVersion;
    // The version must equal the stored one exactly; any other leaves the tool bars as they are.
    if (stream.status() != QDataStream::Ok || marker != versionMarker || storedVersion != version)
        return false;
    uchar section = 0;
    stream >> section;
    if (stream.status() != QDataStream::Ok || section != defaultSectionMarker)
        return false;

    struct Record {
        QString objectName;
        QString title;
        QList<QAction *> layout;
    };
    QList<Record> defaults;
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count > bytesLeft(stream, size) / minRecordBytes)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        Record record;
        stream >> record.objectName;
        if (stream.status() != QDataStream::Ok || !d->readLayout(stream, size, &record.layout))
            return false;
        defaults.append(record);
    }

    stream >> section;
    const bool customSectionFound = stream.status() == QDataStream::Ok && section == customSectionMarker;
    QList<Record> customs;
    if (customSectionFound) {
        stream >> count;
        // A custom record has two strings and a count, at least 4 + 4 + 4 = 12 bytes, so 30 bytes
        // left allow no more than 2 records.
        if (stream.status() != QDataStream::Ok || count > bytesLeft(stream, size) / (minRecordBytes + minNameBytes))
            return false;
        for (qint32 i = 0; i < count; ++i) {
            Record record;
            stream >> record.objectName >> record.title;
            if (stream.status() != QDataStream::Ok || !d->readLayout(stream, size, &record.layout))
                return false;
            customs.append(record);
        }
    } else if (stream.status() != QDataStream::Ok) {
        return false; // the data ends where the marker should be
    }

    // A default tool bar that the state does not mention keeps the layout it has.
    for (const Record &record : std::as_const(defaults)) {
        if (QToolBar *toolBar = d->findDefaultToolBarByName(record.objectName))
            applyToolBarActions(toolBar, record.layout);
    }
    if (!customSectionFound)
        return false;

    // Copied before new tool bars are created, so the deletion at the end reaches only older ones
    // that no record named.
    QList<QToolBar *> unmentioned = d->createdToolBars;
    for (const Record &record : std::as_const(customs)) {
        QToolBar *toolBar = d->findToolBarByObjectName(record.objectName);
        if (toolBar) {
            toolBar->setWindowTitle(record.title);
            unmentioned.removeAll(toolBar);
        } else {
            toolBar = createCustomToolBar(record.title);
        }
        if (toolBar) {
            // Replaces the numbered name that createCustomToolBar gave, so the next restore finds
            // this tool bar by its saved name.
            toolBar->setObjectName(record.objectName);
            applyToolBarActions(toolBar, record.layout);
        }
    }
    for (QToolBar *toolBar : std::as_const(unmentioned))
        deleteCustomToolBar(toolBar);
    return true;
}

void QtFullToolBarManager::resetToolBar(QToolBar *toolBar)
{
    if (hasDefaultToolBar(toolBar))
        applyToolBarActions(toolBar, d->defaultLayoutByToolBar.value(toolBar));
}

void QtFullToolBarManager::resetAllToolBars()
{
    // The defaults come first, then the custom tool bars go. Their list is copied because
    // deleteCustomToolBar takes entries out of it.
    applyAllToolBarActions(defaultToolBarActions());
    const QList<QToolBar *> created = d->createdToolBars;
    for (QToolBar *toolBar : created)
        deleteCustomToolBar(toolBar);
}

// The full manager is created as a child of this object, so Qt's parent ownership ends its life
// with this one at the latest.
QtToolBarManager::QtToolBarManager(QObject *parent)
    : QObject(parent)
    , m_manager(new QtFullToolBarManager(this))
{
}

QtToolBarManager::~QtToolBarManager() = default;

void QtToolBarManager::setHostWindow(QMainWindow *window)
{
    m_manager->setHostWindow(window);
}

QMainWindow *QtToolBarManager::hostWindow() const
{
    return m_manager->hostWindow();
}

void QtToolBarManager::registerAction(QAction *action, const QString &category)
{
    m_manager->registerAction(action, category);
}

void QtToolBarManager::unregisterAction(QAction *action)
{
    m_manager->unregisterAction(action);
}

void QtToolBarManager::registerToolBar(QToolBar *toolBar, const QString &category)
{
    // The tool bar becomes a default one: it can be reset to the layout it has now, and
    // deleteCustomToolBar refuses it.
    m_manager->registerDefaultToolBar(toolBar, category);
}

void QtToolBarManager::unregisterToolBar(QToolBar *toolBar)
{
    m_manager->unregisterDefaultToolBar(toolBar);
}

QList<QToolBar *> QtToolBarManager::managedToolBars() const
{
    return m_manager->toolBars();
}

QByteArray QtToolBarManager::saveState(int version) const
{
    return m_manager->saveState(version);
}

bool QtToolBarManager::restoreState(const QByteArray &state, int version)
{
    return m_manager->restoreState(state, version);
}
