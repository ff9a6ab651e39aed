// The digit LED's design-time widget; its preview is drawn by the runtime
// block's own routine.
#ifndef DIGITLED_H
#define DIGITLED_H

#include "symwidget.h"

class digitled : public SymbolWidget
{
    Q_OBJECT
public:
    explicit digitled(QWidget *parent = nullptr);
    ~digitled() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
