/*
 * Builds the seven-row property table of a line flow pipe and paints its preview from a record.
 * The constructor hands the table to declareSymbol, which turns it into HMI properties. From then
 * on paintFlowPipe combines a zeroed record, the field list in kLayout and the caller's drawing
 * routine on each paint.
 */
#include "flowpipewidget.h"

namespace {

// Translated in the context of the widget class, as every text of the
// property table.
const char *const kStates[] = {"LINE_FIX", "LINE_FLOW", nullptr};

// The record's offset has no entry here because no property feeds it.
const switch_word_t kWords[] = {
    SWITCH_WORD(lineflowpipe_record_t, startcolor, 0),  SWITCH_WORD(lineflowpipe_record_t, endcolor, 0),
    SWITCH_WORD(lineflowpipe_record_t, objectcolor, 0), SWITCH_WORD(lineflowpipe_record_t, pipewidth, 1),
    SWITCH_WORD(lineflowpipe_record_t, speed, 1),       SWITCH_WORD(lineflowpipe_record_t, flowdirection, 1),
    SWITCH_WORD(lineflowpipe_record_t, flowstate, 1),
};

const switch_layout_t kLayout = {kWords, SWITCH_COUNT(kWords), SWITCH_NO_STATE};

} // namespace

FlowPipeWidget::FlowPipeWidget(QWidget *parent, const char *context, const char *direction0, const char *direction1)
    : ProcessSymbolWidget(parent)
{
    // The table only points at this local array, which is enough because declareSymbol copies the
    // translated texts into a QStringList before it returns.
    const char *const directions[] = {direction0, direction1, nullptr};
    const SymbolProperty properties[] = {
        {SymbolProperty::Colour, "startcolor", "Start Color", 0xFFFFFF},
        {SymbolProperty::Colour, "endcolor", "End Color", 0x000000},
        {SymbolProperty::Colour, "objectcolor", "Color of Filling Object", 0xFF0000},
        {SymbolProperty::Number, "pipewidth", "Length of Filling Object", 20},
        {SymbolProperty::Number, "speed", "Moving speed", 3},
        {SymbolProperty::Choice, "flowdirection", "Moving Direction", 0, directions, 0},
        {SymbolProperty::Choice, "flowstate", "Moving Status", 1, kStates, 0},
    };
    declareSymbol(context, "Line Pipe Moving Control", properties);
}

void FlowPipeWidget::paintFlowPipe(int (*routine)(void *, uint32_t, uint32_t, lineflowpipe_record_t *))
{
    // Zeroing leaves offset at 0, so even a flowing pipe is drawn unshifted: with the default
    // length 20, blocks start 0, 40, 80 pixels from the edge.
    lineflowpipe_record_t record = {};
    paintRecord(routine, kLayout, record);
}
