// The page bar of arrows shared by the nation page, the briefing and the
// saved-games page: back, forward and validate.
#pragma once

#include "platform/systypes.h"

enum : i32 {
    BAR_MOTIF = 244, NOBAR_MOTIF = 245, FORWARD_LIT = 246, BACK_LIT = 247, FORWARD_DIM = 248,
    BACK_DIM = 249, VALIDATE_LIT = 250, VALIDATE_DIM = 251,
    PAGEBAR_X = 470, PAGEBAR_Y = 428, FORWARD_Y = 500, VALIDATE_X = 510, VALIDATE_Y = 463,
};

extern u16* PageBarBuffer;
extern i32 PageBarLoaded;
extern i32 PageBackPossible;
extern i32 PageForwardPossible;
// 1 while the bar is on the screen (drawn, not yet hidden or freed).
extern i32 PageBarShown;

// Loads the motifs and the bar buffer unless they are loaded.
void PageBar_Load();
void PageBar_Free();
// The bar with the dimmed arrows drawn over it, presented at its place.
void PageBar_Draw(i32 backDimmed, i32 forwardDimmed, i32 validateDimmed);
// The bar as last drawn presented again (a repaint), when it is shown.
void PageBar_Redraw();
// Presents one motif at a screen place.
void PageBar_PresentMotif(i32 slot, i32 x, i32 y);

enum PageBarArrow : i32 { PAGEBAR_BACK = 0, PAGEBAR_FORWARD = 1, PAGEBAR_VALIDATE = 2 };
// The cursor entered an arrow: it lights with its help message, back and
// forward only while they can turn.
void PageBar_EnterArrow(i32 arrow);
