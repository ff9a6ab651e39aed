// The number input field's design-time widget.
#ifndef NUMINPUT_H
#define NUMINPUT_H

#include "inputfield.h"

class numinput : public InputFieldWidget
{
    Q_OBJECT
public:
    explicit numinput(QWidget *parent = nullptr);
    ~numinput() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
