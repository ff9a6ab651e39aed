#ifndef STANDIN_COMPONENTS_H
#define STANDIN_COMPONENTS_H

// Minimal components that stand in until the object inspector and the task
// menus of the components library are built; componentfactories.h makes
// them. Each keeps only what the form editor and the designer ask of it.
// They go when the real components arrive.

#include "panelforgecomponents4_global.h"
#include "qdesigner_objectinspector.h"

#include <QtCore/QPointer>

class QDesignerFormEditorInterface;

namespace qdesigner_internal {

// An object inspector that follows the form window it is given and reports
// the form's selected widgets.
class PANELFORGECOMPONENTS4_EXPORT StandInObjectInspector : public QDesignerObjectInspector
{
    Q_OBJECT
public:
    StandInObjectInspector(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);

    QDesignerFormEditorInterface *core() const override { return m_core; }
    bool selectObject(QObject *o) override;
    void getSelection(Selection &s) const override;
    void clearSelection() override;
    QDesignerFormWindowInterface *formWindow() const { return m_formWindow; }

public slots:
    void setFormWindow(QDesignerFormWindowInterface *formWindow) override { m_formWindow = formWindow; }

private:
    QDesignerFormEditorInterface *m_core;
    QPointer<QDesignerFormWindowInterface> m_formWindow;
};

} // namespace qdesigner_internal

#endif
