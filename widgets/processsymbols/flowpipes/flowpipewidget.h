// The design-time side the two line flow pipes share: their seven
// properties in the group "Line Pipe Moving Control" and their still
// preview.
#ifndef FLOWPIPEWIDGET_H
#define FLOWPIPEWIDGET_H

#include "lineflowpipe_runtime.h"
#include "procsymwidget.h"

class FlowPipeWidget : public ProcessSymbolWidget
{
protected:
    // directions: the two texts of "flowdirection", index 0 then 1.
    FlowPipeWidget(QWidget *parent, const char *context, const char *direction0, const char *direction1);

    // The preview shows the blocks at their home position: the counter
    // of the preview is 0 and never advances.
    void paintFlowPipe(int (*routine)(void *, uint32_t, uint32_t, lineflowpipe_record_t *));
};

#endif
