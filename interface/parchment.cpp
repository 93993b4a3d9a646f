/*
 * Loads the two parchment pictures and draws each known town's name parchment into the view
 * buffer. Parchment_Init loads both pictures and caches each town's name width in TownTable.
 * Parchment_DrawTown uses that width to choose the small or the big parchment and to centre the
 * name. Init has to run before drawing, with FontMain set; otherwise every width stays zero.
 */
#include "interface/parchment.h"

#include <cstring>

#include "campaign/town.h"
#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "engine/view.h"

ParchmentPicture ParchmentSmall = {};
ParchmentPicture ParchmentBig = {};

enum : u16 { PARCHMENT_KEY = 0x7C1F };

// Any earlier picture is freed first, so a second Init does not leak. A failed load leaves the
// picture all zero, which Parchment_DrawTown treats as nothing to draw.
static void Load(ParchmentPicture* picture, const char* name)
{
    if (picture->pixels)
        OurMem_Free(&picture->pixels, ERR_MEM_FREE);
    *picture = {};
    picture->pixels = File_LoadPicture(Path_InData(name), &picture->width, &picture->height);
    if (!picture->pixels)
        *picture = {};
}

static void Release(ParchmentPicture* picture)
{
    if (picture->pixels)
        OurMem_Free(&picture->pixels, ERR_MEM_FREE);
    *picture = {};
}

// The town's local name, terminated whatever the record holds.
static void LocalName(const TownRecord& town, char* out)
{
    // The record's name is copied at its full field size and a terminator is appended, so out
    // needs TOWN_LOCAL_NAME_SIZE + 1 bytes.
    std::memcpy(out, town.localName, TOWN_LOCAL_NAME_SIZE);
    out[TOWN_LOCAL_NAME_SIZE] = 0;
}

void Parchment_Init()
{
    Load(&ParchmentSmall, "PARCHMNT\\Nomvilsm.tga");
    Load(&ParchmentBig, "PARCHMNT\\Nomvilbi.tga");
    for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t) {
        char name[TOWN_LOCAL_NAME_SIZE + 1];
        LocalName(TownTable[t], name);
        TownTable[t].nameWidth = FontMain ? Text_Width(FontMain, name) : 0;
    }
}

void Parchment_Free()
{
    Release(&ParchmentSmall);
    Release(&ParchmentBig);
}

void Parchment_DrawAll()
{
    for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t)
        Parchment_DrawTown(t);
}

void Parchment_DrawTown(i32 town)
{
    if (town < 0 || town >= MapTownCount || town >= TOWN_SLOTS || !ViewBuffer)
        return;
    const TownRecord& t = TownTable[town];
    if (t.notKnown)
        return;
    // Tiles become buffer pixels at 32 per tile, with the parchment two tiles right of the town
    // and one tile above it. For example, a town at (10, 5) with scroll (4, 2) gives x 256, y 64.
    i32 x = (t.x + 2) * 32 - ViewState.scrollX * 32;
    i32 y = t.y * 32 - ViewState.scrollY * 32 - 32;
    i32 small = t.nameWidth <= PARCHMENT_SMALL_NAME;
    const ParchmentPicture& picture = small ? ParchmentSmall : ParchmentBig;
    // For example, a parchment of width w at x is drawn only if 32 <= x and x + w <= 576, and the
    // same holds for y and the height.
    if (!picture.pixels || x < PARCHMENT_MARGIN || x > PARCHMENT_LIMIT - picture.width ||
        y < PARCHMENT_MARGIN || y > PARCHMENT_LIMIT - picture.height)
        return;
    // Pixels equal to PARCHMENT_KEY are skipped, so the view shows through around the parchment's
    // shape.
    Blit_CopyRectKeyed(picture.pixels, ViewBuffer + y * VIEW_BUFFER_WIDTH + x, picture.width,
                       picture.height, picture.width, VIEW_BUFFER_WIDTH, PARCHMENT_KEY);
    char name[TOWN_LOCAL_NAME_SIZE + 1];
    LocalName(t, name);
    // The name starts at x + 14 in a 98-pixel area on the small parchment, or at x + 9 in a
    // 170-pixel area on the big one. It is shifted by Draw_HalfDown of the spare width, the area
    // width minus the name width.
    i32 textX = small ? x + 14 + Draw_HalfDown(98 - t.nameWidth)
                      : x + 9 + Draw_HalfDown(170 - t.nameWidth);
    Text_DrawTo(FontMain, name, ViewBuffer, textX, y + 11, VIEW_BUFFER_WIDTH, 0,
                PARCHMENT_TEXT_COLOUR);
}
