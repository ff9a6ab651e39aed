// The design-time base of the tees and diagonal pipes: their shared
// properties.
#ifndef PIPEWIDGET_H
#define PIPEWIDGET_H

#include "symwidget.h"

class PipeWidget : public SymbolWidget
{
    Q_OBJECT
protected:
    // Init(), then "startcolor" (white), "endcolor" (black), "direction"
    // (when withDirection) and "pipewidth" (20), all in the group "Pipe",
    // type word "ulong", accepting a dynamic property; captions and group
    // are translated in the context of the widget class `context`.
    PipeWidget(QWidget *parent, const char *context, bool withDirection);
};

#endif
