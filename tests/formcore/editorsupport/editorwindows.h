/*
 * Light doubles for the editor's parts, driven and inspected directly by a test. The cursor keeps
 * no list of its own: it reads the managed widgets and the selection of the window that contains
 * it, so a change made through the window shows in the next cursor call. The window manager passes
 * additions and activations on as signals and keeps no list of windows. The widget box, property
 * editor and object inspector have public members that a test fills before an action or reads
 * after it.
 */
#ifndef EDITORWINDOWS_H
#define EDITORWINDOWS_H

// A form window on the form window base with a cursor, a managed set and
// an undo stack; a widget box; a form window manager, a property editor and an object
// inspector on the editor's bases that record what they are told; and the
// property-sheet factory of the editor.

#include "formwindowbase.h"
#include "qdesigner_formwindowmanager.h"
#include "qdesigner_widgetbox.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_propertyeditor.h"
#include "qdesigner_propertysheet.h"
#include "qdesignerformwindowcursorinterface.h"
#include "testformwindow.h"

#include <QtCore/QPointer>
#include <QtGui/QUndoStack>

namespace editortest {

class SheetFactory : public QDesignerAbstractPropertySheetFactory
{
    Q_OBJECT
public:
    explicit SheetFactory(QExtensionManager *manager) : QDesignerAbstractPropertySheetFactory(manager) { }

protected:
    QObject *createPropertySheet(QObject *object, QObject *parent) const override
    {
        return new QDesignerPropertySheet(object, parent);
    }
};

// The cursor points at the form window and the form window holds the cursor by value, so the
// cursor class has to be complete first; the cursor methods that reach into the window are defined
// after both classes.
class EditorFormWindow;

// The cursor over the form window's managed widgets and its selection.
class EditorCursor : public QDesignerFormWindowCursorInterface
{
public:
    explicit EditorCursor(EditorFormWindow *formWindow) : m_formWindow(formWindow) { }

    QDesignerFormWindowInterface *formWindow() const override;
    // No position is tracked: moves are refused and position() stays 0, which is why current() is
    // the first selected widget, or null with an empty selection.
    bool movePosition(MoveOperation, MoveMode) override { return false; }
    int position() const override { return 0; }
    void setPosition(int, MoveMode) override { }
    QWidget *current() const override { return selection().value(0); }
    int widgetCount() const override;
    QWidget *widget(int index) const override;
    bool hasSelection() const override { return !selection().isEmpty(); }
    int selectedWidgetCount() const override { return int(selection().size()); }
    QWidget *selectedWidget(int index) const override { return selection().value(index); }
    void setProperty(const QString &, const QVariant &) override { }
    void setWidgetProperty(QWidget *, const QString &, const QVariant &) override { }
    void resetWidgetProperty(QWidget *, const QString &) override { }

private:
    const QList<QWidget *> &selection() const;

    EditorFormWindow *m_formWindow;
};

// The test form window with a cursor, a public managed set, contents a
// test sets, and the widget under a position found among the managed
// widgets and the containers a test names.
class EditorFormWindow : public TestFormWindow
{
    Q_OBJECT
public:
    explicit EditorFormWindow(QDesignerFormEditorInterface *core, QWidget *parent = nullptr)
        : TestFormWindow(core, parent), m_cursor(this)
    {
    }

    QDir absoluteDir() const override { return dir; }
    QString contents() const override { return contentsText; }
    // The interface hands out a mutable cursor from a const method, hence the cast. The window
    // keeps ownership, as the cursor is one of its members.
    QDesignerFormWindowCursorInterface *cursor() const override { return const_cast<EditorCursor *>(&m_cursor); }
    bool isManaged(QWidget *w) const override { return managed.contains(w); }
    void manageWidget(QWidget *w) override
    {
        if (!managed.contains(w))
            managed.append(w);
    }
    void unmanageWidget(QWidget *w) override { managed.removeAll(w); }
    void selectWidget(QWidget *w, bool select) override
    {
        // Removing first keeps a widget in the selection once and moves a reselected one to the
        // end. With A and B selected, selecting A again gives B, A, so current() becomes B.
        m_selection.removeAll(w);
        if (select)
            m_selection.append(w);
    }
    QWidget *formContainer() const override { return mainContainer(); }
    QWidget *widgetAt(const QPoint &pos) override
    {
        // childAt() gives the innermost child, which may be an unmanaged part of a managed widget,
        // so the walk climbs until it meets the main container or a managed widget. A spot with no
        // child yields null.
        for (QWidget *w = childAt(pos); w; w = w->parentWidget()) {
            if (w == mainContainer() || managed.contains(w))
                return w;
        }
        return nullptr;
    }
    QWidget *findContainer(QWidget *w, bool) const override
    {
        for (; w; w = w->parentWidget()) {
            if (containers.contains(w))
                return w;
        }
        return nullptr;
    }

    QList<QWidget *> managed;
    QList<QWidget *> containers;
    QString contentsText;
    QDir dir;

private:
    EditorCursor m_cursor;
};

inline QDesignerFormWindowInterface *EditorCursor::formWindow() const { return m_formWindow; }
inline int EditorCursor::widgetCount() const { return int(m_formWindow->managed.size()); }
inline QWidget *EditorCursor::widget(int index) const { return m_formWindow->managed.value(index); }
inline const QList<QWidget *> &EditorCursor::selection() const { return m_formWindow->m_selection; }

// A widget box with categories a test sets; it records the icons it is
// asked for and the load modes it is loaded in.
class TestWidgetBox : public qdesigner_internal::QDesignerWidgetBox
{
public:
    int categoryCount() const override { return int(categories.size()); }
    // The reading calls go through value() and get a default category for a bad index, while
    // adding or removing widgets and removing a category index the list directly and need an index
    // below categoryCount().
    Category category(int catIndex) const override { return categories.value(catIndex); }
    void addCategory(const Category &c) override { categories.append(c); }
    void removeCategory(int catIndex) override { categories.removeAt(catIndex); }
    int widgetCount(int catIndex) const override { return categories.value(catIndex).widgetCount(); }
    Widget widget(int catIndex, int wgtIndex) const override { return categories.value(catIndex).widget(wgtIndex); }
    void addWidget(int catIndex, const Widget &w) override { categories[catIndex].addWidget(w); }
    void removeWidget(int catIndex, int wgtIndex) override { categories[catIndex].removeWidget(wgtIndex); }
    void dropWidgets(const QList<QDesignerDnDItemInterface *> &, const QPoint &) override { }
    void setFileName(const QString &) override { }
    QString fileName() const override { return QString(); }
    bool load() override
    {
        loadModes.append(loadMode());
        return true;
    }
    bool save() override { return true; }
    bool loadContents(const QString &) override { return true; }
    QIcon iconForWidget(const QString &className, const QString &category) const override
    {
        // The record has the form class/category, for example QLabel/Display. The filled pixmap
        // makes the icon non-null, so a caller can tell it from a missing one.
        askedIcons.append(className + QLatin1Char('/') + category);
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }

    CategoryList categories;
    QList<LoadMode> loadModes;
    mutable QStringList askedIcons;
};

class EditorFormWindowManager : public qdesigner_internal::QDesignerFormWindowManager
{
    Q_OBJECT
public:
    explicit EditorFormWindowManager(QDesignerFormEditorInterface *core)
        : QDesignerFormWindowManager(nullptr), m_core(core)
    {
    }

    QDesignerFormEditorInterface *core() const override { return m_core; }
    QDesignerFormWindowInterface *activeFormWindow() const override { return m_active; }
    void dragItems(const QList<QDesignerDnDItemInterface *> &) override { }
    void addFormWindow(QDesignerFormWindowInterface *fw) override { emit formWindowAdded(fw); }
    void setActiveFormWindow(QDesignerFormWindowInterface *fw) override
    {
        // Stored before the signal goes out, so a slot that calls activeFormWindow() already sees
        // the new window. The signal is sent even when fw is null or was active before.
        m_active = fw;
        emit activeFormWindowChanged(fw);
    }

private:
    QDesignerFormEditorInterface *m_core;
    // Turns null by itself when the window is destroyed; activeFormWindowChanged is not sent in
    // that case.
    QPointer<QDesignerFormWindowInterface> m_active;
};

class EditorPropertyEditor : public qdesigner_internal::QDesignerPropertyEditor
{
    Q_OBJECT
public:
    bool isReadOnly() const override { return false; }
    QObject *object() const override { return m_object; }
    QString currentPropertyName() const override { return currentProperty; }
    void setObject(QObject *object) override
    {
        // Counted on each call, also for the same object or null, so objectSets tells how often
        // the editor was told and not how often the object changed.
        m_object = object;
        ++objectSets;
    }
    void setPropertyValue(const QString &, const QVariant &, bool) override { }
    void setReadOnly(bool) override { }
    void updatePropertySheet() override { ++sheetUpdates; }
    void reloadResourceProperties() override { ++resourceReloads; }

    QString currentProperty;
    int objectSets = 0;
    int sheetUpdates = 0;
    int resourceReloads = 0;

private:
    QPointer<QObject> m_object;
};

class EditorObjectInspector : public qdesigner_internal::QDesignerObjectInspector
{
    Q_OBJECT
public:
    void setFormWindow(QDesignerFormWindowInterface *fw) override { formWindow = fw; }
    bool selectObject(QObject *o) override
    {
        selected.append(o);
        return true;
    }
    // Hands out what the test put in selection; the objects recorded by selectObject() go to
    // selected and do not show up here. clearSelection() empties just that record.
    void getSelection(qdesigner_internal::Selection &s) const override { s = selection; }
    void clearSelection() override { selected.clear(); }

    qdesigner_internal::Selection selection;
    QList<QObject *> selected;
    QDesignerFormWindowInterface *formWindow = nullptr;
};

} // namespace editortest

#endif
