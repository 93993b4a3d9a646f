/*
 * Manages a boat's supplies, gold and purchases: removing it from play, moving its characters and
 * items, gold changes, resupply trips, buying goods and repairs, and building new boats.
 * Supply_AutoResupply calls Supply_ComputeNeeds, which stores the needs flags in the boat, and
 * then Supply_NearestSupplyTown, which reads those flags to pick a town before a REPAIR behaviour
 * is pushed. Once the boat is at the town, Supply_BuyNeeded reads the same flags. Every gold
 * change is clamped, may play a coin sound, and goes through Supply_ShowGold, which redraws the
 * dashboard only when the changed boat is the one it shows. Supply_BuyNewBoat finds a shipyard,
 * builds and pays, then docks, refits and settles gold in that order.
 */
#include "sea/supply.h"

#include <cstdint>

#include "campaign/building.h"
#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/names.h"
#include "campaign/nation.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/lang.h"
#include "engine/state.h"
#include "interface/alert.h"
#include "interface/dash.h"
#include "interface/msgwin.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/debris.h"
#include "sea/dock.h"
#include "sea/effect.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sound/sndevent.h"

// Nation 6's towns are where boats of a nation that owns no towns resupply; other nations also use
// them unless they need repair.
enum : i32 {
    MERCHANT_NATION = 6,
    DASH_GAUGES_STOCKS = 0x6,   // gauges 1 and 2
    LIST_GUARD = 64,            // more records than any list holds
    COMMAND_GOTOTOWN_REPAIR = 13,
};

static bool IsPlayers(const BoatRecord* boat) { return boat->nation == PlayerNation; }

// Gold moves with a coin's sound for the player's boats outside armadas.
static bool ChinksGold(const BoatRecord* boat) { return IsPlayers(boat) && boat->armada == -1; }

// Counts every place kind from PLACE_TOWN through PLACE_LAIR as being at a town, so it relies on
// those kinds being numbered next to each other.
static bool AtTownPlace(const BoatRecord* boat)
{
    return boat->placeKind >= PLACE_TOWN && boat->placeKind <= PLACE_LAIR;
}

// An invalid type gives a cap of 0, so SetClampedGold then leaves such a boat with no gold.
static i32 GoldCap(const BoatRecord* boat)
{
    return BoatType_IsValid(boat->type) ? BoatTypes[boat->type].capacity[GOODS_GOLD] : 0;
}

// Gold pooled or paid is held where a save keeps a counter, so that a game
// saved after the largest trade still loads.
static i32 Saturate(i64 value)
{
    return SaveCheck_Counter(value);
}

// The boat the dashboard shows, or null when nothing is selected or the current index lies outside
// the selection.
static BoatRecord* DashboardBoat()
{
    if (SelectionList.count <= 0 || SelectionList.current < 0 ||
        SelectionList.current >= SelectionList.count)
        return nullptr;
    return SelectionList.boats[SelectionList.current];
}

// ---------------------------------------------------------------------------
// Leaving play, and the lists aboard

// A drydock keeps its occupant until the boat leaves it; one that leaves
// play inside frees it.
static void FreeDrydockOf(i32 slot)
{
    // Scans every town instead of stopping at the first match, so each town whose drydock names
    // this slot is released.
    for (i32 t = 0; t < TOWN_SLOTS; ++t) {
        TownRecord& town = TownTable[t];
        if (town.drydockBoat != slot || !Town_IsMapTown(t))
            continue;
        town.drydockBoat = -1;
        // The building's state is reset together with the occupant so that the two agree.
        town.buildings[BUILDING_DRYDOCK].state = 0;
    }
}

// Every step runs while the slot still holds the boat; Boattab_Delete comes last because the steps
// before it read the record.
void Boat_RemoveFromPlay(i32 slot, i32 sunk, i32 leaveCells)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    Select_Remove(boat);
    if (!IsPlayers(boat))
        Select_RemoveMarker(boat);
    // A sunk boat leaves a wreck; any other departure kills the damage effect and sets the handle
    // to -1.
    if (!sunk) {
        Effect_Kill(boat->damageEffect);
        boat->damageEffect = -1;
    } else {
        Debris_SpawnWreck(slot);
    }
    if (boat->motionState == MOTION_DOCKED || boat->placeKind == PLACE_DRYDOCK)
        FreeDrydockOf(slot);
    // With leaveCells 0 the boat's cells stay in the occupancy map.
    if (leaveCells)
        Occupancy_RemoveBoat(slot);
    Boattab_Delete(slot);
}

void Boat_DropTransientCharacters(u32* list)
{
    // A nation's default characters (TYPE 0) stay with the nation, not the
    // boat: however many are aboard, none goes down or over with it.
    Character_UnlinkDefaults(list);
}

// record is the list index, which is the head value minus 1; head points at the list's head word.
typedef void (*ListOperation)(i32 record, u32* head);

// The source's first record goes to the front of the target until the
// source is empty: the records end up in reverse order.
static i32 MoveList(u32* from, u32* to, ListOperation unlink, ListOperation pushFront)
{
    // A null list or a list moved onto itself returns 0 and changes nothing.
    if (!from || !to || from == to)
        return 0;
    i32 moved = 0;
    // A head of 0 means an empty list; LIST_GUARD stops the loop after 64 moves at most.
    for (i32 n = 0; *from != 0 && n < LIST_GUARD; ++n) {
        u32 head = *from;
        // Heads store index + 1: a head of 5 unlinks record 4.
        i32 first = static_cast<i32>(head) - 1;
        unlink(first, from);
        // Without this check an unlink that leaves the head unchanged would repeat the same record
        // until the guard ran out.
        if (*from == head)
            break;   // the record did not leave: nothing more will
        pushFront(first, to);
        moved = 1;
    }
    return moved;
}

i32 Boat_MoveCharacters(u32* from, u32* to)
{
    return MoveList(from, to, Character_Unlink, Character_PushFront);
}

i32 Boat_MoveItems(u32* from, u32* to)
{
    return MoveList(from, to, Item_Unlink, Item_PushFront);
}

// ---------------------------------------------------------------------------
// Gold

static void SetClampedGold(BoatRecord* boat, i64 gold)
{
    // Works in 64 bits so that a stock plus an amount cannot wrap before the clamp. With a cap of
    // 500, 620 becomes 500 and -30 becomes 0.
    i32 cap = GoldCap(boat);
    boat->stock[GOODS_GOLD] = static_cast<i32>(gold < 0 ? 0 : gold > cap ? cap : gold);
}

// A negative amount takes gold away, with the result floored at 0. An amount of 0 returns before
// any sound. The display is not redrawn while the boarding state runs.
void Supply_AddGold(i32 slot, i32 amount)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || amount == 0)
        return;
    SetClampedGold(boat, static_cast<i64>(boat->stock[GOODS_GOLD]) + amount);
    if (ChinksGold(boat))
        SndEvent_PlayEffect(1, 1, 0);
    if (State_GetCurrent() != STATE_BOARDING)
        Supply_ShowGold(boat);
}

// The stock floors at 0, but an ordinary town is taxed on the whole amount even when the boat held
// less. The display is always redrawn.
void Supply_PayGold(i32 slot, i32 amount, i32 town)
{
    BoatRecord* boat = Boattab_Boat(slot);
    // A price below 0 pays nothing: money never flows back to the payer.
    if (!boat || amount <= 0)
        return;
    i64 gold = static_cast<i64>(boat->stock[GOODS_GOLD]) - amount;
    boat->stock[GOODS_GOLD] = static_cast<i32>(gold < 0 ? 0 : gold);
    if (Town_IsMapTown(town) && TownTable[town].kind < TOWN_KIND_SITES)
        Town_TaxSpending(town, amount);
    if (ChinksGold(boat))
        SndEvent_PlayEffect(1, 1, 0);
    Supply_ShowGold(boat);
}

// Only the player's boats outside armadas get the sound and the redraw; any other boat's gold
// changes silently.
void Supply_SetGold(i32 slot, i32 amount)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    SetClampedGold(boat, amount);
    if (ChinksGold(boat)) {
        SndEvent_PlayEffect(1, 1, 0);
        Supply_ShowGold(boat);
    }
}

// With nothing selected, a change to any of the player's boats redraws the fleet's summed gold.
// With a selection, only the dashboard boat's own gold is drawn, in zone 1.
void Supply_ShowGold(const BoatRecord* boat)
{
    if (!boat)
        return;
    if (SelectionList.count == 0) {
        if (IsPlayers(boat)) {
            Dash_DrawGold(Dash_SumFleetGold());
            Dash_BlitZone(1);
        }
    } else if (boat == DashboardBoat()) {
        Dash_DrawGold(boat->stock[GOODS_GOLD]);
        Dash_BlitZone(1);
    }
}

// Fails with sound (0, 5, 0) unless the dashboard shows a boat at a town place. Only the player's
// selected boats at town places pay into the pool. Each of them is checked only for being at some
// town place, not at the same town as the current boat.
void Supply_ShareGold()
{
    BoatRecord* current = DashboardBoat();
    if (!current || !AtTownPlace(current) || DashMode != DASH_BOAT) {
        SndEvent_PlayEffect(0, 5, 0);
        return;
    }
    i64 pooled = 0;
    BoatRecord* others[SELECTION_SIZE];
    i32 otherCount = 0;
    // Limited to SELECTION_SIZE so that others[] cannot overrun.
    for (i32 i = 0; i < SelectionList.count && i < SELECTION_SIZE; ++i) {
        BoatRecord* boat = SelectionList.boats[i];
        if (!boat || !IsPlayers(boat) || !AtTownPlace(boat))
            continue;
        pooled += boat->stock[GOODS_GOLD];
        boat->stock[GOODS_GOLD] = 0;
        if (boat != current)
            others[otherCount++] = boat;
    }
    i32 cap = GoldCap(current);
    // The current boat fills to its cap, and the rest is split evenly, with the remainder going to
    // the first other boat. With 1000 pooled, a cap of 400 and two others, the rest is 600 and
    // each gets 300; with a rest of 601 the first gets 301.
    if (pooled > cap && otherCount > 0) {
        current->stock[GOODS_GOLD] = cap;
        i64 rest = pooled - cap;
        for (i32 i = 0; i < otherCount; ++i)
            others[i]->stock[GOODS_GOLD] =
                Saturate(rest / otherCount + (i == 0 ? rest % otherCount : 0));
    } else {
        // Alone at the town the current boat keeps all: nobody takes the rest.
        current->stock[GOODS_GOLD] = Saturate(pooled);
    }
    Supply_ShowGold(current);
}

// ---------------------------------------------------------------------------
// Needs

i32 Supply_ComputeNeeds(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return 0;
    // Cleared on every call so that needs met since the last call disappear.
    boat->needs = 0;
    // More than the whole capacity could never be met: the boat would
    // resupply for ever.
    i32 threshold = boat->supplyThreshold;
    if (threshold > SUPPLY_MAX_THRESHOLD)
        threshold = SUPPLY_MAX_THRESHOLD;
    // A threshold of 0 turns resupply off; needs stays 0.
    if (threshold == 0 || !BoatType_IsValid(boat->type) || !BoatLimits)
        return 0;
    // The threshold counts quarters: a threshold of 2 gives f = 0.5, so with a men capacity of 120
    // men are needed below 60. Cannonballs ignore f and are needed whenever there are fewer balls
    // than cannons.
    double f = threshold * 0.25;
    const i32* capacity = BoatTypes[boat->type].capacity;
    const i32* stock = boat->stock;
    struct Check {
        u32 flag;
        bool wanted;
    };
    const Check checks[] = {
        {NEED_CANNONBALLS, stock[GOODS_CANNONBALLS] < stock[GOODS_CANNONS]},
        {NEED_CANNONS, capacity[GOODS_CANNONS] * f > stock[GOODS_CANNONS]},
        {NEED_MEN, capacity[GOODS_MEN] * f > stock[GOODS_MEN]},
        {NEED_SAILS, BoatLimits[boat->type].sails * f > boat->sails},
        {NEED_HULL, BoatLimits[boat->type].hull * f > boat->hull},
    };
    // Returns the flag of the last wanted check in array order. If cannonballs and sails are
    // wanted, needs holds 0x4800 and the result is NEED_SAILS.
    i32 last = 0;
    for (const Check& check : checks) {
        if (!check.wanted)
            continue;
        boat->needs |= check.flag;
        last = static_cast<i32>(check.flag);
    }
    return last;
}

// True when either the sails bit or the hull bit is set.
i32 Supply_NeedsRepair(const BoatRecord* boat)
{
    return boat && (boat->needs & NEED_REPAIR) ? 1 : 0;
}

namespace {

// The nearest of the candidate towns, measured to a random harbour point.
struct NearestTown {
    const BoatRecord* boat;
    // True only when men are the boat's sole need; such a boat skips towns under the men rule that
    // hold fewer men than it lacks.
    bool menOnly;
    // The room left for men: capacity minus men aboard.
    i32 missingMen;
    i32 town = -1;
    // Squared distance of the best town so far; starting at INT64_MAX lets any town win the first
    // comparison.
    i64 distance = INT64_MAX;

    void Consider(i32 t, bool menRule)
    {
        if (menRule && menOnly && TownTable[t].stock[GOODS_MEN] < missingMen)
            return;
        i32 x = 0, y = 0;
        // The harbour point is random, so the nearest town can differ from one call to the next
        // when distances are close.
        Town_RandomHarbourPoint(t, &x, &y);
        i64 dx = x - boat->head.x, dy = y - boat->head.y;
        // Squared in 64 bits so that large map offsets cannot overflow; comparing squares keeps
        // the same order as comparing distances.
        i64 d = dx * dx + dy * dy;
        if (d < distance) {
            distance = d;
            town = t;
        }
    }

    // Walks the nation's town chain through next, and stops at the first index that is not a map
    // town or after TOWN_SLOTS steps. Nations 1 to 5 skip lairs. When a repair is needed, towns
    // without a drydock (level below 0) are skipped.
    void ConsiderNation(i32 nation, bool menRule, bool repairOnly)
    {
        if (nation < 0 || nation >= TOWN_OWNERS)
            return;
        i32 t = TownOwnerHead[nation];
        for (i32 n = 0; Town_IsMapTown(t) && n < TOWN_SLOTS; ++n, t = TownTable[t].next) {
            const TownRecord& town = TownTable[t];
            bool ordinaryNation = nation >= 1 && nation <= 5;
            if (ordinaryNation && town.kind == TOWN_KIND_LAIR)
                continue;
            if (repairOnly && town.buildings[BUILDING_DRYDOCK].level < 0)
                continue;
            Consider(t, menRule);
        }
    }
};

} // namespace

// The second argument is not read. A boat whose nation is 0, out of range, or owns no towns looks
// only at nation 6's towns.
i32 Supply_NearestSupplyTown(i32 slot, i32)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !BoatType_IsValid(boat->type))
        return -1;
    i32 nation = boat->nation;
    bool repair = Supply_NeedsRepair(boat);
    // menOnly holds only when needs equals NEED_MEN exactly; any other need alongside it turns the
    // men rule off.
    NearestTown nearest = {boat, boat->needs == NEED_MEN,
                           BoatTypes[boat->type].capacity[GOODS_MEN] - boat->stock[GOODS_MEN]};
    bool ownsTowns = nation >= 1 && nation < TOWN_OWNERS && TownOwnerHead[nation] != -1;
    if (!ownsTowns) {
        nearest.ConsiderNation(MERCHANT_NATION, false, false);
        if (nearest.town == -1)
            boat->supplyThreshold = 0;   // nowhere to go: it never tries again
        return nearest.town;
    }
    // Nations 1 to 5 apply the men rule and add nation 6 unless repairing. Nation 6 uses only its
    // own towns. Other owners add nation 6 without the men rule unless repairing.
    if (nation <= 5) {
        nearest.ConsiderNation(nation, true, repair);
        if (!repair)
            nearest.ConsiderNation(MERCHANT_NATION, true, false);
    } else if (nation == MERCHANT_NATION) {
        nearest.ConsiderNation(nation, false, false);
    } else {
        nearest.ConsiderNation(nation, false, false);
        if (!repair)
            nearest.ConsiderNation(MERCHANT_NATION, false, false);
    }
    return nearest.town;
}

// The top REPAIR behaviour already leads to that town.
static bool RepairsAt(i32 slot, const BoatRecord* boat, i32 town)
{
    const BoatBehaviour* top = Order_Top(slot);
    if (!top || top->kind != BEHAVIOUR_REPAIR)
        return false;
    const BoatOrder* orders = Order_OrdersOf(top);
    // When the first order goes to a town, its target decides; otherwise the boat's current town
    // place decides.
    if (orders && top->orderCount > 0 && orders[0].kind == ORDER_GOTOTOWN)
        return orders[0].target == town;
    return AtTownPlace(boat) && boat->placeIndex == town;
}

// A boat with nothing to fix returns early. When no town qualifies, any REPAIR behaviour is
// dropped. When the boat is already heading for that town, no duplicate behaviour is pushed.
void Supply_AutoResupply(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || boat->commandMode == 1)
        return;   // escorting
    i32 need = Supply_ComputeNeeds(slot);
    if (need == 0)
        return;
    i32 town = Supply_NearestSupplyTown(slot, need);
    if (town == -1) {
        Order_RemoveBehaviour(slot, BEHAVIOUR_REPAIR);
        return;
    }
    if (RepairsAt(slot, boat, town))
        return;
    if (IsPlayers(boat))
        Alert_BoatNeedsSupply(slot, need);
    // Only the player's boat that is already at the chosen town repairs on the spot, until it
    // reaches SUPPLY_REPAIR_TARGET. A computer boat gets the go-to-town command even when it is
    // already there.
    if (IsPlayers(boat) && AtTownPlace(boat) && boat->placeIndex == town) {
        Order_PushBehaviour(slot, BEHAVIOUR_REPAIR, PRIORITY_REPAIR, 1);
        Order_AppendSimple(slot, ORDER_REPAIR, ORDER_UNTIL_FINISHED, SUPPLY_REPAIR_TARGET);
    } else {
        Order_PushBehaviour(slot, BEHAVIOUR_REPAIR, PRIORITY_REPAIR, 2);
        Order_AppendCommand(slot, town, COMMAND_GOTOTOWN_REPAIR);
    }
}

// ---------------------------------------------------------------------------
// Buying

void Supply_BuyGoods(BoatRecord* boat, i32 goods)
{
    // Only goods from GOODS_MEN up to, but not including, GOODS_GOLD can be bought, and only at a
    // map town.
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot) || !AtTownPlace(boat) || !Town_IsMapTown(boat->placeIndex) ||
        goods < GOODS_MEN || goods >= GOODS_GOLD)
        return;
    TownRecord& town = TownTable[boat->placeIndex];
    i64 price = Trade_TownSellPrice(goods, boat->placeIndex);
    i64 room = static_cast<i64>(BoatTypes[boat->type].capacity[goods]) - boat->stock[goods];
    // Takes the smaller of the boat's free room and the town's stock, floored at 0, then limits it
    // to what the boat's gold covers. With room 50, town stock 30, price 4 and gold 100, 120
    // exceeds 100, so 25 are bought and 100 gold changes hands. A price of 0 buys the full
    // quantity free.
    i64 quantity = room < town.stock[goods] ? room : town.stock[goods];
    if (quantity < 0)
        quantity = 0;
    i64 gold = boat->stock[GOODS_GOLD];
    if (price > 0 && quantity * price > gold)
        quantity = gold > 0 ? gold / price : 0;
    town.stock[goods] -= static_cast<i32>(quantity);
    boat->stock[goods] += static_cast<i32>(quantity);
    town.stock[GOODS_GOLD] = Saturate(town.stock[GOODS_GOLD] + quantity * price);
    // The town is credited directly above, and Supply_PayGold also taxes it as spending.
    Supply_PayGold(slot, Saturate(quantity * price), boat->placeIndex);
}

// Buys in this order, and each purchase spends gold before the next, so cannonballs come first
// when gold is short. The needs flags are left as they were.
void Supply_BuyNeeded(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    if (boat->needs & NEED_CANNONBALLS)
        Supply_BuyGoods(boat, GOODS_CANNONBALLS);
    if (boat->needs & NEED_CANNONS)
        Supply_BuyGoods(boat, GOODS_CANNONS);
    if (boat->needs & NEED_MEN)
        Supply_BuyGoods(boat, GOODS_MEN);
    Dash_RefreshBoatPage(boat);
    Dash_RefreshBoatGauges(boat, DASH_GAUGES_STOCKS);
}

// Fills every goods index from GOODS_MEN to GOODS_CANNONBALLS to capacity, and clears every needs
// flag, the sails and hull bits included.
static void FillArms(BoatRecord* boat)
{
    for (i32 g = GOODS_MEN; g <= GOODS_CANNONBALLS; ++g)
        boat->stock[g] = BoatTypes[boat->type].capacity[g];
    boat->needs = 0;
}

void Supply_RefillArms(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !BoatType_IsValid(boat->type))
        return;
    FillArms(boat);
    Boat_AfterDamage(slot);
}

// Arms, hull and sails all return to the type's full values before the damage update.
void Supply_Refit(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !BoatType_IsValid(boat->type) || !BoatLimits)
        return;
    FillArms(boat);
    boat->hull = BoatLimits[boat->type].hull;
    boat->sails = BoatLimits[boat->type].sails;
    Boat_AfterDamage(slot);
}

// A part of 0 repairs the hull; any other value repairs the sails.
void Supply_RepairPart(BoatRecord* boat, i32 part)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot) || !BoatLimits || !BoatType_IsValid(boat->type))
        return;
    i32* points = part == 0 ? &boat->hull : &boat->sails;
    i32 full = part == 0 ? BoatLimits[boat->type].hull : BoatLimits[boat->type].sails;
    i32 price = Trade_RepairPrice(boat, part);
    bool short_ = boat->stock[GOODS_GOLD] < price;
    i32 bought = 0;
    // With enough gold the part is restored to full and the full price is paid. When gold is
    // short, Trade_AffordableRepair returns the points bought and rewrites price to what is
    // actually paid.
    if (!short_) {
        if (*points < full)
            *points = full;
    } else {
        bought = Trade_AffordableRepair(boat, part, &price);
        *points += bought;
    }
    // Away from a town the payment names town -1.
    Supply_PayGold(slot, price, AtTownPlace(boat) ? boat->placeIndex : -1);
    Boat_AfterDamage(slot);
    // The status line reports a lack of gold only when nothing at all could be repaired.
    if (short_ && bought == 0)
        MsgWin_SetStatus(TextTable[VS_NOTEENOUGHGOLD], 1);
}

// ---------------------------------------------------------------------------
// New boats

struct Shipyard {
    i32 town;
    i32 nation;
    // Also decides whether PutInDrydock runs.
    BuildingRecord* drydock;   // null: built at the harbour
};

// A drydock only at an ordinary town that has one.
static BuildingRecord* DrydockOf(i32 town)
{
    // Only towns whose kind is below TOWN_KIND_SITES and whose drydock has a level of 0 or more
    // qualify.
    if (!Town_IsMapTown(town) || TownTable[town].kind >= TOWN_KIND_SITES)
        return nullptr;
    BuildingRecord* drydock = &TownTable[town].buildings[BUILDING_DRYDOCK];
    return drydock->level >= 0 ? drydock : nullptr;
}

// The buyer's own place decides, not the town it is given.
static bool FindShipyard(const BoatRecord* buyer, i32 town, Shipyard* out)
{
    // With no buyer, the town's owner builds at the given town.
    if (!buyer) {
        if (!Town_IsMapTown(town))
            return false;
        *out = {town, TownTable[town].owner, DrydockOf(town)};
        return true;
    }
    if (!Town_IsMapTown(buyer->placeIndex))
        return false;
    // A buyer at a merchant port builds at the harbour under its own nation; a buyer at PLACE_TOWN
    // uses that town's drydock when it has one; any other place kind fails.
    if (buyer->placeKind == PLACE_MERCHANT_PORT)
        *out = {buyer->placeIndex, buyer->nation, nullptr};
    else if (buyer->placeKind == PLACE_TOWN)
        *out = {buyer->placeIndex, buyer->nation, DrydockOf(buyer->placeIndex)};
    else
        return false;
    return true;
}

static void PutInDrydock(i32 slot, const Shipyard& yard)
{
    BoatRecord& boat = BoatTable[slot];
    TownRecord& town = TownTable[yard.town];
    // The place is set before Dock_Enter. When the dock refuses the boat, it stays at the town
    // place, undocked, with no countdown.
    boat.placeKind = PLACE_TOWN;
    boat.placeIndex = yard.town;
    if (!Dock_Enter(&boat, yard.town))
        return;
    boat.motionState = MOTION_DOCKED;
    town.drydockBoat = slot;
    // Under 1 the countdown would never reach its end: boat and dock stuck.
    i32 stage = Building_ShipBuildTime(boat.type, yard.drydock->level) / 4;
    boat.countdown = stage < 1 ? 1 : stage;
    town.stageLength = boat.countdown;
}

// A computer flagship of a larger type hands its mark and its gold over.
static void SettleFlagshipAndGold(BoatRecord* buyer, i32 slot, i32 nation)
{
    BoatRecord& boat = BoatTable[slot];
    // Applies only when the buyer is a computer flagship whose type index is above the new boat's.
    // The new boat takes the buyer's gold when that is larger, and the buyer drops to its nation's
    // goldOnNewBoat.
    if (buyer && !IsPlayers(buyer) && buyer->flagship && buyer->type > boat.type) {
        buyer->flagship = 0;
        boat.flagship = 1;
        if (buyer->stock[GOODS_GOLD] > boat.stock[GOODS_GOLD])
            Supply_SetGold(slot, buyer->stock[GOODS_GOLD]);
        Supply_SetGold(Boattab_SlotOf(buyer), NationTable[buyer->nation].goldOnNewBoat);
        return;
    }
    // In every other case the new boat is not a flagship and starts with the yard nation's
    // goldOnNewBoat, clamped to its cap.
    boat.flagship = 0;
    Supply_SetGold(slot, NationTable[nation].goldOnNewBoat);
}

// The last argument is not read. Payment happens only after the slot is built, so a failed build
// costs nothing.
i32 Supply_BuyNewBoat(BoatRecord* buyer, i32 town, i32 type, i32 price, i32)
{
    if (buyer && !Boattab_Boat(Boattab_SlotOf(buyer)))
        return -1;
    Shipyard yard = {};
    if (!FindShipyard(buyer, town, &yard) || !Boattab_CanBuild(type, yard.drydock, 0))
        return -1;
    i32 x = 0, y = 0;
    Town_RandomHarbourPoint(yard.town, &x, &y);
    char name[BOAT_NAME_SIZE] = {};
    Names_RandomName(yard.nation, name);
    // Terminates the name even if Names_RandomName fills every byte.
    name[BOAT_NAME_SIZE - 1] = '\0';
    i32 slot = Boattab_BuildBoat(type, yard.nation, name, x, y, yard.town);
    if (slot < 0)
        return -1;
    if (buyer)
        Supply_PayGold(Boattab_SlotOf(buyer), price, yard.town);
    if (yard.drydock)
        PutInDrydock(slot, yard);
    else if (buyer && IsPlayers(buyer))
        SndEvent_PlayAlert(8, 34, 0, x, y, slot);
    // The refit comes before the gold settlement, so SettleFlagshipAndGold decides the new boat's
    // starting gold last.
    Supply_Refit(slot);
    SettleFlagshipAndGold(buyer, slot, yard.nation);
    return slot;
}
