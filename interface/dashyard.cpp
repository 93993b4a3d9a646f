// The shipyard (page 2), the town's buildings (3) and the used-boat market
// (11): a tab bar, a picture of what is offered, its characteristics, a
// price and a pay button.
#include <algorithm>
#include <cstdio>

#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/lang.h"
#include "engine/path.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/dashpage.h"
#include "interface/msgwin.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/supply.h"


// Runs three dash pages that share one button set and one state: the shipyard, which repairs the
// shown boat's hull or sails or builds a type the town's drydock allows; the town's buildings,
// where one of four is picked to repair or upgrade; and the used-boat market, where the shown boat
// is sold or a boat on sale is bought. Each build function clears Yard through MakeCommon, creates
// its buttons and draws. Each draw function computes DashYard.price, which the pay branch of the
// matching action then reads, so a draw must come before a payment. Actions find the clicked role
// by comparing the incoming id with Id of each stored button.
enum : i32 { YARD_REPAIR = 0, YARD_BUILD = 1, USED_BUY = 0, USED_SELL = 1 };

// Button numbers of the open page, by role.
struct YardButtons {
    // Button numbers for the name plate, price label, pay button, characteristics block, two tabs,
    // two goods arrows, the building action label and two boat arrows; a zero value marks a button
    // the page never created.
    i32 name, price, pay, characteristics, tab[2], arrow[2], action, boat[2];
};
// Cleared by MakeCommon on each page build, so roles left over from another page read as zero.
static YardButtons Yard;

static i32 Id(i32 number)
{
    // Maps a stored button number to its index in the current frame. An unset role gives 0, which
    // never matches because every action returns early on an id of 0 or less.
    return number > 0 ? Widget_ButtonIndexInFrame(FrameCount, number) : 0;
}

static i32 BoatTown(const BoatRecord* boat)
{
    return DashPage_TownOf(boat);
}

i32 Dash_CargoValue(const BoatRecord* boat, i32 tradeOnly)
{
    // The value is 0 without a boat or outside a map town. It reads placeIndex as the town, prices
    // the goods at the town's buy prices and counts only merchandise when tradeOnly is nonzero,
    // else everything from the men on.
    if (!boat || !Town_IsMapTown(boat->placeIndex))
        return 0;
    i64 sum = 0;
    for (i32 g = tradeOnly ? GOODS_MERCHANDISE1 : GOODS_MEN; g <= PRICE_LAST_GOODS; ++g)
        sum += static_cast<i64>(boat->stock[g]) * Trade_TownBuyPrice(g, boat->placeIndex);
    // The sum is formed in 64 bits and clamped into 0..INT32_MAX. For example, 10 units at 30 plus
    // 5 at 12 give 360.
    return static_cast<i32>(std::clamp<i64>(sum, 0, INT32_MAX));
}

// ---- Shared pieces ----

static void MakeTabs(i32 first, i32 second)
{
    // The tabs take the same places as the trade page's tabs; the colour given here is replaced by
    // DrawTabs.
    Yard.tab[0] = DashPage_LabelButton(1, 83, 45, 46, DashPage_Word(first), 0);
    Yard.tab[1] = DashPage_LabelButton(97, 83, 45, 46, DashPage_Word(second), 0);
}

static void DrawTabs(i32 active)
{
    for (i32 i = 0; i < 2; ++i) {
        UiButton* b = Widget_GetButton(Yard.tab[i]);
        if (!b)
            continue;
        // The active tab gets the other picture and white text, and a tab whose button is missing
        // is skipped.
        DashPage_SetPicture(Yard.tab[i], i == active ? 46 : 45);
        b->labelColour = i == active ? DASH_WHITE : DASH_BLACK;
        DashPage_Draw(Yard.tab[i]);
    }
}

static void MakePriceAndPay()
{
    Yard.price = DashPage_LabelButton(14, 288, 50, 50, "", DASH_GOLD_COLOUR);
    Yard.pay = DashPage_LookButton(131, 283, 48, 49);
}

static void DrawPrice()
{
    char label[64];
    // The price shown is whatever the last page draw stored in DashYard.price.
    std::snprintf(label, sizeof label, "%i %s", DashYard.price, DashPage_Word(VS_PO));
    DashPage_SetLabel(Yard.price, label, DASH_GOLD_COLOUR);
    DashPage_Draw(Yard.price);
    DashPage_Draw(Yard.pay);
}

static void MakeArrows()
{
    Yard.arrow[0] = DashPage_LookButton(10, 113, 58, 62);
    Yard.arrow[1] = DashPage_LookButton(149, 113, 61, 62);
}

static void DrawValue(i32 value, i32 y, const char* format)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    // The text is right-aligned so that it ends at x 163.
    DashPage_Text(text, 163 - DashPage_TextWidth(text), y, DASH_CAPTION_COLOUR);
}

static void DrawTitle(const char* text, u16 colour)
{
    // The text is centred on x 96 using half its width.
    DashPage_Text(text, 96 - (DashPage_TextWidth(text) >> 1), 190, colour);
}

// The characteristics block of a type, with a boat's own cannons and men
// when one is given.
static void DrawCharacteristics(i32 type, const BoatRecord* boat)
{
    DashPage_Draw(Yard.characteristics);
    // The frame is drawn even for an invalid type; only the text is left off.
    if (!BoatType_IsValid(type))
        return;
    const BoatTypeRecord& t = BoatTypes[type];
    DrawTitle(t.longName, DASH_BLACK);
    static const i32 Captions[5] = {VS_ALLURE, VS_CANONS_BOATTYPES, VS_EQUIPAGE, VS_TONNAGE,
                                    VS_CHARPENTE};
    // Cannons and men are the boat's own when a boat is given, else the type's capacities. Tonnage
    // is the first merchandise capacity, and the last row is the type's sails limit.
    const i32 values[5] = {static_cast<i32>(t.speed),
                           boat ? boat->stock[GOODS_CANNONS] : t.capacity[GOODS_CANNONS],
                           boat ? boat->stock[GOODS_MEN] : t.capacity[GOODS_MEN],
                           t.capacity[GOODS_MERCHANDISE1], BoatLimits[type].sails};
    for (i32 i = 0; i < 5; ++i) {
        DashPage_Text(DashPage_Word(Captions[i]), 27, 204 + 14 * i, DASH_CAPTION_COLOUR);
        DrawValue(values[i], 204 + 14 * i, "%03i");
    }
}

static void DrawBoatPicture(i32 type)
{
    // The picture is loaded only when the stamp passes DashPage_IsPlainStamp; otherwise the area
    // is left as it is.
    if (!BoatType_IsValid(type) || !DashPage_IsPlainStamp(BoatTypes[type].stamp))
        return;
    char path[64];
    std::snprintf(path, sizeof path, "BOARD\\%s", BoatTypes[type].stamp);
    DashPage_CopyPicture(Path_InData(path), 57, 107, 1);
}

static void DrawCommon(const BoatRecord* boat)
{
    DashPage_Draw(Yard.characteristics);
    DashPage_NamePlate(Yard.name, boat->name);
    DashPage_Draw(Yard.boat[0]);
    DashPage_Draw(Yard.boat[1]);
    DashPage_Draw(Yard.arrow[0]);
    DashPage_Draw(Yard.arrow[1]);
}

static void MakeCommon()
{
    // Every role restarts at zero before this page creates its own buttons.
    Yard = {};
    Yard.name = DashPage_Button(0, 62, 18, 18);
    MakePriceAndPay();
    Yard.characteristics = DashPage_Button(13, 186, 63, 63);
}

// ---- Shipyard ----

static i32 DrydockLevel(i32 town)
{
    // A place that is not a map town reports -1, so no type needing a drydock level of 0 or more
    // is allowed there.
    return Town_IsMapTown(town) ? TownTable[town].buildings[BUILDING_DRYDOCK].level : -1;
}

static bool DrydockAllows(i32 type, i32 town)
{
    return BoatType_IsValid(type) && BoatTypes[type].drydockLevel <= DrydockLevel(town);
}

// The next (step 1) or previous (-1) buildable type from t that the town's
// drydock allows, -1 when none.
i32 Dash_StepBuildableType(i32 t, i32 step, i32 town)
{
    // At most BOAT_TYPE_MAX + 1 steps are tried, so a run of refused types ends with -1 instead of
    // looping.
    for (i32 guard = 0; guard <= BOAT_TYPE_MAX; ++guard) {
        t = step > 0 ? BoatType_NextBuildable(t) : BoatType_PrevBuildable(t);
        if (t < 0 || DrydockAllows(t, town))
            return t;
    }
    return -1;
}

void Dash_DrawShipyardTabs()
{
    DrawTabs(DashYard.subMode == YARD_BUILD ? 1 : 0);
}

void Dash_DrawShipyard()
{
    BoatRecord* boat = DashPage_Shown();
    if (!boat)
        return;
    DrawCommon(boat);
    if (DashYard.subMode == YARD_REPAIR) {
        DrawCharacteristics(boat->type, boat);
        // Repairing shows one of two fixed pictures chosen by repairPart, and the price is that
        // part's repair price.
        DashPage_CopyPicture(Path_InData(DashYard.repairPart ? "BOARD\\W2VIGVOI.TGA"
                                                             : "BOARD\\W2VIGCOQ.TGA"),
                             57, 107, 0);
        DashYard.price = Trade_RepairPrice(boat, DashYard.repairPart);
    } else {
        DrawCharacteristics(DashYard.chosenType, nullptr);
        DrawBoatPicture(DashYard.chosenType);
        // Building prices the chosen type for the boat's town.
        DashYard.price = Trade_NewBoatPrice(BoatTown(boat), DashYard.chosenType);
    }
    DrawPrice();
}

// The repair part a boat opens on: the hull when it is damaged, else the
// sails when they are, else the part chosen before.
i32 Dash_RepairPartFor(const BoatRecord* boat, i32 part)
{
    if (!boat || !BoatType_IsValid(boat->type))
        return part;
    // Part 0 is the hull and part 1 the sails, the same two values the arrows toggle between.
    if (boat->hull < BoatLimits[boat->type].hull)
        return 0;
    if (boat->sails < BoatLimits[boat->type].sails)
        return 1;
    return part;
}

void Dash_BuildShipyardPage()
{
    BoatRecord* boat = DashPage_Shown();
    // Entering from another page opens on repair with the damaged part; staying on the page keeps
    // the mode, part and type.
    if (DashFrameState.previousMode != DASH_SHIPYARD) {
        DashYard.subMode = YARD_REPAIR;
        DashYard.repairPart = Dash_RepairPartFor(boat, DashYard.repairPart);
    }
    MakeCommon();
    MakeTabs(VS_REPARER, VS_CONSTRUIRE);
    MakeArrows();
    DashPage_BoatArrows(&Yard.boat[0], &Yard.boat[1]);
    Dash_DrawShipyardTabs();
    Dash_DrawShipyard();
}

static void RedrawPage(void (*draw)())
{
    draw();
    Dash_BlitZone(2);
}

void Dash_ShipyardAction(i32 id)
{
    BoatRecord* boat = DashPage_Shown();
    if (!boat || id <= 0)
        return;
    i32 town = BoatTown(boat);
    if (id == Id(Yard.pay)) {
        // A zero price only plays a sound.
        if (DashYard.price == 0) {
            DashPage_Sound(DASH_SOUND_NOTHING);
        } else if (DashYard.subMode == YARD_REPAIR) {
            Supply_RepairPart(boat, DashYard.repairPart);
            Dash_DrawShipyard();
            Dash_BlitZone(1);
            Dash_BlitZone(2);
        } else if (boat->stock[GOODS_GOLD] < DashYard.price) {
            DashPage_Refuse(VS_NOTEENOUGHGOLD);
        } else if (Supply_BuyNewBoat(boat, town, DashYard.chosenType, DashYard.price, 0) >= 0) {
            Dash_DrawShipyard();
            Dash_BlitZone(1);
            Dash_BlitZone(2);
        }
    } else if (id == Id(Yard.tab[0])) {
        // The repair tab acts only while building.
        if (DashYard.subMode != YARD_BUILD)
            return;
        DashPage_Sound(DASH_SOUND_CHOICE);
        DashYard.subMode = YARD_REPAIR;
        Dash_DrawShipyardTabs();
        RedrawPage(Dash_DrawShipyard);
    } else if (id == Id(Yard.tab[1])) {
        if (DashYard.subMode != YARD_REPAIR)
            return;
        // Switching to building needs at least one type the drydock allows; otherwise only a sound
        // plays.
        i32 type = Dash_StepBuildableType(-1, 1, town);
        if (type < 0) {
            DashPage_Sound(DASH_SOUND_NOTHING);
            return;
        }
        DashPage_Sound(DASH_SOUND_CHOICE);
        DashYard.subMode = YARD_BUILD;
        DashYard.chosenType = type;
        Dash_DrawShipyardTabs();
        RedrawPage(Dash_DrawShipyard);
    } else if (id == Id(Yard.arrow[0]) || id == Id(Yard.arrow[1])) {
        if (DashYard.subMode == YARD_REPAIR) {
            DashPage_Sound(DASH_SOUND_STEP);
            // Either arrow toggles the repair part between 0 and 1.
            DashYard.repairPart = DashYard.repairPart ? 0 : 1;
            RedrawPage(Dash_DrawShipyard);
            return;
        }
        // In building the right arrow steps forward and the left one back; the end sound plays
        // when no further type is allowed.
        i32 type = Dash_StepBuildableType(DashYard.chosenType, id == Id(Yard.arrow[1]) ? 1 : -1, town);
        if (type < 0) {
            DashPage_Sound(DASH_SOUND_END);
            return;
        }
        DashPage_Sound(DASH_SOUND_STEP);
        DashYard.chosenType = type;
        RedrawPage(Dash_DrawShipyard);
    } else if (id == Id(Yard.boat[0]) || id == Id(Yard.boat[1])) {
        // 2 is passed as this page's number.
        DashPage_StepBoat(id == Id(Yard.boat[0]) ? -1 : 1, 2);
    }
}

// ---- Buildings ----

static BuildingRecord* SelectedBuilding(const BoatRecord* boat)
{
    i32 town = BoatTown(boat);
    if (town < 0)
        return nullptr;
    // A null result means no town; the selection is clamped so it always names one of the
    // BUILDING_KINDS buildings.
    return &TownTable[town].buildings[std::clamp(DashYard.selectedBuilding, 0, BUILDING_KINDS - 1)];
}

// The picture of a building of that kind and level: "D" for a damaged
// building that stands and is not the house, else "N".
void Dash_BuildingPictureName(i32 kind, i32 level, i32 needsRepair, char* out, i32 size)
{
    static const char* const Stems[BUILDING_KINDS] = {"W2CS", "W2PHAR", "W2FORT", "W2GOUV"};
    // The level is clamped into -1..2, so the digit in the file name runs from 0 to 3, and kind &
    // 3 keeps the stem index inside the four stems. For example, kind 2 at level 1 needing repair
    // gives "BOARD\W2FORT2D.TGA".
    level = std::clamp(level, -1, 2);
    bool damaged = needsRepair && level >= 0 && kind != BUILDING_HOUSE;
    std::snprintf(out, static_cast<size_t>(size), "BOARD\\%s%i%s", Stems[kind & 3], level + 1,
                  damaged ? "D.TGA" : "N.TGA");
}

i32 Dash_BuildingActionText(i32 kind, i32 level, i32 needsRepair)
{
    // A building that needs repair is repaired, except the house, which recruits; otherwise it is
    // built at level -1 and upgraded above that.
    if (needsRepair)
        return kind == BUILDING_HOUSE ? VS_RECRUTER : VS_REPARER;
    return level < 0 ? VS_CONSTRUIRE : VS_UPGRADER;
}

i32 Dash_BuildingPrice(const BuildingRecord* building)
{
    // Both prices are asked for the player's nation.
    return Building_NeedsRepair(building) ? Trade_BuildingRepairPrice(PlayerNation, building)
                                          : Trade_BuildingUpgradePrice(PlayerNation, building);
}

void Dash_DrawBuildings()
{
    BoatRecord* boat = DashPage_Shown();
    BuildingRecord* building = SelectedBuilding(boat);
    if (!building)
        return;
    i32 k = std::clamp(DashYard.selectedBuilding, 0, BUILDING_KINDS - 1);
    DrawCommon(boat);
    static const i32 Titles[BUILDING_KINDS] = {VS_CALESECHE, VS_PHARE, VS_FORTERESSE,
                                               VS_MAISONGOUVERNEUR};
    DrawTitle(DashPage_Word(Titles[k]), DASH_TITLE_COLOUR);
    DashPage_Text(DashPage_Word(VS_NIVEAU), 27, 210, DASH_CAPTION_COLOUR);
    static const i32 Third[BUILDING_KINDS] = {VS_RAPIDITE, VS_PORTEE, VS_CANONS_BUILDINGS, VS_TRESOR};
    // The second row is captioned men for the house and state for the others, and it shows health
    // in both cases.
    DashPage_Text(DashPage_Word(k == BUILDING_HOUSE ? VS_HOMMES : VS_ETAT), 27, 228, DASH_CAPTION_COLOUR);
    DashPage_Text(DashPage_Word(Third[k]), 27, 246, DASH_CAPTION_COLOUR);
    // Levels start at -1, so an unbuilt building shows 0000.
    DrawValue(building->level + 1, 210, "%04i");
    DrawValue(building->health, 228, "%04i");
    i32 town = BoatTown(boat);
    // The third value is stat2 for the lighthouse, the town's gold for the house and stat1 for the
    // others.
    i32 third = k == BUILDING_LIGHTHOUSE ? building->stat2
                : k == BUILDING_HOUSE    ? TownTable[town].stock[GOODS_GOLD]
                                         : building->stat1;
    DrawValue(third, 246, "%04i");
    UiButton* action = Widget_GetButton(Yard.action);
    if (action) {
        DashPage_SetLabel(Yard.action,
                          DashPage_Word(Dash_BuildingActionText(k, building->level,
                                                                Building_NeedsRepair(building))),
                          DASH_WHITE);
        DashPage_Draw(Yard.action);
    }
    // The price is kept in both fields; the pay branch reads DashYard.price.
    DashYard.price = DashYard.buildingPrice = Dash_BuildingPrice(building);
    char path[32];
    Dash_BuildingPictureName(k, building->level, Building_NeedsRepair(building), path, sizeof path);
    DashPage_CopyPicture(Path_InData(path), 57, 107, 0);
    DrawPrice();
}

void Dash_BuildBuildingsPage()
{
    // Entering from another page selects the drydock; staying keeps the last pick.
    if (DashFrameState.previousMode != DASH_BUILDINGS)
        DashYard.selectedBuilding = BUILDING_DRYDOCK;
    MakeCommon();
    MakeArrows();
    Yard.action = DashPage_LabelButton(49, 85, 217, 217, "", DASH_WHITE);
    DashPage_BoatArrows(&Yard.boat[0], &Yard.boat[1]);
    Dash_DrawBuildings();
}

void Dash_BuildingsAction(i32 id)
{
    BoatRecord* boat = DashPage_Shown();
    BuildingRecord* building = SelectedBuilding(boat);
    if (!building || id <= 0)
        return;
    if (id == Id(Yard.pay)) {
        bool repair = Building_NeedsRepair(building);
        // The checks run in order: a building already in progress is refused, a level of 2 or more
        // can still be repaired but not upgraded, and the work starts only when the gold covers
        // the price.
        if (building->state != 0) {
            DashPage_Refuse(VS_ALREADYPAID);
        } else if (building->level >= 2 && !repair) {
            DashPage_Refuse(VS_MAXLEVEL);
        } else if (DashYard.price <= boat->stock[GOODS_GOLD]) {
            if (repair)
                Building_StartRepair(building);
            else
                Building_StartUpgrade(building);
            // The gold is paid after the work is started, against the boat's town.
            Supply_PayGold(Boattab_SlotOf(boat), DashYard.price, BoatTown(boat));
        } else {
            DashPage_Refuse(VS_NOTEENOUGHGOLD);
        }
    } else if (id == Id(Yard.arrow[0]) || id == Id(Yard.arrow[1])) {
        // Adding 1 steps forward and adding 3 steps back, modulo 4. For example, the left arrow
        // from 0 gives 3.
        DashYard.selectedBuilding = (std::clamp(DashYard.selectedBuilding, 0, 3) + (id == Id(Yard.arrow[1]) ? 1 : 3)) % 4;
        DashPage_Sound(DASH_SOUND_STEP);
        RedrawPage(Dash_DrawBuildings);
    } else if (id == Id(Yard.boat[0]) || id == Id(Yard.boat[1])) {
        // 3 is passed as this page's number.
        DashPage_StepBoat(id == Id(Yard.boat[0]) ? -1 : 1, 3);
    }
}

void Dash_RefreshBuildingPage(i32 kind)
{
    // Redraws only when the buildings page is open on that kind and a building can be found.
    if (DashMode != DASH_BUILDINGS || DashYard.selectedBuilding != kind || !SelectedBuilding(DashPage_Shown()))
        return;
    RedrawPage(Dash_DrawBuildings);
}

// ---- Used boats ----

void Dash_DrawUsedBoatTabs()
{
    DrawTabs(DashYard.subMode == USED_SELL ? 1 : 0);
}

void Dash_DrawUsedBoats()
{
    BoatRecord* boat = DashPage_Shown();
    if (!boat)
        return;
    DrawCommon(boat);
    if (DashYard.subMode == USED_SELL) {
        DrawCharacteristics(boat->type, boat);
        DrawBoatPicture(boat->type);
        // A boat sells for its own price plus its whole cargo at the town's buy prices, men
        // included, summed in 64 bits and clamped.
        i64 price = static_cast<i64>(Trade_BoatSalePrice(boat)) + Dash_CargoValue(boat, 0);
        DashYard.price = static_cast<i32>(std::clamp<i64>(price, 0, INT32_MAX));
    } else if (DashYard.chosenType >= 0) {
        DrawCharacteristics(DashYard.chosenType, nullptr);
        DrawBoatPicture(DashYard.chosenType);
        DashYard.price = Trade_UsedBoatPrice(boat, DashYard.marketSlot);
    } else {
        // With no boat on sale chosen the price is 0, which makes the pay button do nothing.
        DashYard.price = 0;
    }
    DrawPrice();
}

// Buying: the chosen slot kept while it holds a boat, else the first
// occupied one, else selling.
static void SettleMarketChoice(const BoatRecord* boat)
{
    // Only buying needs a chosen slot; selling is left alone.
    if (DashYard.subMode != USED_BUY)
        return;
    i32 town = BoatTown(boat);
    if (Trade_UsedBoatType(DashYard.marketSlot, town) >= 0) {
        DashYard.chosenType = Trade_UsedBoatType(DashYard.marketSlot, town);
        return;
    }
    i32 slot = Trade_FirstUsedBoat(boat);
    if (slot < 0) {
        DashYard.subMode = USED_SELL;
        return;
    }
    DashYard.marketSlot = slot;
    DashYard.chosenType = Trade_UsedBoatType(slot, town);
}

void Dash_BuildUsedBoatPage()
{
    BoatRecord* boat = DashPage_Shown();
    if (DashFrameState.previousMode != DASH_USED_BOATS) {
        // Entering from another page opens on selling at slot 0; staying on the page revalidates
        // the chosen slot.
        DashYard.subMode = USED_SELL;
        DashYard.marketSlot = 0;
    } else {
        SettleMarketChoice(boat);
    }
    MakeCommon();
    MakeTabs(VS_ACHAT, VS_VENTE);
    MakeArrows();
    DashPage_BoatArrows(&Yard.boat[0], &Yard.boat[1]);
    Dash_DrawUsedBoatTabs();
    Dash_DrawUsedBoats();
}

static void SellShownBoat(BoatRecord* boat)
{
    // A flagship and a boat that carries characters or items are refused, each with its own
    // message.
    if (boat->flagship) {
        DashPage_Refuse(VS_NOTSELLIFCHIEF);
        return;
    }
    if (boat->characterHead) {
        DashPage_Refuse(VS_NOTSELLIFPERSO);
        return;
    }
    if (boat->itemHead) {
        DashPage_Refuse(VS_NOTSELLIFITEM);
        return;
    }
    // The sale is dropped without a message when the player's nation is out of range or owns one
    // boat or fewer.
    if (PlayerNation >= NATION_COUNT || NationTable[PlayerNation].boatCount <= 1)
        return;
    i32 found = 0;
    // The credit goes to the nation's chief boat, so the sale stops when none is found.
    i32 chief = Nation_FindBigChief(PlayerNation, &found);
    if (!found || !Boattab_Boat(chief)) {
        DashPage_Status("No Vesparo in this mission", 1);
        return;
    }
    // The price and the boat's gold are read before the boat leaves play.
    i64 credit = static_cast<i64>(DashYard.price) + boat->stock[GOODS_GOLD];
    i32 slot = Boattab_SlotOf(boat);
    // The boat is put on sale before it is removed from play.
    Trade_PutBoatOnSale(boat);
    Boat_RemoveFromPlay(slot, 0, 1);
    // The price plus the boat's own gold is clamped into 0..INT32_MAX and given to the chief boat.
    Supply_AddGold(chief, static_cast<i32>(std::clamp<i64>(credit, 0, INT32_MAX)));
    DashPage_Status(DashPage_Word(VS_SHIPSOLD), 0);
}

void Dash_UsedBoatAction(i32 id)
{
    BoatRecord* boat = DashPage_Shown();
    i32 town = BoatTown(boat);
    if (!boat || town < 0 || id <= 0)
        return;
    if (id == Id(Yard.pay)) {
        // A zero price means nothing to buy or sell, and the click is ignored.
        if (DashYard.price == 0)
            return;
        if (DashYard.subMode == USED_SELL) {
            SellShownBoat(boat);
            return;
        }
        if (boat->stock[GOODS_GOLD] < DashYard.price) {
            DashPage_Refuse(VS_NOTEENOUGHGOLD);
            return;
        }
        // The new boat takes the market boat's state from the slot, and then the slot is emptied.
        i32 bought = Supply_BuyNewBoat(boat, town, DashYard.chosenType, DashYard.price, 0);
        if (bought < 0)
            return;
        Trade_CopyUsedBoat(DashYard.marketSlot, town, Boattab_Boat(bought));
        Trade_RemoveUsedBoat(DashYard.marketSlot, town);
        Dash_BlitZone(1);
        // The slot is empty now: the page moves on to another boat on sale.
        SettleMarketChoice(boat);
        Dash_DrawUsedBoatTabs();
        RedrawPage(Dash_DrawUsedBoats);
    } else if (id == Id(Yard.tab[0])) {
        if (DashYard.subMode != USED_SELL)
            return;
        // Buying needs at least one boat on sale; otherwise it is refused with a message.
        i32 slot = Trade_FirstUsedBoat(boat);
        if (slot < 0) {
            DashPage_Refuse(VS_NOBOATTOBUY);
            return;
        }
        DashPage_Sound(DASH_SOUND_CHOICE);
        DashYard.marketSlot = slot;
        DashYard.chosenType = Trade_UsedBoatType(slot, town);
        DashYard.subMode = USED_BUY;
        Dash_DrawUsedBoatTabs();
        RedrawPage(Dash_DrawUsedBoats);
    } else if (id == Id(Yard.tab[1])) {
        if (DashYard.subMode != USED_BUY)
            return;
        DashPage_Sound(DASH_SOUND_CHOICE);
        DashYard.subMode = USED_SELL;
        Dash_DrawUsedBoatTabs();
        RedrawPage(Dash_DrawUsedBoats);
    } else if (id == Id(Yard.arrow[0]) || id == Id(Yard.arrow[1])) {
        // The goods arrows step through market slots only while buying; the end sound plays when
        // no further slot holds a boat.
        if (DashYard.subMode != USED_BUY)
            return;
        i32 slot = id == Id(Yard.arrow[1]) ? Trade_NextUsedBoat(DashYard.marketSlot, boat)
                                           : Trade_PrevUsedBoat(DashYard.marketSlot, boat);
        if (slot < 0) {
            DashPage_Sound(DASH_SOUND_END);
            return;
        }
        DashPage_Sound(DASH_SOUND_STEP);
        DashYard.marketSlot = slot;
        DashYard.chosenType = Trade_UsedBoatType(slot, town);
        RedrawPage(Dash_DrawUsedBoats);
    } else if (id == Id(Yard.boat[0]) || id == Id(Yard.boat[1])) {
        // 11 is passed as this page's number.
        DashPage_StepBoat(id == Id(Yard.boat[0]) ? -1 : 1, 11);
    }
}
