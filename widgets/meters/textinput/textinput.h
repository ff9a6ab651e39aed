// The text input field's design-time widget.
#ifndef TEXTINPUT_H
#define TEXTINPUT_H

#include "inputfield.h"

class textinput : public InputFieldWidget
{
    Q_OBJECT
public:
    explicit textinput(QWidget *parent = nullptr);
    ~textinput() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
