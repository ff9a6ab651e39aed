// The circle meter's design-time widget; its preview is drawn by the
// runtime block's own routine.
#ifndef CIRCLEMETER_H
#define CIRCLEMETER_H

#include "symwidget.h"

class circleMeter : public SymbolWidget
{
    Q_OBJECT
public:
    explicit circleMeter(QWidget *parent = nullptr);
    ~circleMeter() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
