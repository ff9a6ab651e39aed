// The text keyboard's design-time widget; its preview is drawn by the
// runtime block's own routine with a white frame in place of the edit box
// (and an empty strip for the Chinese input area).
#ifndef TEXTKEYBOARD_H
#define TEXTKEYBOARD_H

#include "keyboardwidget.h"

class textkeyboard : public KeyboardWidget
{
    Q_OBJECT
public:
    explicit textkeyboard(QWidget *parent = nullptr);
    ~textkeyboard() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
