// Behaviours and orders: every boat carries a stack of up to eight
// behaviours sorted by ascending priority, each a list of orders; every tick
// the current order of the top behaviour is started, tested and stepped
// through the order handler table.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

enum BehaviourKind : u32 {
    BEHAVIOUR_FREE = 0,
    BEHAVIOUR_AVOID = 1,
    BEHAVIOUR_GOBOARDING = 2,
    BEHAVIOUR_BOARDING = 3,
    BEHAVIOUR_PF = 4,
    BEHAVIOUR_CT = 5,
    BEHAVIOUR_FIRE = 6,
    BEHAVIOUR_PLAYER = 7,
    BEHAVIOUR_REAC = 8,
    BEHAVIOUR_FLEE = 9,
    BEHAVIOUR_IA = 10,
    BEHAVIOUR_HELP_OTHER = 11,
    BEHAVIOUR_GOD = 12,
    BEHAVIOUR_REPAIR = 13,
    BEHAVIOUR_ESCORT = 14,
    BEHAVIOUR_ATTACK_TOWN = 15,
    BEHAVIOUR_MAX = 16,
};

enum OrderKind : u32 {
    ORDER_NONE = 0,
    ORDER_GUARD = 1,
    ORDER_PARALELFIGHT = 2,
    ORDER_FLEE = 3,
    ORDER_GOBOARDING = 4,
    ORDER_AVOID = 5,
    ORDER_CONTOURNEMENT = 6,
    ORDER_GOTOPOINT = 7,
    ORDER_GOTOTOWN = 8,
    ORDER_WAIT = 9,
    ORDER_FIRE = 10,
    ORDER_FOLLOWROAD = 11,
    ORDER_FOLLOWMROAD = 12,
    ORDER_CMD_GOTO = 13,
    ORDER_CMD_PROGRESSIFEQU = 14,
    ORDER_REPAIR = 15,
    ORDER_ESCORT = 16,
    ORDER_MAX = 17,
};

enum : u32 {
    PRIORITY_FREE = 0,
    PRIORITY_ESCORT = 1,
    PRIORITY_OWN_DECISION = 2,   // FLEE, PF
    PRIORITY_REPAIR = 4,
    PRIORITY_PLAYER = 16,        // PLAYER, PF, GOBOARDING
    PRIORITY_ATTACK = 32,        // ATTACK_TOWN, IA
    PRIORITY_CT = 64,
    PRIORITY_HELP_OTHER = 128,
    PRIORITY_FIRE = 512,
    PRIORITY_BOARDING = 1024,
};

enum : i32 {
    ORDER_UNTIL_FINISHED = 30000,   // a duration, and the tick counter of a fresh order
    ORDER_ENDED = -9,               // status word
    BOAT_BEHAVIOURS = 8,
};

// Nine 32-bit words, saved with the game.
struct BoatOrder {
    u32 kind;           // OrderKind
    i32 duration;       // ticks; ORDER_UNTIL_FINISHED: until its test says done
    i32 durationCopy;   // written by Order_Append
    i32 status;         // ORDER_ENDED; a road's point index
    i32 direction;      // roads: 0 forward, 1 backward
    i32 started;        // roads
    i32 target;         // a point's x, a boat slot, a town, a road or a countdown
    i32 targetY;        // a point's y, the escorted boat's serial, a road's loop mode
    i32 spare;
};
static_assert(sizeof(BoatOrder) == 36);

// Kept in the boat record; orders is a handle of this module (0 none).
struct BoatBehaviour {
    u32 kind;           // BehaviourKind
    u32 priority;
    u32 orderCount;
    u32 current;        // index of the running order
    u32 orders;         // order array handle
};
static_assert(sizeof(BoatBehaviour) == 20);

typedef void (*OrderStartFn)(BoatRecord* boat, BoatOrder* order);
typedef i32 (*OrderFinishedFn)(BoatRecord* boat);
typedef void (*OrderStepFn)(BoatRecord* boat);

// By order kind; an empty entry does nothing, and a kind without a finished
// test counts as finished at once. Mutable: the order handlers fill it.
struct OrderHandlerTableRecord {
    OrderStartFn start[ORDER_MAX];
    OrderFinishedFn finished[ORDER_MAX];
    OrderStepFn step[ORDER_MAX];
};
extern OrderHandlerTableRecord OrderHandlerTable;

// Order arrays: handles 1 and up; the saved-game loader allocates them too.
u32 Order_AllocArray(i32 capacity);
BoatOrder* Order_ArrayOf(u32 handle);
i32 Order_ArrayCapacity(u32 handle);
void Order_FreeArray(u32 handle);
// Arrays still allocated (for checks after a mission).
i32 Order_LiveArrays();

// The orders of a behaviour entry, or null.
BoatOrder* Order_OrdersOf(const BoatBehaviour* entry);
// The top behaviour of the boat, or null with an empty stack.
BoatBehaviour* Order_Top(i32 slot);

// Null (and last-pushed -1) when the stack is full and nothing may make room.
BoatOrder* Order_PushBehaviour(i32 slot, u32 kind, u32 priority, i32 capacity);
BoatBehaviour* Order_Append(i32 slot, const BoatOrder* order);
void Order_AppendCommand(i32 slot, i32 argument, i32 command);
// One order of that kind, duration and target on the last pushed behaviour.
void Order_AppendSimple(i32 slot, u32 kind, i32 duration, i32 target);
void Order_PopBehaviour(i32 slot);
void Order_PopToBase(i32 slot);
void Order_PopAll(i32 slot);
void Order_ClearStack(i32 slot);
void Order_RemoveBehaviour(i32 slot, u32 kind);
void Order_RemoveEntry(BoatBehaviour* entry, i32 slot);
void Order_Advance(i32 slot, BoatBehaviour* entry);
void Order_Dispatch(i32 slot);
void Order_CopyBaseBehaviour(i32 from, i32 to);
void Order_ResetKeepBoarding(i32 slot);
i32 Order_FightTargetState(i32 slot, i32 target);
void Order_SetGuardPoint(BoatRecord* boat, i32 x, i32 y);
void Order_GuardHere(i32 slot);
// A looping trade route for a computer boat: its nation's towns, the merchant
// ports, then that town (-1: none) and the nation's weakest town.
void Order_PlanTradeRoute(i32 slot, i32 town);

struct IniHandle;
// The mission's boat scenarios: looping lists of orders that computer boats
// take up. Each list is a 254-byte block: the order count (u32), then per
// order its kind (u8) and two values (i16), room for 50 orders.
enum : i32 {
    SCENARIO_LISTS = 64,
    SCENARIO_MAX_ORDERS = 50,
    SCENARIO_ORDER_SIZE = 5,
    SCENARIO_BLOCK_SIZE = 4 + SCENARIO_MAX_ORDERS * SCENARIO_ORDER_SIZE,
};
static_assert(SCENARIO_BLOCK_SIZE == 254);
extern u8* ScenarioOrderList[SCENARIO_LISTS];

struct ScenarioOrder {
    u32 kind;   // OrderKind
    i32 value0, value1;
};

void Order_ClearScenarios();
void Order_FreeScenarios();
// Reads section BOAT_SCENARIO_nn of the mission file into list i.
void Order_LoadScenario(i32 index, const IniHandle* ini);
// FOLLOW_MROAD, GOTO_POINT, GOTO_TOWN, WAIT, FOLLOW_ROAD (any case); 0 else.
u32 Order_KeywordToKind(const char* word);
// Orders in list i (0 for a list not loaded).
i32 Order_ScenarioCount(i32 index);
// Order k of list i; 0 outside the list.
i32 Order_ScenarioOrder(i32 index, i32 k, ScenarioOrder* out);
// A computer boat takes up list i (looping, under everything else); a list
// not loaded or empty leaves the boat guarding where it is.
void Order_AssignScenario(i32 slot, i32 scenario);
