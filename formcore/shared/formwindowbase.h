#ifndef FORMWINDOWBASE_H
#define FORMWINDOWBASE_H

#include "panelforge4_global.h"
#include "designergrid.h"
#include "qdesignerformwindowinterface.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>

class QDesignerDnDItemInterface;
class QDesignerPropertySheet;
class QMenu;
class QtResourceSet;

namespace qdesigner_internal {

class FormWindowBasePrivate;
class QEditorFormBuilder;

// Common base of the screen editing surface: feature flags and grid (the
// screen's own grid or the process-wide default grid), the line-terminator
// mode used when the screen is saved, the undoable deletion of several
// widgets, the widget under the mouse, the context menu assembled from
// task-menu extensions, the triggering of a widget's default action and
// the properties re-applied when the resources change. The components
// library's form window fills in the abstract operations.
class PANELFORGE4_EXPORT FormWindowBase : public QDesignerFormWindowInterface
{
    Q_OBJECT
public:
    enum LineTerminatorMode { LFLineTerminator = 0, CRLFLineTerminator = 1 };
    enum SaveResourcesBehaviour { SaveAll = 0, SaveOnlyUsedQrcFiles = 1, DontSaveQrcFiles = 2 };
    enum HighlightMode { Restore = 0, Highlight = 1 };
    enum PasteMode { PasteAll = 0, PasteActionsOnly = 1 };
    // Taken by widgetUnderMouse() and not consulted.
    enum WidgetUnderMouseMode { FindSingleSelectionDropTarget = 0, FindMultiSelectionDropTarget = 1 };

    explicit FormWindowBase(QDesignerFormEditorInterface *core, QWidget *parent = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());
    ~FormWindowBase() override;

    QVariantMap formData();
    void setFormData(const QVariantMap &vm);

    // Features and grid.
    Feature features() const override;
    bool hasFeature(Feature f) const override;
    void setFeatures(Feature f) override;

    const Grid &designerGrid() const;
    void setDesignerGrid(const Grid &grid);

    bool hasFormGrid() const;
    void setHasFormGrid(bool b);

    // Dots are drawn while the grid is visible and the first tool is current.
    bool gridVisible() const;

    static const Grid &defaultDesignerGrid();
    // Replaces the process-wide default; open form windows keep their grid.
    static void setDefaultDesignerGrid(const Grid &grid);

    QPoint grid() const override;
    void setGrid(const QPoint &grid) override;

    LineTerminatorMode lineTerminatorMode() const;
    void setLineTerminatorMode(LineTerminatorMode mode);

    SaveResourcesBehaviour saveResourcesBehaviour() const;
    void setSaveResourcesBehaviour(SaveResourcesBehaviour behaviour);

    QtResourceSet *resourceSet() const;
    void setResourceSet(QtResourceSet *resourceSet);

    // Empty: form windows use the application style.
    QString styleName() const;

    void emitWidgetRemoved(QWidget *w);
    void emitObjectRemoved(QObject *o);

    // The form's text as contents() gives it, with the builders' warnings
    // off meanwhile.
    QString fileContents() const;

    // Deletes the widgets as one undoable macro.
    void deleteWidgetList(const QList<QWidget *> &widget_list);

    // The widget under a form position; for a multi-page container the
    // current page when the position is on it, else null.
    QWidget *widgetUnderMouse(const QPoint &formPos, WidgetUnderMouseMode m);

    // The widget that hosts the screen.
    virtual QWidget *formContainer() const = 0;
    // A context menu for a widget; the base offers none.
    virtual QMenu *initializePopupMenu(QWidget *managedWidget);
    // `count` widgets of the screen are about to change (a property written
    // by a command). Once a flood of them comes within one turn of the event
    // loop (a large selection moved, its move undone as a macro of one
    // command per widget), the screen is marked for one whole repaint, so
    // that the toolkit does not merge the changed areas one by one. The base
    // does nothing.
    virtual void noteWidgetChanges(int count);
    virtual bool dropWidgets(const QList<QDesignerDnDItemInterface *> &item_list, QWidget *target,
                             const QPoint &global_mouse_pos) = 0;
    // The managed widget at a form position.
    virtual QWidget *widgetAt(const QPoint &pos) = 0;
    // The nearest managed container of a widget.
    virtual QWidget *findContainer(QWidget *w, bool excludeLayout) const = 0;
    virtual void highlightWidget(QWidget *w, const QPoint &pos, HighlightMode mode = Highlight) = 0;
    virtual void paste(PasteMode pasteMode) = 0;
    // A form builder bound to this form window, owned by the caller.
    virtual QEditorFormBuilder *createResourceBuilder() = 0;
    // Returns the previous blocking state.
    virtual bool blockSelectionChanged(bool blocked) = 0;

    // Properties of sheets that are set again when the resources change.
    void addReloadableProperty(QDesignerPropertySheet *sheet, int index);
    void removeReloadableProperty(QDesignerPropertySheet *sheet, int index);
    void addReloadablePropertySheet(QDesignerPropertySheet *sheet, QObject *object);
    void removeReloadablePropertySheet(QDesignerPropertySheet *sheet);
    void reloadProperties();

    // A new menu (owned by the caller) with the object's task-menu actions,
    // or null when neither task-menu extension offers any.
    static QMenu *createExtensionTaskMenu(QDesignerFormWindowInterface *fw, QObject *o,
                                          bool trailingSeparator = true);

    // Connects activated(QWidget*) to triggerDefaultAction().
    static void setupDefaultAction(QDesignerFormWindowInterface *fw);

public slots:
    void resourceSetActivated(QtResourceSet *resourceSet, bool resourceSetChanged);

private slots:
    // Triggers the widget's preferred task-menu action from the event loop.
    void triggerDefaultAction(QWidget *w);

private:
    void syncGridFeature();
    void updateWidgets();

    FormWindowBasePrivate *m_d;
};

} // namespace qdesigner_internal

#endif
