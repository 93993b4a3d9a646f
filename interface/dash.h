// The dashboard: the right-hand panel with its buttons and pages.
#pragma once

#include "engine/tga.h"
#include "platform/systypes.h"

// "IntF.TGA", the edge picture the world frame draws at the view's right
// edge; no pixels until the dashboard is set up.
extern TgaImage DashEdgePicture;
void Dash_Init();
void Dash_Free();
// The mouse moved over the panel: its buttons' hover pictures.
void Dash_OnMouseMove();

struct BoatRecord;

// Gauges 1, 2, 4, 5 and 6: what a hit changes.
enum : u32 { DASH_DAMAGE_GAUGES = 0x76 };
// Page 1 shows that boat: the boat page is redrawn.
void Dash_RefreshBoatPage(const BoatRecord* boat);
// The gauges of the mask's bits, when the boat is the dashboard's current one.
void Dash_RefreshBoatGauges(const BoatRecord* boat, u32 gauges);

// The page shown (0: none).
extern i32 DashMode;
void Dash_SetMode(i32 mode);
void Dash_SetSiteButtons(i32 placeKind, i32 placeIndex);
// The mouse over the panel, from the map input.
void Dash_OnPress();
void Dash_OnHeld();
void Dash_OnRelease();
// 1 when a button took the right click.
i32 Dash_OnRightClick();
void Dash_UpdateTooltip();
i32 Dash_IsButtonHeld();
void Dash_RepeatClear();
// Returns the newly shown boat.
BoatRecord* Dash_SetShownBoat(i32 index);
void Dash_ShowBoatPage();
i32 Dash_SiteModeAvailable(BoatRecord* boat);
void Dash_DrawGold(i32 amount);
// The trade page's figures computed again.
void Dash_RefreshTradePage();
// The sail page's settings drawn again.
void Dash_RefreshSailPage();

// The gold of the player's boats in no armada.
i32 Dash_SumFleetGold();

// The buildings page drawn again when it shows a building of that kind.
void Dash_RefreshBuildingPage(i32 kind);

// ---------------------------------------------------------------------------
// The town pages and what they share with the frame.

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

// The page shown last: pages keep their own state when built again in place.
struct DashFrameStateRecord {
    i32 previousMode;      // DashMode when the last page build began
};
extern DashFrameStateRecord DashFrameState;

void Dash_BlitZone(i32 zone);
BoatRecord* Dash_ShowNextBoat();
BoatRecord* Dash_ShowPreviousBoat();
// The amount a page moves in one step, never above request.
i32 Dash_RepeatStep(i32 request);
// Page 5 shows that boat and goods.
void Dash_RefreshStockGauge(const BoatRecord* boat, i32 goods);
// Page 7 with the shown boat at that town.
void Dash_RefreshTownPage(i32 town);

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
