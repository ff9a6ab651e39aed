// The design-time side of the pipe pieces: the four properties they share
// and their preview.
#ifndef PIPEPIECE_H
#define PIPEPIECE_H

#include "procsymwidget.h"

// "startcolor", "endcolor", "direction" (the corner of an elbow's bend, 96
// to 99) and "pipewidth", in the group "Pipe". The junctions keep
// direction and width with the screen, but their pictures do not use
// them.
class PipePieceWidget : public ProcessSymbolWidget
{
protected:
    PipePieceWidget(QWidget *parent, const char *context);
};

#endif
