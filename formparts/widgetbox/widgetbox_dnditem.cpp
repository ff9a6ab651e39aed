/*
 * Builds the small live picture that follows the cursor when a widget-box entry is dragged. The
 * drag item asks makeDragDecoration() for it, which runs the document through a builder that
 * substitutes a placeholder for a failed widget, then sizes the result. The item is set up with
 * that decoration and no source widget.
 */
#include "widgetbox_dnditem.h"

#include "domui.h"
#include "shared_utils.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

WidgetBoxResource::WidgetBoxResource(QDesignerFormEditorInterface *core)
    : QDesignerFormBuilder(core, EditingMode)
{
}

WidgetBoxResource::~WidgetBoxResource() = default;

QWidget *WidgetBoxResource::create(DomWidget *ui_widget, QWidget *parent)
{
    QWidget *result = QDesignerFormBuilder::create(ui_widget, parent);
    if (!result) {
        designerWarning(QCoreApplication::translate("qdesigner_internal::WidgetBox",
                                                    "Warning: Widget creation failed in the widget box. This could "
                                                    "be caused by invalid custom widget XML."));
        result = new QWidget(parent);
        // The placeholder gets a child because makeDragDecoration() takes its size from the first
        // direct child.
        new QWidget(result);
    }
    result->setFocusPolicy(Qt::NoFocus);
    result->setObjectName(ui_widget->attributeName());
    return result;
}

QWidget *WidgetBoxResource::createWidget(const QString &widgetName, QWidget *parentWidget, const QString &name)
{
    return QDesignerFormBuilder::createWidget(widgetName, parentWidget, name);
}

QWidget *WidgetBoxResource::createWidget(DomWidget *ui_widget, QWidget *parentWidget)
{
    // The qualified call skips the virtual create() above, so no placeholder is substituted at
    // this point.
    return QFormBuilder::create(ui_widget, parentWidget);
}

QWidget *makeDragDecoration(DomUI *domUi, QDesignerFormEditorInterface *core)
{
    WidgetBoxResource builder(core);
    QWidget *topLevel = builder.create(domUi, nullptr);
    if (!topLevel)
        topLevel = new QWidget;
    // Makes the widget a window of its own without a frame, as a tool tip has.
    topLevel->setParent(nullptr, Qt::ToolTip);

    QSize size(100, 32);
    QWidget *child = topLevel->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (child) {
        child->setAutoFillBackground(true);
        size = child->sizeHint().expandedTo(child->minimumSizeHint());
        // Only an unusable size is enlarged: a plain QWidget hints (-1, -1) and becomes 100 x 32,
        // and 0 x 50 becomes 100 x 50, but 80 x 24 stays as it is.
        if (size.width() < 1 || size.height() < 1)
            size = size.expandedTo(QSize(100, 32));
        child->setGeometry(QRect(QPoint(0, 0), size));
    }
    topLevel->resize(size);
    return topLevel;
}

WidgetBoxDnDItem::WidgetBoxDnDItem(QDesignerFormEditorInterface *core, DomUI *domUi, const QPoint &globalMousePos)
    : QDesignerDnDItem(CopyDrop)
{
    QWidget *decoration = makeDragDecoration(domUi, core);
    // Places the cursor 5 pixels inside the decoration: with the mouse at (200, 300) its corner is
    // at (195, 295).
    decoration->move(globalMousePos - QPoint(5, 5));
    init(domUi, nullptr, decoration, globalMousePos);
}

} // namespace qdesigner_internal
