// Town forts: a fortress has a gun per level, each ready once in each of
// sixteen directions per reload period. One town a frame is scanned for
// boats of nations at war with its owner; a town with a lighthouse also
// watches a half disc on its sea side. Every shot is three fortress balls.
#pragma once

#include "engine/pool.h"
#include "platform/systypes.h"

struct AnmSequence;
struct BuildingRecord;

enum : i32 {
    FORT_SHOT_RECORDS = 4608,
    FORT_GUNS = 3,
    FORT_DIRECTIONS = 16,
    FORT_SCAN_RECORDS = 32,
    FORT_CELL_OFFSET = 3,          // the fort cell from the fortress position's cell
    FORT_AIM_X = 78,               // scan distances are taken from here
    FORT_AIM_Y = 61,
    FORT_NO_DISTANCE = 999999,
    FORT_SMOKE_PLANE = 3,
    FORT_SMOKE_FRAMES = 8,
    FORT_SMOKE_PALETTE = 11,
    FORT_SETTING_DEFAULT = 999,
};

// A fortress's aim at one boat: a pool record from the aim to the re-arming.
// Saved with the game (the pool's records, links first).
struct FortShot {
    PoolLink link;
    i32 delay;                     // frames; goes on below 0 after firing
    i32 town;
    i32 direction[FORT_GUNS];      // -1: this gun does not fire
    i32 distance[FORT_GUNS];       // pixels
};
static_assert(sizeof(FortShot) == 44, "three link words, the delay, the town and six gun words");

// Record t belongs to town t.
struct FortScanRecord {
    PoolLink link;
    u32 seen[2];                   // boat slots 0-31, 32-63
    i32 nearest;                   // slot, -1 none
    i32 nearestDistance;
    u8 unused[24];                 // reset with the record
};
static_assert(sizeof(FortScanRecord) == 52);

// [FORTRESS] of "CRK\TOWNS.CRK".
struct FortSettings {
    i32 reloadTime;                // frames
    i32 radius;                    // cells, as the sight discs can hold it
};
extern FortSettings FortParams;
extern RecordPool* FortShotPool;
extern RecordPool* FortScanPool;

void Fort_LoadParams();
void Fort_Init();
void Fort_ScanInit();
void Fort_Free();
void Fort_ScanFree();

// Each frame: the lighthouse watches, then the shots and one town's scan.
void Fort_ScanUpdate();
void Fort_UpdateShots();

void Fort_ScanTown(i32 town);
void Fort_LighthouseWatch(i32 town);
void Fort_ScanCell(i32 fortressX, i32 fortressY, FortScanRecord* record, i32 cell);
void Fort_Aim(i32 town, i32 x, i32 y);
void Fort_FireGun(i32 town, i32 gun, i32 distance, i32 direction);
void Fort_FreeShot(i32 index);
void Fort_CellOf(i32 fortressX, i32 fortressY, i32* cx, i32* cy);
// The scan record of a map town, or null (ports and lairs have none).
FortScanRecord* Fort_ScanRecordOf(i32 town);

// The fort range of a town of the player lit, or covered again.
void Fort_RevealRange(i32 town);
void Fort_HideRange(i32 town);
// A new owner starts with an empty scan.
void Fort_ClearSeen(i32 town);

// The town's revealed area drawn again after a building's level changed.
void Fort_RefreshTownVision(BuildingRecord* building, i32 oldLevel);
