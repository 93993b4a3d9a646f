// The two crews of a boarding engagement, the automatic fight at sea in
// rounds driven by the strength tables of "CRK\ABO.CRK", surrender, and the
// spreading of the survivors over the boats.
#pragma once

#include <cstddef>

#include "platform/systypes.h"

struct EngagementDescription;

// One side of an engagement. Crews are counted in the nation's scaled men.
struct EngagementSide {
    u8 nation;
    u32 ledByNamedCaptain;   // one of its boats carries the nation's captain
    u32 ledByCaptain;
    i32 sailors;
    i32 officers;
    i32 crew;                // sailors + officers
    i32 crewAtStart;
};

// Saved games write the fields one after the other without padding.
inline constexpr size_t EngagementSideSerialisedBytes =
    sizeof(EngagementSide::nation) + sizeof(EngagementSide::ledByNamedCaptain) +
    sizeof(EngagementSide::ledByCaptain) + sizeof(EngagementSide::sailors) +
    sizeof(EngagementSide::officers) + sizeof(EngagementSide::crew) +
    sizeof(EngagementSide::crewAtStart);
static_assert(EngagementSideSerialisedBytes == 25);
static_assert(sizeof(EngagementSide) == 28);

enum : i32 {
    ABO_RATIOS = 6,          // [VALEUR] columns
    ABO_LOSS_ROWS = 20,      // [TABLO1] rows "01" to "20"
    ABO_FAR_RATIO = 20,      // the nearest ratio is sought from this distance
    ABO_STALL_ROUNDS = 256,  // rounds without a loss that end a fight
};

// Who leads a side, for its surrender threshold.
enum AboLeader : i32 {
    ABO_LEADER_SAILORS = 0,    // MATELOT
    ABO_LEADER_OFFICERS = 1,   // OFFICIER
    ABO_LEADER_CAPTAIN = 2,    // CAPITAINE
    ABO_LEADER_NAMED = 3,      // VESPAROE, the nation's own captain
    ABO_LEADERS = 4,
};

// The strength tables: the crew ratios of the columns, the losses of the
// stronger and the weaker side by row and column, the surrender thresholds.
struct AboTablesRecord {
    float ratios[ABO_RATIOS];
    i32 losses[ABO_LOSS_ROWS][ABO_RATIOS][2];   // [0] the stronger, [1] the weaker
    float thresholds[ABO_LEADERS];
};
extern AboTablesRecord AboTables;

void AboAuto_FillSides(const EngagementDescription* d, EngagementSide* a, EngagementSide* b);
void AboAuto_FillTownSides(const EngagementDescription* d, EngagementSide* a, EngagementSide* b);

// One round of four exchanges; 1 when the fight is over.
i32 AboAuto_Round(EngagementSide* a, EngagementSide* b);
i32 AboAuto_CheckSurrender(const EngagementSide* strong, const EngagementSide* weak);
// ratio: the enemy's crew over the side's own.
i32 AboAuto_Surrenders(const EngagementSide* side, float ratio);
AboLeader AboAuto_Leader(const EngagementSide* side);
// The column whose ratio lies nearest to the crews' ratio.
i32 AboAuto_Column(float ratio);
void AboAuto_ApplyLosses(EngagementSide* side, i32 n);

// The winner (A on a tie) and the loser; both crews become the nations'
// own men again, never below 0.
void AboAuto_Decide(EngagementSide* a, EngagementSide* b, EngagementSide** winner,
                    EngagementSide** loser);
// Every boat of the description gets its share of the men.
void AboAuto_SpreadMen(const EngagementDescription* d, i32 men);
void AboAuto_ApplyTownResult(const EngagementDescription* d, EngagementSide* a, EngagementSide* b);
void AboAuto_TownMen(const EngagementDescription* d, i32 town, const EngagementSide* winner,
                     const EngagementSide* loser);
