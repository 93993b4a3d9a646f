// The start, finished-test and step handlers of the order kinds, run by the
// order dispatcher through its handler table.
#pragma once

#include "engine/util.h"
#include "platform/systypes.h"

struct BoatRecord;
struct BoatOrder;

enum : i32 {
    ORDER_ARRIVED = 18,
    ORDER_NEIGHBOUR_SQ = 4097,
    ORDER_TARGET_RANGE = 255,    // |dx| or |dy| beyond which a fight is given up
    ORDER_HIDDEN_FRAMES = 64,    // a target unseen longer than this is given up
    ORDER_SIDE_DISTANCE = 128,
    ORDER_FLEE_DISTANCE = 128,
    ORDER_PASS_DISTANCE = 96,
    ORDER_PASS_STEPS = 100,
    ORDER_ESCORT_DISTANCE = 64,
    ORDER_ESCORT_RESAIL = 32,    // |dx| + |dy| the point behind moves before sailing again
    ORDER_MERCHANT_NATION = 6,
};

// Fills the dispatcher's table (start-up).
void OrderHandler_Install();

i32 Order_Arrived(const BoatRecord* boat);
i32 Order_AtGuardPoint(const BoatRecord* boat);
// The running order of the boat's top behaviour, or null.
BoatOrder* Order_Current(BoatRecord* boat);
void Order_StartTarget(BoatRecord* boat, BoatOrder* order);
// The base behaviour passes over the stop it was heading for.
void Order_SkipBaseStop(i32 slot);
// The batteries on whose aim point is set, at the range to it.
void Battery_SetFromAim(BoatRecord* boat);
// Which battery bears on the point: bit 1 starboard (heading + 4), bit 2
// port (heading - 4), each within a sixteenth and under 256 px.
enum : i32 { BATTERY_STARBOARD = 1, BATTERY_PORT = 2, BATTERY_REACH = 256 };
i32 Battery_LinesOn(const BoatRecord* boat, Vector2 point);
// The point beside, ahead of or astern of the target to fight from.
Vector2 OrderFight_SidePoint(const BoatRecord* boat, const BoatRecord* target);
// A navigable point away from the boats seen into the destination; 0 when none.
i32 OrderFlee_Point(BoatRecord* boat);
// The point to pass the target by into the destination; whether it is navigable.
i32 OrderRound_PassPoint(BoatRecord* boat, const BoatRecord* target);

i32 OrderGuard_IsDone(BoatRecord* boat);
void OrderGuard_Step(BoatRecord* boat);
void OrderFight_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderFight_IsDone(BoatRecord* boat);
void OrderFight_Step(BoatRecord* boat);
i32 OrderFlee_IsDone(BoatRecord* boat);
void OrderFlee_Step(BoatRecord* boat);
void OrderBoard_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderBoard_IsDone(BoatRecord* boat);
void OrderBoard_Step(BoatRecord* boat);
i32 OrderRound_IsDone(BoatRecord* boat);
void OrderRound_Step(BoatRecord* boat);
void OrderGotoPoint_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderGotoPoint_IsDone(BoatRecord* boat);
void OrderGotoTown_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderGotoTown_IsDone(BoatRecord* boat);
void OrderGotoTown_Step(BoatRecord* boat);
void OrderWait_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderWait_IsDone(BoatRecord* boat);
void OrderWait_Step(BoatRecord* boat);
i32 OrderFire_IsDone(BoatRecord* boat);
void OrderFire_Step(BoatRecord* boat);
void OrderRoad_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderRoad_IsDone(BoatRecord* boat);
void OrderRoad_Step(BoatRecord* boat);
i32 OrderRepair_IsDone(BoatRecord* boat);
void OrderRepair_Step(BoatRecord* boat);
i32 OrderEscort_IsDone(BoatRecord* boat);
void OrderEscort_Step(BoatRecord* boat);
