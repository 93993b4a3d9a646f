// Faces for the portraits of the panels (the captains aboard, the leaders of
// a boarding battle, a prisoner) and the drawn pictures of the items carried.
#pragma once

#include <cstdint>

#include "tools/frontset.h"

enum PortraitHead : int {
    PORTRAIT_TRICORN,     // a captain's cocked hat
    PORTRAIT_WIG,         // a governor's powdered wig
    PORTRAIT_BANDANA,     // a pirate's head cloth
    PORTRAIT_LONG_HAIR,   // long hair under a head cloth
    PORTRAIT_BUN,         // black hair in a knot
    PORTRAIT_BARE,        // cropped hair
};

struct PortraitStyle {
    PortraitHead head;
    uint16_t coat;    // the coat over the shoulders
    uint16_t trim;    // the collar and the hat's band
    bool bars;        // seen through a cell's bars
};

// A head and shoulders, w x h, on the colour key. No colour the panels write
// their texts or gauges in is used.
Canvas PortraitSet_Face(int w, int h, const PortraitStyle& style);
// An officer's baton and a spyglass, w x h, on the colour key.
Canvas PortraitSet_Baton(int w, int h);
Canvas PortraitSet_Spyglass(int w, int h);
// A spy's flag in a nation's colour with a watching eye on it.
Canvas PortraitSet_SpyFlag(int w, int h, uint16_t colour);
// The colour nudged off the panels' text and gauge colours and the key.
uint16_t PortraitSet_Safe(uint16_t colour);
