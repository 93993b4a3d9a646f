// A boat's own decisions after its threat scan: flee the stronger, fight the
// weaker alongside, join a boarding it can win, swerve round a friend ahead,
// and fire a broadside at a hostile abeam.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

enum : i32 {
    FLEE_COMMAND = 9,
    PARALELFIGHT_COMMAND = 4,
    CONTOURNEMENT_COMMAND = 5,
    FIRE_COMMAND = 6,
    PASS_BOX = 191,             // px each way within which a friend ahead is passed
};

// The reads of a boarding engagement (0-based) the decisions rest on:
// its town (-1 for boats against boats) and the nation of a side. The
// engagements' own by default; a test may put its own.
struct BoatAiEngagementReads {
    i32 (*townOf)(i32 e);
    i32 (*sideNation)(i32 e, i32 side);
};
extern BoatAiEngagementReads BoatAiEngagements;

void BoatAi_ChooseBehaviour(i32 slot);
void BoatAi_AutoFire(i32 slot);
// Strength a against b, each with a tenth's chance on top, weighed by the
// nations' courage; a's draw comes first.
i32 BoatAi_StrengthWins(i32 a, i32 b, i32 nationA, i32 nationB);
// Whether joining the boarding of those engagements (numbers, 0 none) wins.
i32 BoatAi_JoinWins(const BoatRecord* boat, i32 boatEngagement, i32 townEngagement);
// 0: the boat's business with the boarding the target is in stops here.
i32 BoatAi_CheckBoarding(BoatRecord* boat, const BoatRecord* target);
// 1 when the boat's crew would take the town.
i32 BoatAi_CanTakeTown(i32 slot, i32 town);
