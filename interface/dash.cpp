/*
 * Builds and runs a side panel drawn into PanelBuffer, with three fixed frames (top, site, bottom)
 * and a page frame rebuilt for each mode through DashPageBuildTable. Input handlers find the
 * button under the cursor and light or press it by swapping motif slots. Clicks go through
 * DashZoneTable by zone group, and page buttons go through DashModeTable by mode. A held button
 * auto-repeats at rising levels. The partner list tracks the player's idle boats moored with the
 * shown boat. Dash_Init must run first, and most calls return early while PanelBuffer is null.
 * Dash_PackPages and Dash_UnpackPages copy the page state to and from a fixed-size byte block.
 */
#include "interface/dash.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "engine/util.h"
#include "engine/widget.h"
#include "interface/dashmotifs.h"
#include "interface/gauge.h"
#include "interface/msgwin.h"
#include "sea/boattab.h"
#include "sea/select.h"
#include "sea/view.h"
#include "sound/sndevent.h"

// The zone table is indexed by the groups from Dash_ZoneGroupAt, and the two mode tables by
// DashMode; Dash_InitTables fills all three.
DashActionFn DashZoneTable[DASH_GROUPS] = {};
DashActionFn DashModeTable[DASH_MODES] = {};
DashPageBuildFn DashPageBuildTable[DASH_MODES] = {};

i32 DashMode = DASH_OVERVIEW;
DashFrameStateRecord DashFrameState = {0, 0, -1, -1, 0, 0, 0, 0, 0, 0};
DashRepeatStateRecord DashRepeat = {};
DashBoatPageStateRecord DashBoatPage = {};
DashYardStateRecord DashYard = {0, 0, -1, 0, 0, 0, 0};
i32 DashGoods = GOODS_MEN;
DashTradeStateRecord DashTrade = {};
DashHoldStateRecord DashHold = {};
DashTownsListStateRecord DashTownsList = {0, 0, 0, 0, -1};
// Allocated by Dash_Init with DASH_TOWNS_ENTRY_SIZE bytes for each town on the map.
char* TownsListEntries = nullptr;
DashMarketStateRecord DashMarket = {};
PartnerListRecord PartnerList = {};
TgaImage DashEdgePicture = {};

// The number of Dash_UpdateTooltip calls the cursor must rest on one button before its tooltip
// shows again.
enum : i32 { TOOLTIP_WAIT = 30 };

static const char* Text(i32 id)
{
    // Gives "" for an id out of range or an empty slot, so callers can format and draw without
    // checking for null.
    return id >= 0 && id < TEXT_SLOT_COUNT && TextTable[id] ? TextTable[id] : "";
}

static i32 MotifFill(i32 slot)
{
    // Tags a motif slot with FILL_MOTIF; Dash_ButtonLookBase and Dash_SetButtonState mask the slot
    // back out with FILL_MOTIF_SLOT.
    return static_cast<i32>(FILL_MOTIF | static_cast<u32>(slot));
}

static i32 TopFrame()
{
    // The frame numbers are derived from the site frame because OpenFixedFrames opens top, site
    // and bottom in that order and a page opens after them: top is site - 1 and the page is site +
    // 2.
    return DashFrameState.siteFrame - 1;
}

static i32 PageFrame()
{
    return DashFrameState.siteFrame + 2;
}

static void UseDashContext()
{
    // Every public drawing path calls this first, so widget calls draw into PanelBuffer at panel
    // width with the main font.
    UiContext context = {FontMain, PanelBuffer, PANEL_WIDTH, 0, 0};
    Widget_SetContext(&context);
}

static void Effect(i32 b)
{
    SndEvent_PlayEffect(0, b, 0);
}

static void Refuse(i32 text)
{
    MsgWin_SetStatus(Text(text), 1);
}

// ---------------------------------------------------------------------------
// Tables.

static void NoAction(i32)
{
    // Gives the overview mode a non-null entry, so Dash_ModeAction has something to call.
    Util_NoOp();
}

void Dash_InitTables()
{
    // Slot 0 stays empty; Dash_OnButton only dispatches groups from 1 up.
    DashZoneTable[0] = nullptr;
    DashZoneTable[DASH_FRAME_TOP] = Dash_TopStripAction;
    DashZoneTable[DASH_FRAME_SITE] = Dash_SiteStripAction;
    DashZoneTable[DASH_FRAME_BOTTOM] = Dash_BottomAction;
    DashZoneTable[DASH_FRAME_PAGE] = Dash_ModeAction;

    static const DashActionFn actions[DASH_MODES] = {
        NoAction,          Dash_BoatPageAction,  Dash_ShipyardAction, Dash_BuildingsAction,
        Dash_TradeAction,  Dash_HoldAction,      Dash_TownsListAction, Dash_MarketInfoAction,
        Dash_ExchangeAction, nullptr,            Dash_SailPageAction, Dash_UsedBoatAction,
        Dash_EquipmentAction,
    };
    static const DashPageBuildFn builds[DASH_MODES] = {
        Dash_BuildOverviewPage, Dash_BuildBoatPage,      Dash_BuildShipyardPage,
        Dash_BuildBuildingsPage, Dash_BuildTradePage,    Dash_BuildHoldPage,
        Dash_BuildTownsListPage, Dash_BuildMarketInfoPage, Dash_BuildExchangePage,
        nullptr,                 Dash_BuildSailPage,     Dash_BuildUsedBoatPage,
        Dash_BuildEquipmentPage,
    };
    // The static arrays are copied into the mutable tables on every init, which restores any entry
    // that was changed.
    for (i32 i = 0; i < DASH_MODES; ++i) {
        DashModeTable[i] = actions[i];
        DashPageBuildTable[i] = builds[i];
    }
}

// ---------------------------------------------------------------------------
// Buttons with pictures and looks.

i32 Dash_AddPictureButton(i32 x, i32 y, i32 w, i32 h, i32 slot)
{
    // A width or height below 1 counts as 1 so x2 is never left of x1; w = 16 at x = 15 gives x2 =
    // 30.
    i32 button = Widget_CreateButton("", x, y, x + (w > 0 ? w : 1) - 1, y + (h > 0 ? h : 1) - 1,
                                     0, 0, MotifFill(slot), 0);
    // A new picture button starts without the look flag; only Dash_SetButtonLook sets it.
    if (button > 0)
        Widget_ClearButtonFlag(button);
    return button;
}

void Dash_SetButtonPicture(i32 button, i32 slot)
{
    UiButton* b = Widget_GetButton(button);
    if (b)
        b->fill = MotifFill(slot);
}

void Dash_SetButtonLook(i32 button, i32 base)
{
    UiButton* b = Widget_GetButton(button);
    if (!b)
        return;
    // The light field keeps the base slot so Dash_ButtonLookBase can recover it after fill has
    // been swapped to a lit or pressed picture.
    b->light = MotifFill(base);
    b->fill = MotifFill(base);
    Widget_SetButtonFlag(button);
}

void Dash_ClearButtonLook(i32 button)
{
    UiButton* b = Widget_GetButton(button);
    if (!b)
        return;
    b->light = 0;
    Widget_ClearButtonFlag(button);
}

i32 Dash_ButtonLookBase(i32 button)
{
    UiButton* b = Widget_GetButton(button);
    // Returns -1 for a missing button, a button without the look flag, or a light value that is
    // not a motif fill.
    if (!b || !Widget_GetButtonFlag(button) || !(static_cast<u32>(b->light) & FILL_MOTIF))
        return -1;
    return static_cast<i32>(static_cast<u32>(b->light) & FILL_MOTIF_SLOT);
}

static void ResetDirtyRect()
{
    // Moving the panel cursor back to PANEL_X, 0 tells Dash_BlitZone there is no cursor rectangle
    // left to repaint.
    PanelCursorX = PANEL_X;
    PanelCursorY = 0;
}

static void CopyButton(const UiButton* b, i32 copyNow)
{
    i32 w = b->x2 - b->x1 + 1, h = b->y2 - b->y1 + 1;
    // With copyNow the rectangle goes to the screen at once; otherwise it is only copied to the
    // surface.
    if (copyNow)
        Blit_PresentPanelRect(b->x1, b->y1, w, h);
    else
        Blit_PanelRectToSurface(b->x1, b->y1, w, h);
}

void Dash_SetButtonState(i32 button, i32 state, i32 copyNow)
{
    i32 base = Dash_ButtonLookBase(button);
    // The state must lie in the lit .. pressed range and the button must have a look, otherwise
    // nothing is drawn.
    if (!PanelBuffer || base < 0 || state < DASH_LOOK_LIT || state > DASH_LOOK_PRESSED)
        return;
    UiButton* b = Widget_GetButton(button);
    // The picture is base - 2 + state, and an unchanged picture returns early, so repeated mouse
    // moves over one button do not redraw it.
    i32 picture = base - 2 + state;
    if (static_cast<i32>(static_cast<u32>(b->fill) & FILL_MOTIF_SLOT) == picture)
        return;
    b->fill = MotifFill(picture);
    Widget_DrawButton(button);
    CopyButton(b, copyNow);
    ResetDirtyRect();
}

// ---------------------------------------------------------------------------
// Zones.

void Dash_BlitZone(i32 zone)
{
    if (!PanelBuffer)
        return;
    // Each row gives {top y, height} for zones 1 to 5; zone 2, for example, covers y 62 to 318.
    // Row 0 is never used.
    static const i32 rows[6][2] = {{0, 0}, {0, 61}, {62, 257}, {320, 45}, {366, 233}, {62, 303}};
    if (zone >= 1 && zone <= 5)
        Blit_PresentPanelRect(0, rows[zone][0], PANEL_WIDTH, rows[zone][1]);
    // When the cursor was drawn into the panel, its rectangle is repainted in panel coordinates,
    // that is with PANEL_X subtracted.
    if (PanelCursorX != PANEL_X)
        Blit_PresentPanelRect(PanelCursorX - PANEL_X, PanelCursorY, CursorSet.panelDrawnWidth,
                              CursorSet.panelDrawnHeight);
    ResetDirtyRect();
}

i32 Dash_ZoneGroupAt(i32 y)
{
    // The checks assume DASH_PAGE_TOP < DASH_SITE_TOP <= DASH_SITE_BOTTOM: above the page it is
    // the top strip, then the page, then the site strip, and below the site bottom it is the
    // bottom strip.
    if (y < DASH_PAGE_TOP)
        return DASH_FRAME_TOP;
    if (y < DASH_SITE_TOP)
        return DASH_FRAME_PAGE;
    if (y > DASH_SITE_BOTTOM)
        return DASH_FRAME_BOTTOM;
    return DASH_FRAME_SITE;
}

// ---------------------------------------------------------------------------
// Set-up.


static void LoadMotifs()
{
    // The colour key is set before any load, so the keyed motifs below use it.
    MotifColourKey = DASH_MOTIF_KEY;
    char name[MOTIF_NAME_SIZE];
    std::snprintf(name, sizeof name, "BOARD\\%s.TGA", DashNationPicture(PlayerNation));
    Motif_Load(DASH_MOTIF_NATION, MOTIF_SOURCE_FILE, Path_InData(name));
    for (const DashMotifGroup& group : DashMotifGroups) {
        // A group without suffixes runs the loop once on a placeholder and loads its plain name
        // into group.slot. With suffixes "AB", slots slot and slot + 1 get BOARD\<name>A.TGA and
        // BOARD\<name>B.TGA.
        const char* suffixes = group.suffixes[0] ? group.suffixes : " ";
        for (i32 i = 0; suffixes[i]; ++i) {
            if (group.suffixes[0])
                std::snprintf(name, sizeof name, "BOARD\\%s%c.TGA", group.name, suffixes[i]);
            else
                std::snprintf(name, sizeof name, "BOARD\\%s.TGA", group.name);
            u32 flags = MOTIF_SOURCE_FILE | (group.keyed ? MOTIF_KEYED : 0u);
            Motif_Load(group.slot + i, flags,
                       group.localised ? Path_InDataLocalised(name) : Path_InData(name));
        }
    }
}

static void FreeMotifs()
{
    // Every slot from DASH_MOTIF_LAST down to 0 is freed, whether or not LoadMotifs filled it.
    for (i32 slot = DASH_MOTIF_LAST; slot >= 0; --slot)
        Motif_Free(slot);
}

static i32 AddLookButton(i32 x, i32 y, i32 sizeSlot, i32 base)
{
    // The size comes from the sizeSlot motif and the picture from base, so buttons with different
    // pictures can share one size.
    i32 button = Dash_AddPictureButton(x, y, Motif_GetWidth(sizeSlot), Motif_GetHeight(sizeSlot),
                                       base);
    Dash_SetButtonLook(button, base);
    return button;
}

static void DrawTopButtons()
{
    // Button numbers start at topFirstButton + 1, because the first number is ButtonCount taken
    // before any button is added.
    for (i32 i = 1; i <= DASH_TOP_BUTTONS; ++i)
        Widget_DrawButton(DashFrameState.topFirstButton + i);
}

static void OpenFixedFrames()
{
    Widget_OpenFrame("", 0, 0, PANEL_WIDTH - 1, DASH_PAGE_TOP - 1, 0, 0,
                     MotifFill(DASH_MOTIF_TOP_TILE), 0);
    // IdOf subtracts this number, so the buttons added next get ids 1, 2, 3 in order of creation.
    DashFrameState.topFirstButton = ButtonCount;
    AddLookButton(15, 29, 16, 7);
    AddLookButton(73, 29, 16, 11);
    AddLookButton(131, 29, 16, 15);
    DrawTopButtons();

    // The site frame's number anchors TopFrame and PageFrame, so the three frames must stay in
    // this opening order.
    DashFrameState.siteFrame =
        Widget_OpenFrame("", 0, DASH_SITE_TOP, PANEL_WIDTH - 1, DASH_SITE_BOTTOM, 0, 0,
                         MotifFill(DASH_MOTIF_SITE_TILE), 0);
    DashFrameState.siteFirstButton = ButtonCount;
    static const i32 sitePictures[DASH_SITE_BUTTONS] = {26, 30, 34, 38};
    for (i32 i = 0; i < DASH_SITE_BUTTONS; ++i)
        Widget_AddButton("", 1 + 48 * i, 324, 1 + 48 * i + Motif_GetWidth(39) - 1,
                         324 + Motif_GetHeight(39) - 1, 0, 0,
                         MotifFill(sitePictures[i]), 0);
    // The site buttons start without a look; Dash_SetSiteButtons gives them their looks later.
    for (i32 i = 1; i <= DASH_SITE_BUTTONS; ++i)
        Widget_ClearButtonFlag(DashFrameState.siteFirstButton + i);

    Widget_OpenFrame("", 0, DASH_BOTTOM_TOP, PANEL_WIDTH - 1, PANEL_HEIGHT - 1, 0, 0,
                     MotifFill(DASH_MOTIF_BOTTOM_TILE), 0);
    DashFrameState.bottomFirstButton = ButtonCount;
    // The bottom ids follow creation order: info is 1, the button at x 64 is 2, objectives is 3
    // and towns is 4.
    i32 info = AddLookButton(0, 570, 108, 109);
    AddLookButton(64, 570, 108, 112);
    i32 objectives = AddLookButton(128, 570, 108, 115);
    i32 towns = AddLookButton(49, 367, 46, 45);
    Widget_SetButtonLabel(towns, Text(VS_VILLES));
    for (i32 button : {info, objectives}) {
        UiButton* b = Widget_GetButton(button);
        if (b)
            b->labelColour = DASH_GOLD_COLOUR;
    }
    if (UiButton* b = Widget_GetButton(towns))
        b->labelColour = DASH_WHITE;
    for (i32 i = 1; i <= 4; ++i)
        Widget_DrawButton(DashFrameState.bottomFirstButton + i);
}

void Dash_Init()
{
    Dash_InitTables();
    // A town count that is out of range falls back to 1, so the allocation below is never
    // zero-sized.
    i32 towns = MapTownCount > 0 && MapTownCount <= TOWN_SLOTS ? MapTownCount : 1;
    // Earlier buffers are released first, so Dash_Init can run again without leaking.
    if (TownsListEntries)
        OurMem_Free(&TownsListEntries, ERR_MEM_FREE);
    TownsListEntries =
        static_cast<char*>(OurMem_Alloc(static_cast<u32>(DASH_TOWNS_ENTRY_SIZE * towns),
                                        ERR_MEM_ALLOC));
    if (PanelBuffer)
        Draw_FreeBuffer(&PanelBuffer, ERR_MEM_FREE);
    PanelBuffer = Draw_AllocBuffer(PANEL_WIDTH, PANEL_HEIGHT, ERR_MEM_ALLOC);
    if (DashEdgePicture.pixels)
        OurMem_Free(&DashEdgePicture.pixels, ERR_MEM_FREE);
    DashEdgePicture = {};
    Tga_Load(Path_InData("IntF.TGA"), &DashEdgePicture);
    // Only a 15-bit picture is kept. Any other is freed, so a null pixels pointer means there is
    // no edge picture.
    if (DashEdgePicture.depth != 15 && DashEdgePicture.pixels)
        OurMem_Free(&DashEdgePicture.pixels, ERR_MEM_FREE);
    if (!DashEdgePicture.pixels)
        DashEdgePicture = {};
    GaugeColours = {0x03E0, 0x7DE0, 0x7C00};
    LoadMotifs();
    // Without a panel the motifs stay loaded but no frames open; later calls bail out on the null
    // PanelBuffer.
    if (!PanelBuffer)
        return;

    UseDashContext();
    OpenFixedFrames();
    DashFrameState.litButton = -1;
    DashFrameState.currentButton = 0;
    DashFrameState.topStripLit = -1;
    Dash_RepeatClear();
    DashMode = DASH_OVERVIEW;
    // The first selected boat picks the starting page. With a boat, the site strip shows its
    // current place; without one, it shows place kind 0.
    BoatRecord* first = SelectionList.count > 0 ? SelectionList.boats[0] : nullptr;
    if (!first) {
        DashFrameState.previousMode = DASH_OVERVIEW;
        Dash_BuildMode(DASH_OVERVIEW);
        Dash_SetSiteButtons(0, 0);
    } else {
        DashFrameState.previousMode = DASH_BOAT;
        Dash_BuildMode(DASH_BOAT);
        // The place is refreshed before placeKind and placeIndex are read, so the site strip
        // matches where the boat is now.
        Boat_UpdatePlace(first);
        Dash_SetSiteButtons(first->placeKind, first->placeIndex);
    }
    DashTownsList.page = 0;
    DashTownsList.sort = 0;
    DashTownsList.highlight = -1;
    DashTownsList.nation = PlayerNation;
}

void Dash_Free()
{
    if (DashEdgePicture.pixels)
        OurMem_Free(&DashEdgePicture.pixels, ERR_MEM_FREE);
    DashEdgePicture = {};
    if (PanelBuffer) {
        UseDashContext();
        // Frames are dismissed from the top down to and including the top strip's frame, so frames
        // opened before the panel stay.
        while (FrameCount >= TopFrame() && FrameCount > 0)
            Widget_DismissTopFrame();
    }
    // The motifs are freed only after the frames that fill from them are gone.
    FreeMotifs();
    if (PanelBuffer)
        Draw_FreeBuffer(&PanelBuffer, ERR_MEM_FREE);
    if (TownsListEntries)
        OurMem_Free(&TownsListEntries, ERR_MEM_FREE);
    DashFrameState.litButton = -1;
    DashFrameState.currentButton = 0;
    Dash_RepeatClear();
}

// ---------------------------------------------------------------------------
// Pages.

void Dash_BuildMode(i32 mode)
{
    if (!PanelBuffer)
        return;
    // A mode outside the tables falls back to the overview.
    if (mode < 0 || mode >= DASH_MODES)
        mode = DASH_OVERVIEW;
    UseDashContext();
    // Records the mode being left before DashMode changes at the end.
    DashFrameState.previousMode = DashMode;
    if (mode == DASH_TOWNS_LIST)
        Widget_CreateFrame("", 0, DASH_PAGE_TOP, PANEL_WIDTH - 1, DASH_PAGE_BOTTOM, 0, 0,
                           MotifFill(DASH_MOTIF_PAGE_TILE), 0);
    else
        Widget_OpenFrame("", 0, DASH_PAGE_TOP, PANEL_WIDTH - 1, DASH_PAGE_BOTTOM, 0, 0,
                         MotifFill(DASH_MOTIF_PAGE_TILE), 0);
    // Each page build starts with a cleared boat-page record, but keeps the sail level, threshold
    // index and ball kind shown last.
    DashBoatPageStateRecord shown = DashBoatPage;
    DashBoatPage = {};
    DashBoatPage.sailLevel = shown.sailLevel;
    DashBoatPage.thresholdIndex = shown.thresholdIndex;
    DashBoatPage.ballKind = shown.ballKind;
    if (DashPageBuildTable[mode])
        DashPageBuildTable[mode]();
    // The old page's buttons are gone, so no button stays lit.
    DashFrameState.litButton = -1;
    DashMode = mode;
    Blit_PresentPanel();
}

void Dash_SetMode(i32 mode)
{
    if (!PanelBuffer)
        return;
    UseDashContext();
    // A page frame exists once FrameCount reaches PageFrame(). It is dismissed first so pages do
    // not stack; Dash_Init calls Dash_BuildMode directly because no page exists yet.
    if (FrameCount >= PageFrame())
        Widget_DismissTopFrame();
    Dash_BuildMode(mode);
}

i32 Dash_PageButtonId(i32 button)
{
    // Returns 0 when no page frame is open or the button is not in it.
    if (FrameCount < PageFrame() || PageFrame() < 1 || button <= 0)
        return 0;
    i32 id = Widget_ButtonIndexInFrame(PageFrame(), button);
    return id > 0 ? id : 0;
}

static i32 TopButton(i32 i)
{
    return DashFrameState.topFirstButton + i;
}

static i32 SiteButton(i32 i)
{
    return DashFrameState.siteFirstButton + i;
}

BoatRecord* Dash_ShownBoat()
{
    if (SelectionList.count <= 0 || SelectionList.count > SELECTION_SIZE)
        return nullptr;
    // A current index out of range is reset to 0 here, so this getter can change SelectionList.
    if (SelectionList.current < 0 || SelectionList.current >= SelectionList.count)
        SelectionList.current = 0;
    return SelectionList.boats[SelectionList.current];
}

static i32 IsPlayers(const BoatRecord* boat)
{
    return boat && boat->nation == PlayerNation;
}

void Dash_SetTopStrip(i32 lit)
{
    // Nothing is redrawn when the strip is already in the requested state.
    if (!PanelBuffer || lit == DashFrameState.topStripLit)
        return;
    UseDashContext();
    static const i32 bases[DASH_TOP_BUTTONS] = {7, 11, 15};
    for (i32 i = 0; i < DASH_TOP_BUTTONS; ++i) {
        i32 button = TopButton(i + 1);
        // When lit, the first button gets its look only for the player's own boat. Otherwise the
        // button loses its look and shows the picture two slots below its base.
        if (lit && (i > 0 || IsPlayers(Dash_ShownBoat()))) {
            Dash_SetButtonLook(button, bases[i]);
        } else {
            Dash_ClearButtonLook(button);
            Dash_SetButtonPicture(button, bases[i] - 2);
        }
    }
    DashFrameState.topStripLit = lit;
    DrawTopButtons();
    Dash_BlitZone(DASH_ZONE_TOP);
}

static i32 TownIsPlayers(i32 town)
{
    // The index must lie below both MapTownCount and TOWN_SLOTS before TownTable is read.
    return town >= 0 && town < MapTownCount && town < TOWN_SLOTS &&
           TownTable[town].owner == PlayerNation;
}

void Dash_SetSiteButtons(i32 placeKind, i32 placeIndex)
{
    if (!PanelBuffer)
        return;
    UseDashContext();
    i32 own = TownIsPlayers(placeIndex);
    // The defaults are plain pictures with no looks, as on open sea or in a foreign town.
    i32 pictures[DASH_SITE_BUTTONS] = {24, 28, 32, 36};
    i32 looks = 0;   // bit i: button i + 1 has its look
    // Bit i of looks gives button i + 1 its look. 15 lights all four buttons, and 12 lights only
    // buttons 3 and 4, so in the player's lair buttons 1 and 2 show 26 and 30 without a look.
    if (placeKind == PLACE_TOWN && own) {
        i32 normal[DASH_SITE_BUTTONS] = {26, 30, 34, 38};
        std::memcpy(pictures, normal, sizeof pictures);
        looks = 15;
    } else if (placeKind == PLACE_MERCHANT_PORT) {
        i32 normal[DASH_SITE_BUTTONS] = {26, 96, 34, 38};
        std::memcpy(pictures, normal, sizeof pictures);
        looks = 15;
    } else if (placeKind == PLACE_LAIR && own) {
        i32 normal[DASH_SITE_BUTTONS] = {26, 30, 34, 42};
        std::memcpy(pictures, normal, sizeof pictures);
        looks = 12;
    } else if (placeKind == PLACE_LAIR) {
        // A foreign lair changes only the trade button's picture and leaves every button without a
        // look.
        pictures[DASH_SITE_TRADE - 1] = 40;
    }
    // The partner list is rebuilt whenever any button has a look, so exchange reflects the boats
    // moored now.
    if (looks)
        Dash_BuildPartnerList();
    for (i32 i = 0; i < DASH_SITE_BUTTONS; ++i) {
        i32 button = SiteButton(i + 1);
        if (looks & (1 << i)) {
            Dash_SetButtonLook(button, pictures[i]);
        } else {
            Dash_ClearButtonLook(button);
            Dash_SetButtonPicture(button, pictures[i]);
        }
    }
    // The frame background is redrawn before the buttons, then the whole site zone is copied out.
    Widget_RedrawFrame(DashFrameState.siteFrame);
    for (i32 i = 1; i <= DASH_SITE_BUTTONS; ++i)
        Widget_DrawButton(SiteButton(i));
    Dash_BlitZone(DASH_ZONE_SITE);
}

static i32 IsMoored(const BoatRecord* boat)
{
    // A boat counts as moored when it is not moving and is at a town.
    return boat->motionState == 0 && boat->atTown != 0;
}

i32 Dash_SiteModeAvailable(BoatRecord* boat)
{
    // A missing or unmoored boat resets the strip to its plain state and reports no site page.
    if (!boat || !IsMoored(boat)) {
        Dash_SetSiteButtons(0, 0);
        return 0;
    }
    Dash_SetSiteButtons(boat->placeKind, boat->placeIndex);
    // Read after Dash_SetSiteButtons, which rebuilt the list for a place with looks.
    i32 partners = PartnerList.count > 0;
    i32 own = TownIsPlayers(boat->placeIndex);
    // Reports whether the current mode is a site page allowed at this place. A boat in the
    // player's town in trade mode gives 1; a boat in a merchant port in shipyard mode gives 0.
    switch (boat->placeKind) {
    case PLACE_TOWN:
        return own && (DashMode == DASH_SHIPYARD || DashMode == DASH_BUILDINGS ||
                       DashMode == DASH_TRADE || (DashMode == DASH_EXCHANGE && partners));
    case PLACE_MERCHANT_PORT:
        return DashMode == DASH_TRADE || DashMode == DASH_MARKET_INFO ||
               DashMode == DASH_USED_BOATS || (DashMode == DASH_EXCHANGE && partners);
    case PLACE_LAIR:
        return own && (DashMode == DASH_EQUIPMENT || (DashMode == DASH_EXCHANGE && partners));
    default:
        return 0;
    }
}

BoatRecord* Dash_SetShownBoat(i32 index)
{
    if (SelectionList.count <= 0 || SelectionList.count > SELECTION_SIZE) {
        SelectionList.current = 0;
        return nullptr;
    }
    // An invalid index selects the first boat.
    SelectionList.current = index >= 0 && index < SelectionList.count ? index : 0;
    return SelectionList.boats[SelectionList.current];
}

static BoatRecord* StepShownBoat(i32 step)
{
    BoatRecord* shown = Dash_ShownBoat();
    if (!shown)
        return nullptr;
    i32 count = SelectionList.count;
    // Wraps both ways: with count 3 and current 0, a step of -1 gives (0 - 1 + 3) % 3 = 2.
    SelectionList.current = (SelectionList.current + step + count) % count;
    shown = SelectionList.boats[SelectionList.current];
    // The view follows the newly shown boat.
    if (shown)
        View_Refollow(&shown->head);
    return shown;
}

BoatRecord* Dash_ShowNextBoat()
{
    return StepShownBoat(1);
}

BoatRecord* Dash_ShowPreviousBoat()
{
    return StepShownBoat(-1);
}

void Dash_ShowBoatPage()
{
    if (!PanelBuffer)
        return;
    // In the towns list only the top strip is lit; the page itself stays.
    if (DashMode == DASH_TOWNS_LIST)
        Dash_SetTopStrip(1);
    else
        Dash_SetMode(DASH_BOAT);
}

// ---------------------------------------------------------------------------
// Group actions.

void Dash_TopStripAction(i32 id)
{
    BoatRecord* shown = Dash_ShownBoat();
    if (!shown) {
        Refuse(VS_SELECTSHIP);
        return;
    }
    switch (id) {
    case DASH_TOP_SAILS:
        // Sails are only for the player's boat, the same rule Dash_SetTopStrip uses for that
        // button's look.
        if (!IsPlayers(shown)) {
            Refuse(VS_ONLYYOURSHIPS);
            return;
        }
        Effect(1);
        Dash_SetMode(DASH_SAILS);
        return;
    case DASH_TOP_BOAT:
        Effect(1);
        Dash_SetMode(DASH_BOAT);
        return;
    case DASH_TOP_HOLD:
        Effect(1);
        Dash_SetMode(DASH_HOLD);
        return;
    default:
        return;
    }
}

static void OpenExchange()
{
    // Boats moored since the site strip was set count as well.
    if (Dash_BuildPartnerList() <= 0) {
        Refuse(VS_NOOTHERSHIPINTOWN);
        return;
    }
    Effect(1);
    Dash_SetMode(DASH_EXCHANGE);
}

static void OpenPage(i32 mode)
{
    Effect(1);
    Dash_SetMode(mode);
}

void Dash_SiteStripAction(i32 id)
{
    BoatRecord* shown = Dash_ShownBoat();
    if (!shown) {
        Refuse(VS_SELECTSHIP);
        return;
    }
    i32 kind = shown->placeKind;
    // The checks run in order: a moored boat not on open sea, then the player's own, then no
    // assault on a town or lair. Any result other than -1 from AboEngage_FindTownAssault refuses.
    if (kind == PLACE_OPEN_SEA || !IsMoored(shown)) {
        Refuse(VS_ANCHORFIRST);
        return;
    }
    if (!IsPlayers(shown)) {
        Refuse(VS_ONLYYOURSHIPS);
        return;
    }
    i32 slot = Boattab_SlotOf(shown);
    if ((kind == PLACE_TOWN || kind == PLACE_LAIR) && AboEngage_FindTownAssault(slot) != -1) {
        Refuse(VS_TOWNBOARDED);
        return;
    }
    i32 own = TownIsPlayers(shown->placeIndex);
    if (kind == PLACE_TOWN) {
        if (id == DASH_SITE_SHIPYARD)
            OpenPage(DASH_SHIPYARD);
        else if (id == DASH_SITE_BUILDINGS)
            OpenPage(DASH_BUILDINGS);
        else if (id == DASH_SITE_EXCHANGE)
            OpenExchange();
        else if (id == DASH_SITE_TRADE) {
            Effect(1);
            // The trade button plays its sound even when no page opens: the page opens only in the
            // player's town and when trade is not already shown.
            if (own && DashMode != DASH_TRADE)
                Dash_SetMode(DASH_TRADE);
        }
    } else if (kind == PLACE_MERCHANT_PORT) {
        if (id == DASH_SITE_SHIPYARD)
            OpenPage(DASH_USED_BOATS);
        else if (id == DASH_SITE_BUILDINGS)
            OpenPage(DASH_MARKET_INFO);
        else if (id == DASH_SITE_EXCHANGE)
            OpenExchange();
        else if (id == DASH_SITE_TRADE && DashMode != DASH_TRADE)
            OpenPage(DASH_TRADE);
    } else if (kind == PLACE_LAIR) {
        // A lair has no shipyard or buildings; its trade button opens equipment, but only in the
        // player's lair.
        if (id == DASH_SITE_SHIPYARD || id == DASH_SITE_BUILDINGS)
            Refuse(VS_NOTINREPAIRE);
        else if (id == DASH_SITE_EXCHANGE)
            OpenExchange();
        else if (id == DASH_SITE_TRADE) {
            Effect(1);
            if (own)
                Dash_SetMode(DASH_EQUIPMENT);
        }
    }
}

void Dash_BottomAction(i32 id)
{
    switch (id) {
    case DASH_BOTTOM_INFO:
        Effect(1);
        MsgWin_OpenInfo();
        return;
    case DASH_BOTTOM_SELECT:
        Effect(1);
        Select_AllOwn();
        return;
    case DASH_BOTTOM_OBJECTIVES:
        Effect(1);
        // The objectives button toggles: it opens while MsgWinObjectiveToggle is 0 and closes the
        // window otherwise.
        if (MsgWinObjectiveToggle == 0)
            MsgWin_OpenObjectives();
        else
            MsgWin_Close();
        return;
    case DASH_BOTTOM_TOWNS:
        // While the towns list is shown, the button does nothing, not even the sound.
        if (DashMode != DASH_TOWNS_LIST) {
            Effect(1);
            Dash_SetMode(DASH_TOWNS_LIST);
        }
        return;
    default:
        return;
    }
}

void Dash_ModeAction(i32 id)
{
    // Page buttons act through the current mode's entry, after checking the bounds and that the
    // entry is not null.
    if (DashMode >= 0 && DashMode < DASH_MODES && DashModeTable[DashMode])
        DashModeTable[DashMode](id);
}

// ---------------------------------------------------------------------------
// Button input.

static i32 CursorPanelX()
{
    return InputState.cursorX - PANEL_X;
}

static i32 ButtonUnderCursor()
{
    return Widget_ButtonAt(CursorPanelX(), InputState.cursorY);
}

static i32 CursorGroup()
{
    return Dash_ZoneGroupAt(InputState.cursorY);
}

static i32 IdOf(i32 group, i32 button)
{
    switch (group) {
    // Fixed-strip ids are 1-based offsets from the recorded first button. Page ids come from the
    // page frame, and are 0 when no page is open.
    case DASH_FRAME_TOP: return button - DashFrameState.topFirstButton;
    case DASH_FRAME_SITE: return button - DashFrameState.siteFirstButton;
    case DASH_FRAME_BOTTOM: return button - DashFrameState.bottomFirstButton;
    case DASH_FRAME_PAGE:
        return FrameCount >= PageFrame() ? Widget_ButtonIndexInFrame(PageFrame(), button) : 0;
    default: return 0;
    }
}

static i32 IsTownsRow(i32 button)
{
    return button >= DASH_TOWNS_ROW_FIRST && button <= DASH_TOWNS_ROW_LAST;
}

void Dash_OnMouseMove()
{
    if (!PanelBuffer)
        return;
    // A cursor left of the panel counts as over no button.
    i32 button = InputState.cursorX >= PANEL_X ? ButtonUnderCursor() : 0;
    DashFrameState.currentButton = button;
    i32 lit = DashFrameState.litButton;
    if (button == lit)
        return;
    // Leaving a button restores its normal look. A towns-list row loses its highlight only when
    // the cursor leaves the rows, so moving between rows does not clear it first.
    if (lit > 0) {
        if (Dash_ButtonLookBase(lit) >= 0)
            Dash_SetButtonState(lit, DASH_LOOK_NORMAL, 0);
        else if (DashMode == DASH_TOWNS_LIST && IsTownsRow(lit) && !IsTownsRow(button))
            Dash_HighlightTownRow(-1);
    }
    if (button > 0) {
        if (Dash_ButtonLookBase(button) >= 0)
            Dash_SetButtonState(button, DASH_LOOK_LIT, 0);
        else if (DashMode == DASH_TOWNS_LIST && IsTownsRow(button))
            Dash_HighlightTownRow(button - DASH_TOWNS_ROW_FIRST);
    }
    // litButton is -1, not 0, when no button is lit.
    DashFrameState.litButton = button > 0 ? button : -1;
}

void Dash_OnPress()
{
    if (!PanelBuffer)
        return;
    i32 button = ButtonUnderCursor();
    DashFrameState.currentButton = button;
    if (button <= 0) {
        Dash_RepeatClear();
        return;
    }
    // The pressed picture goes to the screen at once, the repeat count starts and any tooltip is
    // hidden.
    Dash_SetButtonState(button, DASH_LOOK_PRESSED, 1);
    Dash_RepeatStart();
    MsgWin_HideTooltip();
}

void Dash_OnHeld()
{
    if (!PanelBuffer)
        return;
    MsgWin_HideTooltip();
    i32 button = ButtonUnderCursor();
    DashFrameState.currentButton = button;
    if (button <= 0) {
        Dash_RepeatClear();
        return;
    }
    // The timing works per frame held. Level 0 waits 7 frames, then moves to level 1 with period
    // 5. The period then shrinks by one each frame down to 2. Level 1 rises to 2 after 12 frames,
    // levels 2 to 5 each rise after 20 frames, and from level 6 on the frame count just restarts.
    DashRepeatStateRecord& r = DashRepeat;
    ++r.frames;
    if (r.period > 2)
        --r.period;
    if (r.level == 0) {
        if (r.frames >= 7) {
            r.level = 1;
            r.frames = 0;
            r.period = 5;
        }
        return;
    }
    ++r.step;
    if (r.level == 1 && r.frames >= 12) {
        r.level = 2;
        r.frames = 0;
    } else if (r.level >= 2 && r.level <= 5 && r.frames >= 20) {
        ++r.level;
        r.frames = 0;
    } else if (r.level >= 6 && r.frames >= 20) {
        r.frames = 0;
    }
    i32 group = CursorGroup();
    // From level 1 on, a held button acts here, but Dash_OnButton lets only due page buttons
    // through.
    Dash_OnButton(group, IdOf(group, button));
}

void Dash_OnRelease()
{
    if (!PanelBuffer)
        return;
    i32 button = ButtonUnderCursor();
    DashFrameState.currentButton = button;
    if (button > 0) {
        Dash_SetButtonState(button, DASH_LOOK_LIT, 1);
        // A release acts only when the repeat never started. A click acts once, and a held button
        // does not fire again when let go.
        if (DashRepeat.level == 0) {
            i32 group = CursorGroup();
            Dash_OnButton(group, IdOf(group, button));
        }
    }
    Dash_RepeatClear();
}

i32 Dash_OnRightClick()
{
    if (!PanelBuffer)
        return 0;
    // Uses the button recorded by the last input handler rather than a fresh hit test.
    i32 button = DashFrameState.currentButton;
    if (button <= 0)
        return 0;
    i32 group = CursorGroup();
    i32 id = IdOf(group, button);
    // Only page ids 9 to 12 of the towns list take right clicks; 1 tells the caller the click was
    // used.
    if (DashMode == DASH_TOWNS_LIST && group == DASH_FRAME_PAGE && id >= 9 && id <= 12) {
        Dash_TownsListRightClick(id);
        return 1;
    }
    return 0;
}

void Dash_OnButton(i32 group, i32 id)
{
    // An id below 1 is not a button of the group, so any repeat stops.
    if (id < 1) {
        Dash_RepeatClear();
        return;
    }
    if (DashRepeat.level == 0) {
        if (group >= 1 && group < DASH_GROUPS && DashZoneTable[group])
            DashZoneTable[group](id);
        return;
    }
    if (!Dash_RepeatDue())
        return;
    // Only page buttons repeat; a repeat reaching another group is stopped.
    if (group == DASH_FRAME_PAGE)
        Dash_ModeAction(id);
    else
        Dash_RepeatClear();
}

void Dash_UpdateTooltip()
{
    if (!PanelBuffer)
        return;
    i32 button = ButtonUnderCursor();
    // A tooltip needs the cursor to stay on one button. A new button is only recorded and the
    // tooltip hidden; after that each call counts the delay down, and at 0 the tooltip shows and
    // the delay restarts.
    if (button <= 0 || button != DashFrameState.tooltipButton) {
        if (button > 0)
            DashFrameState.tooltipButton = button;
        MsgWin_HideTooltip();
        return;
    }
    if (DashFrameState.tooltipDelay > 0) {
        --DashFrameState.tooltipDelay;
        return;
    }
    MsgWin_ShowTooltip(button);
    DashFrameState.tooltipDelay = TOOLTIP_WAIT;
}

i32 Dash_IsButtonHeld()
{
    return DashRepeat.held;
}

void Dash_ResetTooltipDelay()
{
    DashFrameState.tooltipDelay = TOOLTIP_WAIT;
}

// ---------------------------------------------------------------------------
// Auto-repeat.

i32 Dash_RepeatStep(i32 request)
{
    static const i32 powers[5] = {100000, 10000, 1000, 100, 10};
    i32 level = Dash_RepeatLevel();
    // The level picks the largest step allowed: level 2 starts at 10, level 3 at 100, and level 6
    // or more at 100000.
    i32 first = level >= 6 ? 0 : level == 5 ? 1 : level == 4 ? 2 : level == 3 ? 3 : 4;
    if (level >= 2) {
        for (i32 i = first; i < 5; ++i) {
            // Each power is reduced by a small Util_Random amount, and the first candidate not
            // above request wins. At level 3 with request 50, 100 less a little is too big, so
            // about 10 is returned.
            i32 candidate = powers[i] - (i == 4 ? Util_Random(2) : Util_Random(3));
            if (candidate <= request)
                return candidate;
        }
    }
    // Below level 2, or when no candidate fits, the step is 1, or request itself when request is
    // below 1.
    return request < 1 ? request : 1;
}

void Dash_RepeatClear()
{
    DashRepeat = {};
}

void Dash_RepeatStart()
{
    DashRepeat.held = 1;
    DashRepeat.level = 0;
    DashRepeat.frames = 0;
    DashRepeat.step = 0;
}

void Dash_RepeatSetLevel(i32 level)
{
    DashRepeat.level = level;
}

i32 Dash_RepeatLevel()
{
    // While no button is held the level reads 0, whatever is stored.
    return DashRepeat.held ? DashRepeat.level : 0;
}

i32 Dash_RepeatDue()
{
    // A period of 0 is never due. Since step grows by one each repeating frame, a period of 2 acts
    // every second frame.
    return DashRepeat.period > 0 && DashRepeat.step % DashRepeat.period == 0;
}

// ---------------------------------------------------------------------------
// Refresh hooks.

void Dash_RefreshBoatGauges(const BoatRecord* boat, u32 gauges)
{
    if (!PanelBuffer || !boat)
        return;
    // Bit g of gauges refreshes the stock gauge for goods kind g, from GOODS_MEN to GOODS_GOLD.
    for (i32 goods = GOODS_MEN; goods <= GOODS_GOLD; ++goods)
        if (gauges & (1u << goods))
            Dash_RefreshStockGauge(boat, goods);
}

// ---------------------------------------------------------------------------
// The partner list.

// The player's idle boats moored beside the shown boat.
static void CollectPartners()
{
    PartnerList.count = 0;
    BoatRecord* shown = Dash_ShownBoat();
    if (!shown || shown->placeKind == PLACE_OPEN_SEA || !IsMoored(shown))
        return;
    i32 nation = PlayerNation;
    i32 slot = nation >= 1 && nation <= BOAT_NATIONS ? BoatListHead[nation] : -1;
    // Walks the player's boats through nationNext, capped at BOAT_SLOTS steps so a looping list
    // still ends.
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        const BoatRecord& boat = BoatTable[slot];
        i32 next = boat.nationNext;
        // A partner must be a used slot, not the shown boat, idle and at the same town, and not in
        // an armada; the list stops at DASH_PARTNERS.
        if (boat.type != BOAT_FREE_TYPE && &boat != shown && boat.motionState == 0 &&
            boat.placeKind != PLACE_OPEN_SEA && boat.placeIndex == shown->placeIndex &&
            boat.atTown && boat.armada == -1 && PartnerList.count < DASH_PARTNERS)
            PartnerList.slots[PartnerList.count++] = slot;
        slot = next;
    }
}

// The chosen partner is a boat, not a place in the list: after a rebuild the
// choice follows that boat, or falls to the first partner when it has gone.
static void KeepChosenPartner(i32 slot)
{
    for (i32 i = 0; i < PartnerList.count && i < DASH_PARTNERS; ++i)
        if (PartnerList.slots[i] == slot) {
            PartnerList.chosen = i;
            return;
        }
    BoatRecord* shown = Dash_ShownBoat();
    PartnerList.chosen = Dash_FirstPartner(shown ? Boattab_SlotOf(shown) : -1);
}

i32 Dash_BuildPartnerList()
{
    // The chosen boat's slot is taken before the rebuild, because its index in the list may
    // change.
    i32 chosen = Dash_PartnerAt(PartnerList.chosen);
    CollectPartners();
    KeepChosenPartner(chosen);
    return PartnerList.count;
}

i32 Dash_GetPartnerCount()
{
    return PartnerList.count;
}

i32 Dash_PartnerAt(i32 i)
{
    return i >= 0 && i < PartnerList.count && i < DASH_PARTNERS ? PartnerList.slots[i] : -1;
}

i32 Dash_FirstPartner(i32 boat)
{
    // Returns a list index, not a boat slot, or -1 when every partner is that boat.
    for (i32 i = 0; i < PartnerList.count && i < DASH_PARTNERS; ++i)
        if (PartnerList.slots[i] != boat)
            return i;
    return -1;
}

static i32 StepPartner(i32 boat, i32 i, i32 step)
{
    i32 count = PartnerList.count < DASH_PARTNERS ? PartnerList.count : DASH_PARTNERS;
    if (count <= 0)
        return -1;
    i32 from = Dash_PartnerAt(i);
    // An invalid starting index counts as 0. Positions are tried in the step's direction, skipping
    // the given boat and the starting entry. The double modulo keeps negative steps in range: from
    // 0 with step -1 and count 3, j is 2.
    i32 at = i >= 0 && i < count ? i : 0;
    for (i32 n = 1; n < count + 1; ++n) {
        i32 j = ((at + step * n) % count + count) % count;
        if (PartnerList.slots[j] != boat && PartnerList.slots[j] != from)
            return j;
    }
    // Gives -1 when every entry is excluded.
    return -1;
}

i32 Dash_NextPartner(i32 boat, i32 i)
{
    return StepPartner(boat, i, 1);
}

i32 Dash_PrevPartner(i32 boat, i32 i)
{
    return StepPartner(boat, i, -1);
}

// ---------------------------------------------------------------------------
// Overview and gold.

void Dash_FormatGold(i32 amount, char* out, i32 size)
{
    if (!out || size <= 0)
        return;
    char digits[32];
    // Below 10 the amount has one digit. From 10 to 999 it is zero-padded to two or three digits
    // with a trailing space. From 1000 up, dots group the thousands.
    if (amount < 10)
        std::snprintf(digits, sizeof digits, "%01i", amount);
    else if (amount < 100)
        std::snprintf(digits, sizeof digits, "%02i ", amount);
    else if (amount < 1000)
        std::snprintf(digits, sizeof digits, "%03i ", amount);
    else {
        char plain[16];
        std::snprintf(plain, sizeof plain, "%i", amount);
        i32 length = static_cast<i32>(std::strlen(plain)), at = 0;
        for (i32 i = 0; i < length; ++i) {
            // A dot goes before every digit that has a multiple of three digits after it, so
            // "1234567" becomes "1.234.567".
            if (i > 0 && (length - i) % 3 == 0)
                digits[at++] = '.';
            digits[at++] = plain[i];
        }
        digits[at] = 0;
    }
    std::snprintf(out, static_cast<size_t>(size), "%s %s", digits, Text(VS_PO));
}

static void DrawShadowed(const char* text, i32 x, i32 y, i32 dx, i32 dy, u16 colour)
{
    // The shadow is drawn first, offset and in colour 0, and the text in its colour on top.
    Text_DrawTo(FontMain, text, PanelBuffer, x + dx, y + dy, PANEL_WIDTH, 0, 0);
    Text_DrawTo(FontMain, text, PanelBuffer, x, y, PANEL_WIDTH, 0, colour);
}

static i32 FontHeight()
{
    return FontMain ? FontMain->height : 0;
}

void Dash_DrawGold(i32 amount)
{
    if (!PanelBuffer)
        return;
    UseDashContext();
    // Redrawing the top frame and its buttons erases the previous amount before the new one is
    // drawn.
    Widget_RedrawFrame(TopFrame());
    DrawTopButtons();
    char text[64];
    Dash_FormatGold(amount, text, sizeof text);
    i32 width = FontMain ? Text_Width(FontMain, text) : 0;
    // Centred in a 96 by 16 box at x 64, y 4; a text 40 pixels wide starts at x = 64 + half of 56.
    i32 x = 64 + Draw_HalfDown(96 - width);
    i32 y = 4 + Draw_HalfDown(16 - FontHeight());
    DrawShadowed(text, x, y, 1, 1, DASH_GOLD_COLOUR);
}

i32 Dash_SumFleetGold()
{
    i64 sum = 0;
    i32 nation = PlayerNation;
    i32 slot = nation >= 1 && nation <= BOAT_NATIONS ? BoatListHead[nation] : -1;
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        // Only boats outside an armada count, and the total is clamped to the largest i32.
        if (BoatTable[slot].type != BOAT_FREE_TYPE && BoatTable[slot].armada == -1)
            sum += BoatTable[slot].stock[GOODS_GOLD];
        slot = BoatTable[slot].nationNext;
    }
    return sum > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<i32>(sum);
}

i32 Dash_ReputationTitle(i32 reputation)
{
    // Tenths of reputation are clamped to 0 .. 9: 47 gives VS_REPUT0 + 4, 120 gives + 9 and any
    // negative gives + 0.
    i32 tenth = reputation / 10;
    return VS_REPUT0 + (tenth < 0 ? 0 : tenth > 9 ? 9 : tenth);
}

void Dash_BuildOverviewPage()
{
    Dash_SetTopStrip(0);
    i32 h = Motif_GetHeight(DASH_MOTIF_NATION);
    // The nation picture spans the panel at the page top and the gauge picture sits at 43, 256;
    // both are then drawn as the page's first two buttons.
    Dash_AddPictureButton(0, DASH_PAGE_TOP, PANEL_WIDTH, h, DASH_MOTIF_NATION);
    Dash_AddPictureButton(43, 256, Motif_GetWidth(DASH_MOTIF_GAUGE),
                          Motif_GetHeight(DASH_MOTIF_GAUGE), DASH_MOTIF_GAUGE);
    for (i32 i = 1; i <= 2; ++i)
        Widget_DrawButton(Widget_FrameButton(PageFrame(), i));
    Dash_DrawOverview();
}

static const NationRecord* PlayerRecord()
{
    return PlayerNation < NATION_COUNT ? &NationTable[PlayerNation] : nullptr;
}

void Dash_DrawReputationGauge()
{
    const NationRecord* nation = PlayerRecord();
    if (PanelBuffer && nation)
        Gauge_DrawHorizontal(nation->reputation, PanelBuffer, PANEL_WIDTH, 49, 264, 100, 4, 0,
                             100);
}

void Dash_DrawOverview()
{
    if (!PanelBuffer)
        return;
    Dash_DrawGold(Dash_SumFleetGold());
    Dash_DrawNationInfo();
    Dash_DrawReputationGauge();
}

static void DrawCentredOverview(const char* text, i32 y)
{
    i32 width = FontMain ? Text_Width(FontMain, text) : 0;
    DrawShadowed(text, Draw_HalfDown(PANEL_WIDTH - width), y, 1, 2, DASH_OVERVIEW_COLOUR);
}

void Dash_DrawNationInfo()
{
    const NationRecord* nation = PlayerRecord();
    if (!PanelBuffer || !nation)
        return;
    char captain[NATION_NAME_SIZE + 1];
    // The captain name may fill all NATION_NAME_SIZE bytes, so it is copied and ended with 0 here.
    std::memcpy(captain, nation->captainName, NATION_NAME_SIZE);
    captain[NATION_NAME_SIZE] = 0;
    DrawCentredOverview(captain, 237);
    DrawCentredOverview(Text(Dash_ReputationTitle(nation->reputation)), 281);
    char boats[LANG_TEXT_SIZE + 16];
    // Counts of 0 and 1 both take the singular text.
    std::snprintf(boats, sizeof boats, "%i %s", nation->boatCount,
                  Text(nation->boatCount <= 1 ? VS_NAVIRE : VS_NAVIRES));
    DrawCentredOverview(boats, 301);
}

// ---------------------------------------------------------------------------
// The town pages' entries.

namespace {

// Where the words after DashMode lie in a saved game's 684 bytes.
enum : u32 {
    PAGES_FRAME = 0,          // the previous mode and five frame words
    PAGES_TRADE_ROW_1 = 24,   // 13 words, then a word left unfilled
    PAGES_TRADE_ROW_2 = 80,   // 13 words, then a word left unfilled
    PAGES_RECORDS = 136,      // the pages' records, 72 words
    PAGES_PARTNER_COUNT = 424,
    PAGES_PARTNER_SLOTS = 428,
    PAGES_BYTES = DASH_SAVED_PAGES_BYTES,
    TRADE_WORDS = 26,
};

// The frame words a save keeps: the four first button numbers name the
// running program's widgets, which the sea game's enter opens again.
constexpr u32 FRAME_SAVED_BYTES = 6 * 4;
// The saved copy of the frame record stops just before topFirstButton, so the widget numbers of
// the running program are never restored.
static_assert(offsetof(DashFrameStateRecord, topFirstButton) == FRAME_SAVED_BYTES);

struct PagePiece {
    void* at;
    u32 bytes;
};
// The page records in the header's order, one run of words.
const PagePiece PageRecords[] = {
    {&DashRepeat, sizeof DashRepeat},   {&DashBoatPage, sizeof DashBoatPage},
    {&DashYard, sizeof DashYard},       {&DashGoods, sizeof DashGoods},
    {&DashHold, sizeof DashHold},       {&DashTownsList, sizeof DashTownsList},
    {&DashMarket, sizeof DashMarket},   {&PartnerList.chosen, sizeof PartnerList.chosen},
};
// The static_asserts below tie this sum and the offsets together, so changing any record's size
// fails to compile rather than shifting the block.
constexpr u32 PageRecordBytes = sizeof(DashRepeatStateRecord) + sizeof(DashBoatPageStateRecord) +
                                sizeof(DashYardStateRecord) + sizeof(i32) +
                                sizeof(DashHoldStateRecord) + sizeof(DashTownsListStateRecord) +
                                sizeof(DashMarketStateRecord) + sizeof(i32);
static_assert(PAGES_RECORDS + PageRecordBytes == PAGES_PARTNER_COUNT, "the page records fill 72 words");
static_assert(PAGES_PARTNER_SLOTS + sizeof PartnerList.slots == PAGES_BYTES);
static_assert(static_cast<int>(PAGES_FRAME) + static_cast<int>(FRAME_SAVED_BYTES) == static_cast<int>(PAGES_TRADE_ROW_1));
static_assert(PAGES_TRADE_ROW_1 + 13 * 4 + 4 == PAGES_TRADE_ROW_2);
static_assert(PAGES_TRADE_ROW_2 + 13 * 4 + 4 == PAGES_RECORDS);

// The trade record as 26 words: both sides, then the six others (the last 0).
void TradeWords(i32 words[TRADE_WORDS])
{
    const DashTradeStateRecord& t = DashTrade;
    std::memcpy(words, t.boatSide, sizeof t.boatSide);
    std::memcpy(words + 10, t.townSide, sizeof t.townSide);
    // Word 25 is always written as 0, and SetTradeWords reads only words 0 to 24.
    const i32 rest[6] = {t.subMode, t.unitPrice, t.total, t.remaining, t.pending, 0};
    std::memcpy(words + 20, rest, sizeof rest);
}

void SetTradeWords(const i32 words[TRADE_WORDS])
{
    DashTradeStateRecord& t = DashTrade;
    std::memcpy(t.boatSide, words, sizeof t.boatSide);
    std::memcpy(t.townSide, words + 10, sizeof t.townSide);
    t.subMode = words[20];
    t.unitPrice = words[21];
    t.total = words[22];
    t.remaining = words[23];
    t.pending = words[24];
}

} // namespace

void Dash_PackPages(u8* out)
{
    // Zeroing first leaves the padding word after each trade row at 0.
    std::memset(out, 0, PAGES_BYTES);
    std::memcpy(out + PAGES_FRAME, &DashFrameState, FRAME_SAVED_BYTES);
    i32 trade[TRADE_WORDS];
    TradeWords(trade);
    // The 26 trade words are split into two rows of 13, each with a padding word after it.
    std::memcpy(out + PAGES_TRADE_ROW_1, trade, 13 * 4);
    std::memcpy(out + PAGES_TRADE_ROW_2, trade + 13, 13 * 4);
    u8* at = out + PAGES_RECORDS;
    // The records are copied one after another in PageRecords order, so that order is the layout.
    for (const PagePiece& piece : PageRecords) {
        std::memcpy(at, piece.at, piece.bytes);
        at += piece.bytes;
    }
    std::memcpy(out + PAGES_PARTNER_COUNT, &PartnerList.count, 4);
    std::memcpy(out + PAGES_PARTNER_SLOTS, PartnerList.slots, sizeof PartnerList.slots);
}

void Dash_UnpackPages(const u8* in)
{
    // Only the first six frame words are restored; the button numbers keep their current values.
    std::memcpy(&DashFrameState, in + PAGES_FRAME, FRAME_SAVED_BYTES);
    i32 trade[TRADE_WORDS];
    std::memcpy(trade, in + PAGES_TRADE_ROW_1, 13 * 4);
    std::memcpy(trade + 13, in + PAGES_TRADE_ROW_2, 13 * 4);
    SetTradeWords(trade);
    const u8* at = in + PAGES_RECORDS;
    for (const PagePiece& piece : PageRecords) {
        std::memcpy(piece.at, at, piece.bytes);
        at += piece.bytes;
    }
    std::memcpy(&PartnerList.count, in + PAGES_PARTNER_COUNT, 4);
    std::memcpy(PartnerList.slots, in + PAGES_PARTNER_SLOTS, sizeof PartnerList.slots);
    // A count the list cannot hold would walk past its slots.
    if (PartnerList.count < 0 || PartnerList.count > DASH_PARTNERS)
        PartnerList.count = 0;
}
