#ifndef INVISIBLE_WIDGET_H
#define INVISIBLE_WIDGET_H

#include "panelforge4_global.h"

#include <QtWidgets/QWidget>

namespace qdesigner_internal {

// A plain widget that does not announce itself to its parent: the parent
// receives no child-added event for it. Selection handles are built on it.
class PANELFORGE4_EXPORT InvisibleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit InvisibleWidget(QWidget *parent = nullptr);
};

} // namespace qdesigner_internal

#endif
