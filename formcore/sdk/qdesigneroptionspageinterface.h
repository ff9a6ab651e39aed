/*
 * Sets the contract for an options page, which names itself, builds its widget under a given
 * parent, and takes apply and finish calls.
 */
#ifndef QDESIGNEROPTIONSPAGEINTERFACE_H
#define QDESIGNEROPTIONSPAGEINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QString>

class QWidget;

// One page of the designer's options dialog.
class PANELFORGE4_EXPORT QDesignerOptionsPageInterface
{
public:
    virtual ~QDesignerOptionsPageInterface();

    virtual QString name() const = 0;
    virtual QWidget *createPage(QWidget *parent) = 0;
    virtual void apply() = 0;
    virtual void finish() = 0;
};

#endif
