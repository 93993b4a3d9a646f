// The boat page (the shown boat's sails, hull and crew) and the sails page
// (cannonball kind, sail level, supply threshold), with the name plate, type
// plate and boat arrows the other boat pages share.
#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/gauge.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/canball.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sound/sndevent.h"



// Returns the table's string for an id inside the table that has an entry, and "" otherwise, so
// callers can always measure and draw the result.
static const char* Text(i32 id)
{
    return id >= 0 && id < TEXT_SLOT_COUNT && TextTable[id] ? TextTable[id] : "";
}

// Falls back to 0 without a font, so the vertical centring in DrawStateFigure still yields a
// number.
static i32 FontHeight()
{
    return FontMain ? FontMain->height : 0;
}

// Falls back to 0 without a font, so DrawCentred then centres a zero-width text.
static i32 Width(const char* text)
{
    return FontMain ? Text_Width(FontMain, text) : 0;
}

// Black one step down and right (dx, dy), then the colour.
static void DrawShadowed(const char* text, i32 x, i32 y, i32 dx, i32 dy, u16 colour)
{
    // The shadow pass goes first so the coloured pass lands on top of it.
    Text_DrawTo(FontMain, text, PanelBuffer, x + dx, y + dy, PANEL_WIDTH, 0, 0);
    Text_DrawTo(FontMain, text, PanelBuffer, x, y, PANEL_WIDTH, 0, colour);
}

// Centred in span pixels from x, halves rounded toward minus infinity.
static void DrawCentred(const char* text, i32 x, i32 span, i32 y, u16 colour)
{
    // For span 158 and a text 100 wide, Draw_HalfDown(58) is 29, so the text starts at x + 29. A
    // text 171 wide gives Draw_HalfDown(-13), which is -7, so it starts left of x.
    DrawShadowed(text, Draw_HalfDown(span - Width(text)) + x, y, 1, 1, colour);
}

// Yields null for a missing boat, the free-type marker, a missing table or a type at or past
// BoatTypeCount. Callers take null to mean nothing is drawn.
static const BoatTypeRecord* TypeOf(const BoatRecord* boat)
{
    if (!boat || boat->type == BOAT_FREE_TYPE || !BoatTypes || boat->type >= BoatTypeCount)
        return nullptr;
    return &BoatTypes[boat->type];
}

static const BoatTypeLimits* LimitsOf(const BoatRecord* boat)
{
    // BoatLimits is indexed only after TypeOf has accepted the type, so both tables are indexed
    // with the same type, always below BoatTypeCount.
    if (!TypeOf(boat) || !BoatLimits)
        return nullptr;
    return &BoatLimits[boat->type];
}

static void Redraw(i32 button)
{
    // A button number of 0 or less means the button was not made, such as the boat arrows when
    // only one boat is selected.
    if (button > 0)
        Widget_DrawButton(button);
}

static i32 AddSized(i32 x, i32 y, i32 sizeSlot, i32 slot)
{
    // The size comes from one motif slot and the picture from another, so buttons can share a
    // frame size while showing their own pictures.
    return Dash_AddPictureButton(x, y, Motif_GetWidth(sizeSlot), Motif_GetHeight(sizeSlot), slot);
}

// ---------------------------------------------------------------------------
// Shared pieces.

i32 Dash_AddNamePlate()
{
    // Stored in DashBoatPage so Dash_DrawNamePlate can redraw it later; it is also returned for
    // callers that keep their own copy.
    DashBoatPage.namePlate = AddSized(0, DASH_PAGE_TOP, DASH_MOTIF_NAME_PLATE,
                                      DASH_MOTIF_NAME_PLATE);
    return DashBoatPage.namePlate;
}

void Dash_AddBoatArrows(i32* previous, i32* next)
{
    i32 before = 0, after = 0;
    // The arrows are made only when more than one boat is selected. Otherwise both numbers stay 0,
    // which the draw and action code read as absent.
    if (SelectionList.count > 1) {
        i32 w = Motif_GetWidth(DASH_MOTIF_PREVIOUS_BOAT);
        before = Dash_AddPictureButton(0, DASH_PAGE_TOP, w,
                                       Motif_GetHeight(DASH_MOTIF_PREVIOUS_BOAT),
                                       DASH_MOTIF_PREVIOUS_BOAT);
        Dash_SetButtonLook(before, DASH_MOTIF_PREVIOUS_BOAT);
        // The next arrow sits at x 174 and takes its width from the previous-boat motif.
        after = Dash_AddPictureButton(174, DASH_PAGE_TOP, w,
                                      Motif_GetHeight(DASH_MOTIF_NEXT_BOAT),
                                      DASH_MOTIF_NEXT_BOAT);
        Dash_SetButtonLook(after, DASH_MOTIF_NEXT_BOAT);
    }
    // Always written, even as 0, so a page rebuilt with a single boat keeps no arrow numbers from
    // an earlier build.
    DashBoatPage.previousBoat = before;
    DashBoatPage.nextBoat = after;
    if (previous)
        *previous = before;
    if (next)
        *next = after;
}

void Dash_DrawNamePlate(const char* text)
{
    if (!PanelBuffer)
        return;
    Redraw(DashBoatPage.namePlate);
    // The buffer is zeroed and one byte longer than BOAT_NAME_SIZE. strncpy copies at most
    // BOAT_NAME_SIZE bytes and leaves a name that fills them unterminated, so the last zero ends
    // the string. Null text draws an empty plate.
    char name[BOAT_NAME_SIZE + 1] = {};
    if (text)
        std::strncpy(name, text, BOAT_NAME_SIZE);
    DrawCentred(name, 18, 158, 66, DASH_NAME_COLOUR);
}

void Dash_DrawTypePlate(const BoatRecord* boat)
{
    const BoatTypeRecord* type = TypeOf(boat);
    if (!PanelBuffer || !type)
        return;
    Redraw(DashBoatPage.typePlate);
    char name[BOAT_TYPE_NAME_SIZE + 1] = {};
    // Copies the whole fixed-size field; the extra zeroed byte terminates it.
    std::memcpy(name, type->longName, BOAT_TYPE_NAME_SIZE);
    DrawCentred(name, 16, 158, 87, DASH_TYPE_COLOUR);
}

void Dash_DrawBoatArrows()
{
    // Uses the same condition as Dash_AddBoatArrows, so the arrows are redrawn only on builds that
    // made them.
    if (!PanelBuffer || SelectionList.count <= 1)
        return;
    Redraw(DashBoatPage.previousBoat);
    Redraw(DashBoatPage.nextBoat);
}

// Copies the name through a terminated buffer. The boat is not checked for null here; both callers
// return first when there is no shown boat.
static void DrawShownName(const BoatRecord* boat)
{
    char name[BOAT_NAME_SIZE + 1] = {};
    std::memcpy(name, boat->name, BOAT_NAME_SIZE);
    Dash_DrawNamePlate(name);
}

// The site buttons show the boat's place only when its motionState is 0 and, with needMoored set,
// it is at a town; otherwise they are cleared with (0, 0). The boat page passes 1 and the sails
// page passes 0.
static void SiteStripFrom(const BoatRecord* boat, i32 needMoored)
{
    if (boat && boat->motionState == 0 && (!needMoored || boat->atTown))
        Dash_SetSiteButtons(boat->placeKind, boat->placeIndex);
    else
        Dash_SetSiteButtons(0, 0);
}

// ---------------------------------------------------------------------------
// Page 1.

void Dash_BuildBoatPage()
{
    Dash_SetTopStrip(1);
    Dash_AddNamePlate();
    // The sail and hull state buttons borrow the crew state's size but show their own pictures.
    DashBoatPage.typePlate = AddSized(16, 83, DASH_MOTIF_TYPE_PLATE, DASH_MOTIF_TYPE_PLATE);
    DashBoatPage.sailsState = AddSized(8, 103, DASH_MOTIF_CREW_STATE, DASH_MOTIF_SAILS_STATE);
    DashBoatPage.hullState = AddSized(107, 103, DASH_MOTIF_CREW_STATE, DASH_MOTIF_HULL_STATE);
    DashBoatPage.crewState = AddSized(57, 210, DASH_MOTIF_CREW_STATE, DASH_MOTIF_CREW_STATE);
    Dash_AddBoatArrows(nullptr, nullptr);
    // Every button is added first, then the whole page is drawn once.
    Dash_DrawBoatPage();
}

void Dash_DrawBoatPage()
{
    const BoatRecord* boat = Dash_ShownBoat();
    if (!PanelBuffer || !boat)
        return;
    Dash_DrawGold(boat->stock[GOODS_GOLD]);
    DrawShownName(boat);
    Dash_DrawTypePlate(boat);
    Dash_DrawBoatArrows();
    Dash_DrawBoatState();
}

// A gauge and its "value/full" figure centred in 74 pixels from textX.
static void DrawStateFigure(i32 value, i32 full, i32 shownValue, i32 shownFull, i32 gaugeX,
                            i32 gaugeY, i32 textX, i32 textY)
{
    // The gauge, 63 by 4, scales value against full. The printed pair is passed separately so the
    // crew figure can show scaled numbers while the gauge uses raw ones.
    Gauge_DrawHorizontal(value, PanelBuffer, PANEL_WIDTH, gaugeX, gaugeY, 63, 4, 0, full);
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", shownValue, shownFull);
    // Centres the font in a 10-pixel row: a font height of 8 gives textY + 1, and a height of 13
    // gives Draw_HalfDown(-3), which is textY - 2.
    DrawCentred(text, textX, 74, textY + Draw_HalfDown(10 - FontHeight()), DASH_NAME_COLOUR);
}

void Dash_DrawBoatState()
{
    const BoatRecord* boat = Dash_ShownBoat();
    const BoatTypeLimits* limits = LimitsOf(boat);
    if (!PanelBuffer || !limits)
        return;
    Redraw(DashBoatPage.sailsState);
    // Clamped to the limit so neither gauge nor figure passes full: sails of 120 against a limit
    // of 100 show 100/100.
    i32 sails = boat->sails < limits->sails ? boat->sails : limits->sails;
    DrawStateFigure(sails, limits->sails, sails, limits->sails, 16, 186, 11, 194);
    Redraw(DashBoatPage.hullState);
    i32 hull = boat->hull < limits->hull ? boat->hull : limits->hull;
    DrawStateFigure(hull, limits->hull, hull, limits->hull, 115, 186, 110, 194);
    Redraw(DashBoatPage.crewState);
    // The crew is not clamped. TypeOf cannot be null here, because LimitsOf returned non-null only
    // after TypeOf accepted the boat. Both printed numbers go through Nation_ScaleMen with the
    // boat's nation.
    i32 men = boat->stock[GOODS_MEN];
    i32 room = TypeOf(boat)->capacity[GOODS_MEN];
    DrawStateFigure(men, room, Nation_ScaleMen(men, boat->nation),
                    Nation_ScaleMen(room, boat->nation), 65, 293, 60, 301);
}

static i32 PageId(i32 button)
{
    // Gives -1 for a button that was not made, so an absent arrow is never looked up.
    return button > 0 ? Dash_PageButtonId(button) : -1;
}

void Dash_BoatPageAction(i32 id)
{
    // An arrow changes the shown boat, plays the effect and resets the site strip, requiring a
    // moored boat. Any other id only redraws.
    if (id == PageId(DashBoatPage.previousBoat) || id == PageId(DashBoatPage.nextBoat)) {
        const BoatRecord* boat = id == PageId(DashBoatPage.previousBoat)
                                     ? Dash_ShowPreviousBoat()
                                     : Dash_ShowNextBoat();
        SndEvent_PlayEffect(0, 2, 0);
        SiteStripFrom(boat, 1);
    }
    // The page is redrawn and both zones are blitted after every action, whether or not an arrow
    // was pressed.
    Dash_DrawBoatPage();
    Dash_BlitZone(DASH_ZONE_TOP);
    Dash_BlitZone(DASH_ZONE_PAGE);
}

// ---------------------------------------------------------------------------
// Page 10.

static i32 SailLevelOf(const BoatRecord* boat)
{
    // Setting 0 maps to 0, 1 to 1 and any other value to 2, so the level always indexes one of
    // three sail pictures and buttons.
    return boat->sailSetting == 0 ? 0 : boat->sailSetting == 1 ? 1 : 2;
}

void Dash_BuildSailPage()
{
    const BoatRecord* boat = Dash_ShownBoat();
    Dash_AddNamePlate();
    DashBoatPage.typePlate = AddSized(16, 83, DASH_MOTIF_TYPE_PLATE, DASH_MOTIF_TYPE_PLATE);
    // Without a shown boat, the values kept from an earlier build stay in DashBoatPage.
    if (boat) {
        DashBoatPage.sailLevel = SailLevelOf(boat);
        // Computes |supplyThreshold - 3| capped at 3: 3 gives 0, 1 gives 2, 0 gives 3, and 7 gives
        // 4, capped to 3. For thresholds 0 to 3 this undoes the 3 - index that Dash_SailPageAction
        // stores.
        i32 index = boat->supplyThreshold - 3;
        index = index < 0 ? -index : index;
        DashBoatPage.thresholdIndex = index > 3 ? 3 : index;
        // Ammunition above 3 is shown as kind 0.
        DashBoatPage.ballKind = boat->ammunition <= 3 ? boat->ammunition : 0;
    }
    DashBoatPage.sailPicture = AddSized(58, 207, DASH_MOTIF_SAIL_PICTURE,
                                        DASH_MOTIF_SAIL_PICTURE + DashBoatPage.sailLevel);
    static const i32 ballX[4] = {19, 59, 99, 138};
    for (i32 k = 0; k < 4; ++k) {
        // Buttons are 32 by 24, with pictures three slots apart. Only the first number is kept:
        // DrawRow and RowId reach the others as first + k, which relies on the buttons getting
        // consecutive numbers.
        i32 button = Dash_AddPictureButton(ballX[k], 118, 32, 24, DASH_MOTIF_BALL + 3 * k);
        if (k == 0)
            DashBoatPage.firstBall = button;
    }
    static const i32 sailX[3] = {19, 72, 125};
    for (i32 k = 0; k < 3; ++k) {
        // All three sail buttons take their size from the second button's picture slot.
        i32 button = AddSized(sailX[k], 284, DASH_MOTIF_SAIL_BUTTON + 3,
                              DASH_MOTIF_SAIL_BUTTON + 3 * k);
        if (k == 0)
            DashBoatPage.firstSail = button;
    }
    static const i32 thresholdX[4] = {19, 59, 99, 139};
    for (i32 k = 0; k < 4; ++k) {
        i32 button = AddSized(thresholdX[k], 166, DASH_MOTIF_THRESHOLD,
                              DASH_MOTIF_THRESHOLD + 3 * k);
        if (k == 0)
            DashBoatPage.firstThreshold = button;
    }
    Dash_AddBoatArrows(nullptr, nullptr);
    Dash_DrawSailPage();
}

void Dash_DrawSailPage()
{
    const BoatRecord* boat = Dash_ShownBoat();
    if (!PanelBuffer || !boat)
        return;
    DrawShownName(boat);
    Dash_DrawTypePlate(boat);
    Dash_DrawBoatArrows();
    DrawCentred(Text(VS_TYPEBOULET), 18, 158, 104, DASH_NAME_COLOUR);
    DrawCentred(Text(VS_FUITE), 18, 158, 152, DASH_NAME_COLOUR);
    Dash_DrawThresholdButtons();
    Dash_DrawSailButtons();
    Dash_DrawAmmoButtons();
}

// A row of count buttons from first, slot base + 3k, the shown one pressed.
static void DrawRow(i32 first, i32 count, i32 base, i32 shown)
{
    if (first <= 0)
        return;
    for (i32 k = 0; k < count; ++k) {
        // Button k shows slot base + 3k, one more when it is the shown one. With 4 buttons and
        // shown 2, the slots are base, base + 3, base + 7 and base + 9.
        Dash_SetButtonPicture(first + k, base + 3 * k + (k == shown ? 1 : 0));
        Widget_DrawButton(first + k);
    }
}

void Dash_DrawThresholdButtons()
{
    if (PanelBuffer)
        DrawRow(DashBoatPage.firstThreshold, 4, DASH_MOTIF_THRESHOLD, DashBoatPage.thresholdIndex);
}

void Dash_DrawSailButtons()
{
    if (!PanelBuffer)
        return;
    // The large sail picture follows the same level as the pressed sail button.
    if (DashBoatPage.sailPicture > 0) {
        Dash_SetButtonPicture(DashBoatPage.sailPicture,
                              DASH_MOTIF_SAIL_PICTURE + DashBoatPage.sailLevel);
        Widget_DrawButton(DashBoatPage.sailPicture);
    }
    DrawRow(DashBoatPage.firstSail, 3, DASH_MOTIF_SAIL_BUTTON, DashBoatPage.sailLevel);
}

void Dash_DrawAmmoButtons()
{
    if (PanelBuffer)
        DrawRow(DashBoatPage.firstBall, 4, DASH_MOTIF_BALL, DashBoatPage.ballKind);
}

// The id of the row's k-th button, -1 without the row.
static i32 RowId(i32 first, i32 k)
{
    return first > 0 ? PageId(first) + k : -1;
}

void Dash_SailPageAction(i32 id)
{
    BoatRecord* boat = Dash_ShownBoat();
    if (!boat)
        return;
    i32 slot = Boattab_SlotOf(boat);
    // Each difference is the press's offset into one row. An absent row gives id + 1, so the first
    // > 0 tests below keep it from matching.
    i32 ball = id - RowId(DashBoatPage.firstBall, 0);
    i32 sail = id - RowId(DashBoatPage.firstSail, 0);
    i32 threshold = id - RowId(DashBoatPage.firstThreshold, 0);
    if (DashBoatPage.firstBall > 0 && ball >= 0 && ball < 4) {
        SndEvent_PlayEffect(0, 1, 0);
        // Sets the boat's ammunition through its table slot, then mirrors the choice in ballKind
        // so the pressed button follows.
        Canball_SetBoatAmmo(slot, ball);
        DashBoatPage.ballKind = ball;
        Dash_DrawAmmoButtons();
        Dash_BlitZone(DASH_ZONE_PAGE);
    } else if (DashBoatPage.firstSail > 0 && sail >= 0 && sail < 3) {
        SndEvent_PlayEffect(0, 1, 0);
        // Only the setting is changed; nothing is redrawn in this branch.
        BoatMove_SetSailSetting(boat, sail);
    } else if (DashBoatPage.firstThreshold > 0 && threshold >= 0 && threshold < 4) {
        SndEvent_PlayEffect(0, 1, 0);
        // Drops any BEHAVIOUR_REPAIR order before the new threshold is stored as 3 - index: button
        // 0 stores 3 and button 3 stores 0.
        Order_RemoveBehaviour(slot, BEHAVIOUR_REPAIR);
        boat->supplyThreshold = static_cast<u8>(3 - threshold);
        DashBoatPage.thresholdIndex = threshold;
        Dash_DrawThresholdButtons();
        Dash_BlitZone(DASH_ZONE_PAGE);
    } else if (id == PageId(DashBoatPage.previousBoat) || id == PageId(DashBoatPage.nextBoat)) {
        const BoatRecord* shown = id == PageId(DashBoatPage.previousBoat)
                                      ? Dash_ShowPreviousBoat()
                                      : Dash_ShowNextBoat();
        SndEvent_PlayEffect(0, 2, 0);
        // The boat step may return null, so gold is drawn only for a boat.
        if (shown)
            Dash_DrawGold(shown->stock[GOODS_GOLD]);
        // Rebuilds the sails page for the new boat. Its site strip does not require the boat to be
        // at a town.
        Dash_SetMode(DASH_SAILS);
        SiteStripFrom(shown, 0);
    }
}

// ---------------------------------------------------------------------------
// Refresh hooks.

void Dash_RefreshBoatPage(const BoatRecord* boat)
{
    // Acts only when the boat page is open on this very boat; otherwise the call does nothing.
    if (!PanelBuffer || !boat || DashMode != DASH_BOAT || Dash_ShownBoat() != boat)
        return;
    Dash_DrawBoatState();
    Dash_BlitZone(DASH_ZONE_PAGE);
}

void Dash_RefreshSailPage(const BoatRecord* boat)
{
    if (!PanelBuffer || !boat || DashMode != DASH_SAILS || Dash_ShownBoat() != boat)
        return;
    // Re-reads the level from the boat, so the buttons follow a sail setting changed elsewhere.
    DashBoatPage.sailLevel = SailLevelOf(boat);
    Dash_DrawSailButtons();
    Dash_BlitZone(DASH_ZONE_PAGE);
}
