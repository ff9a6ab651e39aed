#ifndef FORMWINDOW_H
#define FORMWINDOW_H

#include "panelforgecomponents4_global.h"
#include "formwindowbase.h"
#include "childhitindex.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QPalette>

#include <memory>
#include <optional>

class DomUI;
class QAction;
class QKeyEvent;
class QMouseEvent;
class QContextMenuEvent;
class QRubberBand;
class QTimer;
class QUndoStack;

namespace qdesigner_internal {

class FormWindowCursor;
class FormWindowWidgetStack;
class SetPropertyCommand;
class WidgetEditorTool;
class WidgetSelectionPool;

// The editing surface of one screen. It owns the screen's top widget (the
// main container), the list of widgets that belong to the screen (the
// managed widgets), the selection with its handles, the undo stack and the
// modified state, the file name, and the tools through which the events of
// the screen's widgets reach it. The form window manager's application-wide
// event filter hands every event of a widget inside the screen to the
// current tool; the widget-editing tool turns them into the selection,
// move, resize, insert and context-menu operations below.
class PANELFORGECOMPONENTS4_EXPORT FormWindow : public FormWindowBase
{
    Q_OBJECT
public:
    enum MouseState {
        NoMouseState = 0,
        MouseDoubleClicked = 1,
        MouseRubberBand = 2,
        MouseDrag = 3,
        MouseDeferredSelection = 4
    };

    explicit FormWindow(QDesignerFormEditorInterface *core, QWidget *parent = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~FormWindow() override;

    // The form window that contains the widget, when it is one of these.
    static FormWindow *formWindowOf(QWidget *widget);

    QDesignerFormEditorInterface *core() const override;
    QDesignerFormWindowCursorInterface *cursor() const override;

    QString fileName() const override;
    // The directory of the file; the current directory without a file.
    QDir absoluteDir() const override;
    QString contents() const override;
    bool setContents(QIODevice *dev) override;

    QString metaText1() const override { return m_metaText1; }
    void setMetaText1(const QString &text) override { m_metaText1 = text; }
    QString metaText2() const override { return m_metaText2; }
    void setMetaText2(const QString &text) override { m_metaText2 = text; }
    void metaIntPair(int *first, int *second) const override;
    void setMetaIntPair(int first, int second) override;
    void metaTextPair(QString &first, QString &second) const override;
    void setMetaTextPair(const QString &first, const QString &second) override;
    QString metaText3() const override { return m_metaText3; }
    void setMetaText3(const QString &text) override { m_metaText3 = text; }
    QString metaText4() const override { return m_metaText4; }
    void setMetaText4(const QString &text) override { m_metaText4 = text; }
    QStringList metaTextList() const override { return m_metaTextList; }
    void setMetaTextList(const QStringList &texts) override { m_metaTextList = texts; }

    int toolCount() const override;
    int currentTool() const override;
    void setCurrentTool(int index) override;
    QDesignerFormWindowToolInterface *tool(int index) const override;
    void registerTool(QDesignerFormWindowToolInterface *tool) override;

    QWidget *mainContainer() const override;
    void setMainContainer(QWidget *mainContainer) override;
    bool isMainContainer(const QWidget *w) const;

    bool isManaged(QWidget *w) const override;
    // The managed widgets in the order they were managed.
    QList<QWidget *> widgets() const { return m_widgets; }
    int widgetCount() const { return int(m_widgets.size()); }
    QWidget *widgetAt(int index) const { return m_widgets.value(index); }

    bool isDirty() const override;
    QUndoStack *commandHistory() const override;
    void beginCommand(const QString &description) override;
    void endCommand() override;

    void simplifySelection(QList<QWidget *> *sel) const override;
    void emitSelectionChanged() override;

    QStringList resourceFiles() const override;
    void addResourceFile(const QString &path) override;
    void removeResourceFile(const QString &path) override;

    void ensureUniqueObjectName(QObject *object) override;

    QWidget *formContainer() const override;
    void noteWidgetChanges(int count) override;
    QMenu *initializePopupMenu(QWidget *managedWidget) override;
    bool dropWidgets(const QList<QDesignerDnDItemInterface *> &item_list, QWidget *target,
                     const QPoint &global_mouse_pos) override;
    // The widget at a form position: a handle stands for the widget below
    // it, the screen background for the main container and the area
    // outside the screen for the form window itself.
    QWidget *widgetAt(const QPoint &pos) override;
    // While a drag runs over the screen, the widget under the pointer is
    // looked up in an index of the main container's children.
    void useHitIndex(bool use);
    QWidget *findContainer(QWidget *w, bool excludeLayout) const override;
    void highlightWidget(QWidget *w, const QPoint &pos, HighlightMode mode = Highlight) override;
    void paste(PasteMode pasteMode) override;
    QEditorFormBuilder *createResourceBuilder() override;
    bool blockSelectionChanged(bool blocked) override;

    QWidget *containerAt(const QPoint &pos);
    // The context menu of a widget, owned by the caller.
    virtual QMenu *createPopupMenu(QWidget *w);

    // Selection.
    QWidget *currentEditWidget() const { return m_currentWidget; }
    // True when the current widget changed.
    bool makeCurrentWidget(QWidget *w);
    QList<QWidget *> selectedWidgetList() const;
    bool isWidgetSelected(QWidget *w) const;
    void selectOnly(QWidget *w);
    void raiseDescendantHandles(QWidget *w);
    void raiseWidgetHandles(QWidget *w);
    void refreshWidgetSelection(QWidget *w);
    void repaintSelectionHandles();
    // Selects or deselects without announcing it; true when it changed.
    bool applyWidgetSelection(QWidget *w, bool select);
    MouseState mouseState() const { return MouseState(m_mouseState); }

    // Events of the screen's widgets, handed over by the current tool.
    bool routeEventToTool(QWidget *w, QWidget *managedWidget, QEvent *event);
    bool onMousePress(QWidget *w, QWidget *managedWidget, QMouseEvent *e);
    bool onMouseRelease(QWidget *w, QWidget *managedWidget, QMouseEvent *e);
    bool onMouseDoubleClick(QWidget *w, QWidget *managedWidget, QMouseEvent *e);
    bool onMouseMove(QWidget *w, QWidget *managedWidget, QMouseEvent *e);
    bool onKeyPress(QWidget *w, QWidget *managedWidget, QKeyEvent *e);
    bool onKeyRelease(QWidget *w, QWidget *managedWidget, QKeyEvent *e);
    bool onContextMenu(QWidget *w, QWidget *managedWidget, QContextMenuEvent *e);

    // Editing commands.
    void moveOrResizeByKey(int key, Qt::KeyboardModifiers modifiers);
    QWidget *pasteTargetContainer() const;
    QWidget *currentPageOf(QWidget *w) const;
    // The "Select Ancestor" entry for a widget, or null.
    QAction *ancestorSelectionAction(QWidget *w);

    // Drag and drop.
    QWidget *createWidgetFromDom(DomUI *ui, const QRect &rect, QWidget *target);
    void insertNewWidget(QWidget *w, const QRect &rect, QWidget *container, bool alreadyInForm);
    void relocateWidget(QWidget *w, const QRect &rect, QWidget *container);
    // Pushes one "geometry" command ("Resize") for the widget.
    void pushGeometryChange(QWidget *w, const QRect &rect);
    bool dropOntoMainWindowDock(QDesignerDnDItemInterface *item, const QPoint &global_mouse_pos);

    // The widget's place in its parent set through its property sheet, so
    // that its HMI position values follow; no undo step.
    static void setGeometryProperty(QDesignerFormEditorInterface *core, QWidget *w, const QRect &rect);

signals:
    void contextMenuRequested(QMenu *menu, QWidget *widget);

public slots:
    void manageWidget(QWidget *w) override;
    void unmanageWidget(QWidget *w) override;
    void setDirty(bool dirty) override;
    void clearSelection(bool changePropertyDisplay = true) override;
    void selectWidget(QWidget *w, bool select = true) override;
    void setFileName(const QString &fileName) override;
    bool setContents(const QString &contents) override;
    void editWidgets() override;

    void deleteWidgets();
    void raiseWidgets();
    void lowerWidgets();
    void lockAllWidgets(bool lock);
    void copy();
    void cut();
    void paste();
    void selectAll();
    void editContents();

private slots:
    void selectionChangedTimerDone();
    void checkSelection();
    void checkSelectionNow();
    void slotSelectWidget(QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    enum ClickFlags { ToggleSelectionModifier = 0x1, CycleParentModifier = 0x2, CopyDragModifier = 0x4 };

    void init();
    void discardMainContainer();
    void paintContainerFrame(QWidget *container);

    static int clickFlags(Qt::KeyboardModifiers modifiers);
    void applyClickSelection(QWidget *managedWidget, int flags);
    QWidget *ancestorBySelectionState(QWidget *w, bool selected) const;
    void beginRubberBand(const QPoint &pos, bool noSnap);
    void extendRubberBand(const QPoint &pos, bool noSnap);
    void endRubberBand();
    void selectInRubberBand();
    void startDrag(QMouseEvent *e);
    QWidget *indexedChildAt(const QPoint &pos);

    int m_mouseState = NoMouseState;
    QPointer<QWidget> m_lastClickedWidget;
    QDesignerFormEditorInterface *m_core;
    FormWindowCursor *m_cursor = nullptr;
    QWidget *m_mainContainer = nullptr;
    QWidget *m_currentWidget = nullptr;
    bool m_blockSelectionChanged = false;
    QPoint m_rectAnchor;
    QRect m_currRect;
    QList<QWidget *> m_widgets;
    QSet<QWidget *> m_managedSet;
    WidgetSelectionPool *m_selection = nullptr;
    // Where the left or middle button went down, in form coordinates.
    std::optional<QPoint> m_startPos;
    QUndoStack *m_undoStack = nullptr;
    QString m_fileName;
    QMap<QWidget *, QPair<QPalette, bool>> m_palettesBeforeHighlight;
    QRubberBand *m_rubberBand = nullptr;
    QTimer *m_selectionChangedTimer = nullptr;
    QTimer *m_checkSelectionTimer = nullptr;
    QTimer *m_geometryChangedTimer = nullptr;
    FormWindowWidgetStack *m_widgetStack = nullptr;
    WidgetEditorTool *m_widgetEditor = nullptr;
    QStringList m_resourceFiles;
    QString m_metaText1;
    QString m_metaText2;
    int m_metaInt1;
    int m_metaInt2;
    QString m_metaPairFirst;
    QString m_metaPairSecond;
    QString m_metaText3;
    QString m_metaText4;
    QStringList m_metaTextList;
    QList<SetPropertyCommand *> m_moveSelection;
    int m_lastUndoIndex = -1;
    QPoint m_contextMenuPosition;
    bool m_hitIndexWanted = false;
    std::unique_ptr<ChildHitIndex> m_hitIndex;
};

// The reserved words that no object of a screen may be named.
PANELFORGECOMPONENTS4_EXPORT QSet<QString> reservedNames();

// True when the name can be used unchanged. Otherwise, with allowChange,
// the name is changed in place to the first free numbered variant and the
// answer is false.
PANELFORGECOMPONENTS4_EXPORT bool makeNameUnique(QDesignerFormWindowInterface *fw, QObject *object,
                                                 QString &name, bool allowChange);

// While one lives for a form window, makeNameUnique takes the names in use
// from a set collected once and kept up to date with every name it hands
// out, instead of walking the whole screen for each object: a paste names
// many new objects in a row. Only new objects may be named meanwhile.
class PANELFORGECOMPONENTS4_EXPORT UniqueNameScope
{
public:
    explicit UniqueNameScope(QDesignerFormWindowInterface *fw);
    ~UniqueNameScope();

    struct Names
    {
        QSet<QString> names;
        bool collected = false;
    };
    // The names of the innermost scope of the form window, or null.
    static Names *namesOf(QDesignerFormWindowInterface *fw);

private:
    Q_DISABLE_COPY(UniqueNameScope)
    static UniqueNameScope *&current();

    QDesignerFormWindowInterface *m_formWindow;
    UniqueNameScope *m_outer;
    Names m_names;
};

} // namespace qdesigner_internal

#endif
