/*
 * Drifts decorative cloud sprites across the map with the wind. Cloud_Init loads four sprite files
 * and Cloud_CreateAll places clouds at random points, inserting each into the CLOUD_PLANE display
 * array; CloudTable[0..CloudCount) keeps each cloud with its display entry index. Cloud_UpdateAll
 * moves every cloud by the wind direction's drift vector times the wind strength and sends any
 * cloud leaving the play area back to the upwind edge with a random sprite. Creating and updating
 * do nothing while DisplaySwitches.ambient is off.
 */
#include "sea/cloud.h"

#include <cstdio>

#include "engine/anm.h"
#include "engine/app.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/util.h"
#include "platform/syswin.h"
#include "sea/wind.h"
#include "sea/world.h"

CloudRecord CloudTable[CLOUD_RECORDS] = {};
i32 CloudCount = 0;
AnmFrame* CloudSprites[CLOUD_SPRITES] = {};

// Indexed by wind direction 0 to 15; direction 0 drifts (0, 2), toward growing y.
const DriftVector CloudDrift[16] = {
    {0, 2},  {-1, 2},  {-1, 1},  {-2, 1}, {-2, 0}, {-2, -1}, {-1, -1}, {-1, -2},
    {0, -2}, {1, -2},  {1, -1},  {2, -1}, {2, 0},  {2, 1},   {1, 1},   {1, 2},
};

PlayArea Ambient_PlayArea()
{
    // Margins beyond the map: 150 px left, 75 right, 300 top, 150 bottom, the same edges
    // Cloud_Place starts clouds on.
    return {-150, MapWidth * 32 + 75, -300, MapHeight * 32 + 150};
}

i32 Ambient_InPlay(i32 x, i32 y, const AnmFrame* frame)
{
    PlayArea a = Ambient_PlayArea();
    i32 w = frame ? static_cast<i32>(frame->width) : 0;
    i32 h = frame ? static_cast<i32>(frame->height) : 0;
    // True while any part of the frame's rectangle overlaps the area; a null frame counts as zero
    // size.
    return x + w - 1 >= a.xmin && x <= a.xmax && y + h - 1 >= a.ymin && y <= a.ymax;
}

static i32 RandomSpan(i32 size)
{
    // Keeps 64 px off each side: a 1024-px map gives 64 plus Util_Random(896); a map of 128 px or
    // less passes 0.
    i32 n = size - 128;
    return Util_Random(n > 0 ? n : 0) + 64;
}

i32 Ambient_RandomX() { return RandomSpan(MapWidth * 32); }
i32 Ambient_RandomY() { return RandomSpan(MapHeight * 32); }

static DisplayEntry* PlaneArray()
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(CLOUD_PLANE, &array, &capacity);
    return array;
}

static DisplayEntry* EntryOf(const CloudRecord& c)
{
    DisplayEntry* array = PlaneArray();
    // Entry -1 or no plane array gives null.
    return array && c.entry >= 0 ? &array[c.entry] : nullptr;
}

void Cloud_LoadSprite(const char* name, i32 slot)
{
    if (slot < 0 || slot >= CLOUD_SPRITES)
        return;
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    // An occupied slot keeps its sprite and shows a message box.
    if (CloudSprites[slot]) {
        char text[600];
        std::snprintf(text, sizeof text, "Cloud Sprite %s already loaded.", path);
        SysWin_MessageBox(MainWindow, text, "Clouds : Loading Error", SYS_MB_OK | SYS_MB_SYSTEMMODAL);
        return;
    }
    CloudSprites[slot] = Anm_Load(path);
}

void Cloud_FreeSprite(i32 slot)
{
    if (slot >= 0 && slot < CLOUD_SPRITES && CloudSprites[slot])
        Anm_Free(&CloudSprites[slot]);
}

void Cloud_Init()
{
    static const char* const Files[CLOUD_SPRITES] = {"Nuage1.ANM", "Nuage2.ANM", "Nuage3.ANM", "Nuage4.ANM"};
    // Cleared so LoadSprite does not report the slots as loaded; sprites they held are not freed
    // here.
    for (AnmFrame*& s : CloudSprites)
        s = nullptr;
    for (i32 k = 0; k < CLOUD_SPRITES; ++k)
        Cloud_LoadSprite(Files[k], k);
    Cloud_CreateAll();
}

void Cloud_Shutdown()
{
    for (i32 k = 0; k < CLOUD_SPRITES; ++k)
        Cloud_FreeSprite(k);
    Cloud_RemoveAll();
}

void Cloud_CreateAll()
{
    Cloud_RemoveAll();
    // One cloud per four map columns: 100 columns give 25 clouds.
    i32 wanted = MapWidth / 4;
    // A map wider than 512 cells would ask for more clouds than there are records.
    if (wanted > CLOUD_RECORDS)
        wanted = CLOUD_RECORDS;
    for (i32 i = 0; i < wanted; ++i)
        Cloud_Create(Util_Random(CLOUD_SPRITES));
}

i32 Cloud_Create(i32 sprite)
{
    if (!DisplaySwitches.ambient || CloudCount >= CLOUD_RECORDS || sprite < 0 || sprite >= CLOUD_SPRITES ||
        !CloudSprites[sprite])
        return -1;
    // Appended at CloudCount, which grows only after the display insert succeeds, so a failed
    // insert leaves the record to be overwritten by the next call.
    i32 i = CloudCount;
    CloudRecord& c = CloudTable[i];
    c = {};
    c.sprite = sprite;
    c.entry = -1;
    Cloud_Place(i, 1);
    T_PALETTE* palette = Pal_Slot(CLOUD_PALETTE);
    c.entry = PsListe_Insert(PlaneArray(), CloudSprites[sprite], CLOUD_PLANE, palette ? palette->PalStart : nullptr,
                             &c.head, c.head.x, c.head.y);
    if (c.entry < 0)
        return -1;
    ++CloudCount;
    return i;
}

void Cloud_RemoveAll()
{
    for (i32 i = 0; i < CloudCount; ++i) {
        if (DisplayEntry* e = EntryOf(CloudTable[i]))
            PsListe_Remove(PlaneArray(), CLOUD_PLANE, e);
        CloudTable[i].entry = -1;
    }
    CloudCount = 0;
}

void Cloud_Place(i32 i, i32 anywhere)
{
    if (i < 0 || i >= CLOUD_RECORDS)
        return;
    CloudRecord& c = CloudTable[i];
    // Direction picks the upwind edge: 14 to 1 the top, 10 to 13 the left, 6 to 9 the bottom, 2 to
    // 5 the right.
    i32 d = WindState.direction & 15;
    if (anywhere) {
        c.head.x = Ambient_RandomX();
        c.head.y = Ambient_RandomY();
    } else if (d >= 14 || d <= 1) {
        c.head.y = -300;
        c.head.x = Ambient_RandomX();
    } else if (d >= 10) {
        c.head.x = -150;
        c.head.y = Ambient_RandomY();
    } else if (d >= 6) {
        c.head.y = MapHeight * 32 + 150;
        c.head.x = Ambient_RandomX();
    } else {
        c.head.x = MapWidth * 32 + 75;
        c.head.y = Ambient_RandomY();
    }
    c.vx = CloudDrift[d].dx;
    c.vy = CloudDrift[d].dy;
    c.head.pick = 0;
}

void Cloud_UpdateAll()
{
    if (!DisplaySwitches.ambient)
        return;
    // With direction 3, drift (-2, 1), and a strength of two units, a cloud moves (-4, 2) each
    // update.
    i32 s = WindState.strength / CLOUD_STRENGTH_UNIT;
    i32 d = WindState.direction & 15;
    for (i32 i = 0; i < CloudCount; ++i) {
        CloudRecord& c = CloudTable[i];
        c.vx = CloudDrift[d].dx;
        c.vy = CloudDrift[d].dy;
        c.head.x += c.vx * s;
        c.head.y += c.vy * s;
        DisplayEntry* e = EntryOf(c);
        // The displayed frame is preferred, falling back to the cloud's sprite when it has no
        // entry.
        if (Ambient_InPlay(c.head.x, c.head.y, e ? e->frame : CloudSprites[c.sprite]))
            continue;
        i32 sprite = Util_Random(CLOUD_SPRITES);
        // A sprite that did not load keeps the cloud's old picture.
        if (CloudSprites[sprite])
            c.sprite = sprite;
        Cloud_Place(i, 0);
        if (e)
            PsListe_SetFrame(e, CloudSprites[c.sprite]);
    }
}
