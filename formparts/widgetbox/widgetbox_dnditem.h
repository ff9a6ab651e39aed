#ifndef WIDGETBOX_DNDITEM_H
#define WIDGETBOX_DNDITEM_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_dnditem.h"
#include "qdesigner_formbuilder.h"

class DomUI;
class DomWidget;
class QDesignerFormEditorInterface;

namespace qdesigner_internal {

// The builder of drag decorations: a widget it cannot create becomes a
// plain placeholder, so that a drag always shows something.
class PANELFORGECOMPONENTS4_EXPORT WidgetBoxResource : public QDesignerFormBuilder
{
public:
    explicit WidgetBoxResource(QDesignerFormEditorInterface *core);
    ~WidgetBoxResource() override;

    QWidget *create(DomWidget *ui_widget, QWidget *parents) override;
    QWidget *createWidget(const QString &widgetName, QWidget *parentWidget, const QString &name) override;
    QWidget *createWidget(DomWidget *ui_widget, QWidget *parentWidget) override;
    using QDesignerFormBuilder::create;
};

// The live rendering of a document shown under the cursor while it is
// dragged (a top-level tool-tip window, owned by the caller).
PANELFORGECOMPONENTS4_EXPORT QWidget *makeDragDecoration(DomUI *domUi, QDesignerFormEditorInterface *core);

// A widget-box entry being dragged: a copy without source widget. It owns
// the document and the decoration.
class PANELFORGECOMPONENTS4_EXPORT WidgetBoxDnDItem : public QDesignerDnDItem
{
public:
    WidgetBoxDnDItem(QDesignerFormEditorInterface *core, DomUI *domUi, const QPoint &globalMousePos);
};

} // namespace qdesigner_internal

#endif
