// The sprite display list: one entry per sprite, kept in the fixed array of
// its display plane, pointing at the current animation frame, a palette and
// the position header of its owner. Owners insert once, move the sprite by
// writing their own header, step its frame and remove it when they die.
// Drawing decodes the run-length picture into the view buffer, clipped and
// blended, and paints the drawn pixels into the pick spans.
#pragma once

#include "platform/systypes.h"

struct AnmFrame;

// The first five words of every object that owns a sprite. Owners' records
// are saved raw, so these stay 32-bit words.
struct SpritePos {
    i32 x, y;     // world pixels; screen pixels for the wind vane and the cursor
    u32 pick;     // PickId in bits 0-23, SPRITE_DRAWN in bit 24
    u32 owner;    // the owner's own word
    u32 fade;     // bits 0-5: visibility level
};
static_assert(sizeof(SpritePos) == 20);

enum : u32 { SPRITE_DRAWN = 0x01000000, SPRITE_FADE_MASK = 63 };
enum : u32 { ERR_PSLISTE_FULL = 0x100B0001 };
enum : i32 { PSLISTE_PLANES = 16, PSLISTE_MAX_OPACITY = 32 };

// No saved game holds an entry, so native pointers are right here.
struct DisplayEntry {
    AnmFrame* frame;
    const u16* palette;   // 256 5-5-5 colours
    SpritePos* pos;
    i32 next;             // -1: none
    i32 prev;             // used list only
};

// Per plane: the head of the used list (entries to draw) and of the free
// list, both -1 when empty. Both chain through next.
struct PsListeHeadPair {
    i32 used;
    i32 free;
};
extern PsListeHeadPair PsListeHeads[PSLISTE_PLANES];

// array must be the plane's registered array; -1 when the plane is full
// (after a report) or has no array.
i32 PsListe_Insert(DisplayEntry* array, AnmFrame* frame, i32 plane, const u16* palette,
                   SpritePos* pos, i32 x, i32 y);
void PsListe_Remove(DisplayEntry* array, i32 plane, DisplayEntry* entry);
i32 PsListe_NextFrame(DisplayEntry* entry);
i32 PsListe_PrevFrame(DisplayEntry* entry);
void PsListe_SetFrame(DisplayEntry* entry, AnmFrame* frame);
// world 1: placed by the world position and the scroll cell; 0: by the
// screen position and the sub-cell offset. 1 when the sprite lies at least
// partly inside the view buffer (its drawn bit is then set, and the return
// is 1 even when its picture shows nothing: an empty or unusable stream, a
// fully faded draw); 0 when it lies wholly outside (drawn bit cleared) or
// the entry has no frame or palette (drawn bit left as it was).
i32 PsListe_Draw(DisplayEntry* entry, i32 world, i32 pick);
// opacity 0..31, higher is fainter; 32 or more draws nothing. Returns as
// PsListe_Draw.
i32 PsListe_DrawFaded(DisplayEntry* entry, i32 opacity, i32 world);

// A buffer the decoder and the run blitters draw into: rows of pitch pixels,
// clipped to width x height from (0, 0). mixShift lowers the level of mixed
// elements (bits 8-13 of the element) by that many bits first: pictures
// whose levels run 0-63 draw with mixShift 1.
struct RunTarget {
    u16* pixels;
    i32 pitch;
    i32 width, height;
    i32 mixShift;
};

// The frame with its top-left at (x, y) of the target, clipped to it, with no
// pick spans. 1 when its box lies at least partly inside the target (even
// when its stream shows nothing), 0 otherwise or without a frame, palette or
// pixels.
i32 PsListe_DrawFrameTo(AnmFrame* frame, const u16* palette, i32 x, i32 y,
                        const RunTarget& target);
// One run into row yo of the target from column xo, clipped to the target.
void PSFullDisplayTo(const RunTarget& target, i32 xo, i32 yo, i32 lendata, const u16* palette,
                     const u8* datas);
void PSMixDisplayTo(const RunTarget& target, i32 xo, i32 yo, i32 lendata, const u16* palette,
                    const u8* datas);

// Run blitters: count pixels into row yo of the view buffer from column xo,
// unclipped. Full runs take index bytes, mixed runs index | level << 8.
// The faded ones take a negative opacity as 0.
void PSFullDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas);
void PSMixDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas);
void PSFullOpacDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas,
                       i32 opacity);
void PSMixOpacDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas,
                      i32 opacity);
