// Relations between nations: hostile acts, peace and war, forgetting and
// the decay of aggression; the [AGRESSIV], [REPUTATION] and [BOARDING]
// settings of the game-play file.
#pragma once

#include "platform/systypes.h"

enum HostileAct : i32 {
    ACT_BOAT_SUNK = 0,
    ACT_BOAT_HIT = 1,
    ACT_BOAT_CAPTURED = 2,
    ACT_TOWN_CAPTURED = 3,
    ACT_BUILDING_HIT = 4,
    ACT_BUILDING_DESTROYED = 5,
    HOSTILE_ACTS = 6,
};

// Saved with the records.
struct ReputSettingsRecord {
    i32 decreaseTime;              // frames between two decays of aggression
    i32 forgetTime;                // forget timer a hostile act sets
    i32 warPoint;                  // aggression above which nations are at war
    i32 aggressionPerAct[HOSTILE_ACTS];
    i32 reputDecreaseTime, reputForgetTime;
    i32 reputationPerAct[HOSTILE_ACTS];   // acts 1, 4 and 5: always 0
    i32 maxPathfindersPerFrame;    // boarding battle
    i32 chanceFor2Groups;
};
extern ReputSettingsRecord ReputSettings;

// Every DECREASETIME frames, and every sea-game frame.
void Reput_DecayAggression();
void Reput_ForgetStep();
i32 Reput_DecayPeriod();

// A hostile act of actor against victim (actor -1 or 0: unknown, nothing).
void Reput_RecordHostileAct(i32 act, i32 victim, i32 actor, i32 changeReputation);
// Mission start (not for a loaded game): the settings of the game-play file.
void Reput_LoadSettings();

i32 Reput_AtPeace(i32 a, i32 b);
// 1 when the two nations are at war.
i32 Reput_AtWar(i32 a, i32 b);
