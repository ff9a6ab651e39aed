/*
 * Declares one shared set of properties for the pipe widgets as each is constructed.
 */
#include "pipepiece.h"

namespace {

// Same order as the CROSS_ values from 96, so "Top Left" at index 2 is 98; nullptr ends the list.
const char *const kCorners[] = {"Top Right", "Bottom Right", "Top Left", "Bottom Left", nullptr};

const SymbolProperty kProperties[] = {
    {SymbolProperty::Colour, "startcolor", "Start Color", 0xFFFFFF},
    {SymbolProperty::Colour, "endcolor", "End Color", 0x000000},
    {SymbolProperty::Choice, "direction", "Direction", 0, kCorners, 96},
    {SymbolProperty::Number, "pipewidth", "Pipe Width", 20},
};

} // namespace

PipePieceWidget::PipePieceWidget(QWidget *parent, const char *context)
    : ProcessSymbolWidget(parent)
{
    declareSymbol(context, "Pipe", kProperties);
}
