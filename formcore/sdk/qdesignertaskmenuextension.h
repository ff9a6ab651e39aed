#ifndef QDESIGNERTASKMENUEXTENSION_H
#define QDESIGNERTASKMENUEXTENSION_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

#include <QtCore/QList>

class QAction;

// The context-menu extension of a widget.
class PANELFORGE4_EXPORT QDesignerTaskMenuExtension
{
public:
    virtual ~QDesignerTaskMenuExtension();

    // The action a double-click triggers; none by default.
    virtual QAction *preferredEditAction() const;
    virtual QList<QAction *> taskActions() const = 0;
};
Q_DECLARE_INTERFACE(QDesignerTaskMenuExtension, PF_IID_TASKMENU)

#endif
