// The number keyboard's design-time widget; its preview is drawn by the
// runtime block's own routine with a white frame in place of the edit box.
#ifndef NUMKEYBOARD_H
#define NUMKEYBOARD_H

#include "keyboardwidget.h"

class numkeyboard : public KeyboardWidget
{
    Q_OBJECT
public:
    explicit numkeyboard(QWidget *parent = nullptr);
    ~numkeyboard() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
