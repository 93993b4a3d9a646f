// The crews on the battle's grid: deployment in groups round an officer,
// the test that ends the battle, surrender and the crews written back.
#pragma once

#include "platform/systypes.h"

struct EngagementSide;

enum : i32 { GROUP_SIZE_MAX = 9, DEPLOY_ZONE_PICKS = 12, DEPLOY_PICKS_MAX = 400,
             LEADER_KILLED_OPP_CREW = 20 };

void AboBattle_Deploy();
void AboBattle_PlaceGroup(i32 size, i32 side, i32 cell, const i32 facings[3]);
i32 AboBattle_GroupFits(i32 size, i32 cell);
i32 AboBattle_CheckEnd();
i32 AboBattle_SideSurrenders(i32 side, double ratio);
void AboBattle_WriteSurvivors();
void AboBattle_LeaderKilledOutcome();
void AboBattle_SpecialLeaderLook();
i32 AboBattle_SpecialCharacter();

// The battle's two sides by number: 0 the local one, 1 the opponent.
enum : i32 { SIDE_LOCAL = 0, SIDE_OPP = 1 };
// The engagement's side of the local player (or the opponent), null when
// the battle's engagement is not in use.
EngagementSide* AboBattle_EngagementSide(i32 side);
// 1 when the local leader of kind 0 (the player's own captain) is dead.
i32 AboBattle_LocalCaptainDead();
