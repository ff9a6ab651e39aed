#ifndef FORMWINDOWBASE_H
#define FORMWINDOWBASE_H

#include "panelforge4_global.h"
#include "designergrid.h"
#include "qdesignerformwindowinterface.h"

#include <QtCore/QVariantMap>

class QMenu;
class QtResourceSet;

namespace qdesigner_internal {

class FormWindowBasePrivate;

// Common base of the screen editing surface: feature flags and grid (the
// screen's own grid or the process-wide default grid), the line-terminator
// mode used when the screen is saved, the context menu assembled from
// task-menu extensions and the triggering of a widget's default action.
class PANELFORGE4_EXPORT FormWindowBase : public QDesignerFormWindowInterface
{
    Q_OBJECT
public:
    enum LineTerminatorMode { LFLineTerminator = 0, CRLFLineTerminator = 1 };
    enum SaveResourcesBehaviour { SaveAll = 0, SaveOnlyUsedQrcFiles = 1, DontSaveQrcFiles = 2 };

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

    // A context menu for a widget; the base offers none.
    virtual QMenu *initializePopupMenu(QWidget *managedWidget);

    // A new menu (owned by the caller) with the object's task-menu actions,
    // or null when neither task-menu extension offers any.
    static QMenu *createExtensionTaskMenu(QDesignerFormWindowInterface *fw, QObject *o,
                                          bool trailingSeparator = true);

    // Connects activated(QWidget*) to triggerDefaultAction().
    static void setupDefaultAction(QDesignerFormWindowInterface *fw);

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
