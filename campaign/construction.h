// Repair and upgrade work on town buildings: one slot per building of the
// 32 towns, the work-site sprites of upgrades and their workers.
#pragma once

#include "platform/systypes.h"

struct BuildingRecord;

enum : i32 { CONSTRUCTION_SLOTS = 128, CONSTRUCTION_PLANE = 6 };
// Far beyond any work; a saved count above it is taken as this.
enum : u32 { CONSTRUCTION_MAX_STEPS = 1u << 20 };

// Index town x 4 + kind. Saved with the game.
struct ConstructionSlot {
    u32 steps;       // 0: no work going on
    float progress;
    u32 workSite;    // plane-6 entry + 1, 0 none; kept (as a mark) while the sea game is left
};
static_assert(sizeof(ConstructionSlot) == 12);
extern ConstructionSlot ConstructionSlots[CONSTRUCTION_SLOTS];

// The first work-site frame of an upgrade from the level (-1 .. 2), by
// building kind; -1 outside the table.
i32 Construction_UpgradeFrame(i32 kind, i32 level);
// Work-site frames an upgrade from the level shows.
i32 Construction_UpgradeFrames(i32 kind, i32 level);
// The building's slot, or null.
ConstructionSlot* Construction_SlotOf(const BuildingRecord* building);
// One frame of work.
void Construction_StepRepair(BuildingRecord* building);
void Construction_StepUpgrade(BuildingRecord* building);
// Work stopped at once (a destroyed building): worker, work site and slot.
void Construction_Stop(BuildingRecord* building);
// The work-site animations (sea-game enter and leave).
void Construction_LoadAnims();
void Construction_FreeAnims();
