// The form window's state: construction, contents, main container, managed
// widgets, modified state, container look-ups and tools.

#include "formwindow.h"

#include "formwindow_widgetstack.h"
#include "formwindowcursor.h"
#include "formwindowmanager.h"
#include "qdesigner_resource.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "shared_utils.h"
#include "tool_widgeteditor.h"
#include "widgetselection.h"

#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QUndoGroup>
#include <QtGui/QUndoStack>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QStackedLayout>

#include <limits>

namespace qdesigner_internal {

namespace {

// Milliseconds from the last resize event to geometryChanged(). Each resize restarts the timer, so
// a burst of them ends in one signal.
constexpr int GeometryChangedDelay = 10;

// A widget counts as its own descendant, and a null child gives false.
bool isDescendant(const QWidget *parent, const QWidget *child)
{
    for (; child; child = child->parentWidget()) {
        if (child == parent)
            return true;
    }
    return false;
}

// Header views and their parts keep their own cursors, and so do the
// selection handles.
void setArrowCursor(QWidget *w)
{
    if (qobject_cast<QHeaderView *>(w) || qobject_cast<WidgetHandle *>(w))
        return;
    if (w->parentWidget() && qobject_cast<QHeaderView *>(w->parentWidget()))
        return;
    w->setCursor(Qt::ArrowCursor);
    const QObjectList children = w->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            setArrowCursor(static_cast<QWidget *>(child));
    }
}

} // namespace

// The order counts: init() connects to the widget stack and registers a tool with it, so the stack
// comes first. init() in turn creates the undo stack that setDirty() needs.
FormWindow::FormWindow(QDesignerFormEditorInterface *core, QWidget *parent, Qt::WindowFlags flags)
    : FormWindowBase(core, parent, flags),
      m_core(core),
      m_selection(new WidgetSelectionPool),
      m_metaInt1(std::numeric_limits<int>::min()),
      m_metaInt2(std::numeric_limits<int>::min()),
      m_contextMenuPosition(-1, -1)
{
    m_widgetStack = new FormWindowWidgetStack(this);
    setLayout(m_widgetStack->layout());

    init();

    m_cursor = new FormWindowCursor(this, this);

    // Registered only now, so that the manager receives a form whose tools, undo stack and cursor
    // exist.
    if (QDesignerFormWindowManagerInterface *manager = core->formWindowManager())
        manager->addFormWindow(this);

    setDirty(false);
    setAcceptDrops(true);
}

FormWindow::~FormWindow()
{
    if (QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager())
        manager->removeFormWindow(this);
    if (QDesignerMetaDataBaseInterface *mdb = m_core->metaDataBase()) {
        mdb->remove(this);
        // The child widgets are still alive here; the QWidget destructor deletes them after this
        // body has run.
        for (QWidget *w : std::as_const(m_widgets))
            mdb->remove(w);
    }
    // formContainer() and routeEventToTool() test this pointer, so a call that arrives during the
    // rest of the destruction gets null or false.
    m_widgetStack = nullptr;
    m_rubberBand = nullptr;
    delete m_selection;
    m_selection = nullptr;
    // The stack announces its clearing; nothing of this form may hear it.
    disconnect(m_undoStack, nullptr, this, nullptr);
    // Left to the parent's clean-up, the stack would be deleted only after the members of this
    // class are gone.
    delete m_undoStack;
    m_undoStack = nullptr;
}

void FormWindow::init()
{
    m_undoStack = new QUndoStack(this);
    // Only the editor's own manager class has an undo group; with another manager the stack works
    // on its own.
    if (auto *manager = qobject_cast<FormWindowManager *>(m_core->formWindowManager()))
        manager->undoGroup()->addStack(m_undoStack);

    m_blockSelectionChanged = false;
    m_metaInt1 = m_metaInt2 = std::numeric_limits<int>::min();

    connect(m_widgetStack, &FormWindowWidgetStack::currentToolChanged, this, &QDesignerFormWindowInterface::toolChanged);

    // The three timers are single-shot: however often one is restarted before it runs out, its
    // slot runs once.
    m_selectionChangedTimer = new QTimer(this);
    m_selectionChangedTimer->setSingleShot(true);
    connect(m_selectionChangedTimer, &QTimer::timeout, this, &FormWindow::selectionChangedTimerDone);

    m_checkSelectionTimer = new QTimer(this);
    m_checkSelectionTimer->setSingleShot(true);
    connect(m_checkSelectionTimer, &QTimer::timeout, this, &FormWindow::checkSelectionNow);

    m_geometryChangedTimer = new QTimer(this);
    m_geometryChangedTimer->setSingleShot(true);
    connect(m_geometryChangedTimer, &QTimer::timeout, this, &QDesignerFormWindowInterface::geometryChanged);

    m_rubberBand = nullptr;
    setFocusPolicy(Qt::StrongFocus);
    m_mainContainer = nullptr;
    m_currentWidget = nullptr;

    connect(m_undoStack, &QUndoStack::indexChanged, this, &QDesignerFormWindowInterface::changed);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &FormWindow::checkSelection);
    // The commands of a key-move series belong to the stack, which may
    // delete them once another command is pushed: any step that is not the
    // series' own ends it.
    connect(m_undoStack, &QUndoStack::indexChanged, this, [this](int index) {
        // Undo indexes start at 0, so the initial -1 matches no step. With 5 remembered, an undo
        // to 4 or a push to 6 clears the list, while a signal with index 5 leaves it.
        if (index != m_lastUndoIndex)
            m_moveSelection.clear();
    });

    if (QDesignerMetaDataBaseInterface *mdb = m_core->metaDataBase())
        mdb->add(this);

    m_widgetEditor = new WidgetEditorTool(this);
    registerTool(m_widgetEditor);

    auto *editContentsAction = new QAction(tr("Edit contents"), this);
    editContentsAction->setShortcut(tr("F2"));
    connect(editContentsAction, &QAction::triggered, this, &FormWindow::editContents);
    addAction(editContentsAction);
}

FormWindow *FormWindow::formWindowOf(QWidget *w)
{
    // Null when the widget lies in no form window or in one of another class.
    return qobject_cast<FormWindow *>(QDesignerFormWindowInterface::findFormWindow(w));
}

QDesignerFormEditorInterface *FormWindow::core() const
{
    return m_core;
}

QDesignerFormWindowCursorInterface *FormWindow::cursor() const
{
    return m_cursor;
}

// ---------------------------------------------------------------- identity and contents

QString FormWindow::fileName() const
{
    return m_fileName;
}

void FormWindow::setFileName(const QString &fileName)
{
    // Setting the same name again sends no signal.
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

QDir FormWindow::absoluteDir() const
{
    if (m_fileName.isEmpty())
        return QDir::current();
    return QFileInfo(m_fileName).absoluteDir();
}

QString FormWindow::contents() const
{
    // An empty string stands both for a form without a main container and for a buffer that could
    // not be opened.
    if (!m_mainContainer)
        return QString();
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        return QString();
    QDesignerResource resource(const_cast<FormWindow *>(this));
    resource.save(&buffer, m_mainContainer);
    return QString::fromUtf8(buffer.buffer());
}

bool FormWindow::setContents(const QString &contents)
{
    // QBuffer works on this array without copying it, so the array must outlive the buffer. UTF-8
    // matches what contents() writes.
    QByteArray data = contents.toUtf8();
    QBuffer buffer(&data);
    return buffer.open(QIODevice::ReadOnly) && setContents(&buffer);
}

bool FormWindow::setContents(QIODevice *dev)
{
    UpdateBlocker updateBlocker(this);
    // The selection is cleared first, while the selected widgets still exist.
    clearSelection(true);
    m_selection->clearSelectionPool();
    // Emptying the set first makes unmanageWidget() return at once for the old main container, so
    // replacing the contents sends no signals for each widget removed.
    m_managedSet.clear();
    m_widgets.clear();
    discardMainContainer();
    emit changed();

    QDesignerResource resource(this);
    QWidget *w = resource.load(dev, formContainer());
    // A failed load gives null. The old contents are already gone by then, so the form is left
    // without a main container and the answer is false.
    setMainContainer(w);
    emit changed();
    return w != nullptr;
}

QEditorFormBuilder *FormWindow::createResourceBuilder()
{
    return new QDesignerResource(this);
}

void FormWindow::metaIntPair(int *first, int *second) const
{
    // Either pointer may be null when the caller wants only one of the values.
    if (first)
        *first = m_metaInt1;
    if (second)
        *second = m_metaInt2;
}

void FormWindow::setMetaIntPair(int first, int second)
{
    m_metaInt1 = first;
    m_metaInt2 = second;
}

void FormWindow::metaTextPair(QString &first, QString &second) const
{
    first = m_metaPairFirst;
    second = m_metaPairSecond;
}

void FormWindow::setMetaTextPair(const QString &first, const QString &second)
{
    m_metaPairFirst = first;
    m_metaPairSecond = second;
}

QStringList FormWindow::resourceFiles() const
{
    return m_resourceFiles;
}

void FormWindow::addResourceFile(const QString &path)
{
    if (m_resourceFiles.contains(path))
        return;
    m_resourceFiles.append(path);
    // The list is changed outside the undo stack, so no undo step can make the form clean again;
    // only a save does.
    setDirty(true);
    emit resourceFilesChanged();
}

void FormWindow::removeResourceFile(const QString &path)
{
    // Signal and modified state follow only when an entry was really removed.
    if (m_resourceFiles.removeAll(path) > 0) {
        setDirty(true);
        emit resourceFilesChanged();
    }
}

// ---------------------------------------------------------------- main container and managed widgets

QWidget *FormWindow::mainContainer() const
{
    return m_mainContainer;
}

// The form window itself counts as the main container too; null does not.
bool FormWindow::isMainContainer(const QWidget *w) const
{
    return w && (w == this || w == m_mainContainer);
}

void FormWindow::discardMainContainer()
{
    if (!m_mainContainer)
        return;
    // The handles live in the main container: their selections go first.
    m_selection->clearSelectionPool();
    // The stack lets go of the container before it is deleted below, so that it keeps no pointer
    // to it.
    m_widgetStack->setCurrentTool(0);
    m_widgetStack->setMainContainer(nullptr);
    if (QDesignerMetaDataBaseInterface *mdb = m_core->metaDataBase())
        mdb->remove(m_mainContainer);
    // For the current widget, unmanageWidget() falls back to m_mainContainer, which here is the
    // very widget going away. That is why m_currentWidget is cleared separately below.
    unmanageWidget(m_mainContainer);
    QWidget *old = m_mainContainer;
    // Reset before the delete, so that code called from the widget's destructor already sees a
    // form without a main container.
    m_mainContainer = nullptr;
    if (m_currentWidget == old)
        m_currentWidget = nullptr;
    delete old;
}

void FormWindow::setMainContainer(QWidget *w)
{
    // Without this test, setting the same widget again would delete it in discardMainContainer()
    // and then install the dead pointer.
    if (w == m_mainContainer)
        return;
    discardMainContainer();
    m_mainContainer = w;
    // Null is allowed and just empties the form; mainContainerChanged() is not sent for it.
    if (!w)
        return;

    // Remembered because moving the widget into the stack's layout can change its size; it is
    // restored at the end.
    const QSize size = w->size();
    m_widgetStack->setMainContainer(w);
    m_widgetStack->setCurrentTool(m_widgetEditor);

    makeCurrentWidget(w);
    manageWidget(w);

    w->setFocusPolicy(Qt::StrongFocus);
    w->resize(size);
    emit mainContainerChanged(w);
}

bool FormWindow::isManaged(QWidget *w) const
{
    return m_managedSet.contains(w);
}

void FormWindow::manageWidget(QWidget *w)
{
    // Refusing null and duplicates keeps the list and the set in step: both hold the same widgets,
    // the list for their order and the set for quick look-ups.
    if (!w || isManaged(w))
        return;
    // The form takes the focus over, so that keys go to the editor and not to the widget being
    // edited.
    if (w->hasFocus())
        setFocus(Qt::OtherFocusReason);

    if (QDesignerMetaDataBaseInterface *mdb = m_core->metaDataBase())
        mdb->add(w);
    m_managedSet.insert(w);
    m_widgets.append(w);

    setArrowCursor(w);

    emit changed();
    emit widgetManaged(w);

    // Only containers are watched, because the filter does nothing but draw their frame.
    QDesignerWidgetDataBaseInterface *wdb = m_core->widgetDataBase();
    if (wdb && wdb->isContainer(w, true))
        w->installEventFilter(this);
}

void FormWindow::unmanageWidget(QWidget *w)
{
    if (!w || !isManaged(w))
        return;
    m_selection->removeWidget(w);

    // Sent while the widget is still in the set and the metadata, so receivers can look it up;
    // widgetUnmanaged() follows when both have dropped it.
    emit aboutToUnmanageWidget(w);

    // The current widget must be a managed one, so the main container takes its place.
    if (w == m_currentWidget)
        m_currentWidget = m_mainContainer;

    if (QDesignerMetaDataBaseInterface *mdb = m_core->metaDataBase())
        mdb->remove(w);
    m_managedSet.remove(w);
    m_widgets.removeAll(w);

    emit changed();
    emit widgetUnmanaged(w);

    QDesignerWidgetDataBaseInterface *wdb = m_core->widgetDataBase();
    if (wdb && wdb->isContainer(w, true))
        w->removeEventFilter(this);
}

// ---------------------------------------------------------------- container frame and resize

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        const QRect r = static_cast<QPaintEvent *>(event)->rect();
        // True when the repainted area leaves the outermost pixels alone. In a container of 100 by
        // 80, an area from (1, 1) to (98, 78) needs no new frame, but one reaching x 99 does.
        const bool strictlyInside = r.left() > 0 && r.top() > 0 && r.right() < w->width() - 1
            && r.bottom() < w->height() - 1;
        if (isManaged(w) && !strictlyInside)
            paintContainerFrame(w);
    }
    // The event is never swallowed: the widget goes on to its own painting after the frame is
    // drawn.
    return false;
}

void FormWindow::paintContainerFrame(QWidget *container)
{
    QPainter p(container);
    QPen pen(QColor(0, 0, 0, 32));
    pen.setStyle(Qt::DotLine);
    pen.setCosmetic(true);
    pen.setWidth(0);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // An outline reaches one pixel past its rectangle's size, so 100 by 80 is drawn as 99 by 79 to
    // keep the right and bottom edges visible.
    p.drawRect(QRect(QPoint(0, 0), container->size() - QSize(1, 1)));
}

void FormWindow::resizeEvent(QResizeEvent *e)
{
    m_geometryChangedTimer->start(GeometryChangedDelay);
    QWidget::resizeEvent(e);
}

// ---------------------------------------------------------------- modified state and commands

// The saved state is the undo stack's clean state: a save marks the
// current step clean, and only a step back to it makes the screen clean
// again. A change made outside the stack has no step to come back to: the
// screen stays unsaved until the next save.
void FormWindow::setDirty(bool dirty)
{
    if (dirty)
        m_undoStack->resetClean();
    else
        m_undoStack->setClean();
}

bool FormWindow::isDirty() const
{
    return !m_undoStack->isClean();
}

QUndoStack *FormWindow::commandHistory() const
{
    return m_undoStack;
}

// Commands pushed until the matching endCommand() form one undo step. Pairs may be nested but must
// balance; the stack reports a new index, and with it changed(), only when the outermost one ends.
void FormWindow::beginCommand(const QString &description)
{
    m_undoStack->beginMacro(description);
}

void FormWindow::endCommand()
{
    m_undoStack->endMacro();
}

// ---------------------------------------------------------------- containers

QWidget *FormWindow::findContainer(QWidget *w, bool) const
{
    // The form window itself and widgets outside it have no container.
    if (!w || w == this || !isDescendant(this, w))
        return nullptr;
    QDesignerWidgetFactoryInterface *factory = m_core->widgetFactory();
    QWidget *defaultContainer = factory && m_mainContainer ? factory->containerOfWidget(m_mainContainer)
                                                           : m_mainContainer;
    // Asked for the form or its main container, the answer is the widget the factory names as the
    // place for children, which may lie inside the main container.
    if (isMainContainer(w))
        return defaultContainer;

    QDesignerMetaDataBaseInterface *mdb = m_core->metaDataBase();
    QDesignerWidgetDataBaseInterface *wdb = m_core->widgetDataBase();
    // Climbs from the widget to the nearest container known to the metadata database. For a label
    // in a group box, the label is no container, so the group box is the answer. Invisible helpers
    // and widgets without metadata are stepped over.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (p == m_mainContainer)
            return p;
        if (qobject_cast<InvisibleWidget *>(p) || !mdb || !mdb->item(p))
            continue;
        if (wdb && wdb->isContainer(p, true))
            return p;
    }
    return defaultContainer;
}

namespace {

// The topmost widget at a point below `parent` that is no selection handle.
QWidget *widgetIgnoringHandles(QWidget *parent, const QPoint &pos)
{
    const QObjectList children = parent->children();
    // The last child is on top, so the walk runs backwards.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QObject *o = children.at(i);
        if (!o->isWidgetType() || qobject_cast<WidgetHandle *>(o))
            continue;
        auto *w = static_cast<QWidget *>(o);
        if (w->isWindow() || w->isHidden() || !w->geometry().contains(pos)
            || w->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            continue;
        }
        const QPoint inner = w->mapFromParent(pos);
        // Descends before the widget's own mask is tested, so a hit further down wins over the
        // widget itself.
        if (QWidget *hit = widgetIgnoringHandles(w, inner))
            return hit;
        if (w->testAttribute(Qt::WA_MouseNoMask) || w->mask().contains(inner) || w->mask().isEmpty())
            return w;
    }
    return nullptr;
}

} // namespace

QWidget *FormWindow::widgetAt(const QPoint &pos)
{
    QWidget *w = m_hitIndexWanted ? indexedChildAt(pos) : childAt(pos);
    // childAt() stops at a handle because handles lie above the widgets; the search is then
    // repeated from the form with handles left out.
    if (qobject_cast<WidgetHandle *>(w))
        w = widgetIgnoringHandles(this, pos);
    // A miss and the bare area around the main container both mean the form window.
    return (!w || w == formContainer()) ? this : w;
}

QWidget *FormWindow::containerAt(const QPoint &pos)
{
    return findContainer(widgetAt(pos), false);
}

QWidget *FormWindow::formContainer() const
{
    return m_widgetStack ? m_widgetStack->formContainer() : nullptr;
}

// ---------------------------------------------------------------- tools

int FormWindow::toolCount() const
{
    return m_widgetStack->count();
}

int FormWindow::currentTool() const
{
    return m_widgetStack->currentIndex();
}

void FormWindow::setCurrentTool(int index)
{
    m_widgetStack->setCurrentTool(index);
}

QDesignerFormWindowToolInterface *FormWindow::tool(int index) const
{
    return m_widgetStack->tool(index);
}

void FormWindow::registerTool(QDesignerFormWindowToolInterface *tool)
{
    m_widgetStack->addTool(tool);
    // The test is needed because init() registers the first tool before there is a main container.
    if (m_mainContainer)
        m_mainContainer->update();
}

void FormWindow::editWidgets()
{
    // Goes through the tool's action, so the switch takes the same path as when the user triggers
    // it.
    m_widgetEditor->action()->trigger();
}

bool FormWindow::routeEventToTool(QWidget *w, QWidget *managedWidget, QEvent *event)
{
    // Events can still arrive while the form is being destroyed, after the destructor has reset
    // this pointer.
    if (!m_widgetStack)
        return false;
    QDesignerFormWindowToolInterface *tool = m_widgetStack->currentTool();
    return tool && tool->handleEvent(w, managedWidget, event);
}

} // namespace qdesigner_internal
