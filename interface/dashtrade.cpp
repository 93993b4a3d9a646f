// The trade page (4): the shown boat buys goods from its town or sells them
// to it; quantities move between a town side and a boat side and only the
// pay button changes the stocks and the gold.
#include <algorithm>
#include <cstdio>

#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/blit.h"
#include "engine/lang.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/dashpage.h"
#include "interface/gauge.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/supply.h"


// Runs the trade page, where the shown boat, lying in a map town, buys goods from that town or
// sells goods to it. Dash_BuildTradePage picks the mode and goods, fills the town and boat columns
// from the stocks and creates the buttons whose numbers the draw code reads from TradeButtons. The
// arrow actions shift units between the two columns and keep DashTrade.total as the running price.
// Pay applies the marked units to the stocks and the gold, and Dash_RefreshTradePage reprices the
// marks. In selling, an extra "all trade goods" choice moves the whole cargo at once through the
// remaining and pending counts instead of the columns.
enum : i32 { TRADE_BUY = 0, TRADE_SELL = 1, ALL_GOODS_PRICE = 111 };

// Button roles, numbered from 1 so that they index TradeButtons directly. TR_BUTTONS aliases the
// last role, so the array has one slot per role plus an unused slot 0. Dash_TradeAction is
// switched on these role numbers.
enum : i32 {
    TR_NAME = 1, TR_TOTAL, TR_PAY, TR_BUY_TAB, TR_SELL_TAB, TR_PREV_GOODS, TR_NEXT_GOODS,
    TR_TOWN_SIDE, TR_BOAT_SIDE, TR_TOWN_QUANTITY, TR_BOAT_QUANTITY, TR_FRAME, TR_GOODS,
    TR_UNIT_PRICE, TR_TO_TOWN, TR_TO_BOAT, TR_GAUGE_FRAME, TR_PREV_BOAT, TR_NEXT_BOAT,
    TR_BUTTONS = TR_NEXT_BOAT,
};

// Filled by Dash_BuildTradePage and read by every draw, so building must come first. A zero entry,
// as static storage starts, makes the boat-arrow cases of Dash_TradeAction do nothing.
static i32 TradeButtons[TR_BUTTONS + 1];

static bool AllGoods()
{
    return DashGoods == DASH_GOODS_ALL_TRADE;
}

// Saturates instead of wrapping; for example 3,000,000,000 becomes INT32_MAX.
static i32 Clamp32(i64 value)
{
    return static_cast<i32>(std::clamp<i64>(value, INT32_MIN, INT32_MAX));
}

// Only the trade goods, from GOODS_MERCHANDISE1 to PRICE_LAST_GOODS, are counted. The sum is added
// in 64 bits and then saturated, and it feeds the all-goods count and its gauge.
static i32 TradeGoodsSum(const BoatRecord* boat)
{
    i64 sum = 0;
    for (i32 g = GOODS_MERCHANDISE1; g <= PRICE_LAST_GOODS; ++g)
        sum += boat->stock[g];
    return Clamp32(sum);
}

static i32 Capacity(const BoatRecord* boat, i32 goods)
{
    // An invalid type counts as zero room, so buying room works out to zero or less.
    return BoatType_IsValid(boat->type) ? BoatTypes[boat->type].capacity[goods] : 0;
}

// Prices are taken from the town's side: when the boat buys, the town's sell price applies, and
// when it sells, the town's buy price applies. The all-goods choice stores the fixed
// ALL_GOODS_PRICE instead, and the draw code shows "-" in its place.
static void ReadUnitPrice(i32 town)
{
    if (AllGoods())
        DashTrade.unitPrice = ALL_GOODS_PRICE;
    else if (DashTrade.subMode == TRADE_BUY)
        DashTrade.unitPrice = Trade_TownSellPrice(DashGoods, town);
    else
        DashTrade.unitPrice = Trade_TownBuyPrice(DashGoods, town);
}

// The pending quantities dropped: both sides from the stocks.
static void ResetSides(const BoatRecord* boat, i32 town)
{
    DashTrade.total = 0;
    DashTrade.pending = 0;
    // All ten slots are cleared, but only GOODS_MEN to PRICE_LAST_GOODS take a stock. Buying shows
    // the whole town stock with nothing marked for the boat, and selling shows the whole boat
    // stock with nothing marked for the town.
    for (i32 g = 0; g < 10; ++g) {
        bool goods = g >= GOODS_MEN && g <= PRICE_LAST_GOODS;
        if (DashTrade.subMode == TRADE_BUY) {
            DashTrade.boatSide[g] = 0;
            DashTrade.townSide[g] = goods ? TownTable[town].stock[g] : 0;
        } else {
            DashTrade.townSide[g] = 0;
            DashTrade.boatSide[g] = goods ? boat->stock[g] : 0;
        }
    }
    // The all-goods count exists only in selling, and it starts at the boat's full trade cargo.
    DashTrade.remaining = DashTrade.subMode == TRADE_SELL ? TradeGoodsSum(boat) : 0;
    ReadUnitPrice(town);
}

void Dash_DrawTradeTabs()
{
    // Tab i is shown active when subMode equals i, which relies on TRADE_BUY being 0, TRADE_SELL
    // being 1 and the sell tab following the buy tab.
    for (i32 i = 0; i < 2; ++i) {
        i32 button = TradeButtons[TR_BUY_TAB + i];
        bool active = DashTrade.subMode == i;
        DashPage_SetPicture(button, active ? 46 : 45);
        DashPage_SetLabel(button, DashPage_Word(i ? VS_VENTE : VS_ACHAT), active ? DASH_WHITE : DASH_BLACK);
        DashPage_Draw(button);
    }
}

// The VS_PO word is always passed as an extra argument; formats with a single %i ignore it. The
// button keeps its current label colour, or 0 when the button is missing.
static void SetNumberLabel(i32 id, const char* format, i32 value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value, DashPage_Word(VS_PO));
    UiButton* b = Widget_GetButton(TradeButtons[id]);
    DashPage_SetLabel(TradeButtons[id], text, b ? b->labelColour : 0);
}

void Dash_DrawTrade()
{
    BoatRecord* boat = DashPage_Shown();
    if (!boat)
        return;
    const i32* b = TradeButtons;
    DashPage_NamePlate(b[TR_NAME], boat->name);
    DashPage_Draw(b[TR_PREV_BOAT]);
    DashPage_Draw(b[TR_NEXT_BOAT]);
    // g is 0 for all goods, else the goods clamped into 1..PRICE_LAST_GOODS, so a stray DashGoods
    // cannot index past the columns.
    i32 g = AllGoods() ? 0 : std::clamp(DashGoods, 1, static_cast<i32>(PRICE_LAST_GOODS));
    DashPage_SetPicture(b[TR_GOODS], AllGoods() ? 91 : 80 + g);
    if (AllGoods())
        DashPage_SetLabel(b[TR_UNIT_PRICE], "-", DASH_PRICE_TAG_COLOUR);
    else
        SetNumberLabel(TR_UNIT_PRICE, "%i %s", DashTrade.unitPrice);
    // In all-goods mode the town count shows what is pending and the boat count shows what is
    // still aboard and unmarked.
    SetNumberLabel(TR_TOWN_QUANTITY, "%i", AllGoods() ? DashTrade.pending : DashTrade.townSide[g]);
    SetNumberLabel(TR_BOAT_QUANTITY, "%i", AllGoods() ? DashTrade.remaining : DashTrade.boatSide[g]);
    DashPage_Draw(b[TR_GAUGE_FRAME]);
    if (!AllGoods()) {
        // The gauge shows the boat's stock after the marked trade. For example, a stock of 20 with
        // 5 marked for sale shows 15 against the capacity.
        i32 value = DashTrade.subMode == TRADE_BUY ? boat->stock[g] + DashTrade.boatSide[g]
                                                   : boat->stock[g] - DashTrade.townSide[g];
        if (PanelBuffer)
            Gauge_DrawVertical(value, PanelBuffer, 192, 186, 260, 4, 58, 0, Capacity(boat, g));
        SetNumberLabel(TR_TOTAL, "%06i %s", DashTrade.total);
    } else {
        // For all goods the gauge's top is the summed capacity of every trade goods.
        i64 room = 0;
        for (i32 k = GOODS_MERCHANDISE1; k <= PRICE_LAST_GOODS; ++k)
            room += Capacity(boat, k);
        if (PanelBuffer)
            Gauge_DrawVertical(DashTrade.remaining, PanelBuffer, 192, 186, 260, 4, 58, 0, Clamp32(room));
        // The total shows the cargo value only once the whole cargo is pending.
        SetNumberLabel(TR_TOTAL, "%07i %s", DashTrade.pending ? Dash_CargoValue(boat, 1) : 0);
    }
    for (i32 id : {TR_GOODS, TR_UNIT_PRICE, TR_TOWN_QUANTITY, TR_BOAT_QUANTITY, TR_TOTAL})
        DashPage_Draw(b[id]);
}

void Dash_BuildTradePage()
{
    BoatRecord* boat = DashPage_Shown();
    i32 town = DashPage_TownOf(boat);
    if (!boat || town < 0)
        return;
    // Coming from the goods page keeps the mode and goods, except gold, which cannot be traded
    // here. Otherwise the page opens on buying men if the boat has room for more men, else the
    // first merchandise.
    if (DashPage_CameFromGoodsPage()) {
        if (DashGoods == GOODS_GOLD)
            DashGoods = GOODS_MERCHANDISE1;
    } else {
        DashTrade.subMode = TRADE_BUY;
        DashGoods = boat->stock[GOODS_MEN] < Capacity(boat, GOODS_MEN) ? GOODS_MEN : GOODS_MERCHANDISE1;
    }
    // The all-goods choice is allowed only while selling; any other out-of-range goods falls back
    // to the first merchandise.
    bool valid = (DashGoods >= 1 && DashGoods <= PRICE_LAST_GOODS) ||
                 (AllGoods() && DashTrade.subMode == TRADE_SELL);
    if (!valid)
        DashGoods = GOODS_MERCHANDISE1;
    // Any subMode other than selling is forced to buying before the columns are filled.
    DashTrade.subMode = DashTrade.subMode == TRADE_SELL ? TRADE_SELL : TRADE_BUY;
    ResetSides(boat, town);

    i32* b = TradeButtons;
    b[TR_NAME] = DashPage_Button(0, 62, 18, 18);
    b[TR_TOTAL] = DashPage_LabelButton(14, 288, 50, 50, "", DASH_GOLD_COLOUR);
    b[TR_PAY] = DashPage_LookButton(131, 283, 48, 49);
    b[TR_BUY_TAB] = DashPage_LabelButton(1, 83, 45, 46, DashPage_Word(VS_ACHAT), DASH_BLACK);
    b[TR_SELL_TAB] = DashPage_LabelButton(97, 83, 45, 46, DashPage_Word(VS_VENTE), DASH_BLACK);
    b[TR_PREV_GOODS] = DashPage_LookButton(10, 113, 58, 62);
    b[TR_NEXT_GOODS] = DashPage_LookButton(149, 113, 61, 62);
    b[TR_TOWN_SIDE] = DashPage_Button(9, 202, 64, 65);
    b[TR_BOAT_SIDE] = DashPage_Button(121, 202, 65, 65);
    b[TR_TOWN_QUANTITY] = DashPage_LabelButton(9, 264, 66, 67, "", DASH_WHITE);
    b[TR_BOAT_QUANTITY] = DashPage_LabelButton(125, 264, 67, 67, "", DASH_WHITE);
    b[TR_FRAME] = DashPage_Button(51, 107, 210, 83);
    // Uses the same picture numbers as Dash_DrawTrade: 91 for all goods, else 80 plus the goods.
    b[TR_GOODS] = DashPage_Button(51, 107, 80 + (AllGoods() ? 11 : DashGoods), 83);
    b[TR_UNIT_PRICE] = DashPage_LabelButton(51, 178, 68, 68, "", DASH_PRICE_TAG_COLOUR);
    b[TR_TO_TOWN] = DashPage_LookButton(73, 202, 70, 74);
    b[TR_TO_BOAT] = DashPage_LookButton(73, 233, 73, 74);
    b[TR_GAUGE_FRAME] = DashPage_Button(185, 201, 213, 213);
    DashPage_BoatArrows(&b[TR_PREV_BOAT], &b[TR_NEXT_BOAT]);
    // The static parts are drawn once here; the boat arrows and the changing labels are drawn by
    // Dash_DrawTrade.
    for (i32 id = TR_NAME; id <= TR_GAUGE_FRAME; ++id)
        DashPage_Draw(b[id]);
    Dash_DrawTradeTabs();
    Dash_DrawTrade();
}

// Buying: what the boat can still take, the town still has and the gold
// still pays, moved as changes of the stocks as they are now.
static void PayPurchase(BoatRecord* boat, i32 town)
{
    TownRecord& t = TownTable[town];
    i64 charge = DashTrade.total;
    for (i32 g = GOODS_MEN; g <= PRICE_LAST_GOODS; ++g) {
        i32 room = std::max(0, Capacity(boat, g) - boat->stock[g]);
        // q is the least of what was marked, what the town holds now and the room left aboard, and
        // is never negative.
        i32 q = std::max(0, std::min({DashTrade.boatSide[g], t.stock[g], room}));
        // The unmoved part comes off the bill at today's price. For example, 10 marked at 5 with
        // only 6 left in town gives q 6 and takes 20 off the charge.
        charge -= static_cast<i64>(DashTrade.boatSide[g] - q) * Trade_TownSellPrice(g, town);
        t.stock[g] -= q;
        boat->stock[g] += q;
        DashTrade.boatSide[g] = 0;
        // The columns restart from the new town stock, so further buying cannot count units that
        // were already moved.
        DashTrade.townSide[g] = t.stock[g];
    }
    ReadUnitPrice(town);
    Supply_PayGold(Boattab_SlotOf(boat), Clamp32(std::max<i64>(0, charge)), town);
}

static void PaySaleOfAll(BoatRecord* boat, i32 town)
{
    // The cargo is valued before the loop empties it; run after the loop, it would read zero
    // stocks.
    Supply_AddGold(Boattab_SlotOf(boat), Dash_CargoValue(boat, 1));
    for (i32 g = GOODS_MERCHANDISE1; g <= PRICE_LAST_GOODS; ++g) {
        // The new town stock is formed in 64 bits before SaveCheck_Counter receives it.
        TownTable[town].stock[g] = SaveCheck_Counter(static_cast<i64>(TownTable[town].stock[g]) + boat->stock[g]);
        boat->stock[g] = 0;
        DashTrade.boatSide[g] = DashTrade.townSide[g] = 0;
    }
    DashTrade.remaining = DashTrade.pending = 0;
}

// Selling: what is marked and still aboard moves; the pay is for that.
static void PaySale(BoatRecord* boat, i32 town)
{
    TownRecord& t = TownTable[town];
    i64 pay = DashTrade.total;
    for (i32 g = GOODS_MEN; g <= PRICE_LAST_GOODS; ++g) {
        // Only what is still aboard moves, and the pay is reduced by the price of any marked unit
        // that is missing.
        i32 q = std::max(0, std::min(DashTrade.townSide[g], boat->stock[g]));
        pay -= static_cast<i64>(DashTrade.townSide[g] - q) * Trade_TownBuyPrice(g, town);
        t.stock[g] = SaveCheck_Counter(static_cast<i64>(t.stock[g]) + q);
        boat->stock[g] -= q;
        DashTrade.townSide[g] = 0;
        DashTrade.boatSide[g] = boat->stock[g];
    }
    // The all-goods count is rebuilt from what is left aboard.
    DashTrade.remaining = TradeGoodsSum(boat);
    DashTrade.pending = 0;
    ReadUnitPrice(town);
    Supply_AddGold(Boattab_SlotOf(boat), Clamp32(std::max<i64>(0, pay)));
}

static void Pay(BoatRecord* boat, i32 town)
{
    // All-goods selling has no running total, so its pending count decides whether there is
    // anything to pay.
    i32 amount = AllGoods() ? DashTrade.pending : DashTrade.total;
    if (amount == 0) {
        DashPage_Sound(DASH_SOUND_NOTHING);
        return;
    }
    if (DashTrade.subMode == TRADE_BUY) {
        // The gold is checked against the whole bill before any stock moves; a refusal leaves the
        // marks in place.
        if (boat->stock[GOODS_GOLD] < DashTrade.total) {
            DashPage_Refuse(VS_NOTEENOUGHGOLD);
            return;
        }
        PayPurchase(boat, town);
    } else if (AllGoods()) {
        PaySaleOfAll(boat, town);
    } else {
        PaySale(boat, town);
    }
    // Every completed payment clears the running total.
    DashTrade.total = 0;
    Dash_DrawTrade();
    Dash_BlitZone(2);
}

static void StepGoods(i32 step, i32 town)
{
    DashPage_Sound(DASH_SOUND_STEP);
    if (DashTrade.subMode == TRADE_BUY) {
        i32 g = std::clamp(DashGoods, 1, static_cast<i32>(PRICE_LAST_GOODS));
        // Buying cycles through the nine goods. From 9 with step +1, (8+1+9)%9+1 gives 1; from 1
        // with step -1, (0-1+9)%9+1 gives 9.
        DashGoods = (g - 1 + step + 9) % 9 + 1;
    } else {
        // 1 to 9, then all trade goods, then 1 again.
        i32 at = AllGoods() ? 9 : std::clamp(DashGoods, 1, static_cast<i32>(PRICE_LAST_GOODS)) - 1;
        // Adding 10 keeps the index from going negative on step -1. From goods 9 (index 8), +1
        // gives index 9, which is all goods.
        at = (at + step + 10) % 10;
        DashGoods = at == 9 ? DASH_GOODS_ALL_TRADE : at + 1;
    }
    // The marks of each goods are kept; only the unit price is read again for the new goods.
    ReadUnitPrice(town);
    Dash_DrawTrade();
    Dash_BlitZone(2);
}

static void Redraw()
{
    Dash_DrawTrade();
    Dash_BlitZone(2);
}

static void MoveTowardTown()
{
    if (AllGoods()) {
        // The whole remaining cargo becomes pending in one step; nothing happens when none
        // remains.
        if (DashTrade.remaining > 0) {
            DashPage_Sound(DASH_SOUND_CHOICE);
            DashTrade.pending = DashTrade.remaining;
            DashTrade.remaining = 0;
            Redraw();
        }
        return;
    }
    i32 g = std::clamp(DashGoods, 1, static_cast<i32>(PRICE_LAST_GOODS));
    // A zero price or an empty boat column ends the move with the end sound.
    if (DashTrade.unitPrice == 0 || DashTrade.boatSide[g] <= 0) {
        DashPage_Sound(DASH_SOUND_END);
        return;
    }
    DashPage_Sound(DASH_SOUND_CHOICE);
    i32 step = Dash_RepeatStep(10);
    // When the column holds no more than one repeat step, the move drops to single units, so the
    // last units go one at a time.
    if (DashTrade.boatSide[g] <= step)
        step = 1;
    DashTrade.boatSide[g] -= step;
    DashTrade.townSide[g] += step;
    i64 value = static_cast<i64>(DashTrade.unitPrice) * step;
    // Selling adds to the pay, while buying subtracts because marked units go back to the town.
    // For example, price 5 with step 10 moves the total by 50.
    DashTrade.total = Clamp32(DashTrade.total + (DashTrade.subMode == TRADE_SELL ? value : -value));
    Redraw();
}

static void MoveTowardBoat(const BoatRecord* boat)
{
    if (AllGoods()) {
        if (DashTrade.pending > 0) {
            DashPage_Sound(DASH_SOUND_CHOICE);
            DashTrade.remaining = DashTrade.pending;
            DashTrade.pending = 0;
            Redraw();
        }
        return;
    }
    i32 g = std::clamp(DashGoods, 1, static_cast<i32>(PRICE_LAST_GOODS));
    i32 price = DashTrade.unitPrice;
    // Checking the price here also guards the division by price further down.
    if (price == 0 || DashTrade.townSide[g] <= 0) {
        DashPage_Sound(DASH_SOUND_END);
        return;
    }
    i32 step = 0;
    if (DashTrade.subMode == TRADE_SELL) {
        step = Dash_RepeatStep(100);
        // Selling moves a repeat step when the town column holds at least that many, else one
        // unit.
        if (DashTrade.townSide[g] < step)
            step = 1;
        DashPage_Sound(DASH_SOUND_CHOICE);
        DashTrade.total = Clamp32(DashTrade.total - static_cast<i64>(price) * step);
    } else {
        i32 gold = boat->stock[GOODS_GOLD];
        // Nothing more is marked once the bill reaches the boat's gold.
        if (DashTrade.total >= gold)
            return;
        // Room is the capacity minus the stock minus the units already marked, then capped by the
        // repeat step and by the gold left. For example, gold 100, total 40 and price 7 allow 60/7
        // = 8.
        i32 room = Capacity(boat, g) - boat->stock[g] - DashTrade.boatSide[g];
        if (Dash_RepeatStep(100) < room)
            room = Dash_RepeatStep(100);
        room = std::min(room, (gold - DashTrade.total) / price);
        if (room <= 0)
            return;
        DashPage_Sound(DASH_SOUND_CHOICE);
        // Small rooms, and rooms larger than the town column, move one unit; otherwise the whole
        // room moves. Room 8 gives 1, room 50 against 30 in town gives 1, and room 20 against 30
        // gives 20.
        step = room < 10 || room > DashTrade.townSide[g] ? 1 : room;
        DashTrade.total = Clamp32(DashTrade.total + static_cast<i64>(price) * step);
    }
    DashTrade.townSide[g] -= step;
    DashTrade.boatSide[g] += step;
    Redraw();
}

void Dash_TradeAction(i32 id)
{
    BoatRecord* boat = DashPage_Shown();
    i32 town = DashPage_TownOf(boat);
    if (!boat || town < 0)
        return;
    switch (id) {
    case TR_PAY:
        Pay(boat, town);
        break;
    case TR_BUY_TAB:
    case TR_SELL_TAB: {
        // Clicking the active tab does nothing. A switch drops every mark, and buying cannot keep
        // the all-goods choice.
        i32 mode = id == TR_BUY_TAB ? TRADE_BUY : TRADE_SELL;
        if (DashTrade.subMode == mode)
            break;
        DashPage_Sound(DASH_SOUND_CHOICE);
        DashTrade.subMode = mode;
        if (mode == TRADE_BUY && AllGoods())
            DashGoods = GOODS_MERCHANDISE1;
        Dash_DrawTradeTabs();
        ResetSides(boat, town);
        Redraw();
        break;
    }
    case TR_PREV_GOODS:
    case TR_NEXT_GOODS:
        StepGoods(id == TR_NEXT_GOODS ? 1 : -1, town);
        break;
    case TR_TO_TOWN:
        MoveTowardTown();
        break;
    case TR_TO_BOAT:
        MoveTowardBoat(boat);
        break;
    case TR_PREV_BOAT:
    case TR_NEXT_BOAT:
        // The boat arrows act only if they were created; 4 is passed as this page's number.
        if (TradeButtons[id])
            DashPage_StepBoat(id == TR_PREV_BOAT ? -1 : 1, 4);
        break;
    default:
        break;
    }
}

void Dash_RefreshTradePage()
{
    BoatRecord* boat = DashPage_Shown();
    // Repricing happens only while this page is open and the boat lies idle in a map town.
    if (DashMode != DASH_TRADE || !boat || boat->motionState != MOTION_IDLE ||
        boat->placeKind != PLACE_TOWN || !Town_IsMapTown(boat->placeIndex))
        return;
    i32 town = boat->placeIndex;
    i64 total = 0;
    ReadUnitPrice(town);
    for (i32 g = GOODS_MEN; g <= PRICE_LAST_GOODS; ++g) {
        if (DashTrade.subMode == TRADE_BUY) {
            // Buying: the town column becomes the current town stock less the marked units,
            // floored at zero, and the bill is repriced at today's sell prices.
            DashTrade.townSide[g] = std::max(0, TownTable[town].stock[g] - DashTrade.boatSide[g]);
            total += static_cast<i64>(Trade_TownSellPrice(g, town)) * DashTrade.boatSide[g];
        } else {
            // Selling: the bill is repriced from the units marked for the town at today's buy
            // prices. For example, 3 units at a new price of 12 give 36.
            total += static_cast<i64>(Trade_TownBuyPrice(g, town)) * DashTrade.townSide[g];
        }
    }
    DashTrade.total = Clamp32(total);
    Dash_DrawTrade();
    Dash_BlitZone(2);
}
