// Alerts: the icons at the view's edge that point at events.
#pragma once
#include "platform/systypes.h"

// Town timers, boat states, then placing and drawing the icons.
void Alert_UpdateAll();
void Alert_Init();
void Alert_Free();
// Right click on an alert icon: the view goes to what it points at.
void Alert_JumpTo();

enum : i32 { ALERT_SPOTTED = 6 };
// The AlertState of boat slot's alert record; -1 for none.
i32 Alert_BoatState(i32 slot);

// A cannonball hit: a boat by the attacker's boat, a town's ground by a nation
// (its attack group, or -1).
void Alert_BoatAttacked(i32 boat, i32 attacker);
void Alert_TownAttacked(i32 town, i32 nation, i32 group);
// A boat's supply alert when a need arises (need: the NeedsFlags bit).
void Alert_BoatNeedsSupply(i32 slot, i32 need);

struct BuildingRecord;
// A building of the player's town destroyed.
void Alert_BuildingDestroyed(const BuildingRecord* building);
