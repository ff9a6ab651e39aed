/*
 * Declares a text entry field entirely from InputFieldWidget's shared property sets and paints its
 * "abc" placeholder.
 */
#include "textinput.h"

textinput::textinput(QWidget *parent)
    : InputFieldWidget(parent)
{
    Init();
    const QString group = tr("Text input");
    declareBinding(group);
    declareEntry(group);
    declareFace(group);
}

textinput::~textinput() = default;

void textinput::paintEvent(QPaintEvent *)
{
    paintField("abc", 4);
}
