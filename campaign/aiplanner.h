// The computer nations' planner of attacks on towns.
#pragma once

#include "platform/systypes.h"

enum : i32 { PLANNER_MAX_BOATS = 8, PLANNER_NEAREST_TOWNS = 3 };

// A boat that may join an attack and its squared distance to the gathering
// town.
struct PlannerCandidate {
    i32 boat;
    i32 distance;
};

// Nothing for the player's nation and the merchants.
void AiPlanner_Run(i32 nation);
// The town to attack, or -1.
i32 AiPlanner_ChooseTarget(i32 nation);
void AiPlanner_LaunchAttack(i32 town, i32 nation);
// Nearest first: -1 when a is nearer, else 1.
i32 AiPlanner_CompareDistance(const PlannerCandidate& a, const PlannerCandidate& b);
