// Harbour anchors: an anchor sprite at the centre of every town's harbour,
// a small one for narrow harbours and a larger one for wide ones. The
// mission loader allocates the records for the map's towns; the sea game
// places the sprites on entering and removes them on leaving.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

struct AnmFrame;

enum : i32 {
    ANCHOR_PLANE = 0,
    ANCHOR_PALETTE = 21,
    ANCHOR_FADE = 32,             // plane 0 draws this level opaque
    ANCHOR_SPRITES = 2,
    ANCHOR_SMALL = 0,             // "Ani_Ter\Mouil1.ANM"
    ANCHOR_LARGE = 1,             // "Ani_Ter\Mouil2.ANM"
    ANCHOR_WIDE_HARBOUR = 6,      // cells from which a harbour gets the large anchor
};
enum : u32 { ERR_ANCHOR_ALLOC = 0x10001 };

// One per town, in town order; not saved (the sea game places them anew).
struct AnchorRecord {
    SpritePos head;   // map pixels, pick id 0, fade ANCHOR_FADE
    i32 entry;        // index on plane 0, -1 when not shown
};
static_assert(sizeof(AnchorRecord) == 24);

extern AnchorRecord* AnchorRecords;   // null while none are allocated
extern i32 AnchorRecordCount;
extern AnmFrame* AnchorSprites[ANCHOR_SPRITES];

// The mission loader: count records for the mission's towns (a count of 0
// or less allocates nothing; records still held are freed first), and
// their release at mission end.
void Anchor_AllocRecords(i32 count);
void Anchor_FreeRecords();

// Sea-game enter: both sprites loaded, then every harbour's anchor placed.
void Anchor_Init();
// Anchors for the towns of the map that have a record.
void Anchor_PlaceAll();
// The anchor at the centre of harbour cells x1..x2, y1..y2.
void Anchor_Place(AnchorRecord* record, i32 x1, i32 x2, i32 y1, i32 y2);
void Anchor_RemoveAll();
// Sea-game leave: every anchor removed, both sprites freed.
void Anchor_Shutdown();
// A slot already holding a sprite is reported and loads nothing.
void Anchor_LoadSprite(const char* name, i32 slot);
