// The digital clock's design-time widget; its preview is drawn by the
// runtime block's own routine, at a fixed time.
#ifndef CLOCK2_H
#define CLOCK2_H

#include "symwidget.h"

class clock2 : public SymbolWidget
{
    Q_OBJECT
public:
    explicit clock2(QWidget *parent = nullptr);
    ~clock2() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
