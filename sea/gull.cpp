/*
 * Runs up to thirty gulls as sprites on display plane 7. The four direction animations are loaded
 * first, then each gull record gets a display entry that is handed its head record. Records 0 to
 * GullCount - 1 are the live ones, filled in order by Gull_Create. Each tick moves every gull by
 * its velocity, plays three wing-beat loops, glides until the counter passes 63 and may sound a
 * cry. A gull that has left play re-enters from the edge opposite its new direction. All four
 * animations must be loaded before any gull is made, and the entries are removed before the
 * animations are freed.
 */
#include "sea/gull.h"

#include <cstdio>

#include "engine/anm.h"
#include "engine/app.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/util.h"
#include "platform/syswin.h"
#include "sea/cloud.h"
#include "sea/world.h"
#include "sound/sndevent.h"

SeaGull GullTable[GULL_RECORDS] = {};
i32 GullCount = 0;
AnmFrame* GullAnims[GULL_DIRECTIONS] = {};

// Rows follow GullDirection: west, east, north (up the screen, negative y) and south.
static const i32 GullVector[GULL_DIRECTIONS][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

static DisplayEntry* PlaneArray()
{
    // The plane's array is looked up on every call; the capacity it reports is not used here.
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(GULL_PLANE, &array, &capacity);
    return array;
}

static DisplayEntry* EntryOf(const SeaGull& g)
{
    DisplayEntry* array = PlaneArray();
    // Gives null for a gull without a display entry (entry -1) or when the plane has no array.
    return array && g.entry >= 0 ? &array[g.entry] : nullptr;
}

static bool AllLoaded()
{
    for (AnmFrame* a : GullAnims)
        if (!a)
            return false;
    return true;
}

void Gull_LoadAnim(const char* name, i32 direction)
{
    if (direction < 0 || direction >= GULL_DIRECTIONS)
        return;
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    // A direction that already holds an animation keeps it; the message box reports the second
    // load and nothing is read.
    if (GullAnims[direction]) {
        char text[600];
        std::snprintf(text, sizeof text, "Sea Gull Anim %s already loaded.", path);
        SysWin_MessageBox(MainWindow, text, "Sea Gulls : Loading Error", SYS_MB_OK | SYS_MB_SYSTEMMODAL);
        return;
    }
    GullAnims[direction] = Anm_Load(path);
}

void Gull_FreeAnim(i32 direction)
{
    if (direction >= 0 && direction < GULL_DIRECTIONS && GullAnims[direction])
        Anm_Free(&GullAnims[direction]);
}

void Gull_Init()
{
    static const char* const Files[GULL_DIRECTIONS] = {"Ani_Ter\\Mouet_W.ANM", "Ani_Ter\\Mouet_E.ANM",
                                                       "Ani_Ter\\Mouet_N.ANM", "Ani_Ter\\Mouet_S.ANM"};
    // The pointers are cleared first, so the already-loaded check in Gull_LoadAnim sees only this
    // round's loads.
    for (AnmFrame*& a : GullAnims)
        a = nullptr;
    for (i32 k = 0; k < GULL_DIRECTIONS; ++k)
        Gull_LoadAnim(Files[k], k);
    Gull_CreateAll();
}

void Gull_Shutdown()
{
    Gull_RemoveAll();
    // The display entries go before the animations they show are freed.
    for (i32 k = 0; k < GULL_DIRECTIONS; ++k)
        Gull_FreeAnim(k);
}

void Gull_CreateAll()
{
    Gull_RemoveAll();
    // A gull of a missing direction would show nothing: none at all, and no draw.
    if (!AllLoaded())
        return;
    // A failed Gull_Create leaves GullCount as it was, so fewer than thirty gulls may result.
    for (i32 i = 0; i < GULL_RECORDS; ++i)
        Gull_Create();
}

void Gull_RemoveAll()
{
    for (i32 i = 0; i < GullCount; ++i) {
        if (DisplayEntry* e = EntryOf(GullTable[i]))
            PsListe_Remove(PlaneArray(), GULL_PLANE, e);
        // The entry is marked -1 even when no display array was found.
        GullTable[i].entry = -1;
    }
    GullCount = 0;
}

i32 Gull_Create()
{
    if (GullCount >= GULL_RECORDS || !AllLoaded())
        return -1;
    // The new gull takes the next free slot, which keeps the live records packed at 0 to GullCount
    // - 1.
    i32 i = GullCount;
    SeaGull& g = GullTable[i];
    g = {};
    g.entry = -1;
    // The first placement scatters gulls over the whole play area rather than along the edges.
    Gull_Place(i, 1);
    g.animation = GullAnims[g.direction];
    T_PALETTE* palette = Pal_Slot(GULL_PALETTE);
    // The entry is handed the gull's head record along with its start position.
    g.entry = PsListe_Insert(PlaneArray(), g.animation, GULL_PLANE, palette ? palette->PalStart : nullptr,
                             &g.head, g.head.x, g.head.y);
    // On failure the count is not raised, so the next attempt overwrites this record.
    if (g.entry < 0)
        return -1;
    ++GullCount;
    return i;
}

void Gull_Place(i32 i, i32 anywhere)
{
    if (i < 0 || i >= GULL_RECORDS)
        return;
    SeaGull& g = GullTable[i];
    g.direction = Util_Random(GULL_DIRECTIONS);
    if (anywhere) {
        g.head.x = Ambient_RandomX();
        g.head.y = Ambient_RandomY();
    } else {
        // Each enters from the edge opposite the one it flies toward, so it
        // crosses the map.
        switch (g.direction) {
        case GULL_NORTH: g.head.y = MapHeight * 32 + 150; g.head.x = Ambient_RandomX(); break;
        case GULL_SOUTH: g.head.y = -300; g.head.x = Ambient_RandomX(); break;
        case GULL_WEST: g.head.x = MapWidth * 32 + 75; g.head.y = Ambient_RandomY(); break;
        default: g.head.x = -150; g.head.y = Ambient_RandomY(); break;
        }
    }
    // The speed is 4 plus Util_Random(3) pixels a tick along the direction: a west gull with speed
    // 6 gets vx -6 and vy 0.
    i32 speed = 4 + Util_Random(3);
    g.vx = GullVector[g.direction][0] * speed;
    g.vy = GullVector[g.direction][1] * speed;
    g.head.pick = 0;
}

void Gull_MaybeCry(i32 x, i32 y)
{
    // One chance in three for each finished glide.
    if (Util_Random(3) == 0)
        SndEvent_PlayEffectAtWorld(8, 6, 0, x, y);
}

void Gull_UpdateAll()
{
    for (i32 i = 0; i < GullCount; ++i) {
        SeaGull& g = GullTable[i];
        g.head.x += g.vx;
        g.head.y += g.vy;
        DisplayEntry* e = EntryOf(g);
        // While the counter is below 3 the animation plays. Each time PsListe_NextFrame reports
        // the end of the animation, it is restarted and one beat is counted.
        if (g.counter < GULL_BEATS) {
            if (e && !PsListe_NextFrame(e)) {
                PsListe_SetFrame(e, g.animation);
                ++g.counter;
            }
        } else if (++g.counter > GULL_GLIDE_END) {
            g.counter = 0;
            Gull_MaybeCry(g.head.x, g.head.y);
        }
        // The bounds test uses the frame on show, or the direction's animation when the gull has
        // no entry.
        if (Ambient_InPlay(g.head.x, g.head.y, e ? e->frame : g.animation))
            continue;
        // A gull out of play gets a new direction and re-enters from the opposite edge, with its
        // animation and beat count reset.
        Gull_Place(i, 0);
        g.animation = GullAnims[g.direction];
        if (e)
            PsListe_SetFrame(e, g.animation);
        g.counter = 0;
    }
}
