/*
 * Decides what a boat sailing on its own does once it lies at a town, a lair or a merchant port.
 * Arrival_AtTown checks the boat's slot and place, then hands the boat to one of three handlers
 * chosen by the town's kind. Those handlers trade, sell or buy boats, resupply, repair and upgrade
 * the town's buildings, assault an enemy town or leave gold and men at a lair, and most of them
 * end with Arrival_WaitInTown. Every step reads and writes the shared BoatTable, TownTable and
 * NationTable records and moves gold through the Supply functions. Trading runs before any boat
 * purchase, so the gold from the sale can pay for it. A sold boat's handler returns at once,
 * because its slot no longer holds that boat.
 */
#include "campaign/arrival.h"

#include <cstdint>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/market.h"
#include "campaign/mission.h"
#include "campaign/names.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/util.h"
#include "sea/boatai.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/order.h"
#include "sea/supply.h"

// MERCHANT_NATION is the nation whose boats pay a share of their gold to the bank at a merchant
// port. The wait priority and ticks are what Arrival_WaitInTown pushes as the boat's behaviour and
// wait order.
enum : i32 {
    MERCHANT_NATION = 6,
    ARRIVAL_WAIT_PRIORITY = 1024,
    ARRIVAL_WAIT_TICKS = 64,
    SELLER_FLEET = 8,             // a nation sells its weakest boat from this many boats
    RICH_BUILDER_GOLD = 250000,   // a builder this rich never hesitates while its fleet is small
    RICH_UPGRADER_GOLD = 100000,
    SMALL_FLEET = 2,
    CAPPED_USED_FLEET = 9,
    CAPPED_NEW_FLEET = 8,
    FIRST_TRADE_GOODS = 4,        // merchandise and precious goods
    LAST_TRADE_GOODS = 9,
};

static bool IsPlayers(const BoatRecord* boat) { return boat->nation == PlayerNation; }

// A boat's size in these comparisons: its type's cannon capacity.
static i32 SizeOf(i32 type)
{
    // A type that BoatType_IsValid rejects counts as size 0, so it is no larger than any boat.
    return BoatType_IsValid(type) ? BoatTypes[type].capacity[GOODS_CANNONS] : 0;
}

static const NationRecord& NationOf(const BoatRecord* boat)
{
    // A nation at or past NATION_COUNT reads row 0's record instead of running off the table.
    return NationTable[boat->nation < NATION_COUNT ? boat->nation : 0];
}

// Each boat of the nation's list, at most the table's size of them.
template <typename Visit> static void ForEachOfNation(i32 nation, Visit visit)
{
    // Only nations 1 to BOAT_NATIONS own a list; any other nation visits nothing.
    if (nation < 1 || nation > BOAT_NATIONS)
        return;
    // The next link is read before visit runs. The count n stops a list that loops after
    // BOAT_SLOTS boats, and a slot that Boattab_Boat rejects ends the walk.
    i32 slot = BoatListHead[nation];
    for (i32 n = 0; Boattab_Boat(slot) && n < BOAT_SLOTS; ++n) {
        i32 next = BoatTable[slot].nationNext;
        visit(slot, BoatTable[slot]);
        slot = next;
    }
}

// One of the nation's boats is no larger than that size.
static bool HasBoatNotLarger(i32 nation, i32 size)
{
    bool found = false;
    // Every boat is visited and found only ever turns true. Example: boats of sizes 20 and 40,
    // checked against size 30, give true because of the 20.
    ForEachOfNation(nation, [&](i32, const BoatRecord& b) { found |= SizeOf(b.type) <= size; });
    return found;
}

static void AssaultIfStrongEnough(i32 slot, i32 town)
{
    // When BoatAi_CanTakeTown refuses, nothing happens, and the callers return without making the
    // boat wait.
    if (BoatAi_CanTakeTown(slot, town))
        AboEngage_BoatAssaultsTown(slot);
}

// ---------------------------------------------------------------------------
// The dispatcher

static void AtMerchantPort(BoatRecord* boat, i32 slot, i32 town)
{
    // The cargo is sold and bought first, so a computer boat may then sell itself or buy a used
    // boat with that gold. A boat in an armada or owned by the player does neither.
    Trade_ReportSpottedBoat(boat, town);
    Arrival_TradeAtMerchantPort(boat, town);
    if (!IsPlayers(boat) && boat->armada == -1) {
        // Nothing may touch boat after a sale: its slot has left play.
        if (Arrival_SellWeakBoat(boat))
            return;   // sold: the slot is free
        Arrival_BuyUsedBoat(boat);
    }
    Arrival_WaitInTown(boat);
    Supply_BuyNeeded(slot);
    if (boat->nation == MERCHANT_NATION) {
        Supply_Refit(slot);
        // To the bank: no town receives it.
        i64 gift = static_cast<i64>(boat->stock[GOODS_GOLD]) * NationOf(boat).percentGoldToBank / 100;
        // The product is taken in 64 bits before the division. Example: 5000 gold at
        // percentGoldToBank 20 gives 1000, paid with -1 as the receiver.
        Supply_PayGold(slot, Util_SaturateI32(gift), -1);
    } else {
        Supply_RefillArms(slot);
    }
}

static void AtLair(BoatRecord* boat, i32 slot, TownRecord& lair, i32 town)
{
    // Enemy lair: at most an assault, and no wait.
    if (Reput_AtWar(boat->nation, lair.owner)) {
        AssaultIfStrongEnough(slot, town);
        return;
    }
    // The player's boats and other nations' boats do nothing at a lair, not even wait; only the
    // owner's own computer boats go on.
    if (IsPlayers(boat) || boat->nation != lair.owner)
        return;
    Supply_Refit(slot);
    Arrival_WaitInTown(boat);
    const NationRecord& nation = NationOf(boat);
    // Both shares are percentages of the boat's stock, in 64 bits. Example: 800 men at
    // percentMenToLair 25 add 200 men to the lair.
    i64 gold = static_cast<i64>(boat->stock[GOODS_GOLD]) * nation.percentGoldToBank / 100;
    i64 men = static_cast<i64>(boat->stock[GOODS_MEN]) * nation.percentMenToLair / 100;
    i64 lairGold = lair.stock[GOODS_GOLD] + gold, lairMen = lair.stock[GOODS_MEN] + men;
    // A boat in debt (a saved game may hold its gold below 0) takes from the
    // lair's stock: held where a save keeps a counter, below as above.
    lair.stock[GOODS_GOLD] = SaveCheck_Counter(lairGold < MAXCTUREPAIRE[GOODS_GOLD - 1]
                                               ? lairGold : MAXCTUREPAIRE[GOODS_GOLD - 1]);
    // The men's total is capped the same way, at its own MAXCTUREPAIRE entry (indexed one below
    // the goods number), then passed through SaveCheck_Counter.
    lair.stock[GOODS_MEN] = SaveCheck_Counter(lairMen < MAXCTUREPAIRE[GOODS_MEN - 1]
                                              ? lairMen : MAXCTUREPAIRE[GOODS_MEN - 1]);
    // Only the gold share is paid out of the boat here.
    Supply_PayGold(slot, Util_SaturateI32(gold), -1);
}

static void AtOrdinaryTown(BoatRecord* boat, i32 slot, const TownRecord& place, i32 town)
{
    if (Reput_AtWar(boat->nation, place.owner)) {
        AssaultIfStrongEnough(slot, town);
        return;
    }
    // A town that is neither enemy nor own gets only the wait below.
    if (place.owner == boat->nation) {
        bool computer = !IsPlayers(boat);
        if (computer)
            Arrival_TradeAtMerchantPort(boat, town);
        Supply_BuyNeeded(slot);
        Supply_Refit(slot);
        if (computer) {
            // The repair is started before any spending; Arrival_RepairMostDamaged takes no gold
            // from the boat.
            Arrival_RepairMostDamaged(town);
            // A coin toss sets which of the two spends first. Both draw on the same boat's gold,
            // so the first may leave the second too little.
            if (Util_Random(2) == 1) {
                Arrival_BuyNewBoat(boat, town);
                Arrival_UpgradeTownBuildings(boat, town);
            } else {
                Arrival_UpgradeTownBuildings(boat, town);
                Arrival_BuyNewBoat(boat, town);
            }
        }
    }
    Arrival_WaitInTown(boat);
}

void Arrival_AtTown(BoatRecord* boat)
{
    i32 slot = Boattab_SlotOf(boat);
    // Only a live slot whose place kind lies from PLACE_TOWN to PLACE_LAIR goes on. atTown is set
    // before the map-town check, so a place index off the map still marks the boat.
    if (!Boattab_Boat(slot) || boat->placeKind < PLACE_TOWN || boat->placeKind > PLACE_LAIR)
        return;
    boat->atTown = 1;
    i32 town = boat->placeIndex;
    if (!Town_IsMapTown(town))
        return;
    TownRecord& place = TownTable[town];
    // TOWN_KIND_PORT and TOWN_KIND_LAIR have their own handlers; every other kind is handled as an
    // ordinary town.
    if (place.kind == TOWN_KIND_PORT)
        AtMerchantPort(boat, slot, town);
    else if (place.kind == TOWN_KIND_LAIR)
        AtLair(boat, slot, place, town);
    else
        AtOrdinaryTown(boat, slot, place, town);
}

void Arrival_WaitInTown(BoatRecord* boat)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot))
        return;
    // The boat is stopped, then given the IA behaviour at priority 1024 and a 64-tick wait that
    // holds it until the order finishes.
    BoatMove_Stop(boat);
    Order_PushBehaviour(slot, BEHAVIOUR_IA, ARRIVAL_WAIT_PRIORITY, 1);
    Order_AppendSimple(slot, ORDER_WAIT, ORDER_UNTIL_FINISHED, ARRIVAL_WAIT_TICKS);
}

// ---------------------------------------------------------------------------
// Trade

void Arrival_TradeAtMerchantPort(BoatRecord* boat, i32 town)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot) || !Town_IsMapTown(town) || !BoatType_IsValid(boat->type))
        return;
    TownRecord& place = TownTable[town];
    const NationRecord& nation = NationOf(boat);
    // The gold on arrival is kept so that the trade can be undone below if it lost money.
    i32 arrivalGold = boat->stock[GOODS_GOLD];
    for (i32 g = FIRST_TRADE_GOODS; g <= LAST_TRADE_GOODS; ++g) {
        // The whole cargo is sold; the town's stock does not take it.
        Supply_AddGold(slot, Util_SaturateI32(static_cast<i64>(Trade_TownBuyPrice(g, town)) * boat->stock[g]));
        // The share of capacity to buy is minTradeValue + 1 plus a random part, capped at 100.
        // Example: min 29 and a draw of 15 give 45 percent.
        i32 percent = Util_Random(nation.randomTradeValue) + nation.minTradeValue + 1;
        if (percent > 100)
            percent = 100;
        i32 capacity = BoatTypes[boat->type].capacity[g];
        // Example: capacity 30 at 45 percent gives 13. Capacity 3 at 10 percent gives 0, so half
        // the capacity, 1, is bought instead; capacity 1 still gives 0.
        i32 amount = static_cast<i32>(static_cast<i64>(capacity) * percent / 100);
        if (amount == 0)
            amount = capacity / 2;
        // A negative town stock counts as 0. The purchase is at most what the town holds, and it
        // replaces the boat's cargo of that goods.
        i32 stock = place.stock[g] > 0 ? place.stock[g] : 0;
        i32 taken = amount <= stock ? amount : stock;
        boat->stock[g] = taken;
        place.stock[g] = stock - taken;
        // The boat pays half the town's sell price for what it takes, and the town is the
        // receiver.
        Supply_PayGold(slot, Util_SaturateI32(static_cast<i64>(Trade_TownSellPrice(g, town)) * taken / 2),
                       town);
    }
    // A trade that left less gold than on arrival is undone: the gold is set to the arrival amount
    // plus a draw from Util_Random(1000).
    if (boat->stock[GOODS_GOLD] < arrivalGold)
        Supply_SetGold(slot, Util_SaturateI32(static_cast<i64>(arrivalGold) + Util_Random(1000)));
}

i32 Arrival_SellWeakBoat(BoatRecord* boat)
{
    i32 slot = Boattab_SlotOf(boat);
    // Only a nation of at least SELLER_FLEET boats sells, and never its flagship or a boat in an
    // armada or attack group.
    if (!Boattab_Boat(slot) || NationOf(boat).boatCount < SELLER_FLEET || boat->flagship ||
        boat->armada != -1 || boat->attackGroup != -1)
        return 0;
    i32 size = SizeOf(boat->type);
    bool smaller = false;
    i32 chief = -1, first = -1;
    ForEachOfNation(boat->nation, [&](i32 s, const BoatRecord& b) {
        // Any smaller boat of the nation blocks the sale, so only a boat of the smallest size,
        // ties included, is sold.
        smaller |= SizeOf(b.type) < size;
        if (b.flagship)
            chief = s;   // the last one with the flag
        if (first == -1 && s != slot)
            first = s;   // never the seller itself: the money would leave with it
    });
    // A flagship holder takes the money before the first other boat; with neither, the sale is
    // called off. The seller has no flag, so it is never chief.
    i32 beneficiary = chief != -1 ? chief : first;
    if (smaller || beneficiary == -1)
        return 0;
    // The beneficiary receives the sale price plus all the gold the seller carried. Example: a
    // price of 4000 and 1500 in the hold give 5500.
    i64 proceeds = static_cast<i64>(Trade_BoatSalePrice(boat)) + boat->stock[GOODS_GOLD];
    Supply_AddGold(beneficiary, Util_SaturateI32(proceeds));
    Trade_PutBoatOnSale(boat);
    Boat_RemoveFromPlay(slot, 0, 1);
    return 1;
}

// A new boat of the buyer's nation at a harbour point of its town.
static i32 BuildAtHarbour(const BoatRecord* buyer, i32 type)
{
    // A type that Boattab_CanBuild refuses gives -1 without touching the town.
    if (!Boattab_CanBuild(type, nullptr, 0))
        return -1;
    i32 x = 0, y = 0;
    Town_RandomHarbourPoint(buyer->placeIndex, &x, &y);
    char name[BOAT_NAME_SIZE] = {};
    Names_RandomName(buyer->nation, name);
    // The buffer is zeroed and its last byte forced to the terminator, so the name ends inside
    // BOAT_NAME_SIZE whatever Names_RandomName writes.
    name[BOAT_NAME_SIZE - 1] = '\0';
    return Boattab_BuildBoat(type, buyer->nation, name, x, y, buyer->placeIndex);
}

void Arrival_BuyUsedBoat(BoatRecord* boat)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot))
        return;
    const NationRecord& nation = NationOf(boat);
    // A fleet of SMALL_FLEET or fewer always looks. A larger fleet looks only when
    // Util_Random(100) is at most boatBuilderStimulus.
    if (nation.boatCount > SMALL_FLEET && Util_Random(100) > nation.boatBuilderStimulus)
        return;
    i32 first = Trade_FirstUsedBoat(boat), chosen = -1, price = 0;
    // The market's used boats form a ring; the walk stops back at the first, at a negative slot,
    // or after MARKET_USED_SLOTS steps. It keeps the dearest boat the gold covers. Example: prices
    // 3000, 8000 and 12000 with 10000 gold pick 8000.
    for (i32 s = first, n = 0; s >= 0 && n < MARKET_USED_SLOTS; ++n) {
        i32 p = Trade_UsedBoatPrice(boat, s);
        if (p <= boat->stock[GOODS_GOLD] && (chosen == -1 || p > price)) {
            chosen = s;
            price = p;
        }
        s = Trade_NextUsedBoat(s, boat);
        if (s == first)
            break;
    }
    i32 town = boat->placeIndex;
    i32 type = Trade_UsedBoatType(chosen, town);
    if (chosen == -1 || type == -1)
        return;
    // Nations 1 to 5 with at least CAPPED_USED_FLEET boats buy only when some boat of theirs is no
    // larger. Example: a fleet of sizes 20 and 30 refuses a boat of size 10.
    if (boat->nation >= 1 && boat->nation <= 5 && nation.boatCount >= CAPPED_USED_FLEET &&
        !HasBoatNotLarger(boat->nation, SizeOf(type)))
        return;
    i32 bought = BuildAtHarbour(boat, type);
    if (bought < 0)
        return;
    // The new boat is refitted and given goldOnNewBoat before the market's record is copied onto
    // it. Only then is the entry removed and the price paid to the town.
    Supply_Refit(bought);
    Supply_SetGold(bought, nation.goldOnNewBoat);
    Trade_CopyUsedBoat(chosen, town, &BoatTable[bought]);
    Boattab_MakeShortLabel(&BoatTable[bought]);
    Boat_UpdateDamageClass(&BoatTable[bought]);
    Trade_RemoveUsedBoat(chosen, town);
    Supply_PayGold(slot, price, town);
}

void Arrival_BuyNewBoat(BoatRecord* boat, i32 town)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot) || !Town_IsMapTown(town))
        return;
    const NationRecord& nation = NationOf(boat);
    // A fleet of SMALL_FLEET or fewer that holds at least RICH_BUILDER_GOLD skips the random
    // check; everyone else must pass it.
    bool hesitates = nation.boatCount > SMALL_FLEET || boat->stock[GOODS_GOLD] < RICH_BUILDER_GOLD;
    if (hesitates && Util_Random(100) > nation.boatBuilderStimulus)
        return;
    i32 level = TownTable[town].buildings[BUILDING_DRYDOCK].level;
    bool few = nation.boatCount < 3;
    i32 chosen = -1, price = 0;
    for (i32 t = 0; t < BoatTypeCount; ++t) {
        const BoatTypeRecord& type = BoatTypes[t];
        i32 needed = type.drydockLevel;
        // A type must be buildable and used in missions, and it needs exactly the drydock's level.
        // A nation of fewer than 3 boats also takes lower levels. Example: at drydock level 1, a
        // 2-boat nation may pick level 0 or 1 types; a 5-boat nation only level 1.
        if (!type.buildable || !type.usedInMission || !(needed == level || (few && needed <= level)))
            continue;
        i32 p = Trade_NewBoatPrice(town, t);
        // A price of 0 or less is never chosen; of the rest, the dearest the boat can pay for
        // wins.
        if (p > 0 && p <= boat->stock[GOODS_GOLD] && p > price) {
            chosen = t;
            price = p;
        }
    }
    if (chosen == -1)
        return;
    // Past CAPPED_NEW_FLEET boats, the same rule as for used boats: some boat of the nation must
    // be no larger than the new type.
    if (nation.boatCount > CAPPED_NEW_FLEET && !HasBoatNotLarger(boat->nation, SizeOf(chosen)))
        return;
    Supply_BuyNewBoat(boat, boat->placeIndex, chosen, price, 0);
}

// ---------------------------------------------------------------------------
// The town's buildings

static i32 LowestLevel(const TownRecord& town)
{
    // A destroyed building has level -1, so it is the lowest.
    i32 lowest = town.buildings[0].level;
    for (const BuildingRecord& b : town.buildings)
        lowest = b.level < lowest ? b.level : lowest;
    return lowest;
}

void Arrival_UpgradeTownBuildings(BoatRecord* boat, i32 town)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot) || !Town_IsMapTown(town))
        return;
    TownRecord& place = TownTable[town];
    const NationRecord& owner = NationTable[place.owner < NATION_COUNT ? place.owner : 0];
    // The chance is drawn against the town owner's edificeBuilderStimulus, not the boat's nation;
    // a boat with at least RICH_UPGRADER_GOLD skips the check.
    if (boat->stock[GOODS_GOLD] < RICH_UPGRADER_GOLD &&
        Util_Random(100) > owner.edificeBuilderStimulus)
        return;
    // Each building once at most: a free upgrade, or one that does not
    // start, would otherwise be paid for ever.
    bool paid[BUILDING_KINDS] = {};
    for (;;) {
        i32 m = LowestLevel(place);
        // Once every building stands at level 2 or more, nothing is upgraded.
        if (m >= 2)
            return;
        bool idleLeft = false, lastAffordable = false;
        for (i32 k = 0; k < BUILDING_KINDS; ++k) {
            BuildingRecord& b = place.buildings[k];
            // Only idle buildings at the lowest level that were not paid for in this call are
            // upgraded. Starting an upgrade sets a non-zero state, and the level only rises when
            // the upgrade finishes.
            if (b.level != m || b.state != 0 || paid[k])
                continue;
            idleLeft = true;
            i32 price = Trade_BuildingUpgradePrice(boat->nation, &b);
            lastAffordable = price <= boat->stock[GOODS_GOLD];
            if (!lastAffordable)
                continue;
            Supply_PayGold(slot, price, town);
            Building_StartUpgrade(&b);
            paid[k] = true;
        }
        // The pass repeats only while an idle building was seen and the last one seen was
        // affordable. Example: four idle level-0 buildings, all affordable, are all started; the
        // next pass sees none idle and returns.
        if (!idleLeft || !lastAffordable)
            return;
    }
}

void Arrival_RepairMostDamaged(i32 town)
{
    if (!Town_IsMapTown(town))
        return;
    TownRecord& place = TownTable[town];
    i32 chosen = -1;
    // chosenMax starts at 1, so the first candidate's cross product is never divided by zero.
    i64 chosenMissing = 0, chosenMax = 1;
    for (i32 k = 0; k < BUILDING_KINDS; ++k) {
        const BuildingRecord& b = place.buildings[k];
        // Destroyed buildings are skipped: repair only serves a standing one.
        if (b.level < 0)
            continue;
        i64 max = Building_MaxHealth(k, b.level, place.owner);
        i64 missing = max - b.health;
        if (max <= 0 || missing <= 0)
            continue;
        // missing / max against the best so far, without rounding.
        if (chosen == -1 || missing * chosenMax > chosenMissing * max) {
            chosen = k;
            chosenMissing = missing;
            chosenMax = max;
        }
    }
    // When the most damaged building is already busy, no other building is repaired on this visit.
    if (chosen != -1 && place.buildings[chosen].state == 0)
        Building_StartRepair(&place.buildings[chosen]);
}
