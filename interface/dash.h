// The dashboard: the right-hand 192 x 600 panel with its buttons and
// pages. The panel is cut into four groups, which are also the widget frame
// numbers: the top strip (the shown boat's three page buttons and the
// gold), the page area (one page at a time, DashMode), the site strip (four
// buttons that depend on where the shown boat lies) and the bottom zone
// (message buttons, select-all, the towns list button, the minimap).
#pragma once

#include "engine/tga.h"
#include "platform/systypes.h"

struct BoatRecord;

// ---------------------------------------------------------------------------
// Pages, frames, zones.

// The values of DashMode, the page shown.
enum DashModeValue : i32 {
    DASH_OVERVIEW = 0,      // no boat selected: nation picture, fleet gold, reputation
    DASH_BOAT = 1,          // the shown boat's state
    DASH_SHIPYARD = 2,      // repair or build a boat (dock town)
    DASH_BUILDINGS = 3,     // the town's buildings (dock town)
    DASH_TRADE = 4,         // buy and sell goods
    DASH_HOLD = 5,          // stocks, people and items aboard
    DASH_TOWNS_LIST = 6,    // a nation's towns
    DASH_MARKET_INFO = 7,   // market information and spies (merchant port)
    DASH_EXCHANGE = 8,      // with another own boat at the same place
    DASH_NO_PAGE = 9,       // nothing is built
    DASH_SAILS = 10,        // cannonballs, sails and supply threshold
    DASH_USED_BOATS = 11,   // the used-boat market (merchant port)
    DASH_EQUIPMENT = 12,    // equipment in an own lair
    DASH_MODES = 13,
};

// Frame numbers, in opening order; they are also the button groups.
enum : i32 {
    DASH_FRAME_TOP = 1,
    DASH_FRAME_SITE = 2,
    DASH_FRAME_BOTTOM = 3,
    DASH_FRAME_PAGE = 4,
    DASH_GROUPS = 5,   // slot 0 of the zone table stays empty
};

// Buttons of the top strip (ids within it): the pages of the shown boat.
enum : i32 {
    DASH_TOP_SAILS = 1,   // the player's boats only
    DASH_TOP_BOAT = 2,
    DASH_TOP_HOLD = 3,
    DASH_TOP_BUTTONS = 3,
};

// Buttons of the site strip (ids within it, left to right), named after
// what they open in a dock town: in a merchant port the first two open the
// used-boat market and the spies, in a lair the last opens its equipment.
enum : i32 {
    DASH_SITE_SHIPYARD = 1,
    DASH_SITE_BUILDINGS = 2,
    DASH_SITE_EXCHANGE = 3,
    DASH_SITE_TRADE = 4,
    DASH_SITE_BUTTONS = 4,
};

// Buttons of the bottom frame (ids within it, Widget_FrameButton).
enum : i32 {
    DASH_BOTTOM_INFO = 1,         // info messages; the message window writes its count
    DASH_BOTTOM_SELECT = 2,       // select all
    DASH_BOTTOM_OBJECTIVES = 3,   // objective messages
    DASH_BOTTOM_TOWNS = 4,        // the towns list
};

// Copy zones of Dash_BlitZone: panel rows at full width.
enum : i32 {
    DASH_ZONE_TOP = 1,         // rows 0 - 60
    DASH_ZONE_PAGE = 2,        // rows 62 - 318
    DASH_ZONE_SITE = 3,        // rows 320 - 364
    DASH_ZONE_BOTTOM = 4,      // rows 366 - 598
    DASH_ZONE_PAGE_SITE = 5,   // rows 62 - 364
};

// The panel's layout.
enum : i32 {
    DASH_PAGE_TOP = 62,
    DASH_PAGE_BOTTOM = 319,
    DASH_SITE_TOP = 320,
    DASH_SITE_BOTTOM = 365,
    DASH_BOTTOM_TOP = 366,
    DASH_TOWNS_ROW_FIRST = 20,   // button numbers of the towns list's four rows
    DASH_TOWNS_ROW_LAST = 23,
};

// Colours the pages draw text and gauges in (5-5-5).
enum : u16 {
    DASH_NAME_COLOUR = 0x668B,
    DASH_TYPE_COLOUR = 0x49C8,
    DASH_GOLD_COLOUR = 0x7F60,
    DASH_OVERVIEW_COLOUR = 0x7F6E,
    DASH_WHITE = 0x7FFF,
    DASH_BLACK = 0x0000,
    DASH_CAPTION_COLOUR = 0x3526,      // the characteristics' captions and values
    DASH_TITLE_COLOUR = 0x1400,        // a building's name over its characteristics
    DASH_PRICE_TAG_COLOUR = 0x3503,    // the trade page's unit price
    DASH_LIST_NAME_COLOUR = 0x7FFA,    // the towns list's names, by name
    DASH_LIST_SORTED_COLOUR = 0x6F33,  // and by a price
    DASH_LIST_LIT_COLOUR = 0x7FD3,     // a price sort's highlighted name and its column
    DASH_MOTIF_KEY = 0x7C1F,
};

// Motif slots the pages name.
enum : i32 {
    DASH_MOTIF_NATION = 0,
    DASH_MOTIF_TOP_TILE = 1,
    DASH_MOTIF_PAGE_TILE = 2,
    DASH_MOTIF_SITE_TILE = 3,
    DASH_MOTIF_BOTTOM_TILE = 4,
    DASH_MOTIF_GAUGE = 17,
    DASH_MOTIF_NAME_PLATE = 18,
    DASH_MOTIF_SECOND_NAME_PLATE = 19,
    DASH_MOTIF_SAILS_STATE = 20,
    DASH_MOTIF_HULL_STATE = 21,
    DASH_MOTIF_CREW_STATE = 22,
    DASH_MOTIF_TYPE_PLATE = 23,
    DASH_MOTIF_PREVIOUS_BOAT = 52,   // looks
    DASH_MOTIF_NEXT_BOAT = 55,
    DASH_MOTIF_GOODS = 80,           // + GoodsCode
    DASH_MOTIF_ALL_GOODS = 91,
    DASH_MOTIF_SMALL_FLAG = 98,      // + nation 1..6; 105 pirates, 106 none
    DASH_MOTIF_BALL = 118,           // + 3 x kind
    DASH_MOTIF_THRESHOLD = 130,      // + 3 x index
    DASH_MOTIF_SAIL_BUTTON = 142,    // + 3 x level
    DASH_MOTIF_SAIL_PICTURE = 167,   // + level
    DASH_MOTIF_LAST = 220,
};

// The dashboard's action of a button group or a page: id counts from 1 in
// creation order within its frame.
typedef void (*DashActionFn)(i32 id);
// A page's build: its buttons, made after Dash_BuildMode opened the page
// frame (created undrawn for the towns list, which draws its own pictures).
typedef void (*DashPageBuildFn)();

// By button group: 0 none, 1 top strip, 2 site strip, 3 bottom zone, 4 page.
extern DashActionFn DashZoneTable[DASH_GROUPS];
// By DashMode: 0 nothing, 1 - 8 and 10 - 12 the pages' actions, 9 none.
extern DashActionFn DashModeTable[DASH_MODES];
// By DashMode; 9 none.
extern DashPageBuildFn DashPageBuildTable[DASH_MODES];
void Dash_InitTables();

// ---------------------------------------------------------------------------
// State. Plain i32 records, so the game snapshot can copy them whole.

// The page shown (DashModeValue).
extern i32 DashMode;

struct DashFrameStateRecord {
    i32 previousMode;      // DashMode when the last page build began
    i32 currentButton;     // under the cursor at the last press, hold, release or move; <= 0 none
    i32 litButton;         // remembered by the last move; -1 none, reset by every build
    i32 topStripLit;       // remembered top-strip state; -1 forces the next draw
    i32 tooltipDelay;      // frames
    i32 tooltipButton;     // the remembered tool-tip button
    i32 topFirstButton;    // first button numbers of the fixed frames
    i32 siteFirstButton;
    i32 bottomFirstButton;
    i32 siteFrame;
};
static_assert(sizeof(DashFrameStateRecord) == 40);
extern DashFrameStateRecord DashFrameState;

// Auto-repeat of a held page button.
struct DashRepeatStateRecord {
    i32 held;
    i32 level;    // 0 to 6
    i32 frames;   // frames at this level
    i32 step;     // step counter
    i32 period;
};
static_assert(sizeof(DashRepeatStateRecord) == 20);
extern DashRepeatStateRecord DashRepeat;

// Pages 1 and 10: the shown values and the button numbers of each role
// (0 when the build made no such button).
struct DashBoatPageStateRecord {
    i32 sailLevel;       // 0 to 2
    i32 thresholdIndex;  // 0 to 3
    i32 ballKind;        // 0 to 3
    i32 namePlate;
    i32 typePlate;
    i32 sailsState;
    i32 hullState;
    i32 crewState;
    i32 sailPicture;
    i32 firstBall;
    i32 firstSail;
    i32 firstThreshold;
    i32 previousBoat;
    i32 nextBoat;
};
static_assert(sizeof(DashBoatPageStateRecord) == 56);
extern DashBoatPageStateRecord DashBoatPage;

// Pages 2, 3 and 11.
struct DashYardStateRecord {
    i32 subMode;            // shipyard 0 repair / 1 build; used boats 0 buy / 1 sell
    i32 repairPart;         // 0 hull, 1 sails
    i32 chosenType;         // -1 none
    i32 marketSlot;         // 0 to 3
    i32 selectedBuilding;   // 0 drydock, 1 lighthouse, 2 fortress, 3 governor's house
    i32 price;
    i32 buildingPrice;
};
static_assert(sizeof(DashYardStateRecord) == 28);
extern DashYardStateRecord DashYard;

// The goods choice shared by the trade, hold and towns-list pages: a
// GoodsCode, 12 the people and items aboard, 14 all trade goods.
enum : i32 { DASH_GOODS_ABOARD = 12, DASH_GOODS_ALL_TRADE = 14 };
extern i32 DashGoods;

// Page 4; the sides are indexed by GoodsCode 1 to 9.
struct DashTradeStateRecord {
    i32 subMode;   // 0 buy, 1 sell
    i32 unitPrice;
    i32 boatSide[10];
    i32 townSide[10];
    i32 total;
    i32 remaining;   // selling: goods 4 to 9 not yet marked for the "all" sale
    i32 pending;     // selling: marked for the "all" sale
};
static_assert(sizeof(DashTradeStateRecord) == 100);
extern DashTradeStateRecord DashTrade;

// Pages 5, 8 and 12: who is aboard.
enum : i32 { DASH_ABOARD_ENTRIES = 18 };
struct DashAboardEntry {
    i32 kind;    // 1 a person, 0 an item; -1 ends the list
    i32 value;   // 0 the captain, else index + 1
};
struct DashHoldStateRecord {
    i32 selectedEntry;
    DashAboardEntry aboard[DASH_ABOARD_ENTRIES];
};
static_assert(sizeof(DashHoldStateRecord) == 148);
extern DashHoldStateRecord DashHold;

// Page 6.
enum : i32 { DASH_TOWNS_ENTRY_SIZE = 35, DASH_TOWNS_ROWS = 4 };
struct DashTownsListStateRecord {
    i32 nation;      // NationId listed
    i32 sort;        // 0 name, 1 town's buying price, 2 town's selling price
    i32 page;
    i32 entryCount;
    i32 highlight;   // row, -1 none
};
static_assert(sizeof(DashTownsListStateRecord) == 20);
extern DashTownsListStateRecord DashTownsList;
// One 35-byte text per map town ("key|town"), allocated by Dash_Init.
extern char* TownsListEntries;

// Page 7.
struct DashMarketStateRecord {
    i32 targetNation;
    i32 spyPrice;
};
static_assert(sizeof(DashMarketStateRecord) == 8);
extern DashMarketStateRecord DashMarket;

// The player's other boats at the shown boat's place.
enum : i32 { DASH_PARTNERS = 64 };
struct PartnerListRecord {
    i32 slots[DASH_PARTNERS];
    i32 count;
    i32 chosen;   // the chosen partner index
};
static_assert(sizeof(PartnerListRecord) == 264);
extern PartnerListRecord PartnerList;

// "IntF.TGA", the edge picture the world frame draws at the view's right
// edge; no pixels until the dashboard is set up.
extern TgaImage DashEdgePicture;

// ---------------------------------------------------------------------------
// The frame. Every drawing and refresh entry returns at once while the panel
// does not exist (before Dash_Init, after Dash_Free).

void Dash_Init();
void Dash_Free();
// Closes the open page and builds mode.
void Dash_SetMode(i32 mode);
// The page frame, the page's build, then the whole panel presented.
void Dash_BuildMode(i32 mode);
void Dash_BlitZone(i32 zone);
// The group of a panel row: 1 top strip, 4 page, 2 site strip, 3 bottom.
i32 Dash_ZoneGroupAt(i32 y);

// A button with a look keeps its base motif slot in its light field as
// 0x80000000 | slot and the picture shown in its fill: D base - 2, L base - 1,
// N base, P base + 1.
enum : i32 { DASH_LOOK_LIT = 1, DASH_LOOK_NORMAL = 2, DASH_LOOK_PRESSED = 3 };
void Dash_SetButtonLook(i32 button, i32 base);
void Dash_ClearButtonLook(i32 button);
// The base slot of a button with a look, else -1.
i32 Dash_ButtonLookBase(i32 button);
// A button made with a picture as its fill and no label.
i32 Dash_AddPictureButton(i32 x, i32 y, i32 w, i32 h, i32 slot);
void Dash_SetButtonPicture(i32 button, i32 slot);
// The id of a button of the open page within its frame (from 1), else 0.
i32 Dash_PageButtonId(i32 button);
// Redrawn and copied (at once, or to the panel cursor's locked surface)
// only when the picture changes.
void Dash_SetButtonState(i32 button, i32 state, i32 copyNow);

void Dash_SetTopStrip(i32 lit);
void Dash_SetSiteButtons(i32 placeKind, i32 placeIndex);
// 1 when the open page is offered where the boat lies; sets the site strip.
i32 Dash_SiteModeAvailable(BoatRecord* boat);
// Each returns the newly shown boat; null with an empty selection.
BoatRecord* Dash_SetShownBoat(i32 index);
BoatRecord* Dash_ShowNextBoat();
BoatRecord* Dash_ShowPreviousBoat();
// The shown boat, null with an empty selection.
BoatRecord* Dash_ShownBoat();
// After a selection change: page 1, or only the top strip on the towns list.
void Dash_ShowBoatPage();

// Group actions.
void Dash_TopStripAction(i32 id);
void Dash_SiteStripAction(i32 id);
void Dash_BottomAction(i32 id);
void Dash_ModeAction(i32 id);
void Dash_OnButton(i32 group, i32 id);

// The mouse over the panel: from the panel cursor (under its lock) and from
// the map input.
void Dash_OnMouseMove();
void Dash_OnPress();
void Dash_OnHeld();
void Dash_OnRelease();
// 1 when a button took the right click.
i32 Dash_OnRightClick();
void Dash_UpdateTooltip();
i32 Dash_IsButtonHeld();
// From the message window: the next tool-tip waits 30 frames.
void Dash_ResetTooltipDelay();

// Auto-repeat, used by the pages.
// The amount a page moves in one step, never above request.
i32 Dash_RepeatStep(i32 request);
void Dash_RepeatClear();
void Dash_RepeatStart();
void Dash_RepeatSetLevel(i32 level);
// The level while held, else 0.
i32 Dash_RepeatLevel();
// 1 when the step counter is a multiple of the period (a period of 0 never).
i32 Dash_RepeatDue();

// Refresh hooks: each does nothing unless its page shows what changed.
// Page 1 shows that boat: its state redrawn.
void Dash_RefreshBoatPage(const BoatRecord* boat);
// Page 10 shows that boat: its sail setting taken and drawn.
void Dash_RefreshSailPage(const BoatRecord* boat);
// Gauges of the mask's bits (bit n: GoodsCode n) of the dashboard's current
// boat: the hold page's stock gauge.
void Dash_RefreshBoatGauges(const BoatRecord* boat, u32 gauges);
// Gauges 1, 2, 4, 5 and 6: what a hit changes.
enum : u32 { DASH_DAMAGE_GAUGES = 0x76 };
// Page 3 shows a building of that kind.
void Dash_RefreshBuildingPage(i32 kind);
// Page 5 shows that boat and goods.
void Dash_RefreshStockGauge(const BoatRecord* boat, i32 goods);
// Page 7 with the shown boat at that town.
void Dash_RefreshTownPage(i32 town);
// Page 4's figures computed again.
void Dash_RefreshTradePage();

// The partner list.
i32 Dash_BuildPartnerList();
i32 Dash_GetPartnerCount();
// The slot at i, -1 beyond the count.
i32 Dash_PartnerAt(i32 i);
// The first index whose slot is not the boat's, -1 when none.
i32 Dash_FirstPartner(i32 boat);
// The next / previous index (cyclic) whose slot is neither the boat's nor the
// one at i, -1 after a full turn.
i32 Dash_NextPartner(i32 boat, i32 i);
i32 Dash_PrevPartner(i32 boat, i32 i);

// ---------------------------------------------------------------------------
// Overview and gold.

void Dash_BuildOverviewPage();
void Dash_DrawOverview();
void Dash_DrawNationInfo();
void Dash_DrawReputationGauge();
// The top strip's gold figure.
void Dash_DrawGold(i32 amount);
// The text the gold figure shows: "5 ", "42  ", "1.000 " and the currency.
void Dash_FormatGold(i32 amount, char* out, i32 size);
// The gold of the player's boats in no armada.
i32 Dash_SumFleetGold();
// The reputation title's text slot: VS_REPUT0 + the tenth, kept in 0 .. 9.
i32 Dash_ReputationTitle(i32 reputation);

// ---------------------------------------------------------------------------
// Boat and sails pages; the plates are shared with the other pages.

void Dash_DrawNamePlate(const char* text);
void Dash_DrawTypePlate(const BoatRecord* boat);
void Dash_DrawBoatArrows();
// The name plate button at (0, 62), which Dash_DrawNamePlate redraws; each
// page build makes its own (the plate and arrow numbers are forgotten at
// every build).
i32 Dash_AddNamePlate();
// The previous- and next-boat buttons when more than one boat is selected;
// their numbers, else 0.
void Dash_AddBoatArrows(i32* previous, i32* next);
void Dash_BuildBoatPage();
void Dash_BuildSailPage();
void Dash_BoatPageAction(i32 id);
void Dash_SailPageAction(i32 id);
void Dash_DrawBoatPage();
void Dash_DrawBoatState();
void Dash_DrawSailPage();
void Dash_DrawThresholdButtons();
void Dash_DrawSailButtons();
void Dash_DrawAmmoButtons();

// ---------------------------------------------------------------------------
// Shipyard, buildings and used boats.

void Dash_BuildShipyardPage();
void Dash_BuildBuildingsPage();
void Dash_BuildUsedBoatPage();
void Dash_ShipyardAction(i32 id);
void Dash_BuildingsAction(i32 id);
void Dash_UsedBoatAction(i32 id);
void Dash_DrawShipyard();
void Dash_DrawBuildings();
void Dash_DrawUsedBoats();
void Dash_DrawShipyardTabs();
void Dash_DrawUsedBoatTabs();
// The cargo's value at the boat's town's buying prices: goods 1 to 9, or
// goods 4 to 9 only when tradeOnly is not 0.
i32 Dash_CargoValue(const BoatRecord* boat, i32 tradeOnly);

// Trade.
void Dash_BuildTradePage();
void Dash_TradeAction(i32 id);
void Dash_DrawTrade();
void Dash_DrawTradeTabs();

// Hold, exchange and equipment.
void Dash_BuildHoldPage();
void Dash_BuildExchangePage();
void Dash_BuildEquipmentPage();
void Dash_HoldAction(i32 id);
void Dash_ExchangeAction(i32 id);
void Dash_EquipmentAction(i32 id);
void Dash_DrawHold();
void Dash_DrawExchange();
void Dash_DrawEquipment();
void Dash_BuildAboardList(const BoatRecord* boat, i32 selected);
i32 Dash_AboardEntryExists(i32 i);
void Dash_ExchangeTransfer(BoatRecord* source, BoatRecord* destination);

// Towns list and market information.
void Dash_BuildTownsListPage();
void Dash_BuildMarketInfoPage();
void Dash_TownsListAction(i32 id);
void Dash_MarketInfoAction(i32 id);
void Dash_TownsListRightClick(i32 id);
void Dash_BuildTownsList();
// The town index after the "|" of entry i, -1 for none.
i32 Dash_TownOfEntry(i32 i);
void Dash_DrawTownsList();
void Dash_DrawTownsPage(i32 page, i32 highlight);
void Dash_HighlightTownRow(i32 row);
i32 Dash_NextListNation(i32 nation);
i32 Dash_PrevListNation(i32 nation);
void Dash_OrderToTown(i32 town);
void Dash_DrawMarketInfo();

// The dashboard's and its pages' words after DashMode as a saved game keeps
// them (684 bytes: the previous mode, the page records, the trade rows, the
// partner count and list).
enum : u32 { DASH_SAVED_PAGES_BYTES = 684 };
void Dash_PackPages(u8* out);
void Dash_UnpackPages(const u8* in);
