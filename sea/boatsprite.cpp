/*
 * Loads the animations of each boat type the mission uses (a hull, a construction and
 * BOAT_SAIL_SETS sail animations), builds each nation's sail palettes from the sail palette slots,
 * and keeps each boat's display entries on the hull, sail, work and objective planes. A boat
 * record holds each entry as a handle, the list index plus one with 0 for none, and
 * BoatSprite_Entry turns a handle back into a pointer. Create and Remove pair up around each boat,
 * and the palette setters switch its entries between normal, flash and engaged colours. Until
 * LoadAnims has run, every frame and sail palette lookup returns null.
 */
#include "sea/boatsprite.h"

#include <cstdio>
#include <cstring>

#include "engine/anm.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/psliste.h"
#include "sea/boattab.h"
#include "sea/select.h"

// Row index of SailBlocks and of the Sources table in BuildSailBlocks, so each kind is built from
// its own palette slot.
enum : i32 { SAIL_NORMAL = 0, SAIL_FLASH = 1, SAIL_ENGAGED = 2, SAIL_KINDS = 3 };
enum : i32 { CONSTRUCTION_FRAMES_MAX = 64 };

// An animation as loaded: frame i is reached by pointer arithmetic from the first, so it is valid
// only below count.
struct BoatAnim {
    AnmFrame* frames;   // one block, in file order
    i32 count;
};

static BoatAnim HullAnims[BOAT_TYPE_MAX];
static BoatAnim ConstructionAnims[BOAT_TYPE_MAX];
// Indexed type x BOAT_SAIL_SETS + variant, so type 2 with variant 1 is entry 7.
static BoatAnim SailAnims[i32{BOAT_TYPE_MAX} * BOAT_SAIL_SETS];

// One block per nation and kind, the nation's 16 colours first, so that no
// palette points into the middle of another: a picture index past 15 stays
// inside its own block.
static u16 SailBlocks[SAIL_KINDS][BOAT_NATIONS + 1][PAL_COLOURS];
// Set only when the kind's palette slot holds a full PAL_COLOURS palette; while it is false,
// BoatSprite_SailPalette returns null for that kind.
static bool SailBlocksBuilt[SAIL_KINDS];

// Follows the next links from the first frame, and a null first frame gives 0. The count stops at
// 100000, so a chain that loops back on itself still ends.
static i32 CountFrames(AnmFrame* first)
{
    i32 count = 0;
    for (AnmFrame* frame = first; frame && count < 100000; frame = frame->next)
        ++count;
    return count;
}

// The file name is the format filled with the type's short name and the variant, cut to 63
// characters. When Anm_Load returns null, count is 0.
static void LoadAnim(BoatAnim* anim, const char* format, const char* shortName, i32 variant)
{
    char name[64];
    std::snprintf(name, sizeof name, format, shortName, variant);
    anim->frames = Anm_Load(Path_InData(name));
    anim->count = CountFrames(anim->frames);
}

// On an animation that was never loaded, only the count is zeroed.
static void FreeAnim(BoatAnim* anim)
{
    if (anim->frames)
        Anm_Free(&anim->frames);
    anim->count = 0;
}

// Returns null for a missing animation or for an index outside 0 .. count-1; otherwise returns the
// frame at that index of the block.
static AnmFrame* FrameOf(const BoatAnim& anim, i32 index)
{
    if (!anim.frames || index < 0 || index >= anim.count)
        return nullptr;
    return anim.frames + index;
}

// The slot's colours from index 16 n on, when it holds them.
static const u16* SlotColours(i32 slot, i32 first, i32 count)
{
    T_PALETTE* palette = Pal_Slot(slot);
    if (!palette || !palette->PalStart || !palette->PalEnd)
        return nullptr;
    // The slot must hold at least first + count colours; for nation 3 and 16 colours that is 64.
    if (palette->PalEnd - palette->PalStart < first + count)
        return nullptr;
    return palette->PalStart + first;
}

// Zeroes every block. Then, for each kind whose slot holds a full palette, it copies each nation's
// 16 colours (starting at nation x 16 in the slot) to the front of that nation's block, so nation
// 3 takes slot colours 48 to 63. A nation whose range the slot lacks keeps an all-zero block.
static void BuildSailBlocks()
{
    static const i32 Sources[SAIL_KINDS] = {PAL_SAILS, PAL_SAILS_FLASH, PAL_SAILS_ENGAGED};
    std::memset(SailBlocks, 0, sizeof SailBlocks);
    for (i32 kind = 0; kind < SAIL_KINDS; ++kind) {
        SailBlocksBuilt[kind] = SlotColours(Sources[kind], 0, PAL_COLOURS) != nullptr;
        for (i32 nation = 0; nation <= BOAT_NATIONS && SailBlocksBuilt[kind]; ++nation) {
            const u16* colours = SlotColours(Sources[kind], nation * BOAT_SAIL_COLOURS,
                                             BOAT_SAIL_COLOURS);
            if (colours)
                std::memcpy(SailBlocks[kind][nation], colours, BOAT_SAIL_COLOURS * sizeof(u16));
        }
    }
}

// Nation 0 is accepted as well as 1 .. BOAT_NATIONS.
const u16* BoatSprite_SailPalette(i32 kind, i32 nation)
{
    if (kind < 0 || kind >= SAIL_KINDS || nation < 0 || nation > BOAT_NATIONS ||
        !SailBlocksBuilt[kind])
        return nullptr;
    return SailBlocks[kind][nation];
}

// Returns the whole palette of a hull slot, or null when the slot holds fewer than PAL_COLOURS
// colours.
static const u16* HullPalette(i32 slot)
{
    return SlotColours(slot, 0, PAL_COLOURS);
}

// Types the mission does not use keep empty animations, so their frames read as null. The sail
// blocks are built after the animations, from what the palette slots hold at that moment.
void BoatSprite_LoadAnims()
{
    for (i32 type = 0; type < BoatTypeCount; ++type) {
        if (!BoatTypes[type].usedInMission)
            continue;
        const char* shortName = BoatTypes[type].shortName;
        LoadAnim(&HullAnims[type], "BATEAUX\\%sSK.anm", shortName, 0);
        LoadAnim(&ConstructionAnims[type], "BATEAUX\\CONSTR\\%scons.anm", shortName, 0);
    }
    for (i32 type = 0; type < BoatTypeCount; ++type) {
        if (!BoatTypes[type].usedInMission)
            continue;
        for (i32 variant = 0; variant < BOAT_SAIL_SETS; ++variant)
            LoadAnim(&SailAnims[type * BOAT_SAIL_SETS + variant], "BATEAUX\\%sSL%i.anm",
                     BoatTypes[type].shortName, variant);
    }
    BuildSailBlocks();
    Select_LoadCursors();
}

// Frees the animations of every type, used or not. Clearing the built flags makes every sail
// palette lookup return null until the next load.
void BoatSprite_FreeAnims()
{
    Select_FreeCursors();
    for (BoatAnim& anim : SailAnims)
        FreeAnim(&anim);
    for (i32 type = 0; type < BOAT_TYPE_MAX; ++type) {
        FreeAnim(&HullAnims[type]);
        FreeAnim(&ConstructionAnims[type]);
    }
    for (bool& built : SailBlocksBuilt)
        built = false;
}

AnmFrame* BoatSprite_HullFrame(i32 type, i32 index)
{
    if (type < 0 || type >= BOAT_TYPE_MAX)
        return nullptr;
    return FrameOf(HullAnims[type], index);
}

AnmFrame* BoatSprite_SailFrame(i32 type, i32 variant, i32 index)
{
    if (type < 0 || type >= BOAT_TYPE_MAX || variant < 0 || variant >= BOAT_SAIL_SETS)
        return nullptr;
    return FrameOf(SailAnims[type * BOAT_SAIL_SETS + variant], index);
}

AnmFrame* BoatSprite_ConstructionFrame(i32 type, i32 index)
{
    if (type < 0 || type >= BOAT_TYPE_MAX)
        return nullptr;
    return FrameOf(ConstructionAnims[type], index);
}

// Each heading has five frames, and the rocking phase counts from 2: heading 3 with phase 1 gives
// 3 x 5 + 1 + 2 = 18.
i32 BoatSprite_FrameIndex(const BoatRecord* boat)
{
    return (boat->heading & 15) * BOAT_FRAMES_PER_HEADING + boat->rockPhase + 2;
}

// ---------------------------------------------------------------------------
// Entries

DisplayEntry* BoatSprite_Entry(i32 plane, u32 handle)
{
    // Handle 1 is the first entry and 0 means none; a handle above the plane's capacity gives
    // null.
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(plane, &array, &capacity);
    if (!array || handle == 0 || handle > static_cast<u32>(capacity))
        return nullptr;
    return array + (handle - 1);
}

// Adds the frame to the plane with the boat's head as its position source. Returns the new entry's
// handle, or 0 when PsListe_Insert returns a negative index.
static u32 Insert(i32 plane, AnmFrame* frame, const u16* palette, BoatRecord* boat)
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(plane, &array, &capacity);
    i32 index = PsListe_Insert(array, frame, plane, palette, &boat->head, boat->head.x,
                               boat->head.y);
    return index >= 0 ? static_cast<u32>(index) + 1 : 0;
}

// The handle is cleared even when it named no entry, so a second removal does nothing.
static void RemoveEntry(i32 plane, u32* handle)
{
    DisplayEntry* entry = BoatSprite_Entry(plane, *handle);
    if (entry)
        PsListe_Remove(entry, plane, entry);
    *handle = 0;
}

// Nations past BOAT_NATIONS fall back to 0, which has a sail block of its own.
static i32 NationOf(const BoatRecord* boat)
{
    return boat->nation <= BOAT_NATIONS ? boat->nation : 0;
}

// Each entry changes only when the boat holds a handle for it; a boat created without sails has no
// sail handle.
static void SetPalettes(BoatRecord* boat, i32 hullSlot, i32 sailKind)
{
    DisplayEntry* hull = BoatSprite_Entry(BOAT_PLANE_HULL, boat->hullEntry);
    if (hull)
        hull->palette = HullPalette(hullSlot);
    DisplayEntry* sail = BoatSprite_Entry(BOAT_PLANE_SAIL, boat->sailEntry);
    if (sail)
        sail->palette = BoatSprite_SailPalette(sailKind, NationOf(boat));
}

// One frame index serves both sprites; the sail frame comes from the boat's current sail variant.
void BoatSprite_UpdateFrames(BoatRecord* boat)
{
    i32 index = BoatSprite_FrameIndex(boat);
    DisplayEntry* hull = BoatSprite_Entry(BOAT_PLANE_HULL, boat->hullEntry);
    if (hull)
        hull->frame = BoatSprite_HullFrame(boat->type, index);
    DisplayEntry* sail = BoatSprite_Entry(BOAT_PLANE_SAIL, boat->sailEntry);
    if (sail)
        sail->frame = BoatSprite_SailFrame(boat->type, boat->sailVariant, index);
}

// Removes any entries the slot still has first, so creating twice leaves one set. The objective
// marker uses the hull palette. A boat already in a boarding or town engagement ends with the
// engaged palettes in place of the normal ones just given.
void BoatSprite_Create(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    BoatSprite_Remove(slot);
    i32 index = BoatSprite_FrameIndex(boat);
    boat->hullEntry = Insert(BOAT_PLANE_HULL, BoatSprite_HullFrame(boat->type, index),
                             HullPalette(PAL_HULL), boat);
    if (boat->hasSails)
        boat->sailEntry =
            Insert(BOAT_PLANE_SAIL, BoatSprite_SailFrame(boat->type, boat->sailVariant, index),
                   BoatSprite_SailPalette(SAIL_NORMAL, NationOf(boat)), boat);
    boat->objectiveMarker =
        Insert(BOAT_PLANE_OBJECTIVE, Select_ObjectiveMarkerFrame(), HullPalette(PAL_HULL), boat);
    if (boat->boatEngagement >= 1 || boat->townEngagement >= 1)
        BoatSprite_UseEngagedPalette(boat);
}

// Works on a free slot too, as it does not go through Boattab_Boat. Each handle ends as 0, and the
// slot's work block is freed along the way.
void BoatSprite_Remove(i32 slot)
{
    if (slot < 0 || slot >= BOAT_SLOTS)
        return;
    BoatRecord& boat = BoatTable[slot];
    RemoveEntry(BOAT_PLANE_OBJECTIVE, &boat.objectiveMarker);
    Boat_FreeWorkBlock(slot);
    RemoveEntry(BOAT_PLANE_WORK, &boat.plane6Entry);
    RemoveEntry(BOAT_PLANE_HULL, &boat.hullEntry);
    RemoveEntry(BOAT_PLANE_SAIL, &boat.sailEntry);
}

// Walks the all-boat list for at most BOAT_SLOTS steps. For each boat it rebuilds the sprites,
// ends any hit flash and puts back the marker of a selected boat.
void BoatSprite_CreateAll()
{
    i32 slot = BoatListHead[0];
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        BoatRecord& boat = BoatTable[slot];
        BoatSprite_Create(slot);
        boat.hitFlash = 0;
        if (Select_IsSelected(&boat))
            Select_AddMarker(&boat);
        slot = boat.next;
    }
}

// The next slot is read after the removal, which only clears handles and leaves the list links as
// they were.
void BoatSprite_RemoveAll()
{
    i32 slot = BoatListHead[0];
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        BoatSprite_Remove(slot);
        slot = BoatTable[slot].next;
    }
}

// Only the sail entry changes, to the normal colours of the given nation; a nation outside 0 ..
// BOAT_NATIONS leaves the entry as it was.
void BoatSprite_SetSailColour(BoatRecord* boat, i32 nation)
{
    DisplayEntry* sail = BoatSprite_Entry(BOAT_PLANE_SAIL, boat->sailEntry);
    if (sail && nation >= 0 && nation <= BOAT_NATIONS)
        sail->palette = BoatSprite_SailPalette(SAIL_NORMAL, nation);
}

// Called from Create and from the hit flash of an engaged boat, so each call refreshes the
// nation's engaged block before pointing the sprites at it.
void BoatSprite_UseEngagedPalette(BoatRecord* boat)
{
    i32 nation = NationOf(boat);
    // The sails keep the nation's colours over the grey hull; taken from
    // the normal colours, not from whatever the sprite shows (a flash).
    if (SailBlocksBuilt[SAIL_ENGAGED] && SailBlocksBuilt[SAIL_NORMAL])
        std::memcpy(SailBlocks[SAIL_ENGAGED][nation], SailBlocks[SAIL_NORMAL][nation],
                    BOAT_SAIL_COLOURS * sizeof(u16));
    SetPalettes(boat, PAL_HULL_ENGAGED, SAIL_ENGAGED);
}

void BoatSprite_UseNormalPalette(BoatRecord* boat)
{
    SetPalettes(boat, PAL_HULL, SAIL_NORMAL);
}

// The boat tick calls this on odd hitFlash counts.
void BoatSprite_UseFlashPalette(BoatRecord* boat)
{
    SetPalettes(boat, PAL_HULL_FLASH, SAIL_FLASH);
}
