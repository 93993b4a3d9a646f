// The boat table: every ship on the sea is one of 64 slots, on the all-boats
// list and on its nation's list. Creation, deletion, capture, the short
// label, the damage class, and the per-tick update of every boat.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"
#include "sea/boattype.h"
#include "sea/heading.h"
#include "sea/order.h"

enum : i32 { BOAT_SLOTS = 64, BOAT_NATIONS = 10, BOAT_FREE_TYPE = 255, BOAT_NAME_SIZE = 15 };
enum : i32 { BOAT_LABEL_SIZE = 5, BOAT_WAYPOINTS = 24, BOAT_CELLS = 9 };
enum : u32 { BOAT_ID_KIND = 0x10000, BOAT_ID_SLOT = 0xFFFF };
enum : u32 {
    ERR_BOAT_TABLE_FULL = 0x100d0004,
    ERR_BOAT_BAD_ARGUMENT = 0x100d0006,   // a type or nation that names none
};
// The nations 7 to 10 are pirates: each of their boats is a flagship.
enum : i32 { FIRST_PIRATE_NATION = 7 };

enum BoatPlaceKind : i8 {
    PLACE_OPEN_SEA = 0,
    PLACE_TOWN = 1,
    PLACE_MERCHANT_PORT = 2,
    PLACE_LAIR = 3,
    PLACE_DRYDOCK = 4,
};

// The record's fields in their order, type, name and array bounds. Saved
// games hold the fields one after the other without padding (see
// Boattab_PackRecord); in memory the record keeps natural alignment, since
// the sprite header and fields are used through pointers. No host pointer:
// list heads are index + 1, display entries entry index + 1 in their plane,
// work blocks and order arrays handles of their modules; 0 is none.
#define BOAT_RECORD_FIELDS(F)                                                                  \
    /* Identity and lists */                                                                   \
    F(SpritePos, head, )            /* x, y, id (slot | 0x10000), serial, fade word */         \
    F(i32, next, )                  /* all-boats list; also the free-list link */              \
    F(i32, prev, )                                                                             \
    F(char, name, [BOAT_NAME_SIZE])                                                            \
    F(char, shortLabel, [BOAT_LABEL_SIZE])                                                     \
    F(u8, type, )                   /* BOAT_FREE_TYPE: a free slot */                          \
    F(i32, sailVariant, )           /* which of the type's three sail sets shows */            \
    F(u8, nation, )                                                                            \
    F(u32, shown, )                 /* shown to the player */                                  \
    F(u32, shownBeforeDock, )                                                                  \
    F(u32, flagship, )                                                                         \
    /* Stocks */                                                                               \
    F(i32, stock, [GOODS_COUNT])    /* by goods code */                                        \
    F(u32, itemHead, )                                                                         \
    F(u32, characterHead, )                                                                    \
    /* Combat */                                                                               \
    F(u32, leftBattery, )                                                                      \
    F(u32, rightBattery, )                                                                     \
    F(i32, reload, )                /* ticks */                                                \
    F(u8, leftRange, )                                                                         \
    F(u8, rightRange, )                                                                        \
    F(u8, ammunition, )             /* CannonballKind */                                       \
    F(i32, hull, )                                                                             \
    F(i32, sails, )                                                                            \
    F(i32, damageEffect, )          /* -1 none */                                              \
    F(u32, damageClass, )           /* 0 sound, 1 damaged, 2 badly damaged */                  \
    F(i32, lastAttacker, )          /* nation, -1 none */                                      \
    F(i32, morale, )                                                                           \
    F(i32, hitFlash, )              /* ticks of blinking left */                               \
    /* Orders */                                                                               \
    F(i32, scenario, )                                                                         \
    F(i32, orderSubState, )                                                                    \
    F(i32, orderTicks, )                                                                       \
    F(i32, orderTarget, )                                                                      \
    F(Vector2, orderDestination, )                                                             \
    F(i32, orderSteps, )                                                                       \
    F(i32, orderDirection, )                                                                   \
    F(u32, sideFlag, )                                                                         \
    F(i32, behaviourCount, )                                                                   \
    F(i32, lastPushed, )            /* the behaviour orders are appended to */                 \
    F(BoatBehaviour, behaviours, [BOAT_BEHAVIOURS])                                            \
    F(u32, seenBoats, [2])          /* slots 0-31, 32-63 */                                    \
    F(u32, seenTowns, )                                                                        \
    F(i32, ownGuns, )                                                                          \
    F(i32, enemyGuns, )                                                                        \
    F(i32, enemyCrew, )                                                                        \
    F(i32, ownCrew, )                                                                          \
    F(i32, nearestBoat, )                                                                      \
    F(i32, nearestDistance, )                                                                  \
    F(i32, targetDistance, )                                                                   \
    F(i32, chosenTarget, )          /* -1 none */                                              \
    F(i32, orderedTarget, )         /* -1 none */                                              \
    F(Vector2, rightAim, )          /* x -1.0: none */                                         \
    F(Vector2, leftAim, )                                                                      \
    F(i32, targetSeenFrame, )                                                                  \
    F(u32, needs, )                 /* NeedsFlags */                                           \
    F(u8, supplyThreshold, )        /* SEUIL, quarters; 0 never by itself */                   \
    F(u32, commandMode, )           /* 0 none, 1 escorting, 2 attacking */                     \
    F(u32, autoFight, [2])          /* both 1 for computer boats */                            \
    F(i32, guardX, )                /* while escorting: the escorted slot */                   \
    F(i32, guardY, )                                                                           \
    /* Motion */                                                                               \
    F(u8, motionState, )            /* MotionState */                                          \
    F(i8, sidestepSide, )                                                                      \
    F(i32, countdown, )                                                                        \
    F(i8, placeKind, )              /* BoatPlaceKind */                                        \
    F(i32, placeIndex, )            /* the town */                                             \
    F(i32, boatEngagement, )        /* engagement + 1, 0 none */                               \
    F(i32, townEngagement, )                                                                   \
    F(i32, armada, )                                                                           \
    F(i32, armadaIndex, )                                                                      \
    F(i32, attackGroup, )                                                                      \
    F(i32, attackMember, )                                                                     \
    F(u32, atTown, )                                                                           \
    F(i8, speed, )                  /* pixels per tick */                                      \
    F(i8, sailLevel, )              /* 0 to 2 */                                               \
    F(i8, turnCounter, )                                                                       \
    F(u8, heading, )                /* 0 to 15 */                                              \
    F(u8, targetHeading, )                                                                     \
    F(Vector2, currentTarget, )                                                                \
    F(Vector2, position, )                                                                     \
    F(Vector2, direction, )         /* unit vector */                                          \
    F(Vector2, givenDestination, )                                                             \
    F(u32, pathFailed, )                                                                       \
    F(Vector2, waypoints, [BOAT_WAYPOINTS])                                                    \
    F(i32, waypointCount, )                                                                    \
    F(i32, occupiedCells, [BOAT_CELLS])                                                        \
    F(u32, moving, )                                                                           \
    /* Display */                                                                              \
    F(u32, objectiveMarker, )       /* plane 12 */                                             \
    F(Vector2, separation, )                                                                   \
    F(u32, friendlyAhead, [2])                                                                 \
    F(i32, sailTicksTarget, )                                                                  \
    F(i32, sailTicks, )                                                                        \
    F(i32, sailSetting, )                                                                      \
    F(i32, sightingCount, )                                                                    \
    F(u32, sightingMask, )          /* bit n: nation n sees the boat */                        \
    F(u32, hullEntry, )             /* plane 2 */                                              \
    F(u32, sailEntry, )             /* plane 4 */                                              \
    F(u32, hasSails, )                                                                         \
    F(u32, rockDirection, )                                                                    \
    F(i32, rockAmplitude, )         /* 0 to 2 */                                               \
    F(i32, rockPhase, )             /* -amplitude to amplitude */                              \
    F(u32, workBlock, )             /* released with the sprites */                            \
    F(u32, plane6Entry, )                                                                      \
    F(u32, selectionMarker, )       /* plane 8: selected or seen */                            \
    F(u32, groupMarker, )           /* plane 9 */                                              \
    F(i32, nationNext, )                                                                       \
    F(i32, nationPrev, )                                                                       \
    F(u32, replanOnArrival, )                                                                  \
    F(Vector2, finalDestination, )                                                             \
    F(Vector2, alternativeGoal, )                                                              \
    /* Named by the selection and the dashboard */                                             \
    F(u32, selectable, )                                                                       \
    F(u32, selectableCopy, )                                                                   \
    F(u32, workBlockSize, )

#define BOAT_RECORD_DECLARE(type, name, bounds) type name bounds;
struct BoatRecord {
    BOAT_RECORD_FIELDS(BOAT_RECORD_DECLARE)
};
#undef BOAT_RECORD_DECLARE

// A saved game keeps each record in this many bytes, the fields in order
// without padding and then zeros.
enum : u32 { BOAT_SAVED_RECORD_SIZE = 1004 };

#define BOAT_RECORD_FIELD_BYTES(type, name, bounds) +sizeof(BoatRecord::name)
constexpr u32 BOAT_RECORD_PACKED_BYTES = 0 BOAT_RECORD_FIELDS(BOAT_RECORD_FIELD_BYTES);
#undef BOAT_RECORD_FIELD_BYTES
static_assert(BOAT_RECORD_PACKED_BYTES <= BOAT_SAVED_RECORD_SIZE);
static_assert(sizeof(BoatRecord) == 912);

extern BoatRecord BoatTable[BOAT_SLOTS];
// Index 0: the all-boats list, newest first; 1 to 10: each nation's list.
extern i32 BoatListHead[BOAT_NATIONS + 1];
extern i32 BoatFreeHead;
extern u32 BoatSerialCounter;

void Boattab_Init();
// The slot taken, or -1 after a report: no free slot, or a type or nation
// that names none. The id's low 16 bits become the slot.
i32 Boattab_Create(i32 type, i32 x, i32 y, u32 id, i32 heading, i32 nation, i32 amplitude,
                   const char* name);
void Boattab_Delete(i32 slot);
void Boattab_DeleteAll();
void Boattab_LinkNation(i32 slot, i32 nation);
void Boattab_UnlinkNation(i32 slot);
void Boattab_ChangeNation(i32 slot, i32 nation);
void Boattab_MakeShortLabel(BoatRecord* boat);
void Boattab_UpdateAll();

// The live boat in the slot, or null for a free or out-of-range slot.
BoatRecord* Boattab_Boat(i32 slot);
i32 Boattab_SlotOf(const BoatRecord* boat);
// The first boat of the all-boats list whose name equals the text over 14
// characters, ignoring case; -1 for none, ANY or ALL.
i32 Boattab_FindByName(const char* name);

// What a cannonball hit damages; other codes do nothing.
enum DamagePart : i32 {
    DAMAGE_HULL = 0,
    DAMAGE_SAILS = 1,
    DAMAGE_MEN = 2,
    DAMAGE_MEN_TWICE = 3,
    DAMAGE_CANNONS = 4,
    DAMAGE_MERCHANDISE = 5,
};
// Only a boat afloat takes damage; then its state is refreshed and the hit
// reported (a hull at 0 sinks it).
void Boat_ApplyDamage(i32 slot, i32 part, i32 amount);
// A part drawn from the NORMAL or EXPLO list of the cannonball settings.
void Boat_DamageRandomNormal(i32 slot, i32 amount);
void Boat_DamageRandomExplosive(i32 slot, i32 amount);
// A player's boat that was hit may fight back on its own.
void Boat_MarkUnderFire(i32 slot);
// Scaled crew plus cannons.
i32 Boat_GunStrength(i32 slot);

void Boat_UpdateDamageClass(BoatRecord* boat);
void Boat_AfterDamage(i32 slot);
void Boat_ReportDamage(i32 slot);
void Boat_SetStocks(i32 slot, const i32 values[GOODS_COUNT]);
void Boat_UpdatePlace(BoatRecord* boat);
i32 Boat_IsAtPlace(const BoatRecord* boat);
i32 Boat_IsFadedIn(i32 slot);

// The boat's work block, released with its sprites.
void* Boat_AllocWorkBlock(i32 slot, u32 size);
void* Boat_WorkBlock(i32 slot);
void Boat_FreeWorkBlock(i32 slot);

// The saved-game form of one record: BOAT_SAVED_RECORD_SIZE bytes.
void Boattab_PackRecord(const BoatRecord* boat, u8* out);
void Boattab_UnpackRecord(const u8* in, BoatRecord* boat);

struct BuildingRecord;
// Whether a boat of the type may be built now, at the shipyard or (null)
// anywhere; skipLimit ignores the fleet limit.
i32 Boattab_CanBuild(i32 type, const BuildingRecord* shipyard, i32 skipLimit);
// A new boat with empty holds at (x, y), at town (or -1: none); its slot or -1.
i32 Boattab_BuildBoat(i32 type, i32 nation, const char* name, i32 x, i32 y, i32 town);
