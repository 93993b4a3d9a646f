// The start, finished-test and step handlers of the order kinds, run by the
// order dispatcher through its handler table.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;
struct BoatOrder;

enum : i32 { ORDER_ARRIVED = 18, ORDER_NEIGHBOUR_SQ = 4097 };

// Fills the dispatcher's table (start-up).
void OrderHandler_Install();

i32 Order_Arrived(const BoatRecord* boat);
i32 Order_AtGuardPoint(const BoatRecord* boat);
// The running order of the boat's top behaviour, or null.
BoatOrder* Order_Current(BoatRecord* boat);
void Order_StartTarget(BoatRecord* boat, BoatOrder* order);

void OrderGuard_Step(BoatRecord* boat);
void OrderGotoPoint_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderGotoPoint_IsDone(BoatRecord* boat);
void OrderWait_Start(BoatRecord* boat, BoatOrder* order);
i32 OrderWait_IsDone(BoatRecord* boat);
void OrderWait_Step(BoatRecord* boat);
