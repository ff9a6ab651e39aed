// The scale's design-time widget; its preview is drawn by the runtime
// block's own routine.
#ifndef SCALE_H
#define SCALE_H

#include "symwidget.h"

class scale : public SymbolWidget
{
    Q_OBJECT
public:
    explicit scale(QWidget *parent = nullptr);
    ~scale() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
