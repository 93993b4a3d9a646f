/*
 * Runs each boat's behaviour stack: up to BOAT_BEHAVIOURS entries kept in rising priority, each
 * owning an order array reached by a handle. Order_PushBehaviour inserts or replaces by priority
 * and gets a new array; Order_Append fills the entry pushed last. Order_Dispatch runs the top
 * entry's current order through the handler table's start, finished and step functions, then moves
 * to the next order or drops the entry. Further operations copy a base behaviour, set guard
 * points, plan trade routes, and load scenario order lists from an ini file into packed byte
 * blocks, which later become a boat's base behaviour.
 */
#include "sea/order.h"
#include "sea/ordernames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <initializer_list>

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/callup.h"
#include "engine/err.h"
#include "engine/ini.h"
#include "engine/ourmem.h"
#include "engine/util.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/world.h"

// Start, finished and step functions per order kind; a null entry is skipped.
OrderHandlerTableRecord OrderHandlerTable = {};

// ---------------------------------------------------------------------------
// Order arrays. Handles are handed out round the table, so a handle freed by
// a handler is not given again within the same dispatch.

enum : i32 { ORDER_ARRAYS = i32{BOAT_SLOTS} * i32{BOAT_BEHAVIOURS} * 2 };

struct OrderArraySlot {
    BoatOrder* orders;
    i32 capacity;
};

static OrderArraySlot OrderArrays[ORDER_ARRAYS];
// Index the next free-slot search starts from.
static i32 NextArraySlot = 0;

// Handles are the table index plus one, so 0 means none: slot 5 gives handle 6. A capacity of zero
// or less, a full table, or a failed allocation gives 0.
u32 Order_AllocArray(i32 capacity)
{
    if (capacity <= 0)
        return 0;
    for (i32 tries = 0; tries < ORDER_ARRAYS; ++tries) {
        i32 at = (NextArraySlot + tries) % ORDER_ARRAYS;
        if (OrderArrays[at].orders)
            continue;
        void* block =
            OurMem_Alloc(static_cast<u32>(capacity) * static_cast<u32>(sizeof(BoatOrder)),
                         ERR_MEM_ALLOC);
        if (!block)
            return 0;
        OrderArrays[at] = {static_cast<BoatOrder*>(block), capacity};
        NextArraySlot = (at + 1) % ORDER_ARRAYS;
        return static_cast<u32>(at) + 1;
    }
    return 0;
}

static OrderArraySlot* ArraySlot(u32 handle)
{
    // Rejects 0, handles past the table, and slots with no array.
    if (handle == 0 || handle > static_cast<u32>(ORDER_ARRAYS))
        return nullptr;
    OrderArraySlot* slot = &OrderArrays[handle - 1];
    return slot->orders ? slot : nullptr;
}

BoatOrder* Order_ArrayOf(u32 handle)
{
    OrderArraySlot* slot = ArraySlot(handle);
    return slot ? slot->orders : nullptr;
}

i32 Order_ArrayCapacity(u32 handle)
{
    OrderArraySlot* slot = ArraySlot(handle);
    return slot ? slot->capacity : 0;
}

void Order_FreeArray(u32 handle)
{
    OrderArraySlot* slot = ArraySlot(handle);
    if (!slot)
        return;
    OurMem_Free(&slot->orders, ERR_MEM_FREE);
    slot->capacity = 0;
}

// Number of table slots holding an array.
i32 Order_LiveArrays()
{
    i32 live = 0;
    for (const OrderArraySlot& slot : OrderArrays)
        live += slot.orders != nullptr;
    return live;
}

BoatOrder* Order_OrdersOf(const BoatBehaviour* entry)
{
    return entry ? Order_ArrayOf(entry->orders) : nullptr;
}

// ---------------------------------------------------------------------------
// The stack

static BoatRecord* BoatOf(i32 slot)
{
    return Boattab_Boat(slot);
}

// Clamps the stored count into [0, BOAT_BEHAVIOURS] before it is used as an index bound.
static i32 CountOf(const BoatRecord* boat)
{
    i32 count = boat->behaviourCount;
    return count < 0 ? 0 : count > BOAT_BEHAVIOURS ? BOAT_BEHAVIOURS : count;
}

// The highest index is the top of the stack.
BoatBehaviour* Order_Top(i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat || CountOf(boat) == 0)
        return nullptr;
    return &boat->behaviours[CountOf(boat) - 1];
}

// Frees the entry's array, shifts the entries above it down, and zeroes the last slot.
static void RemoveAt(BoatRecord* boat, i32 index)
{
    i32 count = CountOf(boat);
    if (index < 0 || index >= count)
        return;
    Order_FreeArray(boat->behaviours[index].orders);
    for (i32 i = index; i + 1 < count; ++i)
        boat->behaviours[i] = boat->behaviours[i + 1];
    boat->behaviours[count - 1] = {};
    boat->behaviourCount = count - 1;
}

// Searches from the bottom, so the lowest entry of that kind is found.
static i32 LowestOfKind(const BoatRecord* boat, u32 kind)
{
    for (i32 i = 0; i < CountOf(boat); ++i)
        if (boat->behaviours[i].kind == kind)
            return i;
    return -1;
}

void Order_RemoveBehaviour(i32 slot, u32 kind)
{
    BoatRecord* boat = BoatOf(slot);
    if (boat)
        RemoveAt(boat, LowestOfKind(boat, kind));
}

// The entry pointer must lie inside this boat's behaviour array.
void Order_RemoveEntry(BoatBehaviour* entry, i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat || !entry || entry < boat->behaviours || entry >= boat->behaviours + BOAT_BEHAVIOURS)
        return;
    RemoveAt(boat, static_cast<i32>(entry - boat->behaviours));
}

// Where a behaviour of this priority goes: just above the highest entry of
// lower priority.
static i32 PushPosition(const BoatRecord* boat, u32 priority)
{
    // Priorities [0,2,5], pushing 2: 5 and 2 are not lower, so p is 1, which holds 2, and the push
    // replaces it. Pushing 3 stops at p 2, which holds 5, and inserts there.
    i32 p = CountOf(boat);
    while (p > 0 && boat->behaviours[p - 1].priority >= priority)
        --p;
    return p;
}

static bool SamePriorityAt(const BoatRecord* boat, i32 p, u32 priority)
{
    return p < CountOf(boat) && boat->behaviours[p].priority == priority;
}

BoatOrder* Order_PushBehaviour(i32 slot, u32 kind, u32 priority, i32 capacity)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat)
        return nullptr;
    // A player command clears the listed automatic behaviours; an escort clears player, PF and
    // repair.
    if (kind == BEHAVIOUR_PLAYER)
        for (u32 removed : {BEHAVIOUR_CT, BEHAVIOUR_AVOID, BEHAVIOUR_ESCORT, BEHAVIOUR_PF,
                            BEHAVIOUR_REPAIR})
            Order_RemoveBehaviour(slot, removed);
    else if (kind == BEHAVIOUR_ESCORT)
        for (u32 removed : {BEHAVIOUR_PLAYER, BEHAVIOUR_PF, BEHAVIOUR_REPAIR})
            Order_RemoveBehaviour(slot, removed);
    boat->behaviourCount = CountOf(boat);
    i32 p = PushPosition(boat, priority);
    bool replace = SamePriorityAt(boat, p, priority);
    // Index 0, the base, is never dropped. A priority not above entry 1's fails, and lastPushed -1
    // makes later appends fail too.
    if (!replace && CountOf(boat) == BOAT_BEHAVIOURS) {
        // A full stack makes room only by dropping its lowest entry above
        // the base, and only for something more urgent.
        if (boat->behaviours[1].priority >= priority) {
            boat->lastPushed = -1;
            return nullptr;
        }
        RemoveAt(boat, 1);
        // Recomputed because the removal shifted the entries down.
        p = PushPosition(boat, priority);
    }
    i32 count = CountOf(boat);
    // Same priority: the old entry's array is freed and the slot is reused.
    if (replace) {
        Order_FreeArray(boat->behaviours[p].orders);
    } else {
        for (i32 i = count; i > p; --i)
            boat->behaviours[i] = boat->behaviours[i - 1];
        boat->behaviourCount = count + 1;
    }
    BoatBehaviour& entry = boat->behaviours[p];
    // If no array could be had, the entry has none, null is returned, and Order_Dispatch drops the
    // entry unless it has PRIORITY_FREE.
    entry = {kind, priority, 0, 0, Order_AllocArray(capacity)};
    boat->lastPushed = p;
    boat->orderSubState = 0;
    // This value makes Order_Dispatch start the new entry's first order.
    boat->orderTicks = ORDER_UNTIL_FINISHED;
    return Order_ArrayOf(entry.orders);
}

// The behaviour orders are appended to, when it can take one more.
static BoatBehaviour* AppendTarget(BoatRecord* boat)
{
    // Only the entry pushed last takes orders, and only while its array has room.
    if (boat->lastPushed < 0 || boat->lastPushed >= CountOf(boat))
        return nullptr;
    BoatBehaviour* entry = &boat->behaviours[boat->lastPushed];
    if (!Order_ArrayOf(entry->orders) ||
        entry->orderCount >= static_cast<u32>(Order_ArrayCapacity(entry->orders)))
        return nullptr;
    return entry;
}

BoatBehaviour* Order_Append(i32 slot, const BoatOrder* order)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat || !order)
        return nullptr;
    BoatBehaviour* entry = AppendTarget(boat);
    if (!entry)
        return nullptr;
    BoatOrder& added = Order_ArrayOf(entry->orders)[entry->orderCount++];
    added = *order;
    // durationCopy keeps the duration as appended.
    added.durationCopy = added.duration;
    return entry;
}

static void AppendSimple(i32 slot, u32 kind, i32 duration, i32 target)
{
    BoatOrder order = {};
    order.kind = kind;
    order.duration = duration;
    order.target = target;
    Order_Append(slot, &order);
}

// Appends the orders for a numbered command; numbers not listed append nothing.
void Order_AppendCommand(i32 slot, i32 argument, i32 command)
{
    switch (command) {
    case 2:
        AppendSimple(slot, ORDER_GOBOARDING, 32, argument);
        break;
    case 3:
        // A wait also stops the boat at once.
        AppendSimple(slot, ORDER_WAIT, ORDER_UNTIL_FINISHED, ORDER_UNTIL_FINISHED);
        if (BoatRecord* boat = BoatOf(slot))
            BoatMove_Stop(boat);
        break;
    case 4:
        AppendSimple(slot, ORDER_PARALELFIGHT, 50, argument);
        break;
    case 5:
        AppendSimple(slot, ORDER_CONTOURNEMENT, ORDER_UNTIL_FINISHED, argument);
        break;
    case 6:
        AppendSimple(slot, ORDER_FIRE, ORDER_UNTIL_FINISHED, argument);
        break;
    case 9:
        AppendSimple(slot, ORDER_FLEE, ORDER_UNTIL_FINISHED, argument);
        break;
    case 13:
        AppendSimple(slot, ORDER_GOTOTOWN, ORDER_UNTIL_FINISHED, argument);
        AppendSimple(slot, ORDER_REPAIR, ORDER_UNTIL_FINISHED, 100);
        break;
    default:
        break;
    }
}

void Order_PopBehaviour(i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat || CountOf(boat) == 0)
        return;
    RemoveAt(boat, CountOf(boat) - 1);
    // This value makes the next dispatch start the new top's current order.
    boat->orderTicks = ORDER_UNTIL_FINISHED;
}

void Order_PopToBase(i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    while (boat && CountOf(boat) > 1)
        Order_PopBehaviour(slot);
}

void Order_PopAll(i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    while (boat && CountOf(boat) > 0)
        Order_PopBehaviour(slot);
}

// Only the count is reset; the entries are left in place.
void Order_ClearStack(i32 slot)
{
    if (slot >= 0 && slot < BOAT_SLOTS)
        BoatTable[slot].behaviourCount = 0;
}

// ---------------------------------------------------------------------------
// Running orders

void Order_Advance(i32 slot, BoatBehaviour* entry)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat || !entry)
        return;
    // A PRIORITY_FREE entry loops back to its first order; any other entry is removed after its
    // last.
    if (++entry->current >= entry->orderCount) {
        if (entry->priority == PRIORITY_FREE)
            entry->current = 0;
        else
            Order_RemoveEntry(entry, slot);
    }
    boat->orderTicks = ORDER_UNTIL_FINISHED;
}

// Still the behaviour the dispatch started with: handlers push and remove.
static bool Holds(const BoatRecord* boat, i32 index, u32 orders)
{
    // The handle is compared too: the index alone may now hold a different entry after a handler
    // pushed or removed one.
    return index < CountOf(boat) && boat->behaviours[index].orders == orders;
}

void Order_Dispatch(i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat || CountOf(boat) == 0)
        return;
    i32 index = CountOf(boat) - 1;
    BoatBehaviour* entry = &boat->behaviours[index];
    BoatOrder* orders = Order_OrdersOf(entry);
    // An entry without orders is dropped, unless it has PRIORITY_FREE.
    if (!orders || entry->orderCount == 0) {
        if (entry->priority != PRIORITY_FREE)
            Order_RemoveEntry(entry, slot);
        return;
    }
    if (entry->current >= entry->orderCount)
        entry->current = 0;
    u32 handle = entry->orders;
    BoatOrder* order = &orders[entry->current];
    // Kinds out of range run as ORDER_NONE, keeping handler-table indices in range.
    u32 kind = order->kind < ORDER_MAX ? order->kind : ORDER_NONE;
    // The start handler runs when ticks are zero or have reached the order's duration, and ticks
    // and sub-state restart from zero. A 32-tick boarding order starts again every 32 steps until
    // it finishes.
    if (boat->orderTicks == 0 || boat->orderTicks >= order->duration) {
        boat->orderTicks = 0;
        boat->orderSubState = 0;
        if (OrderHandlerTable.start[kind])
            OrderHandlerTable.start[kind](boat, order);
        if (!Holds(boat, index, handle))
            return;
    }
    OrderFinishedFn finished = OrderHandlerTable.finished[kind];
    // A kind with no finished function counts as finished at once.
    if (!finished || finished(boat)) {
        if (Holds(boat, index, handle))
            Order_Advance(slot, &boat->behaviours[index]);
        return;
    }
    if (!Holds(boat, index, handle))
        return;
    if (OrderHandlerTable.step[kind])
        OrderHandlerTable.step[kind](boat);
    if (BoatOf(slot))   // a boat sold on arrival has left its slot
        ++boat->orderTicks;
}

// ---------------------------------------------------------------------------
// Shared operations

void Order_CopyBaseBehaviour(i32 from, i32 to)
{
    // Empties the target's stack, then gives it a copy of the source's base entry with its own new
    // array. Only kind, durations and targets of each order are copied; the other fields start at
    // zero.
    BoatRecord* source = BoatOf(from);
    BoatRecord* target = BoatOf(to);
    if (!source || !target || from == to)
        return;
    Order_PopAll(to);
    if (CountOf(source) == 0)
        return;
    const BoatBehaviour& base = source->behaviours[0];
    const BoatOrder* orders = Order_OrdersOf(&base);
    i32 capacity = Order_ArrayCapacity(base.orders);
    BoatBehaviour& copy = target->behaviours[0];
    copy = {base.kind, base.priority, orders ? base.orderCount : 0, base.current,
            Order_AllocArray(capacity)};
    BoatOrder* copied = Order_ArrayOf(copy.orders);
    if (!copied)
        copy.orderCount = 0;
    // Capacity bounds the copy even if the count says more.
    for (u32 i = 0; copied && i < copy.orderCount && i < static_cast<u32>(capacity); ++i) {
        copied[i] = {};
        copied[i].kind = orders[i].kind;
        copied[i].duration = orders[i].duration;
        copied[i].durationCopy = orders[i].durationCopy;
        copied[i].target = orders[i].target;
        copied[i].targetY = orders[i].targetY;
    }
    target->behaviourCount = 1;
    target->lastPushed = 0;
    target->orderSubState = source->orderSubState;
    target->orderTicks = source->orderTicks;
}

void Order_ResetKeepBoarding(i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat)
        return;
    // Tested before popping, which removes any boarding entry.
    bool boarding = LowestOfKind(boat, BEHAVIOUR_BOARDING) >= 0;
    Order_PopToBase(slot);
    if (boarding)
        AboEngage_HoldBoat(slot);
}

// Scans from the top; the first PF or GOBOARDING entry decides. A PF entry whose first order
// targets target means fighting; a GOBOARDING entry never does.
i32 Order_FightTargetState(i32 slot, i32 target)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat)
        return FIGHT_STATE_NOT_FIGHTING;
    for (i32 i = CountOf(boat) - 1; i >= 0; --i) {
        const BoatBehaviour& entry = boat->behaviours[i];
        if (entry.kind != BEHAVIOUR_PF && entry.kind != BEHAVIOUR_GOBOARDING)
            continue;
        const BoatOrder* orders = Order_OrdersOf(&entry);
        bool aimsAt = entry.kind == BEHAVIOUR_PF && orders && entry.orderCount > 0 &&
                      orders[0].target == target;
        return aimsAt ? FIGHT_STATE_FIGHTING : FIGHT_STATE_NOT_FIGHTING;
    }
    return FIGHT_STATE_NOT_FIGHTING;
}

void Order_SetGuardPoint(BoatRecord* boat, i32 x, i32 y)
{
    // Only when the base entry's current order is a guard, and not in command mode 1.
    if (!boat || boat->commandMode == 1 || CountOf(boat) == 0)
        return;
    BoatBehaviour& base = boat->behaviours[0];
    BoatOrder* orders = Order_OrdersOf(&base);
    if (!orders || base.current >= base.orderCount || orders[base.current].kind != ORDER_GUARD)
        return;
    orders[base.current].target = x;
    orders[base.current].targetY = y;
    boat->guardX = x;
    boat->guardY = y;
}

// A one-order free behaviour guarding the boat's head position.
void Order_GuardHere(i32 slot)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat)
        return;
    Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, 1);
    BoatOrder guard = {};
    guard.kind = ORDER_GUARD;
    guard.duration = ORDER_UNTIL_FINISHED;
    guard.target = boat->head.x;
    guard.targetY = boat->head.y;
    Order_Append(slot, &guard);
    boat->guardX = boat->head.x;
    boat->guardY = boat->head.y;
}

// Eight picks fit three draws from each of two lists plus two added towns.
enum : i32 { ROUTE_DRAWS = 3, ROUTE_PICKS = 2 * ROUTE_DRAWS + 2, ROUTE_REDRAWS = 64 };

// The towns of the owner's list, at most TOWN_SLOTS.
static i32 OwnedTowns(i32 owner, i32* towns)
{
    if (owner < 0 || owner >= TOWN_OWNERS)
        return 0;
    i32 count = 0;
    for (i32 t = TownOwnerHead[owner]; Town_IsMapTown(t) && count < TOWN_SLOTS; t = TownTable[t].next)
        towns[count++] = t;
    return count;
}

// One town of the list other than the last pick; -1 when the list holds
// none (a single town equal to the last pick).
static i32 DrawOther(const i32* towns, i32 count, i32 last)
{
    // Up to 64 random draws, then a scan for the first town that differs.
    for (i32 tries = 0; tries < ROUTE_REDRAWS; ++tries) {
        i32 t = towns[Util_Random(count)];
        if (t != last)
            return t;
    }
    for (i32 i = 0; i < count; ++i)
        if (towns[i] != last)
            return towns[i];
    return -1;
}

// Up to three draws of the list (all of them when it holds fewer than four).
static void DrawPicks(const i32* towns, i32 count, i32* picks, i32* picked)
{
    // A list of 0 to 3 towns gets that many draws, so an empty list is never drawn from.
    i32 draws = count < 4 ? count : ROUTE_DRAWS;
    for (i32 d = 0; d < draws; ++d) {
        // The previous pick carries across lists, so no two neighbouring draws are the same town.
        i32 last = *picked > 0 ? picks[*picked - 1] : -1;
        i32 t = DrawOther(towns, count, last);
        if (t >= 0)
            picks[(*picked)++] = t;
    }
}

static void AddIfNew(i32 town, i32* picks, i32* picked)
{
    // Compares only with the last pick; a town may repeat further back.
    if (town >= 0 && (*picked == 0 || picks[*picked - 1] != town))
        picks[(*picked)++] = town;
}

void Order_PlanTradeRoute(i32 slot, i32 town)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat)
        return;
    i32 own[TOWN_SLOTS], ports[TOWN_SLOTS];
    i32 ownCount = OwnedTowns(boat->nation, own);
    i32 portCount = OwnedTowns(6, ports);
    // With fewer than two towns the boat guards where it is and drops repair.
    if (ownCount + portCount < 2) {
        Order_GuardHere(slot);
        boat->supplyThreshold = 0;
        Order_RemoveBehaviour(slot, BEHAVIOUR_REPAIR);
        return;
    }
    i32 picks[ROUTE_PICKS];
    i32 picked = 0;
    DrawPicks(own, ownCount, picks, &picked);
    DrawPicks(ports, portCount, picks, &picked);
    if (town != -1 && Town_IsMapTown(town))
        AddIfNew(town, picks, &picked);
    AddIfNew(Town_WeakestOfNation(boat->nation), picks, &picked);
    // The array is sized to the picks, which are appended in reverse.
    if (picked == 0 || !Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, picked))
        return;
    // Sailed from the last pick to the first, then round again.
    for (i32 i = picked - 1; i >= 0; --i)
        AppendSimple(slot, ORDER_GOTOTOWN, ORDER_UNTIL_FINISHED, picks[i]);
}

// ---------------------------------------------------------------------------
// Scenarios

u8* ScenarioOrderList[SCENARIO_LISTS] = {};

static u8* ScenarioBlock(i32 index)
{
    return index >= 0 && index < SCENARIO_LISTS ? ScenarioOrderList[index] : nullptr;
}

void Order_FreeScenarios()
{
    for (u8*& list : ScenarioOrderList)
        if (list)
            OurMem_Free(&list, ERR_MEM_FREE);
}

// A mission start finds the lists freed by the last mission's end; any
// still held are freed rather than lost.
void Order_ClearScenarios() { Order_FreeScenarios(); }

u32 Order_KeywordToKind(const char* word)
{
    static const struct { const char* word; u32 kind; } Keywords[] = {
        {"FOLLOW_MROAD", ORDER_FOLLOWMROAD}, {"GOTO_POINT", ORDER_GOTOPOINT},
        {"GOTO_TOWN", ORDER_GOTOTOWN},       {"WAIT", ORDER_WAIT},
        {"FOLLOW_ROAD", ORDER_FOLLOWROAD}};
    for (const auto& k : Keywords)
        if (word && strcasecmp(word, k.word) == 0)
            return k.kind;
    return ORDER_NONE;
}

// The block is a 4-byte count, then SCENARIO_ORDER_SIZE bytes per order: a kind byte and two
// 16-bit values at offsets 1 and 3. Values are cut to 16 bits: 70000 is stored as 4464.
static void PutOrder(u8* block, i32 k, u32 kind, i32 value0, i32 value1)
{
    u8* at = block + 4 + k * SCENARIO_ORDER_SIZE;
    at[0] = static_cast<u8>(kind);
    i16 v0 = static_cast<i16>(value0), v1 = static_cast<i16>(value1);
    std::memcpy(at + 1, &v0, sizeof v0);
    std::memcpy(at + 3, &v1, sizeof v1);
}

// A boat sails only to points on the map: a scenario's point off the map
// loaded (the map comes first) is told and taken at the map's edge.
static void OntoTheMap(const char* section, i32* x, i32* y)
{
    // A point the clamp moved is reported against the section.
    if (World_ClampOntoMap(x, y))
        Err_ReportDetail(ERR_MISSION_SYNTAX, section, ERR_HERE);
}

void Order_LoadScenario(i32 index, const IniHandle* ini)
{
    if (index < 0 || index >= SCENARIO_LISTS)
        return;
    // Loading again replaces the previous list.
    if (ScenarioOrderList[index])
        OurMem_Free(&ScenarioOrderList[index], ERR_MEM_FREE);
    u8* block = static_cast<u8*>(OurMem_Alloc(SCENARIO_BLOCK_SIZE, ERR_MEM_ALLOC));
    if (!block)
        return;
    ScenarioOrderList[index] = block;
    char section[24], key[24], text[INI_BUFFER_SIZE];
    // Index 7 reads section "BOAT_SCENARIO_07".
    std::snprintf(section, sizeof section, "BOAT_SCENARIO_%02d", index);
    Ini_GetString(section, "ORDERS_NUMBER", "DEFAULT", text, sizeof text, ini);
    // DEFAULT or text with no number gives 0; the count is clamped to SCENARIO_MAX_ORDERS.
    long count = std::strcmp(text, "DEFAULT") == 0 ? 0 : std::strtol(text, nullptr, 10);
    if (count < 0)
        count = 0;
    if (count > SCENARIO_MAX_ORDERS)
        count = SCENARIO_MAX_ORDERS;
    u32 stored = static_cast<u32>(count);
    std::memcpy(block, &stored, sizeof stored);
    for (i32 k = 0; k < static_cast<i32>(count); ++k) {
        std::snprintf(key, sizeof key, "ORDER_%02d", k);
        Ini_GetString(section, key, "", text, sizeof text, ini);
        u32 kind = Order_KeywordToKind(text);
        // Order 3 reads "VALUE_030", and a point's second value "VALUE_031".
        std::snprintf(key, sizeof key, "VALUE_%02d0", k);
        i32 value0 = Ini_GetInt(section, key, 0, ini);
        i32 value1 = 0;
        // Only GOTO_POINT has a second value, and only its point is clamped onto the map.
        if (kind == ORDER_GOTOPOINT) {
            std::snprintf(key, sizeof key, "VALUE_%02d1", k);
            value1 = Ini_GetInt(section, key, 0, ini);
            OntoTheMap(section, &value0, &value1);
        }
        PutOrder(block, k, kind, value0, value1);
    }
}

i32 Order_ScenarioCount(i32 index)
{
    const u8* block = ScenarioBlock(index);
    if (!block)
        return 0;
    u32 count;
    std::memcpy(&count, block, sizeof count);
    // The stored count is clamped again when read.
    return count > SCENARIO_MAX_ORDERS ? SCENARIO_MAX_ORDERS : static_cast<i32>(count);
}

i32 Order_ScenarioOrder(i32 index, i32 k, ScenarioOrder* out)
{
    if (k < 0 || k >= Order_ScenarioCount(index))
        return 0;
    const u8* at = ScenarioBlock(index) + 4 + k * SCENARIO_ORDER_SIZE;
    i16 v0, v1;
    std::memcpy(&v0, at + 1, sizeof v0);
    std::memcpy(&v1, at + 3, sizeof v1);
    *out = {at[0], v0, v1};
    return 1;
}

void Order_AssignScenario(i32 slot, i32 scenario)
{
    BoatRecord* boat = BoatOf(slot);
    if (!boat)
        return;
    i32 count = Order_ScenarioCount(scenario);
    if (count == 0) {
        // Nothing to loop over: a behaviour without orders must never run.
        Order_GuardHere(slot);
        return;
    }
    // A full stack refuses the push, and then the boat gets no scenario.
    if (!Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, count))
        return;
    for (i32 k = 0; k < count; ++k) {
        ScenarioOrder listed;
        Order_ScenarioOrder(scenario, k, &listed);
        BoatOrder order = {};
        order.kind = listed.kind;
        order.duration = ORDER_UNTIL_FINISHED;
        order.status = 0;
        order.target = listed.value0;
        order.targetY = listed.value1;
        Order_Append(slot, &order);
    }
    // Recorded only once the orders are on the stack.
    boat->scenario = scenario;
}

void Order_AppendSimple(i32 slot, u32 kind, i32 duration, i32 target)
{
    AppendSimple(slot, kind, duration, target);
}

// Names indexed by kind value, ending with MAX.
const char* const BehaviourKindName[BEHAVIOUR_MAX + 1] = {
    "FREE", "AVOID", "GOBOARDING", "BOARDING", "PF",  "CT",     "FIRE",   "PLAYER",      "REAC",
    "FLEE", "IA",    "HELP_OTHER", "GOD",      "REPAIR", "ESCORT", "ATTACK_TOWN", "MAX",
};
const char* const OrderKindName[ORDER_MAX + 1] = {
    "NONE",      "GUARD",        "PARALELFIGHT", "FLEE",    "GOBOARDING",        "AVOID",
    "CONTOURNEMENT", "GOTOPOINT", "GOTOTOWN",    "WAIT",    "FIRE",              "FOLLOWROAD",
    "FOLLOWMROAD", "CMD_GOTO",   "CMD_PROGRESSIFEQU", "REPAIR", "ESCORT",        "MAX",
};
