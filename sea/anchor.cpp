/*
 * Keeps one anchor per mission town on the anchor display plane, centred on the town's harbour.
 * Anchor_AllocRecords sizes the records at mission load, Anchor_Init loads the two sprites and
 * places the anchors, and Anchor_FreeRecords and Anchor_Shutdown take every entry off the plane
 * before the records or sprites go. A record's entry index is -1 while it has nothing on the
 * plane.
 */
#include "sea/anchor.h"

#include <cstdio>

#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/app.h"
#include "engine/layer.h"
#include "engine/ourmem.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "platform/syswin.h"

AnchorRecord* AnchorRecords = nullptr;
i32 AnchorRecordCount = 0;
AnmFrame* AnchorSprites[ANCHOR_SPRITES] = {};

static const char* const AnchorSpriteFiles[ANCHOR_SPRITES] = {
    "Ani_Ter\\Mouil1.ANM",
    "Ani_Ter\\Mouil2.ANM",
};

void Anchor_AllocRecords(i32 count)
{
    // Any earlier block goes first, so a count of zero or less, or a failed allocation, leaves no
    // records and a count of 0.
    Anchor_FreeRecords();
    if (count <= 0)
        return;
    AnchorRecords = static_cast<AnchorRecord*>(
        OurMem_Alloc(static_cast<u32>(count) * sizeof(AnchorRecord), ERR_ANCHOR_ALLOC));
    if (!AnchorRecords)
        return;
    AnchorRecordCount = count;
    // -1 marks a record with no plane entry; RemoveEntry relies on it.
    for (i32 i = 0; i < count; ++i)
        AnchorRecords[i].entry = -1;
}

// Entries still on the plane would point into the freed block.
void Anchor_FreeRecords()
{
    Anchor_RemoveAll();
    if (AnchorRecords)
        OurMem_Free(&AnchorRecords, ERR_MEM_FREE);
    AnchorRecordCount = 0;
}

void Anchor_LoadSprite(const char* name, i32 slot)
{
    if (slot < 0 || slot >= ANCHOR_SPRITES)
        return;
    // A second load into a filled slot keeps the sprite already there and only shows a
    // system-modal box.
    if (AnchorSprites[slot]) {
        char text[PATH_BUFFER_SIZE + 64];
        std::snprintf(text, sizeof text, "Anchor Sprite %s already loaded.", name);
        SysWin_MessageBox(MainWindow, text, "Anchors : Loading Error",
                          SYS_MB_OK | SYS_MB_SYSTEMMODAL);
        return;
    }
    AnchorSprites[slot] = Anm_Load(Path_InData(name));
}

void Anchor_Init()
{
    for (AnmFrame*& sprite : AnchorSprites)
        sprite = nullptr;
    for (i32 slot = 0; slot < ANCHOR_SPRITES; ++slot)
        Anchor_LoadSprite(AnchorSpriteFiles[slot], slot);
    Anchor_PlaceAll();
}

// The records follow the mission's town count, the map its own: only towns
// the map has and a record exists for get an anchor.
void Anchor_PlaceAll()
{
    // The count is the smallest of the map's towns, TOWN_SLOTS and the records allocated, so with
    // no records nothing is placed.
    i32 towns = MapTownCount < TOWN_SLOTS ? MapTownCount : TOWN_SLOTS;
    if (towns > AnchorRecordCount)
        towns = AnchorRecordCount;
    for (i32 t = 0; t < towns; ++t) {
        const TownRecord& town = TownTable[t];
        Anchor_Place(&AnchorRecords[t], town.harbourX, town.harbourX + town.harbourW,
                     town.harbourY, town.harbourY + town.harbourH);
    }
}

static void RemoveEntry(AnchorRecord* record)
{
    if (record->entry < 0)
        return;
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(ANCHOR_PLANE, &array, &capacity);
    // An index beyond the plane's capacity is not removed, but the record is still marked empty.
    if (array && record->entry < capacity)
        PsListe_Remove(array, ANCHOR_PLANE, &array[record->entry]);
    record->entry = -1;
}

void Anchor_Place(AnchorRecord* record, i32 x1, i32 x2, i32 y1, i32 y2)
{
    if (!record)
        return;
    RemoveEntry(record);
    // The harbour's middle, scaled by 32: x1 10 and x2 15 give (5 / 2 + 10) * 32 = 384.
    i32 x = ((x2 - x1) / 2 + x1) * 32;
    i32 y = ((y2 - y1) / 2 + y1) * 32;
    // The plane entry is given this head's address, so the record must outlive its entry.
    record->head = {x, y, 0, 0, ANCHOR_FADE};
    // Harbours narrower than ANCHOR_WIDE_HARBOUR get the small sprite. Without that sprite or the
    // palette the record stays off the plane with entry -1.
    AnmFrame* sprite = AnchorSprites[x2 - x1 < ANCHOR_WIDE_HARBOUR ? ANCHOR_SMALL : ANCHOR_LARGE];
    T_PALETTE* palette = Pal_Slot(ANCHOR_PALETTE);
    if (!sprite || !palette || !palette->PalStart)
        return;
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(ANCHOR_PLANE, &array, &capacity);
    if (array)
        record->entry = PsListe_Insert(array, sprite, ANCHOR_PLANE, palette->PalStart,
                                       &record->head, x, y);
}

void Anchor_RemoveAll()
{
    for (i32 i = 0; AnchorRecords && i < AnchorRecordCount; ++i)
        RemoveEntry(&AnchorRecords[i]);
}

void Anchor_Shutdown()
{
    // The records themselves stay; Anchor_FreeRecords releases them.
    Anchor_RemoveAll();
    for (AnmFrame*& sprite : AnchorSprites)
        if (sprite)
            Anm_Free(&sprite);
}

