#ifndef QDESIGNERCONTAINEREXTENSION_H
#define QDESIGNERCONTAINEREXTENSION_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

class QWidget;

// The pages of a multi-page container widget. The form editor looks this
// extension up, but nothing in the suite registers a factory for it, so
// every look-up yields null unless a plug-in adds one.
class PANELFORGE4_EXPORT QDesignerContainerExtension
{
public:
    virtual ~QDesignerContainerExtension();

    virtual int count() const = 0;
    virtual QWidget *widget(int index) const = 0;
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
    virtual void addWidget(QWidget *page) = 0;
    virtual void insertWidget(int index, QWidget *page) = 0;
    virtual void remove(int index) = 0;
};
Q_DECLARE_INTERFACE(QDesignerContainerExtension, PF_IID_CONTAINER)

#endif
