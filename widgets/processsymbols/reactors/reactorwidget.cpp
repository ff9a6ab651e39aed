/*
 * Holds the property table and the record layout that reactor1 and reactor2 share, tied together
 * by property name.
 */
#include "reactorwidget.h"

// The header's extern declaration gives this const array external linkage; without it the array
// would be private to this source.
const SymbolProperty reactorLegProperties[6] = {
    {SymbolProperty::Colour, "bodystartcolor", "Reactor Body Start Color", 0xFFFFFF},
    {SymbolProperty::Colour, "bodyendcolor", "Reactor Body End Color", 0x000000},
    {SymbolProperty::Colour, "legstartcolor", "Reactor Leg Start Color", 0xFFFFFF},
    {SymbolProperty::Colour, "legendcolor", "Reactor Leg End Color", 0x000000},
    {SymbolProperty::Colour, "feetstartcolor", "Reactor Foot Start Color", 0xFFFFFF},
    {SymbolProperty::Colour, "feetendcolor", "Reactor Foot End Color", 0x000000},
};

namespace {

// The order differs from the record's, which lists the three start colours first; offsets, not
// positions, pick the fields.
const switch_word_t kWords[] = {
    SWITCH_WORD(reactor1_record_t, bodystartcolor, 0), SWITCH_WORD(reactor1_record_t, bodyendcolor, 0),
    SWITCH_WORD(reactor1_record_t, legstartcolor, 0),  SWITCH_WORD(reactor1_record_t, legendcolor, 0),
    SWITCH_WORD(reactor1_record_t, feetstartcolor, 0), SWITCH_WORD(reactor1_record_t, feetendcolor, 0),
};

} // namespace

const switch_layout_t reactorLegLayout = {kWords, SWITCH_COUNT(kWords), SWITCH_NO_STATE};
