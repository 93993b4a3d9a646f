/*
 * Spawns what a damaged or sinking boat leaves on the sea. A sinking boat gets an explosion chosen
 * by its type's category, floating wreckage and a delayed hull. A damaged boat gets smoke that
 * follows it, with the smoke's handle kept in the boat's damageEffect field so that the wreck can
 * end it first; the two debris animations are loaded and freed around a mission.
 */
#include "sea/debris.h"

#include <cstdio>

#include "engine/anm.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/effect.h"

AnmFrame* DebrisFloating = nullptr;
AnmFrame* DebrisHull = nullptr;

// Copies the data path into a local 512-byte buffer before loading; snprintf truncates any longer
// path.
static AnmFrame* LoadInData(const char* name)
{
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    return Anm_Load(path);
}

void Debris_LoadAnims()
{
    // Freeing first makes a second call replace the frames instead of loading over them.
    Debris_FreeAnims();
    DebrisFloating = LoadInData("DEB_FLOT.anm");
    DebrisHull = LoadInData("DEB_COUL.anm");
}

void Debris_FreeAnims()
{
    if (DebrisFloating)
        Anm_Free(&DebrisFloating);
    if (DebrisHull)
        Anm_Free(&DebrisHull);
}

static i32 CategoryOf(const BoatRecord* boat)
{
    // An invalid type counts as category 0, which gets neither an explosion nor smoke.
    return BoatType_IsValid(boat->type) ? BoatTypes[boat->type].category : 0;
}

static DisplayEntry* PlaneArray(i32 plane)
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(plane, &array, &capacity);
    return array;
}

void Debris_SpawnWreck(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    if (boat->damageEffect != -1) {
        Effect_Kill(boat->damageEffect);
        boat->damageEffect = -1;
    }
    i32 x = boat->head.x, y = boat->head.y, nation = boat->nation;
    i32 category = CategoryOf(boat);
    // Categories 1 to 3 give effect kinds 5 to 7.
    if (category >= 1 && category <= 3)
        Effect_CreateKind(PlaneArray(DEBRIS_EXPLOSION_PLANE), DEBRIS_EXPLOSION_PLANE, nullptr, nullptr, x, y,
                          4 + category, 1, 1, nation);
    // The palette slot may be missing, in which case both debris effects get a null palette.
    T_PALETTE* palette = Pal_Slot(DEBRIS_PALETTE);
    const u16* colours = palette ? palette->PalStart : nullptr;
    DisplayEntry* plane = PlaneArray(DEBRIS_PLANE);
    // Wreckage uses frame mask 2, starts after 6 ticks and plays 20 loops; the hull waits 326
    // ticks and plays once.
    Effect_Create(plane, DEBRIS_PLANE, nullptr, nullptr, x, y, DebrisFloating, colours, 2, 6, 20, nullptr,
                  nation);
    Effect_Create(plane, DEBRIS_PLANE, nullptr, nullptr, x, y, DebrisHull, colours, 0, 326, 1, nullptr,
                  nation);
}

void Debris_AttachSmoke(i32 slot, i32 state)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || (state != 1 && state != 2))
        return;
    i32 category = CategoryOf(boat);
    if (category < 1 || category > 3)
        return;
    // State 1 gives kind 1 and state 2 gives kind 3, plus one for category 3, so heavy smoke on a
    // category 3 boat is kind 4.
    i32 kind = (state == 1 ? 1 : 3) + (category == 3 ? 1 : 0);
    i32 plane = state == 1 ? SMOKE_LIGHT_PLANE : SMOKE_HEAVY_PLANE;
    // The boat's handle is the out-index, so it goes back to -1 when the smoke ends.
    Effect_CreateKind(PlaneArray(plane), plane, &boat->head, &boat->damageEffect, 0, SMOKE_OFFSET_Y, kind, 1,
                      -1, boat->nation);
    if (EffectRecord* smoke = Effect_Record(boat->damageEffect))
        smoke->head.pick = boat->head.pick & 0xFFFFFF;
}
