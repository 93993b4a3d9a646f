// The objectives' conditions: activation, realization and failure tests,
// rewards, the computer nations' pursuit of their objectives and the marks
// of the player's objective targets. Every handler takes the objective
// record and the nation that evaluates it.
#pragma once

#include "platform/systypes.h"

struct ObjectiveRecord;

typedef i32 (*ObjCondFn)(ObjectiveRecord* record, i32 nation);

// By code; mutable so tests can put their own handlers in.
extern ObjCondFn ObjActivationTable[6];
extern ObjCondFn ObjRealizationTable[18];
extern ObjCondFn ObjFailureTable[18];
extern ObjCondFn ObjRewardTable[18];
extern ObjCondFn ObjPursuitTable[18];
extern ObjCondFn ObjMarkTable[18];

// Through the tables; a code outside them never activates, realises, fails
// or rewards, and its pursuit and mark do nothing.
i32 ObjCond_Activation(ObjectiveRecord* record, i32 nation);
i32 ObjCond_Realization(ObjectiveRecord* record, i32 nation);
i32 ObjCond_Failure(ObjectiveRecord* record, i32 nation);
void ObjCond_Reward(ObjectiveRecord* record, i32 nation);
i32 ObjCond_Pursue(ObjectiveRecord* record, i32 nation);
void ObjCond_Mark(ObjectiveRecord* record, i32 nation);

// The boat lies stopped in the town's waters (and, when asked, takes part
// in no engagement).
i32 ObjCond_BoatAtTown(i32 boat, i32 town, i32 outsideEngagements);
// The boat sets out after an objective: a new IA behaviour with one order.
void ObjCond_SendBoat(i32 slot, u32 kind, i32 target, i32 targetY);
// The armada's boats built in formation round its position.
void ObjCond_CreateArmada(i32 armada);
