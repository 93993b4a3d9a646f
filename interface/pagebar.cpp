/*
 * Draws the shared page bar of back, forward and validate arrows. PageBar_Load loads eight motifs
 * into consecutive slots from BAR_MOTIF and allocates a buffer of the bar's size. PageBar_Draw
 * composes the bar and its dimmed arrows in that buffer and presents it, and PageBar_Redraw
 * presents the buffer again. The Possible flags set by PageBar_Draw decide which arrows
 * PageBar_EnterArrow lights, and PageBar_Free releases everything and marks the bar unloaded and
 * hidden.
 */
#include "interface/pagebar.h"

#include <algorithm>

#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/motif.h"
#include "engine/path.h"
#include "interface/banner.h"
#include "interface/office.h"

u16* PageBarBuffer = nullptr;
i32 PageBarLoaded = 0;
i32 PageBackPossible = 0;
i32 PageForwardPossible = 0;
i32 PageBarShown = 0;

// Indexed by slot minus BAR_MOTIF, so this order has to match the slot enum in pagebar.h.
static const char* const BarPictures[8] = {
    "Menu1\\Barre.TGA",    "Menu1\\NoBarre.TGA",  "Menu1\\Fl_UpL.TGA",   "Menu1\\Fl_Backl.TGA",
    "Menu1\\Fl_UpD.TGA",   "Menu1\\Fl_BackD.TGA", "Menu1\\Fl_VALIL.TGA", "Menu1\\Fl_VALID.TGA",
};

void PageBar_Load()
{
    if (PageBarLoaded)
        return;
    // The transparent key follows the screen's 5-5-5 or 5-6-5 pixel format and is set before the
    // motifs load.
    MotifColourKey = ScreenIs555 ? 0x7C1F : 0xF81F;
    for (i32 i = 0; i < 8; ++i)
        Motif_Load(BAR_MOTIF + i, MOTIF_SOURCE_FILE, Path_InData(BarPictures[i]));
    PageBarBuffer = Office_AllocPixels(Motif_GetWidth(BAR_MOTIF), Motif_GetHeight(BAR_MOTIF));
    PageBarLoaded = 1;
}

void PageBar_Free()
{
    Office_FreePixels(&PageBarBuffer);
    // Frees the eight slots from the last one down to BAR_MOTIF.
    for (i32 slot = VALIDATE_DIM; slot >= BAR_MOTIF; --slot)
        Motif_Free(slot);
    PageBarLoaded = 0;
    PageBarShown = 0;
}

void PageBar_Redraw()
{
    if (!PageBarShown || !PageBarBuffer)
        return;
    i32 w = Motif_GetWidth(BAR_MOTIF);
    Office_PresentBlock(PageBarBuffer, w, w, Motif_GetHeight(BAR_MOTIF), PAGEBAR_X, PAGEBAR_Y);
}

void PageBar_PresentMotif(i32 slot, i32 x, i32 y)
{
    i32 w = Motif_GetWidth(slot);
    Office_PresentBlock(Motif_GetPixels(slot), w, w, Motif_GetHeight(slot), x, y);
}

// The buffer's origin is (PAGEBAR_X, PAGEBAR_Y), so the dims are drawn at offsets from it: forward
// at y 72, validate at (40, 35). Validate has no Possible flag.
void PageBar_Draw(i32 backDimmed, i32 forwardDimmed, i32 validateDimmed)
{
    if (!PageBarBuffer)
        return;
    i32 w = Motif_GetWidth(BAR_MOTIF), h = Motif_GetHeight(BAR_MOTIF);
    Motif_Draw(BAR_MOTIF, PageBarBuffer, 0, 0, w);
    PageBackPossible = !backDimmed;
    PageForwardPossible = !forwardDimmed;
    if (backDimmed)
        Motif_Draw(BACK_DIM, PageBarBuffer, 0, 0, w);
    if (forwardDimmed)
        Motif_Draw(FORWARD_DIM, PageBarBuffer, 0, FORWARD_Y - PAGEBAR_Y, w);
    if (validateDimmed)
        Motif_Draw(VALIDATE_DIM, PageBarBuffer, VALIDATE_X - PAGEBAR_X, VALIDATE_Y - PAGEBAR_Y, w);
    Office_PresentBlock(PageBarBuffer, w, w, h, PAGEBAR_X, PAGEBAR_Y);
    PageBarShown = 1;
}

// Lit motifs go straight to the screen, not into the buffer, so PageBar_Draw or PageBar_Redraw
// brings back the unlit bar. A dimmed back or forward arrow shows nothing, while validate lights
// whenever the cursor enters it.
void PageBar_EnterArrow(i32 arrow)
{
    if (arrow == PAGEBAR_BACK && PageBackPossible) {
        PageBar_PresentMotif(BACK_LIT, PAGEBAR_X, PAGEBAR_Y);
        Banner_ShowMessage(1);
    } else if (arrow == PAGEBAR_FORWARD && PageForwardPossible) {
        PageBar_PresentMotif(FORWARD_LIT, PAGEBAR_X, FORWARD_Y);
        Banner_ShowMessage(2);
    } else if (arrow == PAGEBAR_VALIDATE) {
        PageBar_PresentMotif(VALIDATE_LIT, VALIDATE_X, VALIDATE_Y);
        Banner_ShowMessage(0);
    }
}
