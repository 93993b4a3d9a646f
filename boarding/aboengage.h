// Boarding engagements at sea: a boat that grapples an enemy or storms an
// enemy town opens one; the boats of both nations are held there while a
// countdown runs and others may join; then the crews fight it out, in
// rounds at sea or in the tactical battle, and the outcome is applied.
#pragma once

#include <cstddef>
#include <type_traits>

#include "boarding/aboauto.h"
#include "platform/systypes.h"

enum : i32 {
    ENGAGEMENT_SLOTS = 32,
    ENGAGEMENT_MAX_BOATS = 12,
    ENGAGEMENT_BOAT_COUNTDOWN = 7,    // seconds
    ENGAGEMENT_TOWN_COUNTDOWN = 20,
    ENGAGEMENT_STEP_MS = 1000,
    ENGAGEMENT_PANEL_TOP = 32,
    ENGAGEMENT_PANEL_RIGHT = 573,
    ENGAGEMENT_PANEL_BOTTOM = 608,
};

enum EngagementState : i32 {
    ENGAGEMENT_FREE = 0,
    ENGAGEMENT_COUNTDOWN = 1,
    ENGAGEMENT_ROUNDS = 2,
    ENGAGEMENT_TACTICAL = 3,   // handed over to the tactical battle
    ENGAGEMENT_OUTCOME = 4,
};

enum : i32 { BOARDING_AUTOMATIC = 1, BOARDING_TACTICAL = 2 };

// Built by the callers and kept in the record. Side A attacks; for a town
// side B is the town's owner and its defending boats.
struct EngagementDescription {
    i32 total;
    i32 nationA, nationB;
    i32 countA, countB;
    i32 boatsA[ENGAGEMENT_MAX_BOATS];
    i32 boatsB[ENGAGEMENT_MAX_BOATS];
    i32 town;                  // -1 boat against boat
};
static_assert(sizeof(EngagementDescription) == 120);

// The fields in the saved game's order.
#define ENGAGEMENT_RECORD_FIELDS(F)                                                            \
    F(i32, countdown)          /* seconds */                                                   \
    F(u32, lastTime)           /* millisecond clock of the last step or round */               \
    F(i32, mode)               /* BOARDING_AUTOMATIC or BOARDING_TACTICAL */                   \
    F(i32, percent)            /* the leading A boat's side's share of both crews */           \
    F(EngagementSide, sideA)                                                                   \
    F(EngagementSide, sideB)                                                                   \
    F(EngagementDescription, description)                                                      \
    F(i32, leadA)                                                                              \
    F(i32, leadB)              /* -1 with a town */                                            \
    F(i32, stalledRounds)      /* rounds in a row in which no crew changed */                  \
    F(i32, unused)                                                                             \
    F(i32, panelX)                                                                             \
    F(i32, panelY)                                                                             \
    F(i32, panelShown)         /* its panel was drawn this frame */                            \
    F(i32, state)              /* EngagementState */

#define ENGAGEMENT_RECORD_DECLARE(type, name) type name;
struct BoardingEngagement {
    ENGAGEMENT_RECORD_FIELDS(ENGAGEMENT_RECORD_DECLARE)
};
#undef ENGAGEMENT_RECORD_DECLARE
static_assert(sizeof(BoardingEngagement) == 224);

#define ENGAGEMENT_FIELD_BYTES(type, name)                                                     \
    +(std::is_same_v<type, EngagementSide> ? EngagementSideSerialisedBytes : sizeof(type))
inline constexpr size_t EngagementSerialisedBytes = 0 ENGAGEMENT_RECORD_FIELDS(ENGAGEMENT_FIELD_BYTES);
#undef ENGAGEMENT_FIELD_BYTES
static_assert(EngagementSerialisedBytes == 218);
static_assert(EngagementSerialisedBytes * ENGAGEMENT_SLOTS == 6976, "the saved game's chunk 0xD00");

extern BoardingEngagement EngagementTable[ENGAGEMENT_SLOTS];
// 0 normal, 1 every engagement automatic, 2 every engagement of the
// player's tactical (an objective's reward sets it).
extern i32 BoardingMode;
// The mode the harness asks for (0 to 2), set again at every reset; -1 none.
extern i32 BoardingModeAtStart;
// The engagement handed over to the tactical battle.
extern i32 BattleEngIdx;
// Raised for the sea frame to start the tactical battle.
extern i32 BoardingStartFlag;

// The saved game's form of one record: EngagementSerialisedBytes bytes.
void AboEngage_PackRecord(const BoardingEngagement* e, u8* out);
void AboEngage_UnpackRecord(const u8* in, BoardingEngagement* e);

// Opening and joining.
void AboEngage_BoatBoardsBoat(i32 slot, i32 other);
void AboEngage_BoatAssaultsTown(i32 slot);
// 1 when it joined or was refused for lack of room; 0 when no assault of
// its town runs that its nation belongs to.
i32 AboEngage_JoinTownAssault(i32 slot);
// index -1 opens a new record (-1 when all are in use); another index
// refreshes that record from its changed description.
i32 AboEngage_Open(const EngagementDescription* d, i32 index);
// The mode an engagement of that description takes, from its current one:
// by BoardingMode, the player's captain aboard and /B.
i32 AboEngage_ModeFor(const EngagementDescription* d, i32 current);
// 1 while the engagement goes on, 0 once it is closed.
i32 AboEngage_AddBoat(i32 index, i32 slot, i32 add);
void AboEngage_Close(i32 index);
void AboEngage_Free(i32 index);
// Every engagement free (mission start and end), BoardingMode 0.
void AboEngage_ResetAll();

// Queries.
i32 AboEngage_IsActive(i32 index);
// Rounds, tactical request or outcome.
i32 AboEngage_IsResolving(i32 index);
i32 AboEngage_CanJoin(i32 index);
i32 AboEngage_PlayerInvolved();
// The assault of the boat's town: index, -1 none, -2 its nation is neither side.
i32 AboEngage_FindTownAssault(i32 slot);
// The target's boat engagement; -1 when it is in none; -2 when the boat is
// already in it or its nation is neither side.
i32 AboEngage_JoinableByBoarding(i32 slot, i32 target);
// The index of the drawn panel under the mouse, or -1.
i32 AboEngage_PanelAtMouse();
// The wait picture before the battle: 1 boat against boat, 2 lair, 3 town.
i32 AboEngage_WaitScreenKind();
i32 AboEngage_OtherBoatOfNation(i32 slot);
// The engagement's town, -1 for boat against boat or an index not in use.
i32 AboEngage_TownOf(i32 index);
// The nation of side A (0) or B (1); 0 for an index not in use.
i32 AboEngage_SideNation(i32 index, i32 side);

// The engagements and their panels, once per composed sea frame.
void AboEngage_Update();
// Clicks on an engagement panel: left, and right (to the town).
void AboEngage_OnMarkerClick();
void AboEngage_CentreOnTown();
i32 AboEngage_StartTactical(i32 index);
i32 AboEngage_ApplyOutcome(i32 index);

// The boat held in its boarding: BOARDING behaviour with a long wait.
void AboEngage_HoldBoat(i32 slot);
// 1 when the boat was selected; a player's boat stops being selectable.
i32 AboEngage_DeselectBoat(i32 slot);

// The strength tables, at start-up.
void AboEngage_LoadTables();
void AboEngage_ApplyResult(const EngagementDescription* d, EngagementSide* a, EngagementSide* b);
// The boat of that nation that takes the spoils, -1 none.
i32 AboEngage_CapturingBoat(i32 nation, const EngagementDescription* d);
// The boat's part in its engagement ends: own 1 for the winner's own boat,
// 0 for a captured one.
void AboEngage_ReleaseBoat(i32 slot, i32 own);
