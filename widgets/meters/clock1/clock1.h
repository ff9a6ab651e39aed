// The analog clock's design-time widget; its preview is drawn by the
// runtime block's own routine, at a fixed time.
#ifndef CLOCK1_H
#define CLOCK1_H

#include "symwidget.h"

class clock1 : public SymbolWidget
{
    Q_OBJECT
public:
    explicit clock1(QWidget *parent = nullptr);
    ~clock1() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
