/*
 * Parents the widget only after setting the attribute that suppresses the child event.
 */
#include "invisible_widget.h"

namespace qdesigner_internal {

InvisibleWidget::InvisibleWidget(QWidget *parent) : QWidget()
{
    setAttribute(Qt::WA_NoChildEventsForParent);
    setParent(parent);
}

} // namespace qdesigner_internal
